/*
 * Swaps the drawing's printer settings between two copies the command owns, Do putting the later
 * and Undo the earlier. Both go through Put, so the case without settings is handled in one place.
 */
#include "kCmdPrintSettings.h"
#include "kDrawing.h"

IMPLEMENT_DYNAMIC(kCmdPrintSettings, kCmd)

namespace {

// Null stays null, which Put later reads as settings to be cleared.
std::unique_ptr<kPrtSettingsDrawing> CopyOfSettings(const kPrtSettingsDrawing* settings)
{
    return settings ? std::make_unique<kPrtSettingsDrawing>(*settings) : nullptr;
}

} // namespace

kCmdPrintSettings::kCmdPrintSettings(kDrawing* root, const kIndexPath& path, const kPrtSettingsDrawing* before,
                                     const kPrtSettingsDrawing* after, std::string name)
    : kCmd(root, path, std::move(name)), m_before(CopyOfSettings(before)), m_after(CopyOfSettings(after))
{
}

void kCmdPrintSettings::Put(const std::unique_ptr<kPrtSettingsDrawing>& settings)
{
    kDrawing* drawing = GetRoot();
    // A command without a drawing changes nothing.
    if (!drawing)
        return;
    if (settings)
        drawing->SetPrintSettings(*settings);
    else
        drawing->ClearPrintSettings();
}

int kCmdPrintSettings::Do(kIntContext&)
{
    Put(m_after);
    return 1;
}

void kCmdPrintSettings::Undo(kIntContext&)
{
    Put(m_before);
}

bool kCmdPrintSettings::UndoRestoresWhole() const
{
    return true;
}
