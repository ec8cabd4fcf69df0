#pragma once
// Binds a style chain to a drawing context for one drawing call: the chain writes what
// it wants into the scope (ApplyTo), the scope remembers what the context held for each
// item written, changes only what differs, and Restore puts back exactly what it
// changed. Scopes nest (a container's chain, then each member's), so a member inherits
// whatever its own chain leaves alone.
#include "common/context/kFontRec.h"
#include "common/context/PenRec.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/LOGBRUSH.h"
#include <array>

class Sdc;
class kBaseStyle;

class kStyleScope
{
public:
    // The items in the order they are applied and restored.
    enum Item {
        kItemFont,
        kItemPen,
        kItemBrush,
        kItemBkColor,
        kItemBkMode,
        kItemROP2,
        kItemPatternForeground,
        kItemTextColor,
        kItemTextBkColor,
        kItemHAlign,
        kItemVAlign,
        kItemCount
    };

    kStyleScope() = default;
    kStyleScope(const kStyleScope&) = delete;
    kStyleScope& operator=(const kStyleScope&) = delete;

    // Lets the chain write itself, then changes the context where the wanted value of
    // a written item differs from what the context held.
    void Apply(Sdc& dc, kBaseStyle& chain);
    // The same for the items text is laid out and measured with (the font and the
    // alignments) only: measuring a text needs no pen, brush or colour, and a text
    // measured, not drawn, is placed as under the whole chain.
    void ApplyForText(Sdc& dc, kBaseStyle& chain);
    // Puts back every written item whose wanted value differed.
    void Restore();

    // --- what the links call while applying: each saves its item from the context the
    // first time, then changes the wanted value ----------------------------------------
    void SetFont(const LOGFONT& font);
    // Pattern 5 (custom dashes) is drawn by the context over a solid pen.
    void SetPenPattern(int pattern);
    // Also the unit the dash patterns are multiples of.
    void SetPenWidth(int width);
    void SetPenColor(COLORREF color);
    void SetPenDash(int dash, int gap);
    void SetNullBrush();
    void SetSolidBrush();
    void SetPatternBrush(int patternId);
    void SetBrushColor(COLORREF color);
    void SetBkColor(COLORREF color);
    void SetBkMode(int mode);
    void SetROP2(int rop);
    // The colour of a pattern brush's set bits.
    void SetPatternForeground(COLORREF color);
    void SetTextColor(COLORREF color);
    // kNoColor: transparent.
    void SetTextBkColor(COLORREF color);
    void SetHAlign(int align);
    void SetVAlign(int align);

    bool IsWritten(Item item) const { return m_written[item]; }

    // One set of the eleven items.
    struct Values {
        kFontRec font;
        PenRec pen;
        LOGBRUSH brush;
        COLORREF bkColor = 0;
        // Saved only: what the platform context held, so restoring gives it back exactly.
        COLORREF platformBkColor = 0;
        int bkMode = 0;
        int rop2 = 0;
        // Unmapped when wanted; the context's own (mapped) colour when saved.
        COLORREF patternForeground = 0;
        COLORREF textColor = 0;
        COLORREF textBkColor = 0;
        BYTE hAlign = 0;
        BYTE vAlign = 0;
    };
    const Values& Wanted() const { return m_wanted; }
    const Values& Saved() const { return m_saved; }

private:
    // Saves the item from the context once per scope and marks it written.
    void Save(Item item);
    // Whether the wanted value of the item differs from the saved one.
    bool Differs(Item item) const;
    // Makes the context hold the item's wanted value, or when restoring its saved one.
    void Put(Item item, bool restoring);

    // Whether the item is put on the context at all.
    bool Puts(int item) const { return (m_nPut >> item) & 1U; }
    void ApplyItems(Sdc& dc, kBaseStyle& chain, unsigned items);

    Sdc* m_pDC = nullptr;
    unsigned m_nPut = 0;
    kBaseStyle* m_pChain = nullptr;
    Values m_wanted;
    Values m_saved;
    std::array<bool, kItemCount> m_written{};
};
