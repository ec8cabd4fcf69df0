/*
 * Gathers what a style chain wants from a drawing context, selects it in one go and can put the
 * old values back. Apply runs the chain, whose links call the setters here; each setter has Save
 * record the context's value first and then changes only m_wanted. Nothing reaches the context
 * until PutWritten, which puts the items that were written and differ from the saved ones. Restore
 * goes over the same items with m_saved. The context is held by pointer and must live until
 * Restore, which has to come before the scope is applied again, because a new run clears the
 * marks.
 */
#include "kStyleScope.h"
#include "kBaseStyle.h"
#include "common/context/Sdc.h"
#include "platform/gdi/GdiDefs.h"
#include <cstring>

namespace {

// Records compare byte for byte: the caches key on whole records.
template <class T>
bool SameBytes(const T& a, const T& b)
{
    // Padding and unused members count too, so two records that mean the same may still compare as
    // different; the cost is one more selection.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

void kStyleScope::Apply(Sdc& dc, kBaseStyle& chain)
{
    m_pDC = &dc;
    m_pChain = &chain;
    // Forgets the previous run: the next Save of an item reads the context afresh, and whatever
    // was not restored by then can no longer be.
    m_written.fill(false);
    chain.ApplyTo(*this);
    PutWritten();
}

// Runs the whole chain, because the links do not know that only the layout is wanted, and then
// withdraws the marks of all but the font and the two alignments. Both PutWritten and Restore go
// by these marks.
void kStyleScope::ApplyTextLayout(Sdc& dc, kBaseStyle& chain)
{
    m_pDC = &dc;
    m_pChain = &chain;
    m_written.fill(false);
    chain.ApplyTo(*this);
    // The rest stays as the context holds it, and is not put back.
    for (int item = 0; item < kItemCount; ++item) {
        if (item != kItemFont && item != kItemHAlign && item != kItemVAlign)
            m_written[item] = false;
    }
    PutWritten();
}

void kStyleScope::PutWritten()
{
    Sdc& dc = *m_pDC;
    // This adjustment has to precede the comparison below, which looks at the finished pen record.
    // If the chain set only a colour, the width judged here is the context's own, as copied by
    // Save.
    if (m_written[kItemPen]) {
        // A pen wider than a pixel is drawn solid and geometric, the context dashing it
        // itself; a thinner one is a one-pixel cosmetic pen that keeps its dash style.
        const WORD unit = static_cast<WORD>(m_wanted.pen.dashUnit);
        // The cast to WORD above undoes the sign of the 16-bit field: a width of 40000 is held as
        // -25536 and reads as 40000 again. At 20 units per pixel, 50 makes a solid wide pen, while
        // 10, and also exactly 20, get width 0.
        if (unit > dc.m_dLogUnitsPerPixel)
            m_wanted.pen.pen.lopnStyle = PS_SOLID;
        else
            m_wanted.pen.pen.lopnWidth.x = 0;
    }
    for (int item = 0; item < kItemCount; ++item) {
        if (m_written[item] && Differs(static_cast<Item>(item)))
            Put(static_cast<Item>(item), false);
    }
}

void kStyleScope::Restore()
{
    // No context means nothing was ever applied, so there is nothing to put back.
    if (!m_pDC)
        return;
    for (int item = 0; item < kItemCount; ++item) {
        // Asks the same question as PutWritten, so items that were never selected are not touched
        // here either.
        if (m_written[item] && Differs(static_cast<Item>(item)))
            Put(static_cast<Item>(item), true);
    }
}

void kStyleScope::Save(Item item)
{
    // Only the first setter of an item reads the context. If SetPenWidth(3) were followed by
    // SetPenColor without this test, the second Save would copy the context's pen over m_wanted
    // and lose the 3.
    if (m_written[item])
        return;
    m_written[item] = true;
    Sdc& dc = *m_pDC;
    switch (item) {
    case kItemFont:
        m_saved.font.Assign(dc.GetFont());
        m_wanted.font = m_saved.font;
        break;
    case kItemPen:
        // Both copies start out equal, so members that no setter touches keep the context's values
        // and do not count as a difference.
        m_saved.pen = m_wanted.pen = dc.GetPen();
        break;
    case kItemBrush:
        m_saved.brush = m_wanted.brush = dc.GetBrush();
        break;
    case kItemBkColor:
        m_saved.bkColor = m_wanted.bkColor = dc.m_crBk;
        // The colour the context remembers and the one the platform holds may differ through
        // mapping, so both are kept for Restore.
        m_saved.platformBkColor = dc.CDC::GetBkColor();
        break;
    case kItemBkMode:
        m_saved.bkMode = m_wanted.bkMode = dc.GetBkMode();
        break;
    case kItemROP2:
        m_saved.rop2 = m_wanted.rop2 = dc.GetROP2();
        break;
    case kItemPatternForeground:
        // The context keeps the pattern colour as its platform text colour (text itself
        // is drawn in the colour the context remembers apart).
        m_saved.patternForeground = m_wanted.patternForeground = dc.CDC::GetTextColor();
        break;
    case kItemTextColor:
        m_saved.textColor = m_wanted.textColor = dc.m_crText;
        break;
    case kItemTextBkColor:
        m_saved.textBkColor = m_wanted.textBkColor = dc.m_crTextBk;
        break;
    case kItemHAlign:
        m_saved.hAlign = m_wanted.hAlign = dc.m_nHAlign;
        break;
    case kItemVAlign:
        m_saved.vAlign = m_wanted.vAlign = dc.m_nVAlign;
        break;
    case kItemCount:
        break;
    }
}

bool kStyleScope::Differs(Item item) const
{
    switch (item) {
    case kItemFont:
        return !(m_wanted.font == m_saved.font);
    case kItemPen:
        return !SameBytes(m_wanted.pen, m_saved.pen);
    case kItemBrush:
        return !SameBytes(m_wanted.brush, m_saved.brush);
    case kItemBkColor:
        return m_wanted.bkColor != m_saved.bkColor;
    case kItemBkMode:
        return m_wanted.bkMode != m_saved.bkMode;
    case kItemROP2:
        return m_wanted.rop2 != m_saved.rop2;
    case kItemPatternForeground:
        // The saved colour is the context's own, already mapped.
        return m_pDC->MapColor(m_wanted.patternForeground) != m_saved.patternForeground;
    case kItemTextColor:
        return m_wanted.textColor != m_saved.textColor;
    case kItemTextBkColor:
        return m_wanted.textBkColor != m_saved.textBkColor;
    case kItemHAlign:
        return m_wanted.hAlign != m_saved.hAlign;
    case kItemVAlign:
        return m_wanted.vAlign != m_saved.vAlign;
    case kItemCount:
        break;
    }
    return false;
}

void kStyleScope::Put(Item item, bool restoring)
{
    Sdc& dc = *m_pDC;
    // One switch serves both directions; only items whose colours are mapped on the way in need a
    // separate path on the way back.
    const Values& values = restoring ? m_saved : m_wanted;
    switch (item) {
    case kItemFont:
        dc.SelectFontRec(values.font);
        break;
    case kItemPen:
        dc.SelectPenRec(values.pen);
        break;
    case kItemBrush:
        dc.SelectBrushRec(values.brush);
        break;
    case kItemBkColor:
        if (restoring) {
            // The platform colour as it was, not a new mapping of the remembered one.
            dc.m_crBk = values.bkColor;
            dc.CDC::SetBkColor(values.platformBkColor);
        } else {
            dc.SetBkColor(values.bkColor);
        }
        break;
    case kItemBkMode:
        dc.SetBkMode(values.bkMode);
        break;
    case kItemROP2:
        dc.SetROP2(values.rop2);
        break;
    case kItemPatternForeground:
        // A wanted colour is mapped here, while the saved one came from the platform already
        // mapped and goes back unchanged.
        dc.CDC::SetTextColor(restoring ? values.patternForeground : dc.MapColor(values.patternForeground));
        break;
    case kItemTextColor:
        dc.SetTextColor(values.textColor);
        break;
    case kItemTextBkColor:
        dc.SetTextBkColor(values.textBkColor);
        break;
    case kItemHAlign:
        dc.m_nHAlign = values.hAlign;
        break;
    case kItemVAlign:
        dc.m_nVAlign = values.vAlign;
        break;
    case kItemCount:
        break;
    }
}

// --- the links' setters --------------------------------------------------------------------

void kStyleScope::SetFont(const LOGFONT& font)
{
    Save(kItemFont);
    m_wanted.font.Assign(font);
}

void kStyleScope::SetPenPattern(int pattern)
{
    Save(kItemPen);
    m_wanted.pen.dashStyle = static_cast<std::int16_t>(pattern);
    // The raw pattern stays in dashStyle, but 5 must not reach the pen style as it is: the
    // platform reads that value as PS_NULL and would draw no line.
    m_wanted.pen.pen.lopnStyle = pattern == 5 ? PS_SOLID : static_cast<UINT>(pattern);
}

void kStyleScope::SetPenWidth(int width)
{
    Save(kItemPen);
    // The width is kept twice because PutWritten may set lopnWidth.x to 0 for a thin pen; dashUnit
    // still holds the requested value then.
    m_wanted.pen.dashUnit = static_cast<std::int16_t>(width);
    m_wanted.pen.pen.lopnWidth.x = width;
}

void kStyleScope::SetPenColor(COLORREF color)
{
    Save(kItemPen);
    m_wanted.pen.pen.lopnColor = color;
}

void kStyleScope::SetPenDash(int dash, int gap)
{
    Save(kItemPen);
    m_wanted.pen.customDash = static_cast<std::int16_t>(dash);
    m_wanted.pen.customGap = static_cast<std::int16_t>(gap);
}

void kStyleScope::SetNullBrush()
{
    Save(kItemBrush);
    // lbColor is left alone here and in the other two style setters, so a colour set through
    // SetBrushColor survives in whichever order the calls come.
    m_wanted.brush.lbStyle = BS_NULL;
    m_wanted.brush.lbHatch = 0;
}

void kStyleScope::SetSolidBrush()
{
    Save(kItemBrush);
    m_wanted.brush.lbStyle = BS_SOLID;
    m_wanted.brush.lbHatch = 0;
}

void kStyleScope::SetPatternBrush(int patternId)
{
    Save(kItemBrush);
    m_wanted.brush.lbStyle = BS_PATTERN;
    // Holds a pattern id, not the bitmap handle the platform expects for BS_PATTERN, so the record
    // is meant for SelectBrushRec and not for a direct platform call.
    m_wanted.brush.lbHatch = static_cast<DWORD>(patternId);
}

void kStyleScope::SetBrushColor(COLORREF color)
{
    Save(kItemBrush);
    m_wanted.brush.lbColor = color;
}

void kStyleScope::SetBkColor(COLORREF color)
{
    Save(kItemBkColor);
    m_wanted.bkColor = color;
}

void kStyleScope::SetBkMode(int mode)
{
    Save(kItemBkMode);
    // Only the low byte counts, here and in SetROP2: 0x0101 becomes 1.
    m_wanted.bkMode = mode & 0xFF;
}

void kStyleScope::SetROP2(int rop)
{
    Save(kItemROP2);
    m_wanted.rop2 = rop & 0xFF;
}

void kStyleScope::SetPatternForeground(COLORREF color)
{
    Save(kItemPatternForeground);
    // Stored unmapped; Differs and Put apply the context's mapping when they need it.
    m_wanted.patternForeground = color;
}

void kStyleScope::SetTextColor(COLORREF color)
{
    Save(kItemTextColor);
    m_wanted.textColor = color;
}

void kStyleScope::SetTextBkColor(COLORREF color)
{
    Save(kItemTextBkColor);
    m_wanted.textBkColor = color;
}

void kStyleScope::SetHAlign(int align)
{
    Save(kItemHAlign);
    // Narrowed to the byte the context keeps, so bits above the low eight are dropped: 0x102
    // becomes 2.
    m_wanted.hAlign = static_cast<BYTE>(align);
}

void kStyleScope::SetVAlign(int align)
{
    Save(kItemVAlign);
    m_wanted.vAlign = static_cast<BYTE>(align);
}
