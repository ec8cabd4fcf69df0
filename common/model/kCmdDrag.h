#pragma once
// A shape dragged with the mouse. The creator took the geometry memento before the drag
// and has made the change; the first Do only repaints. A member of a street lays the
// street out again.
#include "kCmd.h"

class kCmdDrag : public kCmd
{
    DECLARE_DYNAMIC(kCmdDrag)
public:
    // Takes the before memento (a geometry memento of the shape).
    kCmdDrag(kDrawing* root, const kIndexPath& path, HGLOBAL before, std::string name);

    // 0 when the shape is missing.
    int Do(kIntContext& context) override;
    void Undo(kIntContext& context) override;

    // Lays a street out again after a member moved. The street shapes live above this
    // library and install it; without one nothing is laid out.
    using StreetLayout = void (*)(kShape& street);
    static StreetLayout SetStreetLayout(StreetLayout layout);
    // Whether the shape is a street (class "kStrt" or derived from it).
    static bool IsStreet(const kShape& shape);

private:
    // Drops the street's caches and lays it out when the parent is a street.
    static void RelayStreet(kShape* parent);

    kMemento m_before;
    kMemento m_after;
};
