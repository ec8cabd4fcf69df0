/*
 * Adds to the plain chain the state kept in the head itself: a line width, and flags that tell a
 * value set here from one merely taken over. An inherited width is stored without its flag, so
 * ApplyTo leaves it out and a later MergeFrom may replace it. Copying replays the head's values
 * and then lets the links replay theirs through the target's setters. Saving and restoring state
 * run the same Serialize over a global memory block.
 */
#include "kStyleHead.h"
#include "kStyleScope.h"
#include "ksAnnot.h"
#include "ksDrwMod.h"
#include "ksFill.h"
#include "ksLn.h"
#include "ksText.h"
#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"
#include "platform/base/CSharedFile.h"
#include "platform/gdi/GdiDefs.h"
#include <iterator>

namespace {

constexpr BYTE kHeadVersion = 1;
// Memento blocks grow in small steps: a style record is a few dozen bytes.
constexpr UINT kMementoGrowBytes = 256;

} // namespace

kStyleHead::kStyleHead(const kStyleHead& source) : kBaseStyle()
{
    // In the constructor body the object already counts as a kStyleHead, so the virtual setters
    // and the dynamic_cast reached through CopyTo find the head's own versions.
    source.CopyTo(*this);
}

void kStyleHead::Serialize(CArchive& ar)
{
    // The width precedes the plain link record, and both directions must keep this order because
    // the record has no field names to go by.
    ArchiveVersion(ar, kHeadVersion); // one layout so far
    if (ar.IsStoring())
        ar << m_nLineWidth;
    else
        ar >> m_nLineWidth;
    kBaseStyle::Serialize(ar);
}

kBaseStyle* kStyleHead::SetLineWidth(WORD width)
{
    m_nLineWidth = width;
    m_nFlags |= kFlagLineWidth;
    return this;
}

bool kStyleHead::GetLineWidth(WORD& width) const
{
    return AnswerIfSet(kFlagLineWidth, m_nLineWidth, width);
}

kBaseStyle* kStyleHead::SetFill(COLORREF color, int pattern)
{
    // Only the low 16 bits of the pattern count: 0x10000 masks to 0 and is treated as no fill.
    if (color == ksFill::kNoFill || (pattern & 0xFFFF) == 0)
        return SetNoFill();
    // The qualified call passes the value to the fill link; an unqualified one would call this
    // override again without end.
    kBaseStyle::SetFill(color, pattern);
    m_nFlags |= kFlagFillDecided;
    m_nHollow = 0;
    return this;
}

kBaseStyle* kStyleHead::SetNoFill()
{
    kBaseStyle::SetNoFill();
    m_nFlags |= kFlagFillDecided;
    m_nHollow |= kHollow;
    return this;
}

void kStyleHead::Scale(double factor)
{
    // The width is scaled whether or not its flag is set, so an inherited width keeps pace with
    // the shape.
    if (m_nLineWidth != 0)
        m_nLineWidth = ScaleLength(m_nLineWidth, factor);
    kBaseStyle::Scale(factor);
}

void kStyleHead::ApplyTo(kStyleScope& scope)
{
    if (m_nFlags & kFlagLineWidth)
        scope.SetPenWidth(m_nLineWidth);
    kBaseStyle::ApplyTo(scope);
}

void kStyleHead::CopyTo(kBaseStyle& target) const
{
    // Without this test, copying a head onto itself would reset it and lose the chain it was about
    // to copy.
    if (&target == this)
        return;
    target.Reset();
    AppendTo(target);
}

void kStyleHead::AppendTo(kBaseStyle& target) const
{
    if (&target == this)
        return;
    // A set width goes through the setter, which also marks it as set in the target. An unset one
    // is carried as a bare number, and only when the target is a head that can hold it.
    if (m_nFlags & kFlagLineWidth)
        target.SetLineWidth(m_nLineWidth);
    else if (auto* head = dynamic_cast<kStyleHead*>(&target))
        head->m_nLineWidth = m_nLineWidth;
    if (m_nFlags & kFlagFillDecided) {
        // The bits are written directly because SetNoFill would also change or append a fill link.
        // The links replay their own values below.
        target.m_nFlags |= kFlagFillDecided;
        if (m_nHollow & kHollow)
            target.m_nHollow |= kHollow;
    }
    if (m_pNext)
        m_pNext->CopyTo(target);
}

void kStyleHead::CopyFrom(const kBaseStyle& source)
{
    if (&source == this)
        return;
    // Needed although a head resets its target itself: a plain link's CopyTo only forwards. The
    // source must not be a link of this same chain, which the reset deletes.
    Reset();
    source.CopyTo(*this);
}

void kStyleHead::MergeFrom(const kStyleHead& source)
{
    // The flag stays clear, so the width still counts as inherited and the next merge may replace
    // it.
    if (!(m_nFlags & kFlagLineWidth))
        m_nLineWidth = source.m_nLineWidth;
    if (!(m_nFlags & kFlagFillDecided))
        m_nHollow |= source.m_nHollow & kHollow;
    // A member marked to take its container's fill colour keeps its own pattern.
    if (const ksAnnot* annot = FindAnnot(); annot && annot->GetAttribute("IPFC") == "1") {
        COLORREF ownColor = 0;
        COLORREF sourceColor = 0;
        WORD ownPattern = 0;
        // All three queries must succeed, or the fill stays as it is. SetFill also marks the fill
        // as decided, and an own pattern of 0 would turn it into no fill.
        if (GetFillColor(ownColor) && GetFillPattern(ownPattern) && source.GetFillColor(sourceColor))
            SetFill(sourceColor, ownPattern);
    }
    ksText* ownText = FindText();
    const ksText* sourceText = source.FindText();
    if (ownText && sourceText)
        ownText->MergeFrom(*sourceText);
}

void kStyleHead::InheritLineStyle(const kStyleHead& source)
{
    RemoveStyleOfClass(RUNTIME_CLASS(ksLn));
    // With a source width of 3, GetRawLineWidth then gives 3 while GetLineWidth answers false.
    m_nLineWidth = source.m_nLineWidth;
    m_nFlags &= static_cast<BYTE>(~kFlagLineWidth);
}

void kStyleHead::InheritFillStyle(const kStyleHead& source)
{
    RemoveStyleOfClass(RUNTIME_CLASS(ksFill));
    m_nFlags &= static_cast<BYTE>(~kFlagFillDecided);
    m_nHollow |= source.m_nHollow & kHollow;
}

void kStyleHead::SetPresetStyle(int n)
{
    // Comes before the range check, so an unknown number still clears the old style.
    Reset();
    struct Preset {
        bool lineColorSet;
        COLORREF lineColor;
        short linePattern;
        bool filled;
        COLORREF fillColor;
        int bkMode; // 0: unset
        int rop2;   // 0: unset
    };
    // Zero can stand for unset because the platform's background modes and raster operations start
    // at 1. Colours are COLORREF values with blue in the high byte, so 0xFF0000 in the last row is
    // blue.
    static constexpr Preset presets[] = {
        {false, 0, 0, false, 0, 0, 0},
        {true, 0x00FF00, 2, false, 0, TRANSPARENT, 0},
        {true, 0xFFFFFF, 0, false, 0, TRANSPARENT, R2_XORPEN},
        {true, 0xFFFFFF, 0, false, 0, TRANSPARENT, R2_XORPEN},
        {true, 0xFFFFFF, 0, false, 0, TRANSPARENT, R2_XORPEN},
        {true, 0xFF00FF, 0, false, 0, TRANSPARENT, R2_XORPEN},
        {true, 0x000000, 0, true, 0x00FF00, 0, R2_COPYPEN},
        {true, 0xFF0000, 0, true, 0xFFFFFF, 0, 0},
    };
    if (n < 0 || n >= static_cast<int>(std::size(presets)))
        return;
    const Preset& p = presets[n];
    if (p.lineColorSet)
        SetLineColor(p.lineColor);
    SetLinePattern(p.linePattern);
    // Width 0 is set explicitly, so ApplyTo writes it instead of leaving the context's pen width
    // in force.
    SetLineWidth(0);
    if (p.filled)
        SetFill(p.fillColor, ksFill::kPatternSolid);
    else
        SetNoFill();
    if (p.bkMode)
        SetBkMode(p.bkMode);
    if (p.rop2)
        SetROP2(p.rop2);
}

void kStyleHead::SetFeedbackStyle(int preset)
{
    SetPresetStyle(preset);
}

HGLOBAL kStyleHead::SaveStyleState() const
{
    try {
        CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE, kMementoGrowBytes);
        CArchive ar(&file, CArchive::store);
        // Storing reads the head and never changes it.
        const_cast<kStyleHead*>(this)->Serialize(ar);
        // Closing flushes what the archive still buffers; detaching the block earlier could cut
        // the record short.
        ar.Close();
        return file.Detach();
    } catch (const CException&) {
        return nullptr;
    }
}

bool kStyleHead::RestoreStyleState(HGLOBAL block)
{
    if (!block)
        return false;
    kStyleHead read;
    try {
        CSharedFile file;
        // The false keeps ownership of the block with the caller, so the file does not free it
        // when it goes out of scope.
        file.SetHandle(block, false);
        CArchive ar(&file, CArchive::load);
        read.Serialize(ar);
    } catch (const CException&) {
        return false;
    }
    // Everything read; only now does the head give up what it had.
    Reset();
    m_nLineWidth = read.m_nLineWidth;
    m_nFlags = read.m_nFlags;
    m_nHollow = read.m_nHollow;
    m_pNext = read.m_pNext;
    // The links now belong to this head. Left in place, the pointer would make the temporary's
    // destructor delete them.
    read.m_pNext = nullptr;
    return true;
}
