#pragma once
// Any edit of a shape's record (the named verbs, the edits of streets and symbols). The
// creator took the full memento before the edit and has made the change; the first Do
// only repaints and passes the style on to the shape's members.
#include "kCmd.h"

class kCmdMorphShape : public kCmd
{
    DECLARE_DYNAMIC(kCmdMorphShape)
public:
    // Takes the before memento (a full memento of the shape).
    kCmdMorphShape(kDrawing* root, const kIndexPath& path, HGLOBAL before, std::string name);

    // 0 when the shape is missing.
    int Do(kIntContext& context) override;
    void Undo(kIntContext& context) override;
    // Full images of the target, before and after.
    bool UndoRestoresWhole() const override;

private:
    kMemento m_before;
    kMemento m_after;
};
