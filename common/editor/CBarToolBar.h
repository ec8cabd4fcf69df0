#pragma once
// The small tool bar of a property bar (and the base of the editor toolbar): buttons with
// pictures of a bitmap strip, each sending its command to the parent window. Message
// 0x467 updates the buttons' states at once with the parent as command target; a button
// the parent does not handle is disabled.
#include "platform/base/WinTypes.h"
#include "platform/ui/WndMessages.h"
#include <QToolBar>
#include <vector>

class QAction;

class CBarToolBar : public QToolBar, public CWndMessageTarget
{
public:
    // The class library's standard id of a tool bar.
    static constexpr UINT AFX_IDW_TOOLBAR = 0xE800;

    explicit CBarToolBar(QWidget* parent = nullptr);

    // The buttons of the ids (0 a separator) with the pictures of the bitmap's strip, cx
    // x cy each, one per button in order; false when the bitmap does not load or is too
    // small for the buttons.
    BOOL LoadToolBar(UINT bitmapId, const std::vector<UINT>& ids, int cx = 16, int cy = 15);
    // The same with the picture of each button (separators left out) by its index in the
    // strip.
    BOOL LoadToolBar(UINT bitmapId, const std::vector<UINT>& ids, const std::vector<int>& images, int cx = 16,
                     int cy = 15);
    // A check button stays pressed while its command is checked.
    void SetCheckButton(UINT id, bool check = true);
    // The action of the button of the id; null when there is none.
    QAction* Button(UINT id) const;
    // The rectangles of the first and the last of the count items, the bar's size for
    // them, and the vertical offset that centres a button in that height (never below 0).
    void GetLayout(int count, QSize& size, int& offset, QRect& first, QRect& last);
    // Asks the parent for each button's state.
    void UpdateButtons();

    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<UINT> m_ids;
};
