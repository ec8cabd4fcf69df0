#include "kShapeSelList.h"
#include "kShape.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"
#include <algorithm>

void kShapeSelList::DeleteAll()
{
    kShapeMapList::DeleteAll();
    m_selection.clear();
}

void kShapeSelList::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion); // every stored version reads the same way
    kShapeMapList::Serialize(ar);
    if (ar.IsLoading())
        m_selection.clear();
}

kShape* kShapeSelList::RemoveById(int id, int& position)
{
    Unselect(id);
    return kShapeMapList::RemoveById(id, position);
}

kShape* kShapeSelList::Detach(int id)
{
    Unselect(id);
    return kShapeMapList::Detach(id);
}

void kShapeSelList::DetachAll(std::vector<std::unique_ptr<kShape>>& members)
{
    kShapeMapList::DetachAll(members);
    m_selection.clear();
}

int kShapeSelList::MoveTo(int id, int position)
{
    const bool selected = IsSelected(id);
    kShape* member = Detach(id);
    if (!member)
        return 0;
    PlaceAt(member, position); // its id just left the list
    if (selected)
        AddToSelection(member);
    return 1;
}

int kShapeSelList::BringToFront(int id)
{
    const bool selected = IsSelected(id);
    const int position = kShapeMapList::BringToFront(id);
    if (selected) {
        Unselect(id);
        SelectById(id);
    }
    return position;
}

int kShapeSelList::SendToBack(int id)
{
    const bool selected = IsSelected(id);
    const int position = kShapeMapList::SendToBack(id);
    if (selected) {
        Unselect(id);
        SelectById(id);
    }
    return position;
}

// --- selection ---------------------------------------------------------------------------

void kShapeSelList::AddToSelection(kShape* member)
{
    if (!member)
        return;
    const DWORD id = static_cast<DWORD>(member->GetId());
    if (IsSelected(member->GetId()))
        return;
    const Members& members = Items();
    for (size_t i = 0; i < m_selection.size(); ++i) {
        kShape* selected = nullptr;
        if (!FindById(static_cast<int>(m_selection[i]), selected))
            continue;
        // The new member goes before the first selected member it is drawn before.
        for (const auto& walked : members) {
            if (walked.get() == selected)
                break;
            if (walked.get() == member) {
                m_selection.insert(m_selection.begin() + static_cast<std::ptrdiff_t>(i), id);
                return;
            }
        }
    }
    m_selection.push_back(id);
}

void kShapeSelList::SelectById(int id)
{
    kShape* member = nullptr;
    if (FindById(id, member))
        AddToSelection(member);
}

void kShapeSelList::SelectShape(kShape* member, kIntContext& context)
{
    if (!member)
        return;
    AddToSelection(member);
    Repaint(*member, context, true);
}

void kShapeSelList::SelectAndInvalidate(int id, kIntContext& context)
{
    kShape* member = nullptr;
    if (FindById(id, member))
        SelectShape(member, context);
}

void kShapeSelList::SelectAll(kIntContext& context)
{
    for (const auto& member : Items())
        SelectShape(member.get(), context);
}

void kShapeSelList::SelectInRect(const SRect& rect, kIntContext& context)
{
    for (const auto& member : Items()) {
        if (member->IsInside(rect))
            SelectShape(member.get(), context);
    }
}

void kShapeSelList::Deselect(kShape* member, kIntContext& context)
{
    if (!member || !IsSelected(member->GetId()))
        return;
    Repaint(*member, context, false);
    Unselect(member->GetId());
    member->OnDeselect(&context);
}

void kShapeSelList::DeselectAll(kIntContext& context)
{
    for (DWORD id : Selection(m_selection)) {
        kShape* member = nullptr;
        if (!FindById(static_cast<int>(id), member))
            continue;
        Repaint(*member, context, false);
        member->OnDeselect(&context);
    }
    m_selection.clear();
}

bool kShapeSelList::IsSelected(int id) const
{
    return std::find(m_selection.begin(), m_selection.end(), static_cast<DWORD>(id)) != m_selection.end();
}

bool kShapeSelList::GetSelection(Selection& ids) const
{
    ids = m_selection;
    return !ids.empty();
}

bool kShapeSelList::GetDraggingSelection(Selection& ids) const
{
    ids.clear();
    for (DWORD id : m_selection) {
        kShape* member = nullptr;
        if (FindById(static_cast<int>(id), member) && member->IsDragging())
            ids.push_back(id);
    }
    return !ids.empty();
}

SRect kShapeSelList::GetBoundsOfIds(const Selection& ids) const
{
    return BoundsOfIds(ids, [](kShape& member, SRect& bounds) { member.GetBounds(bounds); });
}

SRect kShapeSelList::GetBoundsExOfIds(const Selection& ids, Sdc& dc) const
{
    return BoundsOfIds(ids, [&dc](kShape& member, SRect& bounds) { member.GetBoundsWithHandles(bounds, dc, true); });
}

void kShapeSelList::CollectSelectedAttributeTexts(std::vector<std::string>& texts) const
{
    for (DWORD id : m_selection) {
        kShape* member = nullptr;
        if (FindById(static_cast<int>(id), member))
            texts.push_back(member->GetAttributeText());
    }
}

void kShapeSelList::Assign(const kShapeSelList& other)
{
    CopyFrom(other);
    m_selection.clear();
}

bool kShapeSelList::Unselect(int id)
{
    auto it = std::find(m_selection.begin(), m_selection.end(), static_cast<DWORD>(id));
    if (it == m_selection.end())
        return false;
    m_selection.erase(it);
    return true;
}

void kShapeSelList::Repaint(kShape& member, kIntContext& context, bool withHandles)
{
    SRect bounds;
    if (Sdc* dc = context.GetSdc())
        member.GetBoundsWithHandles(bounds, *dc, withHandles);
    else
        member.GetBounds(bounds);
    context.Invalidate(bounds);
}
