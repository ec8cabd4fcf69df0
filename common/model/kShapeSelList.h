#pragma once
// A map list with a selection: the ids of the selected members, kept in the members'
// drawing order and without duplicates. Every layer keeps its members in one, and so
// does a street's list of components. The selection is never stored.
//
// Every selection operation takes time in proportion to the members or the selection,
// never to their product, so that selecting all of a drawing of a hundred thousand
// shapes is a walk over them: whether an id is selected is looked up, and where a new
// id goes in the order is found by the members' places, kept until the order changes.
#include "kShapeMapList.h"
#include "common/geometry/kIndexPath.h"
#include <unordered_map>
#include <unordered_set>

class kIntContext;

class kShapeSelList : public kShapeMapList
{
public:
    using Selection = std::vector<DWORD>;

    kShapeSelList() = default;

    void DeleteAll() override;
    // Version byte 1, then the map list record; loading empties the selection.
    void Serialize(CArchive& ar) override;
    kShape* RemoveById(int id, int& position) override;
    kShape* Detach(int id) override;
    void DetachAll(std::vector<std::unique_ptr<kShape>>& members) override;
    // A selected member stays selected, in its new place in the order.
    int MoveTo(int id, int position) override;
    int BringToFront(int id) override;
    int SendToBack(int id) override;

    // --- selection -----------------------------------------------------------------
    // Inserts the member's id where the drawing order puts it; nothing when selected.
    // A member of no place in the list (none should be selected) goes last.
    void AddToSelection(kShape* member);
    // The same by the plain rule: for each selected member in turn the members are walked
    // from the head up to it, and the new id goes before the first one the walk meets
    // the new member before. As slow as it is simple; kept to check the other against.
    void AddToSelectionByWalk(kShape* member);
    // AddToSelection of the member of that id, if any.
    void SelectById(int id);
    // AddToSelection, then the member's bounds with handles are repainted.
    void SelectShape(kShape* member, kIntContext& context);
    // SelectShape of the member of that id, if any.
    void SelectAndInvalidate(int id, kIntContext& context);
    // SelectShape of every member in list order, in one walk.
    void SelectAll(kIntContext& context);
    // SelectShape of every member inside the rectangle, in one walk.
    void SelectInRect(const SRect& rect, kIntContext& context);
    // When selected: repaints its bounds without handles, drops its first entry and
    // lets it deselect itself.
    void Deselect(kShape* member, kIntContext& context);
    // Every selected member is repainted and deselects itself; the selection empties.
    void DeselectAll(kIntContext& context);
    bool IsSelected(int id) const;
    // The selected ids in order; false (and an empty array) when none.
    bool GetSelection(Selection& ids) const;
    const Selection& Selected() const { return m_selection; }
    // The selected members being dragged, in selection order; true when there is one.
    bool GetDraggingSelection(Selection& ids) const;
    // The union of the bounds of the members named (ids of no member are skipped).
    SRect GetBoundsOfIds(const Selection& ids) const;
    SRect GetBoundsExOfIds(const Selection& ids, Sdc& dc) const;
    // Appends the whole attribute text of every selected member, in selection order.
    void CollectSelectedAttributeTexts(std::vector<std::string>& texts) const;
    // Clones of the other's members under their ids; the selection empties.
    void Assign(const kShapeSelList& other);

    static constexpr BYTE kVersion = 1;

protected:
    // Removes the id's selection entry; false when it was not selected.
    bool Unselect(int id);
    // Repaints the member's bounds, with or without handles, in the window.
    static void Repaint(kShape& member, kIntContext& context, bool withHandles);
    // The union of the bounds that fn gives for the members named.
    template <class Fn>
    SRect BoundsOfIds(const Selection& ids, Fn fn) const
    {
        SRect result;
        for (DWORD id : ids) {
            kShape* member = nullptr;
            if (!FindById(static_cast<int>(id), member))
                continue;
            SRect bounds;
            fn(*member, bounds);
            UniteBounds(result, bounds);
        }
        return result;
    }

private:
    using IdSet = std::unordered_set<DWORD, std::hash<DWORD>, std::equal_to<DWORD>, PooledAllocator<DWORD>>;
    using Places = std::unordered_map<DWORD, size_t, std::hash<DWORD>, std::equal_to<DWORD>,
                                      PooledAllocator<std::pair<const DWORD, size_t>>>;

    // SelectShape of every member the test takes, the selection made anew in drawing
    // order in the same walk.
    template <class Test>
    void SelectWhere(kIntContext& context, Test takes);
    void ClearSelection();
    // Each member's place in the drawing order by id, made again when the order changed.
    const Places& MemberPlaces() const;

    Selection m_selection;
    // The ids of m_selection.
    IdSet m_selected;
    mutable Places m_places;
    mutable std::uint64_t m_nPlacesStamp = 0;
    mutable bool m_bPlacesMade = false;
};
