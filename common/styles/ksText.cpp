/*
 * Holds a shape's text properties and turns them into wrapped, drawn or measured lines, keeping
 * results so that the same wrap is not repeated. Drawing tries the block in m_pLayout first, then
 * those in m_measured, which GetTextBounds fills, and wraps afresh when neither matches. Changes
 * to text, font or alignment drop both caches, while the wrap mode is passed to each lookup
 * instead. Negative font heights are twips and positive ones logical units, and the scaling code
 * treats the two differently. DrawInRect expects the style chain to be applied to the context
 * already; the two bounds methods apply and restore it themselves.
 */
#include "ksText.h"

#include "kStyleScope.h"
#include "common/application/LengthTexts.h"
#include "common/application/ReportZeroDivisor.h"
#include "common/application/kScale.h"
#include "common/application/kSettings.h"
#include "common/context/Sdc.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/base/CArchive.h"
#include "platform/base/NumberFormat.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

IMPLEMENT_SERIAL(ksText, kBaseStyle, 1)

namespace {

constexpr const char* kSourceName = "Common/styles";
// Enough passes to settle any text; the last one draws whatever the font then is.
constexpr int kFitPasses = 6;
// The smallest height the text-size step leaves a twips font: 4 points.
constexpr int kMinTwipsHeight = 80;

// |v| without overflow at the most negative value.
int Magnitude(long long v)
{
    return SaturateToInt(std::llabs(v));
}

} // namespace

// --- construction ---------------------------------------------------------------------

ksText::ksText() : m_crTextBk(kNoColor) {}

ksText::ksText(const kFontRec& font, int hAlign, int vAlign, COLORREF textColor, COLORREF textBkColor, int margin)
    : m_font(font), m_crText(textColor), m_crTextBk(textBkColor), m_nHAlign(static_cast<BYTE>(hAlign)),
      m_nVAlign(static_cast<BYTE>(vAlign)), m_nMargin(static_cast<std::int16_t>(margin))
{
    // m_nFlags belongs to the base class, so it is set here and not in the initialiser list. With
    // all five flags on, MergeFrom replaces none of these values.
    m_nFlags = kFlagTextColor | kFlagTextBkColor | kFlagHAlign | kFlagVAlign | kFlagFont;
}

ksText::ksText(const kFontRec& font, int hAlign, int vAlign)
    : m_font(font), m_crTextBk(kNoColor), m_nHAlign(static_cast<BYTE>(hAlign)), m_nVAlign(static_cast<BYTE>(vAlign))
{
}

ksText::ksText(const ksText& source) : ksText()
{
    // Only flagged values cross over; an unset font, colour or alignment starts at this class's
    // default, whatever the source holds. Constraints, text and margin are copied regardless, and
    // the cached layouts are not, since each style owns its own.
    source.CopyInto(*this);
}

ksText::~ksText() = default;

// --- record ---------------------------------------------------------------------------

void ksText::Serialize(CArchive& ar)
{
    // Version and font come before the branch so that both directions share one order. A field
    // added on one side needs the same place on the other, or what follows it is read from the
    // wrong position.
    const BYTE version = ArchiveVersion(ar, kVersion);
    m_font.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strText << m_crText << m_crTextBk << m_nHAlign << m_nVAlign << m_nMargin << m_nConstraints;
    } else {
        DropLayout();
        ar >> m_strText >> m_crText >> m_crTextBk >> m_nHAlign >> m_nVAlign >> m_nMargin;
        // Set before the version test because a version 1 record has no such byte: it ends up with
        // mode 2, not with what the object held before loading.
        m_nConstraints = kDefaultConstraints;
        if (version >= 2)
            ar >> m_nConstraints;
    }
    kBaseStyle::Serialize(ar);
}

// --- chain operations -----------------------------------------------------------------

void ksText::Scale(double factor)
{
    // With factor 1.5 a logical height of 200 becomes 300, while -240 twips stays as it is. The
    // layouts go in either case, because the boxes and corners they hold are not scaled here.
    if (m_font.lfHeight > 0)
        m_font.lfHeight = Magnitude(RoundToInt(m_font.lfHeight * factor));
    DropLayout();
    kBaseStyle::Scale(factor);
}

void ksText::ApplyTo(kStyleScope& scope)
{
    // Font and alignments reach the scope even when unflagged. Colours go only when flagged;
    // otherwise this link leaves the scope's colours alone.
    scope.SetFont(m_font);
    scope.SetHAlign(m_nHAlign);
    scope.SetVAlign(m_nVAlign);
    if (m_nFlags & kFlagTextColor)
        scope.SetTextColor(m_crText);
    if (m_nFlags & kFlagTextBkColor)
        scope.SetTextBkColor(m_crTextBk);
    kBaseStyle::ApplyTo(scope);
}

void ksText::DropCaches()
{
    DropLayout();
    kBaseStyle::DropCaches();
}

void ksText::CopyTo(kBaseStyle& target) const
{
    CopyInto(*target.GetOrAddText(m_font, m_nHAlign, m_nVAlign));
    kBaseStyle::CopyTo(target);
}

// --- properties -----------------------------------------------------------------------

bool ksText::GetText(std::string& text) const
{
    text = m_strText;
    return true;
}

void ksText::SetText(const std::string& text)
{
    // The same text keeps its layout (line labels set their text on every paint).
    if (text == m_strText)
        return;
    m_strText = text;
    DropLayout();
}

bool ksText::GetTextColor(COLORREF& color) const
{
    return AnswerIfSet(kFlagTextColor, m_crText, color);
}

bool ksText::GetTextBkColor(COLORREF& color) const
{
    return AnswerIfSet(kFlagTextBkColor, m_crTextBk, color);
}

bool ksText::GetHAlign(BYTE& align) const
{
    return AnswerIfSet(kFlagHAlign, m_nHAlign, align);
}

bool ksText::GetVAlign(BYTE& align) const
{
    return AnswerIfSet(kFlagVAlign, m_nVAlign, align);
}

bool ksText::GetFont(kFontRec& font) const
{
    return AnswerIfSet(kFlagFont, m_font, font);
}

void ksText::SetTextColor(COLORREF color)
{
    // The layouts survive a colour change, since line breaks and outlines do not depend on colour.
    m_crText = color;
    m_nFlags |= kFlagTextColor;
}

void ksText::SetTextBkColor(COLORREF color)
{
    m_crTextBk = color;
    m_nFlags |= kFlagTextBkColor;
}

void ksText::SetHAlign(int align)
{
    m_nHAlign = static_cast<BYTE>(align);
    m_nFlags |= kFlagHAlign;
    DropLayout();
}

void ksText::SetVAlign(int align)
{
    m_nVAlign = static_cast<BYTE>(align);
    m_nFlags |= kFlagVAlign;
    DropLayout();
}

void ksText::SetFont(const LOGFONT& font)
{
    m_font.Assign(font);
    m_nFlags |= kFlagFont;
    DropLayout();
}

void ksText::SetConstraints(int mode)
{
    m_nConstraints = static_cast<BYTE>(mode);
}

void ksText::DropLayout()
{
    // Both caches have to go together: DrawInRect can promote a measured entry to m_pLayout, so
    // one left behind could bring back lines of the old text or font.
    m_pLayout.reset();
    m_measured.clear();
}

void ksText::OffsetLayout(const SSize& offset)
{
    // Box and outlines move together. Lookups compare the stored box with the one asked for, so a
    // box left behind would miss after a move, and an outline left behind would report the old
    // bounds.
    auto move = [&](TextLayout& layout) {
        layout.corners.Offset(offset);
        layout.measured.Offset(offset);
        layout.box.Offset(offset.dx, offset.dy);
    };
    if (m_pLayout)
        move(*m_pLayout);
    for (const auto& layout : m_measured)
        move(*layout);
}

void ksText::ScaleFont(double factor)
{
    const long long h = m_font.lfHeight;
    if (h < 0) {
        // Twips are scaled as a positive number and negated again at the end. -240 with factor 0.5
        // becomes -120; with 0.25 it would be 60, so the floor makes it -80.
        long long n = RoundToInt(factor * static_cast<double>(-h));
        if (n <= kMinTwipsHeight)
            n = kMinTwipsHeight;
        m_font.lfHeight = -Magnitude(n);
    } else {
        // A height of 3 with factor 1.1 rounds back to 3 and is raised to 4; with factor 0.1 it
        // rounds to 0 and is held at 1. A height of 0 also takes this branch and comes out as at
        // least 1.
        long long n = RoundToInt(static_cast<double>(h) * factor);
        // Enlarging always shows: small logical heights would round back to themselves.
        if (factor > 1.0 && n <= h)
            n = h + 1;
        if (n <= 0)
            n = 1;
        m_font.lfHeight = Magnitude(n);
    }
}

void ksText::MergeFrom(const ksText& source)
{
    DropLayout();
    // Because the values taken stay unflagged, the getters still answer false for them and a later
    // merge can replace them again.
    if (!(m_nFlags & kFlagFont))
        m_font = source.m_font;
    if (!(m_nFlags & kFlagTextColor))
        m_crText = source.m_crText;
    if (!(m_nFlags & kFlagTextBkColor))
        m_crTextBk = source.m_crTextBk;
    if (!(m_nFlags & kFlagHAlign))
        m_nHAlign = source.m_nHAlign;
    if (!(m_nFlags & kFlagVAlign))
        m_nVAlign = source.m_nVAlign;
}

void ksText::CopyInto(ksText& target) const
{
    // Going through the setters raises the target's flags and drops its layouts where the value
    // affects them. Properties unset here leave the target's own values and flags untouched.
    if (m_nFlags & kFlagTextColor)
        target.SetTextColor(m_crText);
    if (m_nFlags & kFlagTextBkColor)
        target.SetTextBkColor(m_crTextBk);
    if (m_nFlags & kFlagHAlign)
        target.SetHAlign(m_nHAlign);
    if (m_nFlags & kFlagVAlign)
        target.SetVAlign(m_nVAlign);
    if (m_nFlags & kFlagFont)
        target.SetFont(m_font);
    target.SetConstraints(m_nConstraints);
    target.SetText(m_strText);
    target.m_nMargin = m_nMargin;
}

// --- layout ---------------------------------------------------------------------------

namespace {

// The sizes a picture's fit measures a text at before it draws it: the first guess and the
// steps toward the size that fits.
constexpr std::size_t kMeasuredKept = 2;

std::unique_ptr<TextLayout> MakeLayout(int boxWidth, int mode, const SSize& extent, const TextConditions& conditions,
                                       const SRect& box, double angle, const SPointQuad& corners,
                                       const SPointQuad& measured, std::vector<std::string>&& lines)
{
    auto layout = std::make_unique<TextLayout>();
    layout->width = boxWidth;
    layout->mode = mode;
    layout->extent = extent;
    layout->conditions = conditions;
    layout->box = box;
    layout->angle = angle;
    layout->corners = corners;
    layout->measured = measured;
    layout->lines = std::move(lines);
    return layout;
}

} // namespace

void ksText::StoreLayout(int boxWidth, int mode, const SSize& extent, const TextConditions& conditions,
                         const SRect& box, double angle, const SPointQuad& corners, const SPointQuad& measured,
                         std::vector<std::string>&& lines)
{
    m_pLayout = MakeLayout(boxWidth, mode, extent, conditions, box, angle, corners, measured, std::move(lines));
}

std::vector<std::unique_ptr<TextLayout>>::iterator ksText::FindMeasured(const SRect& box, double angle,
                                                                        const TextConditions& conditions)
{
    // The angle has to match here because the caller returns the stored bounds, which turn with
    // the text. DrawInRect searches without it, since it reuses just the lines and draws them
    // anew.
    return std::find_if(m_measured.begin(), m_measured.end(), [&](const std::unique_ptr<TextLayout>& layout) {
        return layout->Covers(box, angle, m_nConstraints, conditions);
    });
}

void ksText::DrawInRect(Sdc& dc, const SRect& box, double angle)
{
    if (m_strText.empty())
        return;
    // The edges are widened before the subtraction, as two far-apart ints can differ by more than
    // an int holds. This is the width of the box before InsetTextBox, the same measure that is
    // stored with each layout, so Fits compares like with like.
    const int width = SaturateToInt(static_cast<long long>(box.right) - box.left);
    const SRect inset = InsetTextBox(dc, box, m_nMargin);
    const TextConditions conditions = TextConditions::Of(dc);
    // Reused lines are still drawn at the new place and angle, so corners, outline, box and angle
    // are all refreshed; GetTextBounds and OffsetLayout rely on them matching the last draw.
    if (m_pLayout && m_pLayout->Fits(width, m_nConstraints, conditions)) {
        m_pLayout->corners = dc.DrawRotatedText(m_pLayout->lines, inset, angle, &m_pLayout->measured);
        m_pLayout->box = inset;
        m_pLayout->angle = angle;
        return;
    }
    // Lines measured in this very box under these conditions are the lines a fresh wrap
    // gives (the wrap reads only the box's size, the text, the mode and the font), at any
    // angle.
    auto kept = std::find_if(m_measured.begin(), m_measured.end(), [&](const std::unique_ptr<TextLayout>& layout) {
        return layout->box == inset && layout->Fits(width, m_nConstraints, conditions);
    });
    if (kept != m_measured.end()) {
        // The layout is moved out of the vector before the erase, which would otherwise destroy
        // it. It then becomes m_pLayout, so a block sits in one cache only.
        std::unique_ptr<TextLayout> layout = std::move(*kept);
        m_measured.erase(kept);
        layout->corners = dc.DrawRotatedText(layout->lines, inset, angle, &layout->measured);
        layout->angle = angle;
        m_pLayout = std::move(layout);
        return;
    }
    std::vector<std::string> lines;
    const SSize extent = dc.WrapText(m_strText, lines, inset, m_nConstraints);
    if (lines.empty())
        return;
    SPointQuad measured;
    const SPointQuad corners = dc.DrawRotatedText(lines, inset, angle, &measured);
    StoreLayout(width, m_nConstraints, extent, conditions, inset, angle, corners, measured, std::move(lines));
}

void ksText::GetTextBounds(SRect& bounds, const SRect& box, double angle, Sdc& dc, kBaseStyle& chain)
{
    if (m_strText.empty()) {
        bounds = box;
        return;
    }
    // Measuring needs only the font and the alignments; the plain path applies the whole
    // chain as a draw does.
    kStyleScope scope;
    const bool keeping = dc.GetShortcuts().keepingTextLayouts;
    if (keeping)
        scope.ApplyForText(dc, chain);
    else
        scope.Apply(dc, chain);
    const SRect inset = InsetTextBox(dc, box, m_nMargin);
    // Read after the chain is applied, since the conditions come from the context and must be
    // those a draw would see.
    const TextConditions conditions = TextConditions::Of(dc);
    // The block measured there under the same conditions, drawn or not, is the one a fresh
    // layout gives.
    if (m_pLayout && m_pLayout->Covers(inset, angle, m_nConstraints, conditions)) {
        bounds = m_pLayout->measured.Bounds();
    } else if (auto kept = FindMeasured(inset, angle, conditions); kept != m_measured.end()) {
        bounds = (*kept)->measured.Bounds();
        // The hit moves to the front so that the entry unused for longest sits last and is the one
        // dropped: [A, B] with a hit on B becomes [B, A], and adding C then gives [C, B].
        std::rotate(m_measured.begin(), kept, std::next(kept));
    } else {
        std::vector<std::string> lines;
        const SSize extent = dc.WrapText(m_strText, lines, inset, m_nConstraints);
        if (lines.empty()) {
            bounds = SRect();
        } else {
            const SPointQuad measured = dc.MeasureTextInBox(lines, inset, angle, 0);
            bounds = measured.Bounds();
            if (keeping) {
                if (m_measured.size() >= kMeasuredKept)
                    m_measured.pop_back();
                const int width = SaturateToInt(static_cast<long long>(box.right) - box.left);
                // Nothing has been drawn, so the measured outline also stands in for the corners
                // until DrawInRect takes this entry over and sets them from a draw.
                m_measured.insert(m_measured.begin(), MakeLayout(width, m_nConstraints, extent, conditions, inset,
                                                                 angle, measured, measured, std::move(lines)));
            }
        }
    }
    scope.Restore();
}

bool ksText::BoundTextBounds(SRect& bound, const SRect& box, double angle, Sdc& dc, kBaseStyle& chain)
{
    if (m_strText.empty()) {
        bound = box;
        return true;
    }
    kStyleScope scope;
    scope.ApplyForText(dc, chain);
    const SRect inset = InsetTextBox(dc, box, m_nMargin);
    // Where the bounds would be the kept block's, they are the bound.
    bool known = true;
    // Only m_pLayout is consulted, not m_measured. On a miss BoundTextInBox works from the
    // unwrapped text, and its answer, known or not, is passed on.
    if (m_pLayout && m_pLayout->Covers(inset, angle, m_nConstraints, TextConditions::Of(dc)))
        bound = m_pLayout->measured.Bounds();
    else
        known = dc.BoundTextInBox(m_strText, inset, angle, m_nConstraints, bound);
    scope.Restore();
    return known;
}

void ksText::FitTextToRect(Sdc& dc, const SRect& box, double angle, bool shrinkOnly, COLORREF textBkColor)
{
    const long long boxWidth = static_cast<long long>(box.right) - box.left;
    const long long boxHeight = static_cast<long long>(box.top) - box.bottom;
    if (m_strText.empty() || boxWidth <= 0 || boxHeight <= 0)
        return;

    // The first height gives every typed line an equal share of the box.
    const long long rows = 1 + std::count(m_strText.begin(), m_strText.end(), '\r');
    // Two carriage returns mean three rows, so a box 900 high gives a first guess of 300 logical
    // units, which is then converted to twips.
    const int lineTwips = dc.m_scale.LogicalToTwips(static_cast<double>(boxHeight / rows));
    const double textZoom = dc.m_dTextZoom;
    if (textZoom == 0.0)
        ReportZeroDivisor(kSourceName, __LINE__);
    // Twips as the context will scale them back; with no text zoom there is nothing to
    // divide by and the heights go on as 0.
    auto unzoomed = [textZoom](double twips) {
        // 240 twips at a zoom of 2 gives -120, which the context's zoom brings back to the
        // intended size. The minus sign marks the value as twips.
        return textZoom == 0.0 ? 0 : -Magnitude(RoundToInt(twips / textZoom));
    };
    long long height = unzoomed(lineTwips);

    const LOGFONT savedFont = dc.GetFont();
    const COLORREF savedTextBk = dc.SetTextBkColor(textBkColor);

    LOGFONT font = savedFont;
    // Both heights have to be in negative twips for the comparison below, where the smaller number
    // is the larger font. A guess of -400 against an own height of -240 is cut back to -240.
    const long long ownHeight =
        font.lfHeight <= 0 ? font.lfHeight : unzoomed(dc.m_scale.LogicalToTwips(font.lfHeight));
    if (shrinkOnly && height <= ownHeight)
        height = ownHeight;
    font.lfHeight = -Magnitude(height);
    dc.SelectFontRec(font);

    const int width = SaturateToInt(boxWidth);
    for (int pass = 1; pass <= kFitPasses; ++pass) {
        std::vector<std::string> lines;
        const SSize extent = dc.WrapText(m_strText, lines, box, Sdc::kWrapWholeWords);
        // Width and height both have to fit. The loop is left by break, not return, because the
        // font and background are put back after it.
        if ((extent.dx <= boxWidth && extent.dy <= boxHeight) || pass == kFitPasses) {
            SPointQuad measured;
            const SPointQuad corners = dc.DrawRotatedText(lines, box, angle, &measured);
            StoreLayout(width, Sdc::kWrapWholeWords, extent, TextConditions::Of(dc), box, angle, corners, measured,
                        std::move(lines));
            break;
        }
        const double factor =
            TextFitFactor(dc, lines, extent.dx, extent.dy, width, SaturateToInt(boxHeight));
        // The factor is cut by 5 percent to leave some slack. With factor 0.8, -240 gives -182.4
        // and floor takes it to -183, since on negative heights it rounds toward the larger font.
        const double next = std::floor(factor * 0.95 * font.lfHeight);
        font.lfHeight = -Magnitude(RoundToInt(next));
        dc.SelectFontRec(font);
    }

    dc.SelectFontRec(savedFont);
    dc.SetTextBkColor(savedTextBk);
}

// --- what every shape does with its text style ----------------------------------------

bool ksText::ApplyTextSizeProperty(kBaseStyle& chain, const std::string& factorText)
{
    const double factor = ParseDouble(factorText);
    if (factor == 0.0)
        return false;
    if (ksText* text = chain.FindText())
        text->ScaleFont(factor);
    return true;
}

bool ksText::SetTextSize(kBaseStyle& chain, const std::string& entry, const kScale& scale,
                         kSettings& settings)
{
    ksText* text = chain.FindText();
    if (!text)
        return false;
    kFontRec font;
    text->GetFont(font);

    const int unit = UnitFromText(entry);
    if (unit == 0) {
        const int points = ParseLeadingInt(entry);
        if (points < 1 || points > 72)
            return false;
        // A point is 20 twips, so an entry of 12 becomes -240; the sign keeps it apart from the
        // logical heights set for lengths below.
        font.lfHeight = -20 * points;
    } else if (unit == kPointUnit) {
        std::string display;
        int points = 0;
        if (!scale.ParsePointSize(kScale::kStepNone, entry, display, points))
            return false;
        font.lfHeight = -Magnitude(20LL * points);
    } else {
        // The entry names its unit; the user's measurement system only fills in a bare
        // second number.
        const bool metric = UserWorksMetric(settings);
        const int defaultUnit = metric ? 5 : 4; // centimetres or inches
        std::string display;
        std::string number;
        double value = 0.0;
        int lengthUnit = 0;
        int logical = 0;
        if (!scale.ParseLength(kScale::kStepNone, entry, defaultUnit, display, number, value, lengthUnit, logical,
                               false))
            return false;
        // Positive, so the height is logical and follows Scale. The lower limit keeps a tiny
        // length from reaching 0, which Scale would leave alone.
        font.lfHeight = std::max(logical, 1);
    }
    // The work is done on a copy, so an entry rejected above leaves the style as it was. SetFont
    // then also flags the font and drops the layouts.
    text->SetFont(font);
    return true;
}
