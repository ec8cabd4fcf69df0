#pragma once
// The text of a shape: the text itself, its font, colours and alignment, how it is wrapped
// into the shape's box, and the last line layout so that a redraw at the same size does
// not wrap again. Text boxes, callouts, line labels, symbols and the drawing's default
// text style use it.
#include "kBaseStyle.h"
#include "TextLayout.h"
#include "common/context/kFontRec.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class kScale;
class kSettings;

class ksText : public kBaseStyle
{
    DECLARE_SERIAL(ksText)
public:
    // Which properties are set (the others answer false and are taken from a container's
    // text style when styles are merged).
    static constexpr BYTE kFlagTextColor = 0x01;
    static constexpr BYTE kFlagTextBkColor = 0x02;
    static constexpr BYTE kFlagHAlign = 0x04;
    static constexpr BYTE kFlagVAlign = 0x08;
    static constexpr BYTE kFlagFont = 0x10;

    static constexpr std::int16_t kDefaultMargin = 3;
    // Word wrap that also evens out the rows when the box is too low for them.
    static constexpr BYTE kDefaultConstraints = 2;
    // The version the writer stores; version 1 had no constraints byte.
    static constexpr BYTE kVersion = 2;

    // The default font, left and top, black on transparent, margin 3, nothing set.
    ksText();
    // Every flagged property set from the arguments.
    ksText(const kFontRec& font, int hAlign, int vAlign, COLORREF textColor, COLORREF textBkColor, int margin);
    // The values stored, none of them flagged.
    ksText(const kFontRec& font, int hAlign, int vAlign);
    // A new link (not in any chain) with the source's properties.
    ksText(const ksText& source);
    ksText& operator=(const ksText&) = delete;
    ~ksText() override;

    // Version 2, the font record, the text, the two colours, the two alignments, the
    // margin, the constraints byte, then the plain link record.
    void Serialize(CArchive& ar) override;

    ksText* FindText() override { return this; }
    const ksText* FindText() const override { return this; }
    // A positive (logical) font height follows the factor; twips heights do not.
    void Scale(double factor) override;
    void ApplyTo(kStyleScope& scope) override;
    void DropCaches() override;
    void CopyTo(kBaseStyle& target) const override;

    bool GetText(std::string& text) const;
    const std::string& Text() const { return m_strText; }
    void SetText(const std::string& text);

    // The value when its flag is set.
    bool GetTextColor(COLORREF& color) const;
    bool GetTextBkColor(COLORREF& color) const;
    bool GetHAlign(BYTE& align) const;
    bool GetVAlign(BYTE& align) const;
    bool GetFont(kFontRec& font) const;
    // The font whether set or not.
    const kFontRec& Font() const { return m_font; }

    void SetTextColor(COLORREF color);
    // kNoColor: transparent.
    void SetTextBkColor(COLORREF color);
    void SetHAlign(int align);
    void SetVAlign(int align);
    void SetFont(const LOGFONT& font);
    // The wrap mode of Sdc::WrapText.
    void SetConstraints(int mode);
    BYTE GetConstraints() const { return m_nConstraints; }
    std::int16_t GetMargin() const { return m_nMargin; }

    const TextLayout* Layout() const { return m_pLayout.get(); }
    void DropLayout();
    // A shape that moved takes its cached layout along.
    void OffsetLayout(const SSize& offset);

    // The drawing's text-size step: twips heights scale with a floor of 4 points; logical
    // heights grow by at least one unit when enlarged and stay at least 1.
    void ScaleFont(double factor);
    // Takes every flagged property this style leaves unset from the source, without
    // setting its flag.
    void MergeFrom(const ksText& source);
    // Every flagged property through the target's setters, then the constraints, the text
    // and the margin.
    void CopyInto(ksText& target) const;

    // Draws the text into the box turned by the angle, with what the style chain has
    // already applied to the context; reuses the cached lines when nothing they depend on
    // changed.
    void DrawInRect(Sdc& dc, const SRect& box, double angle);
    // The bounds of the text as DrawInRect would lay it out with the chain applied; the
    // box itself for an empty text, an all-zero rectangle when no line results.
    void GetTextBounds(SRect& bounds, const SRect& box, double angle, Sdc& dc, kBaseStyle& chain);
    // A rectangle holding those bounds, found without laying the text out: for a print's
    // scale search, which need not measure a text that cannot reach past what it measured
    // already. False when none is known.
    bool BoundTextBounds(SRect& bound, const SRect& box, double angle, Sdc& dc, kBaseStyle& chain);
    // Chooses a font height at which the whole text fits the box, draws it on the given
    // text background and puts the context's font and text background back. With
    // shrinkOnly the font is never made larger than the context's current one.
    void FitTextToRect(Sdc& dc, const SRect& box, double angle, bool shrinkOnly, COLORREF textBkColor);

    // --- what every shape does with its text style ------------------------------------
    // The "TxtSize" property: the factor is the text read as a number. False for a factor
    // of 0 (nothing to do); otherwise the chain's text style, when there is one, has its
    // font scaled, and the shape must drop its caches.
    static bool ApplyTextSizeProperty(kBaseStyle& chain, const std::string& factorText);
    // Sets the chain's text-style font height from a size entry: a bare number of points
    // 1 to 72, a point size ("8 pt") or a length ("2 cm", in the scale's logical units,
    // at least 1; a bare second number in the store's user unit). False without a text
    // style or for an entry that cannot be read.
    static bool SetTextSize(kBaseStyle& chain, const std::string& entry, const kScale& scale,
                            kSettings& settings);

private:
    // The step the cache was made in, kept for the next redraw.
    void StoreLayout(int boxWidth, int mode, const SSize& extent, const TextConditions& conditions, const SRect& box,
                     double angle, const SPointQuad& corners, const SPointQuad& measured,
                     std::vector<std::string>&& lines);
    // The layout measured for the bounds in that box at that angle under those conditions,
    // or the end.
    std::vector<std::unique_ptr<TextLayout>>::iterator FindMeasured(const SRect& box, double angle,
                                                                    const TextConditions& conditions);

    std::string m_strText;
    kFontRec m_font;
    COLORREF m_crText = 0;
    COLORREF m_crTextBk;
    BYTE m_nHAlign = 0;
    BYTE m_nVAlign = 0;
    std::int16_t m_nMargin = kDefaultMargin;
    BYTE m_nConstraints = kDefaultConstraints;
    std::unique_ptr<TextLayout> m_pLayout;
    // Layouts the bounds were measured with and not drawn since, the latest first: a
    // picture's fit measures its texts at a size or two before the one it draws them at,
    // and the draw takes the last one's lines.
    std::vector<std::unique_ptr<TextLayout>> m_measured;
};
