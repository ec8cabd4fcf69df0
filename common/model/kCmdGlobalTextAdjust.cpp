/*
 * Multiplies the text size of the whole drawing by a fixed factor and passes the style on to the
 * children. Undo does not apply the opposite factor; it restores a full memento taken before the
 * first Do, then selects the same shapes again and passes the style on once more.
 */
#include "kCmdGlobalTextAdjust.h"

#include "kDrawing.h"
#include "common/application/CommandIds.h"

#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(kCmdGlobalTextAdjust, kCmd)

kCmdGlobalTextAdjust::kCmdGlobalTextAdjust(kDrawing* root, const kIndexPath& path, int commandId, std::string name)
    : kCmd(root, path, std::move(name)), m_nCommandId(commandId)
{
}

int kCmdGlobalTextAdjust::Do(kIntContext& context)
{
    kShape* target = FindTarget();
    if (!target || target != m_pRoot)
        return 0;
    // Taken once: a redo starts from the state Undo restored, so the first memento still fits.
    if (!m_before)
        m_before = TakeMemento(*m_pRoot, MementoKind::Full);
    m_pRoot->SetProperty("TxtSize", m_nCommandId == kCmdIdIncreaseText ? kLarger : kSmaller);
    m_pRoot->PushStyleToChildren();
    InvalidateShape(*m_pRoot, context);
    return 1;
}

void kCmdGlobalTextAdjust::Undo(kIntContext& context)
{
    kShape* target = FindTarget();
    if (!target || target != m_pRoot || !m_before)
        return;
    // Restoring the record empties the selections; they come back as they were.
    std::vector<std::pair<int, std::vector<DWORD>>> selections;
    // Ids are kept instead of pointers, and each layer is looked up again after the restore; one
    // that is not found is skipped.
    for (kLayer* layer : m_pRoot->GetLayers())
        selections.emplace_back(layer->GetId(), layer->Members().Selected());
    InvalidateShape(*m_pRoot, context);
    RestoreMemento(*m_pRoot, MementoKind::Full, m_before);
    for (const auto& [layerId, ids] : selections) {
        if (kLayer* layer = m_pRoot->FindLayerById(layerId)) {
            for (DWORD id : ids)
                layer->Members().SelectById(static_cast<int>(id));
        }
    }
    m_pRoot->PushStyleToChildren();
    InvalidateShape(*m_pRoot, context);
}

// The two factors are not exact inverses: 1.2 times .833333333 is 0.9999999996.
bool kCmdGlobalTextAdjust::UndoRestoresWhole() const
{
    return false;
}
