#pragma once
// Recomputes the intersections and curb returns of the streets layer named by the first
// path element. A group keeps these apart and runs only the first of them, after its
// commands on Do and after their undo on Undo.
#include "kCmd.h"

class kCmdRecalcStreets : public kCmd
{
    DECLARE_DYNAMIC(kCmdRecalcStreets)
public:
    kCmdRecalcStreets(kDrawing* root, const kIndexPath& path, std::string name = {});

    // 0 when the first path element names no streets layer.
    int Do(kIntContext& context) override;
    // Does it again: the intersections follow the restored streets.
    void Undo(kIntContext& context) override;
};
