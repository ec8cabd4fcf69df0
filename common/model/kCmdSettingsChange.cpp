/*
 * Makes a settings change undoable by exchanging whole snapshots of the settings cache. The two
 * members take turns: Do leaves the older values in m_before, Undo uses them up and leaves the
 * newer ones in m_after, and the next Do goes the other way. Both end in Refresh, so the view is
 * repainted with the values now in force.
 */
#include "kCmdSettingsChange.h"
#include "kDrawing.h"

#include "common/application/kEnvironment.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"

IMPLEMENT_DYNAMIC(kCmdSettingsChange, kCmd)

kCmdSettingsChange::kCmdSettingsChange(kDrawing* root, const kIndexPath& path, std::unique_ptr<kSettingsMap> before,
                                       std::string name)
    : kCmd(root, path, std::move(name)), m_before(std::move(before))
{
}

kSettings& kCmdSettingsChange::SettingsFor(kIntContext& context) const
{
    return (m_pRoot ? m_pRoot->Environment() : context.Environment()).Settings();
}

std::unique_ptr<kSettingsMap> kCmdSettingsChange::Swap(kSettings& settings, std::unique_ptr<kSettingsMap>& snapshot)
{
    // The current values must be captured before the merge overwrites them.
    std::unique_ptr<kSettingsMap> current = settings.Snapshot();
    if (snapshot) {
        settings.MergeIntoCache(*snapshot);
        // The profile follows, or the next start would bring back what was undone.
        for (const auto& [key, text] : *snapshot) {
            const auto was = current->find(key);
            // A key is written only when the old cache lacked it or held another text: two changed
            // values among fifty cause two writes.
            if (was == current->end() || was->second != text)
                settings.WriteString(key.section, key.key, text);
        }
    }
    snapshot.reset();
    return current;
}

void kCmdSettingsChange::Refresh(kIntContext& context)
{
    InteractionWindow* window = context.GetWindow();
    if (window)
        window->InvalidateRect(window->GetClientRect(), true);
    Sdc* dc = context.GetSdc();
    if (!dc)
        return;
    const BOOL gray = context.Environment().Settings().GetInt("Visual", "GrayInactiveLayers", 1) != 0 ? TRUE : FALSE;
    if ((dc->m_bGrayInactiveLayers != FALSE) != (gray != FALSE)) {
        dc->m_bGrayInactiveLayers = gray;
        if (window)
            window->InvalidateRect(window->GetClientRect(), true);
    }
}

int kCmdSettingsChange::Do(kIntContext& context)
{
    // The first time the options sheet has changed the settings already.
    if (m_after)
        m_before = Swap(SettingsFor(context), m_after);
    Refresh(context);
    return 1;
}

void kCmdSettingsChange::Undo(kIntContext& context)
{
    m_after = Swap(SettingsFor(context), m_before);
    Refresh(context);
}

bool kCmdSettingsChange::UndoRestoresWhole() const
{
    return true;
}
