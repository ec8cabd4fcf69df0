#pragma once
// Selects the shape at the path, alone in the drawing; Undo clears the selection.
#include "kCmd.h"

class kCmdSelectShape : public kCmd
{
    DECLARE_DYNAMIC(kCmdSelectShape)
public:
    kCmdSelectShape(kDrawing* root, const kIndexPath& path, std::string name = {});

    int Do(kIntContext& context) override;
    void Undo(kIntContext& context) override;
    // Nothing of the drawing changes.
    bool UndoRestoresWhole() const override;
};
