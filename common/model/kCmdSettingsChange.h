#pragma once
// The options sheet closed with OK: the settings cache before the change is kept, and
// undo and redo swap the cached values and write the values that change back to the
// user's profile.
#include "kCmd.h"
#include "common/application/kSettings.h"

class kCmdSettingsChange : public kCmd
{
    DECLARE_DYNAMIC(kCmdSettingsChange)
public:
    // Takes the snapshot of the settings cache taken before the sheet changed it.
    kCmdSettingsChange(kDrawing* root, const kIndexPath& path, std::unique_ptr<kSettingsMap> before,
                       std::string name);

    int Do(kIntContext& context) override;
    void Undo(kIntContext& context) override;
    // The settings before and after, whole.
    bool UndoRestoresWhole() const override;

private:
    // The drawing's store, the context's without a drawing.
    kSettings& SettingsFor(kIntContext& context) const;
    // Puts the snapshot into the cache and the profile of the store; the cache as it was
    // becomes the result.
    static std::unique_ptr<kSettingsMap> Swap(kSettings& settings, std::unique_ptr<kSettingsMap>& snapshot);
    // Repaints the whole window and takes "Visual"/"GrayInactiveLayers" into the scaled
    // drawing context, repainting again when it changed.
    static void Refresh(kIntContext& context);

    std::unique_ptr<kSettingsMap> m_before;
    std::unique_ptr<kSettingsMap> m_after;
};
