#pragma once
// Recomputes the intersections and curb returns of the streets layer named by the first
// path element. A group keeps these apart and runs only the first of them, after its
// commands on Do and after their undo on Undo.
#include "kCmd.h"
#include "common/geometry/SRect.h"

class kCmdRecalcStreets : public kCmd
{
    DECLARE_DYNAMIC(kCmdRecalcStreets)
public:
    kCmdRecalcStreets(kDrawing* root, const kIndexPath& path, std::string name = {});

    // 0 when the first path element names no streets layer.
    int Do(kIntContext& context) override;
    // Does it again: the intersections follow the restored streets.
    void Undo(kIntContext& context) override;
    // The layer the last Do re-cut, with its bounds after the re-cut as Do invalidated
    // them (with handles where the context draws); null when it re-cut none.
    const kShape* RecutLayer(SRect& bounds) const
    {
        bounds = m_recutBounds;
        return m_pRecut;
    }

private:
    const kShape* m_pRecut = nullptr;
    SRect m_recutBounds;
};
