#pragma once
// A point edit of a shape. The creator took the geometry memento before the edit and has
// made the change; the first Do only repaints.
#include "kCmd.h"

class kCmdMorphPosition : public kCmd
{
    DECLARE_DYNAMIC(kCmdMorphPosition)
public:
    // Takes the before memento (a geometry memento of the shape).
    kCmdMorphPosition(kDrawing* root, const kIndexPath& path, HGLOBAL before, std::string name);

    // 0 when the shape is missing.
    int Do(kIntContext& context) override;
    void Undo(kIntContext& context) override;
    // Only the geometry comes back.
    bool UndoRestoresWhole() const override;
    // The target as it was before the creator changed it is imaged.
    void Stage(kChangeSet& changes) override;

private:
    kMemento m_before;
    kMemento m_after;
};
