/*
 * Shows command states in labels on a status bar. SetIndicators builds the list of panes that Pane
 * and UpdatePanes walk, and the update message makes UpdatePanes ask the target's command handlers
 * for each state.
 */
#include "CBarStatusBar.h"

#include "platform/services/StringTable.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CCmdUI.h"

#include <QLabel>

CBarStatusBar::CBarStatusBar(QWidget* parent) : QStatusBar(parent)
{
}

BOOL CBarStatusBar::SetIndicators(const std::vector<UINT>& ids)
{
    // Deleting a label also takes it off the status bar; this must come before the clear, which
    // drops the pointers.
    for (auto& [id, label] : m_panes)
        delete label;
    m_panes.clear();
    for (UINT id : ids) {
        auto* label = new QLabel(id ? QString::fromStdString(LoadString(id)) : QString(), this);
        if (id == 0)
            addWidget(label, 1);
        else
            addPermanentWidget(label);
        m_panes.emplace_back(id, label);
    }
    return TRUE;
}

QLabel* CBarStatusBar::Pane(UINT id) const
{
    for (const auto& [paneId, label] : m_panes) {
        if (paneId == id)
            return label;
    }
    return nullptr;
}

void CBarStatusBar::UpdatePanes()
{
    auto* target = dynamic_cast<CCmdTarget*>(m_pTarget);
    for (const auto& [id, label] : m_panes) {
        if (id == 0)
            continue;
        CCmdUI ui;
        // A pane nobody answers for is greyed but keeps its last text.
        if (!target || !target->OnUpdateCmdUI(id, ui)) {
            label->setEnabled(false);
            continue;
        }
        label->setEnabled(ui.IsEnabled());
        if (ui.GetText())
            label->setText(QString::fromStdString(*ui.GetText()));
    }
}

LRESULT CBarStatusBar::OnWndMessage(UINT message, WPARAM, LPARAM)
{
    // A target that does not hold this bar is skipped here, though a direct call of UpdatePanes
    // still asks it.
    if (message == kMsgUpdateCommandStates && m_pTarget && m_pTarget->isAncestorOf(this))
        UpdatePanes();
    return 0;
}
