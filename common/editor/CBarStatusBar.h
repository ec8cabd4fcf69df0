#pragma once
// A status bar whose panes show command states: message 0x467 asks the target window for
// each pane's state (enabled, text) at once, when the target holds the status bar.
#include "platform/base/WinTypes.h"
#include "platform/ui/WndMessages.h"
#include <QStatusBar>
#include <vector>

class QLabel;

class CBarStatusBar : public QStatusBar, public CWndMessageTarget
{
public:
    explicit CBarStatusBar(QWidget* parent = nullptr);

    // A pane per id, showing the id's string; 0 makes a stretching message pane.
    BOOL SetIndicators(const std::vector<UINT>& ids);
    QLabel* Pane(UINT id) const;
    // The window asked for the panes' states; may be null.
    void SetTarget(QWidget* target) { m_pTarget = target; }
    void UpdatePanes();

    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    QWidget* m_pTarget = nullptr;
    std::vector<std::pair<UINT, QLabel*>> m_panes;
};
