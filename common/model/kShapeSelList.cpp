/*
 * Keeps a list's selection in step with its members. The same ids are held twice, in m_selection
 * for the drawing order and in m_selected for quick lookup, and each change must reach both or the
 * two disagree. Whatever takes members out of the list also drops their ids here. A single id is
 * put in its place by a binary search over cached member places, while selecting by a test
 * rebuilds the order in one walk over the members.
 */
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
    ClearSelection();
}

void kShapeSelList::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion); // every stored version reads the same way
    kShapeMapList::Serialize(ar);
    // Storing leaves the selection as it is. After loading, the old ids could name quite different
    // members, so they are dropped.
    if (ar.IsLoading())
        ClearSelection();
}

kShape* kShapeSelList::RemoveById(int id, int& position)
{
    // An id that is not selected passes through unharmed, so no check is needed first. Once the
    // member has gone, its place in the order could no longer be found.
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
    ClearSelection();
}

int kShapeSelList::MoveTo(int id, int position)
{
    // Asked before Detach, which drops the id from the selection. The member can be selected again
    // only after PlaceAt, since its new place decides where its id goes.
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
        // AddToSelection returns at once for an id already in the set, so the entry has to go
        // before SelectById can put it back at the member's new place.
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
    const auto id = static_cast<DWORD>(member->GetId());
    // The insertion is also the test for duplicates: it fails when the id is already selected, and
    // then the order is left alone.
    if (!m_selected.insert(id).second)
        return;
    // Before the first selected member drawn after it: the selection is in drawing order,
    // so that is where the members' places put it.
    const Places& places = MemberPlaces();
    // An id without a place gets one past the last place, so it sorts behind all real members.
    const auto placeOf = [&places](DWORD selected) {
        const auto found = places.find(selected);
        return found == places.end() ? places.size() : found->second;
    };
    const size_t place = placeOf(id);
    // Appending is tried first, which spares the search when members are selected in drawing
    // order. Otherwise the search relies on m_selection being sorted by place. With members 5, 8,
    // 2 at places 0, 1, 2 and the selection 5, 2, adding 8 finds that 2 is the first with a
    // greater place, giving 5, 8, 2.
    const auto at = place >= places.size() || m_selection.empty() || placeOf(m_selection.back()) < place
                        ? m_selection.end()
                        : std::upper_bound(m_selection.begin(), m_selection.end(), place,
                                           [&placeOf](size_t p, DWORD selected) { return p < placeOf(selected); });
    m_selection.insert(at, id);
}

void kShapeSelList::AddToSelectionByWalk(kShape* member)
{
    if (!member)
        return;
    const auto id = static_cast<DWORD>(member->GetId());
    if (!m_selected.insert(id).second)
        return;
    const Members& members = Items();
    for (size_t i = 0; i < m_selection.size(); ++i) {
        kShape* selected = nullptr;
        if (!FindById(static_cast<int>(m_selection[i]), selected))
            continue;
        // The new member goes before the first selected member it is drawn before.
        for (const auto& walked : members) {
            // The selected member came first, so the new one is drawn after it and the next
            // selected id is tried.
            if (walked.get() == selected)
                break;
            if (walked.get() == member) {
                m_selection.insert(m_selection.begin() + static_cast<std::ptrdiff_t>(i), id);
                return;
            }
        }
    }
    // Reached when no selected member is drawn after the new one, and also when the new one is not
    // in the list.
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

template <class Test>
void kShapeSelList::SelectWhere(kIntContext& context, Test takes)
{
    // One walk: the members taken and those selected before, in drawing order.
    const Members& members = Items();
    // Taken before the walk, because the walk itself adds to m_selected. When nothing was
    // selected, the lookup for members not taken can be skipped.
    const bool noneBefore = m_selected.empty();
    Selection merged;
    merged.reserve(noneBefore ? 0 : m_selection.size());
    for (const auto& member : members) {
        const auto id = static_cast<DWORD>(member->GetId());
        if (takes(*member)) {
            m_selected.insert(id);
            Repaint(*member, context, true);
            // A member selected before and taken again is added once, as the walk meets it once.
            // With members 4, 6, 9, the selection 9 and a test that takes 4, the result is 4, 9.
            merged.push_back(id);
        } else if (!noneBefore && m_selected.count(id)) {
            merged.push_back(id);
        }
    }
    m_selection.swap(merged);
    // Only ids that name no member (none should be selected) are left out of the walk.
    if (m_selected.size() != m_selection.size())
        m_selected = IdSet(m_selection.begin(), m_selection.end());
}

void kShapeSelList::SelectAll(kIntContext& context)
{
    m_selected.reserve(GetCount());
    SelectWhere(context, [](const kShape&) { return true; });
}

void kShapeSelList::SelectInRect(const SRect& rect, kIntContext& context)
{
    // Members selected before stay selected even when they lie outside the rectangle.
    SelectWhere(context, [&rect](kShape& member) { return member.IsInside(rect); });
}

void kShapeSelList::Deselect(kShape* member, kIntContext& context)
{
    if (!member || !IsSelected(member->GetId()))
        return;
    Repaint(*member, context, false);
    // The entry goes before OnDeselect, so the member finds itself already unselected when it is
    // called.
    Unselect(member->GetId());
    member->OnDeselect(&context);
}

void kShapeSelList::DeselectAll(kIntContext& context)
{
    // The loop runs over a copy, so OnDeselect may change the selection without upsetting it. Each
    // id is looked up afresh, and one whose member has gone meanwhile is skipped.
    for (DWORD id : Selection(m_selection)) {
        kShape* member = nullptr;
        if (!FindById(static_cast<int>(id), member))
            continue;
        Repaint(*member, context, false);
        member->OnDeselect(&context);
    }
    ClearSelection();
}

bool kShapeSelList::IsSelected(int id) const
{
    return m_selected.count(static_cast<DWORD>(id)) != 0;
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
    // The clones carry the other list's ids, which may coincide with ids selected here before.
    ClearSelection();
}

bool kShapeSelList::Unselect(int id)
{
    if (!m_selected.erase(static_cast<DWORD>(id)))
        return false;
    // The find cannot miss, because the id was in the set and both containers hold the same ids.
    // Erasing at the end position would be undefined.
    m_selection.erase(std::find(m_selection.begin(), m_selection.end(), static_cast<DWORD>(id)));
    return true;
}

void kShapeSelList::ClearSelection()
{
    m_selection.clear();
    m_selected.clear();
}

const kShapeSelList::Places& kShapeSelList::MemberPlaces() const
{
    const Members& members = Items();
    // The stamp alone is not enough: it starts at 0, which a list's own stamp might equal before
    // any places were made.
    if (m_bPlacesMade && m_nPlacesStamp == OrderStamp())
        return m_places;
    m_places.clear();
    m_places.reserve(members.size());
    size_t place = 0;
    for (const auto& member : members)
        m_places.emplace(static_cast<DWORD>(member->GetId()), place++);
    m_nPlacesStamp = OrderStamp();
    m_bPlacesMade = true;
    return m_places;
}

void kShapeSelList::Repaint(kShape& member, kIntContext& context, bool withHandles)
{
    SRect bounds;
    // Measuring the handles takes a device context; without one the plain bounds are invalidated.
    if (Sdc* dc = context.GetSdc())
        member.GetBoundsWithHandles(bounds, *dc, withHandles);
    else
        member.GetBounds(bounds);
    context.Invalidate(bounds);
}
