#pragma once
// Moves a shape by an offset (the arrow keys, the alignments). Consecutive moves of one
// shape along one axis in one direction merge into one step.
#include "kCmd.h"
#include "common/geometry/SSize.h"

class kCmdOffset : public kCmd
{
    DECLARE_DYNAMIC(kCmdOffset)
public:
    kCmdOffset(kDrawing* root, const kIndexPath& path, const SSize& offset, std::string name);

    int Do(kIntContext& context) override;
    void Undo(kIntContext& context) override;
    // The opposite move, on the geometry alone.
    bool UndoRestoresWhole() const override;
    // Only another offset of the same shape along the same axis, the same way.
    int CanMerge(kCmd& newer) override;
    // Adds the newer offset when they merge.
    void Merge(kCmd& newer) override;

    const SSize& GetOffset() const { return m_offset; }

private:
    SSize m_offset;
};
