#pragma once
// Recomputes the intersections and curb returns of the streets layer named by the first
// path element. A group keeps these apart and runs only the first of them, after its
// commands, in a phase of its own of the step's change set: the re-cut stages there what
// its stages change, and undo and redo replay that with the rest of the step (a second
// re-cut would give every intersection area a new id and make the curb returns and
// areas of corners that were gone anew).
#include "kCmd.h"
#include "common/geometry/SRect.h"

#include <string>

class kLayer;

class kCmdRecalcStreets : public kCmd
{
    DECLARE_DYNAMIC(kCmdRecalcStreets)
public:
    kCmdRecalcStreets(kDrawing* root, const kIndexPath& path, std::string name = {});
    ~kCmdRecalcStreets() override;

    // Re-cuts, staging what changes in the set Stage gave. 0 when the first path element
    // names no streets layer.
    int Do(kIntContext& context) override;
    // Outside a step: a re-cut, the intersections follow the streets as they are.
    void Undo(kIntContext& context) override;
    // A second re-cut gives the areas new ids.
    bool UndoRestoresWhole() const override;
    // The re-cut that follows stages what it changes in this set.
    void Stage(kChangeSet& changes) override;
    bool IsRecalculation() const override;
    // The layer the last Do re-cut, with its bounds after the re-cut as Do invalidated
    // them (with handles where the context draws).
    const kShape* KnownBounds(SRect& bounds) const override;

private:
    kChangeSet* m_pChanges = nullptr;
    const kShape* m_pRecut = nullptr;
    SRect m_recutBounds;
};
