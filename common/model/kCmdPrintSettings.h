#pragma once
// A printer dialog changed the drawing's printer settings: undo and redo put back the
// settings before and after (none when the drawing had none).
#include "kCmd.h"
#include "common/application/kPrtSettingsDrawing.h"
#include <memory>

class kCmdPrintSettings : public kCmd
{
    DECLARE_DYNAMIC(kCmdPrintSettings)
public:
    // Copies both; a null pointer stands for no settings.
    kCmdPrintSettings(kDrawing* root, const kIndexPath& path, const kPrtSettingsDrawing* before,
                      const kPrtSettingsDrawing* after, std::string name);

    int Do(kIntContext& context) override;
    void Undo(kIntContext& context) override;
    // The settings before and after, whole.
    bool UndoRestoresWhole() const override;

private:
    void Put(const std::unique_ptr<kPrtSettingsDrawing>& settings);

    std::unique_ptr<kPrtSettingsDrawing> m_before;
    std::unique_ptr<kPrtSettingsDrawing> m_after;
};
