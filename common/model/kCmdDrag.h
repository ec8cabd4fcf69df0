#pragma once
// A shape dragged with the mouse. The creator took the geometry memento before the drag
// and has made the change; the first Do only repaints. A member of a street lays the
// street out again.
#include "kCmd.h"

class kCmdDrag : public kCmd
{
    DECLARE_DYNAMIC(kCmdDrag)
public:
    // Takes the before memento (a geometry memento of the shape) and, when given, the
    // shape's whole record from before the drag.
    kCmdDrag(kDrawing* root, const kIndexPath& path, HGLOBAL before, std::string name, HGLOBAL wholeBefore = nullptr);

    // 0 when the shape is missing.
    int Do(kIntContext& context) override;
    void Undo(kIntContext& context) override;
    // Only the geometry comes back, and a street is laid out again.
    bool UndoRestoresWhole() const override;
    // The target as it was before the drag (its whole record, where the creator gave
    // it), or the street holding it (which Do lays out again), is imaged.
    void Stage(kChangeSet& changes) override;

    // Whether the shape is a street (class "kStrt" or derived from it).
    static bool IsStreet(const kShape& shape);

private:
    // Drops the street's caches and lays it out when the parent is a street (through the
    // street services of the drawing's environment; without them it is not laid out).
    void RelayStreet(kShape* parent);
    void StageWholeBefore(kChangeSet& changes);

    kMemento m_before;
    kMemento m_after;
    kMemento m_wholeBefore;
};
