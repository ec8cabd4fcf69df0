/*
 * Supplies what a link does with anything it does not own, plus the operations that rearrange the
 * singly linked chain. Apart from SetLineWidth, the setters, queries and finders recurse through
 * m_pNext, and a derived link stops the walk by overriding the virtual method. A forwarded setter
 * that runs off the end creates the missing kind there, while a query or finder answers false or
 * null. The get-or-add operations search first and otherwise insert right behind the link they
 * were called on. A link deletes its successors with itself, so one that is taken out must have
 * its m_pNext cleared before it is deleted.
 */
#include "kBaseStyle.h"
#include "ksAnnot.h"
#include "ksCmd.h"
#include "ksDragTracker.h"
#include "ksDrawTracker.h"
#include "ksDrwMod.h"
#include "ksFill.h"
#include "ksHandleCache.h"
#include "ksLn.h"
#include "ksText.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/base/CArchive.h"
#include <algorithm>

IMPLEMENT_SERIAL(kBaseStyle, CObject, 1)

namespace {

constexpr BYTE kLinkVersion = 1;

// A setter of a kind that a plain link does not own: passed along the chain, and when
// no link of the kind answers, a new link of that kind is appended and takes the value.
template <class Kind, class Set>
void ForwardOrAppend(kBaseStyle* next, kBaseStyle& self, Set set)
{
    // A null next means self is the last link, so the Append below attaches the new link directly
    // behind it. With a head and two links that all forward, the call reaches the second link and
    // the new style becomes the third.
    if (next) {
        set(*next);
        return;
    }
    auto* style = new Kind;
    set(*style);
    self.Append(style);
}

} // namespace

kBaseStyle::kBaseStyle() = default;

kBaseStyle::~kBaseStyle()
{
    DeleteRest();
}

void kBaseStyle::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kLinkVersion); // one layout so far
    if (ar.IsStoring()) {
        ar << m_nFlags << m_nHollow;
        // With a ksDragTracker first and a ksFill behind it, the ksFill is what gets written. A
        // null reference marks the end of the stored chain.
        ar.WriteObject(FirstStoredBehind());
        return;
    }
    ar >> m_nFlags >> m_nHollow;
    // Must run before m_pNext is assigned, or the old links would leak. If the read throws, the
    // rest is gone and the flags are already new, so a caller that has to keep its old chain reads
    // into a temporary head, as RestoreStyleState does.
    DeleteRest();
    // Only a new object can become the next link: a damaged file cannot make two links
    // own the same rest of a chain.
    m_pNext = static_cast<kBaseStyle*>(ar.ReadOwnedObject(RUNTIME_CLASS(kBaseStyle)));
}

WORD kBaseStyle::ScaleLength(WORD length, double factor)
{
    // The clamp comes before the narrowing cast, which would wrap: 40000 scaled by 2 gives 80000
    // and is kept as 65535, not 14464. A negative factor yields 0.
    return static_cast<WORD>(std::clamp(RoundToInt(length * factor), 0, 0xFFFF));
}

kBaseStyle* kBaseStyle::FirstStoredBehind() const
{
    kBaseStyle* link = m_pNext;
    while (link && !link->IsSerializable())
        link = link->m_pNext;
    return link;
}

// --- setters -----------------------------------------------------------------------------

kBaseStyle* kBaseStyle::SetLineWidth(WORD)
{
    // The call ends here and neither forwards nor appends, so replaying a width into a chain that
    // does not start at a kStyleHead changes nothing.
    return this;
}

kBaseStyle* kBaseStyle::SetLineColor(COLORREF color)
{
    ForwardOrAppend<ksLn>(m_pNext, *this, [&](kBaseStyle& s) { s.SetLineColor(color); });
    // Returns the link the caller addressed, not the one that took the value, so calls strung
    // together all start from the same point of the chain.
    return this;
}

kBaseStyle* kBaseStyle::SetLinePattern(short pattern)
{
    ForwardOrAppend<ksLn>(m_pNext, *this, [&](kBaseStyle& s) { s.SetLinePattern(pattern); });
    return this;
}

kBaseStyle* kBaseStyle::SetLineDash(WORD dash, WORD gap)
{
    ForwardOrAppend<ksLn>(m_pNext, *this, [&](kBaseStyle& s) { s.SetLineDash(dash, gap); });
    return this;
}

kBaseStyle* kBaseStyle::SetNoFill()
{
    // Even "no fill" gets a ksFill link when the chain has none. kStyleHead overrides this method
    // and SetFill, and calls these versions by qualified name before it records the decision in
    // its own flags.
    ForwardOrAppend<ksFill>(m_pNext, *this, [&](kBaseStyle& s) { s.SetNoFill(); });
    return this;
}

kBaseStyle* kBaseStyle::SetFill(COLORREF color, int pattern)
{
    ForwardOrAppend<ksFill>(m_pNext, *this, [&](kBaseStyle& s) { s.SetFill(color, pattern); });
    return this;
}

kBaseStyle* kBaseStyle::SetPatternColor(COLORREF color)
{
    ForwardOrAppend<ksFill>(m_pNext, *this, [&](kBaseStyle& s) { s.SetPatternColor(color); });
    return this;
}

kBaseStyle* kBaseStyle::SetBkMode(int mode)
{
    ForwardOrAppend<ksDrwMod>(m_pNext, *this, [&](kBaseStyle& s) { s.SetBkMode(mode); });
    return this;
}

kBaseStyle* kBaseStyle::SetBkColor(COLORREF color)
{
    ForwardOrAppend<ksDrwMod>(m_pNext, *this, [&](kBaseStyle& s) { s.SetBkColor(color); });
    return this;
}

kBaseStyle* kBaseStyle::SetROP2(int rop)
{
    ForwardOrAppend<ksDrwMod>(m_pNext, *this, [&](kBaseStyle& s) { s.SetROP2(rop); });
    return this;
}

void kBaseStyle::Scale(double factor)
{
    if (m_pNext)
        m_pNext->Scale(factor);
}

void kBaseStyle::ApplyTo(kStyleScope& scope)
{
    if (m_pNext)
        m_pNext->ApplyTo(scope);
}

// --- queries -----------------------------------------------------------------------------

bool kBaseStyle::GetLineColor(COLORREF& color) const
{
    // When the walk runs off the end, the output is left untouched, so a caller has to test the
    // result before using the value.
    return m_pNext && m_pNext->GetLineColor(color);
}

bool kBaseStyle::GetLinePattern(short& pattern) const
{
    return m_pNext && m_pNext->GetLinePattern(pattern);
}

bool kBaseStyle::GetLineDash(WORD& dash, WORD& gap) const
{
    return m_pNext && m_pNext->GetLineDash(dash, gap);
}

bool kBaseStyle::GetFillColor(COLORREF& color) const
{
    return m_pNext && m_pNext->GetFillColor(color);
}

bool kBaseStyle::GetFillPattern(WORD& pattern) const
{
    return m_pNext && m_pNext->GetFillPattern(pattern);
}

bool kBaseStyle::GetPatternColor(COLORREF& color) const
{
    return m_pNext && m_pNext->GetPatternColor(color);
}

ksDrawTracker* kBaseStyle::FindDrawTracker()
{
    return m_pNext ? m_pNext->FindDrawTracker() : nullptr;
}

const ksDrawTracker* kBaseStyle::FindDrawTracker() const
{
    // m_pNext points to a non-const link even inside a const method. The cast selects the const
    // overload, so the whole walk stays const.
    return m_pNext ? static_cast<const kBaseStyle*>(m_pNext)->FindDrawTracker() : nullptr;
}

ksDragTracker* kBaseStyle::FindDragTracker()
{
    return m_pNext ? m_pNext->FindDragTracker() : nullptr;
}

const ksDragTracker* kBaseStyle::FindDragTracker() const
{
    return m_pNext ? static_cast<const kBaseStyle*>(m_pNext)->FindDragTracker() : nullptr;
}

ksHandleCache* kBaseStyle::FindHandleCache()
{
    return m_pNext ? m_pNext->FindHandleCache() : nullptr;
}

ksText* kBaseStyle::FindText()
{
    return m_pNext ? m_pNext->FindText() : nullptr;
}

const ksText* kBaseStyle::FindText() const
{
    return m_pNext ? static_cast<const kBaseStyle*>(m_pNext)->FindText() : nullptr;
}

ksAnnot* kBaseStyle::FindAnnot()
{
    return m_pNext ? m_pNext->FindAnnot() : nullptr;
}

const ksAnnot* kBaseStyle::FindAnnot() const
{
    return m_pNext ? static_cast<const kBaseStyle*>(m_pNext)->FindAnnot() : nullptr;
}

ksCmd* kBaseStyle::FindCmd()
{
    return m_pNext ? m_pNext->FindCmd() : nullptr;
}

void kBaseStyle::DropCaches()
{
    // Removal comes first because the cache may be the very next link; m_pNext is read only
    // afterwards and so is never the deleted one.
    RemoveHandleCache();
    if (m_pNext)
        m_pNext->DropCaches();
}

void kBaseStyle::CopyTo(kBaseStyle& target) const
{
    if (m_pNext)
        m_pNext->CopyTo(target);
}

// --- chain operations --------------------------------------------------------------------

void kBaseStyle::Reset()
{
    // The line width is a member of kStyleHead and is not cleared here: after a reset the head has
    // lost the flag but still holds the old number.
    DeleteRest();
    m_nFlags = 0;
    m_nHollow = 0;
}

void kBaseStyle::DeleteRest()
{
    // Link by link, so a long chain does not recurse once per link.
    kBaseStyle* link = m_pNext;
    m_pNext = nullptr;
    while (link) {
        kBaseStyle* next = link->m_pNext;
        // The destructor calls DeleteRest itself. Without this line it would delete the links
        // behind as well, and the loop would go on with a dangling next.
        link->m_pNext = nullptr;
        delete link;
        link = next;
    }
}

// Inserting X, which already carries Y, behind a head followed by A gives head, X, Y, A. The style
// must not be part of this chain already, or the links would form a cycle and later walks would
// not end.
void kBaseStyle::InsertBehind(kBaseStyle* style)
{
    if (!style)
        return;
    // Whatever the new link carried behind it stays in front of the old rest.
    kBaseStyle* last = style;
    while (last->m_pNext)
        last = last->m_pNext;
    last->m_pNext = m_pNext;
    m_pNext = style;
}

void kBaseStyle::Append(kBaseStyle* style)
{
    // A null style needs no test: it only stores null over the null at the end.
    kBaseStyle* last = this;
    while (last->m_pNext)
        last = last->m_pNext;
    last->m_pNext = style;
}

bool kBaseStyle::RemoveStyleOfClass(const CRuntimeClass* cls)
{
    // Holds the predecessor, since unlinking has to change its m_pNext. The search begins behind
    // this link, so a link cannot remove itself.
    for (kBaseStyle* prev = this; prev->m_pNext; prev = prev->m_pNext) {
        kBaseStyle* link = prev->m_pNext;
        if (link->IsKindOf(cls)) {
            prev->m_pNext = link->m_pNext;
            // Cuts the link off from the rest, which its destructor would otherwise delete along
            // with it.
            link->m_pNext = nullptr;
            delete link;
            return true;
        }
    }
    return false;
}

ksDrawTracker* kBaseStyle::GetOrAddDrawTracker()
{
    // The returned pointer stays owned by the chain and is valid only until the link is removed or
    // the chain is reset. The other get-or-add methods follow the same pattern.
    if (ksDrawTracker* tracker = FindDrawTracker())
        return tracker;
    auto* tracker = new ksDrawTracker;
    InsertBehind(tracker);
    return tracker;
}

bool kBaseStyle::RemoveDrawTracker()
{
    return RemoveStyleOfClass(RUNTIME_CLASS(ksDrawTracker));
}

bool kBaseStyle::RemoveDragTracker()
{
    return RemoveStyleOfClass(RUNTIME_CLASS(ksDragTracker));
}

bool kBaseStyle::RemoveHandleCache()
{
    return RemoveStyleOfClass(RUNTIME_CLASS(ksHandleCache));
}

ksCmd* kBaseStyle::GetOrAddCmd()
{
    if (ksCmd* cmd = FindCmd())
        return cmd;
    auto* cmd = new ksCmd;
    InsertBehind(cmd);
    return cmd;
}

bool kBaseStyle::RemoveText()
{
    return RemoveStyleOfClass(RUNTIME_CLASS(ksText));
}

void kBaseStyle::SetTextStyle(const kFontRec& font, int hAlign, int vAlign, COLORREF textColor,
                              COLORREF textBkColor, int margin)
{
    ksText* text = FindText();
    if (!text) {
        InsertBehind(new ksText(font, hAlign, vAlign, textColor, textBkColor, margin));
        return;
    }
    // The values reach the chain's style through its own setters; its text and wrap mode
    // stay as they are.
    ksText values(font, hAlign, vAlign, textColor, textBkColor, margin);
    // CopyInto writes into the existing style, so the temporary first takes over that style's
    // current text and constraints; otherwise those of a freshly built ksText would be copied
    // instead.
    values.SetText(text->Text());
    values.SetConstraints(text->GetConstraints());
    values.CopyInto(*text);
}

ksText* kBaseStyle::GetOrAddText(const kFontRec& font, int hAlign, int vAlign)
{
    if (ksText* text = FindText())
        return text;
    auto* text = new ksText(font, hAlign, vAlign);
    InsertBehind(text);
    return text;
}

ksText* kBaseStyle::GetOrAddTextCopy(const ksText& source)
{
    if (ksText* text = FindText())
        return text;
    auto* text = new ksText(source);
    InsertBehind(text);
    return text;
}

ksAnnot* kBaseStyle::GetOrAddAnnot()
{
    if (ksAnnot* annot = FindAnnot())
        return annot;
    auto* annot = new ksAnnot;
    InsertBehind(annot);
    return annot;
}
