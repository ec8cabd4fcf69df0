#pragma once
// A map list with a selection: the ids of the selected members, kept in the members'
// drawing order and without duplicates. Every layer keeps its members in one, and so
// does a street's list of components. The selection is never stored.
#include "kShapeMapList.h"
#include "common/geometry/kIndexPath.h"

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
    void AddToSelection(kShape* member);
    // AddToSelection of the member of that id, if any.
    void SelectById(int id);
    // AddToSelection, then the member's bounds with handles are repainted.
    void SelectShape(kShape* member, kIntContext& context);
    // SelectShape of the member of that id, if any.
    void SelectAndInvalidate(int id, kIntContext& context);
    void SelectAll(kIntContext& context);
    // SelectShape of every member inside the rectangle.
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
    // Removes the id's first selection entry; false when it was not selected.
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

    Selection m_selection;
};
