#pragma once
// The property sheet of a shape that keeps the whole shape: undo and redo swap full
// mementos, and a closed-figure shape also takes the preview's figure on OK (through the
// figure copy of the drawing's environment).
#include "kCmdEditStyle.h"

class kCmdEditShape : public kCmdEditStyle
{
    DECLARE_DYNAMIC(kCmdEditShape)
public:
    kCmdEditShape(kDrawing* root, const kIndexPath& path, std::string title, std::vector<UINT> pageIds,
                  std::string name);
    // Full images of the target, before and after.
    bool UndoRestoresWhole() const override;

protected:
    void AfterAccept(kShape& target, kShape& preview) override;
};
