#pragma once
// Scales every text height of the drawing: by 1.2 for kCmdIdIncreaseText, by .833333333
// for any other (kCmdIdDecreaseText). The path is empty: the target is the drawing.
#include "kCmd.h"

class kCmdGlobalTextAdjust : public kCmd
{
    DECLARE_DYNAMIC(kCmdGlobalTextAdjust)
public:
    static constexpr const char* kLarger = "1.2";
    static constexpr const char* kSmaller = ".833333333";

    kCmdGlobalTextAdjust(kDrawing* root, const kIndexPath& path, int commandId, std::string name);

    // 0 unless the target is the drawing itself.
    int Do(kIntContext& context) override;
    // Restores the drawing from before the first Do: scaling back by the other factor
    // would round the heights away from where they were.
    void Undo(kIntContext& context) override;
    // The other factor scales the heights back, up to rounding.
    bool UndoRestoresWhole() const override;

private:
    int m_nCommandId;
    kMemento m_before;
};
