/*
 * Keeps the steps in a vector with the newest at index 0 and uses m_nPosition as the index of the
 * step to undo next. Undo raises the position and Redo lowers it, so the steps below it are the
 * undone ones. Both rely on the text getters for their range check before they index the vector.
 */
#include "kCmdHistory.h"

#include "kCmdGroup.h"
#include "common/context/kCommandEvent.h"

#include <algorithm>
#include <cstddef>

kCmdHistory::kCmdHistory() = default;

kCmdHistory::~kCmdHistory()
{
    Clear();
}

void kCmdHistory::Add(kCmdGroup* group)
{
    if (!group)
        return;
    ++m_nChanges;
    std::unique_ptr<kCmdGroup> owned(group);
    // With five steps and position 2, the steps at 0 and 1 go, and the step that was at 2 ends at
    // index 1 behind the new one.
    if (m_nPosition > 0) {
        // A new edit after undos: the undone steps can no longer be redone.
        const auto undone = std::min(static_cast<size_t>(m_nPosition), m_groups.size());
        m_groups.erase(m_groups.begin(), m_groups.begin() + static_cast<std::ptrdiff_t>(undone));
        m_nPosition = 0;
    } else if (!m_groups.empty() && m_groups.front()->MergeInto(*owned)) {
        // The front step has taken over the commands, so the emptied group is freed by its owner
        // on return.
        m_nPosition = 0;
        return;
    }
    m_groups.insert(m_groups.begin(), std::move(owned));
    m_nPosition = 0;
    while (static_cast<int>(m_groups.size()) > m_nLimit)
        m_groups.pop_back();
}

void kCmdHistory::Undo(kCommandEvent& event)
{
    std::string text;
    if (!GetUndoText(text) || !event.m_pContext)
        return;
    m_groups[static_cast<size_t>(m_nPosition)]->Undo(*event.m_pContext);
    ++m_nPosition;
    ++m_nChanges;
}

void kCmdHistory::Redo(kCommandEvent& event)
{
    std::string text;
    if (!GetRedoText(text) || !event.m_pContext)
        return;
    --m_nPosition;
    ++m_nChanges;
    // A step that cannot be done again is taken back whole by its group and stays undone.
    if (!m_groups[static_cast<size_t>(m_nPosition)]->Do(*event.m_pContext))
        ++m_nPosition;
}

int kCmdHistory::GetUndoText(std::string& text) const
{
    text = "Undo ";
    // The position is -1 after Clear and equals the count once everything is undone; neither
    // leaves a step to undo.
    if (m_nPosition < 0 || m_nPosition >= GetCount())
        return 0;
    text += m_groups[static_cast<size_t>(m_nPosition)]->GetName();
    return 1;
}

int kCmdHistory::GetRedoText(std::string& text) const
{
    text = "Redo ";
    if (m_nPosition < 1 || m_nPosition - 1 >= GetCount())
        return 0;
    text += m_groups[static_cast<size_t>(m_nPosition - 1)]->GetName();
    return 1;
}

void kCmdHistory::Clear()
{
    m_groups.clear();
    m_nPosition = -1;
}
