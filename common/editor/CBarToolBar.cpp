/*
 * Builds a tool bar from a bitmap strip and a list of command ids, and keeps its buttons in step
 * with the parent window. LoadToolBar stores each id in its action's data, which Button and
 * UpdateButtons read back later. A click goes to the parent as WM_COMMAND, and the update message
 * brings the parent's answers back into the buttons.
 */
#include "CBarToolBar.h"

#include "BarTexts.h"
#include "platform/services/ResourceBitmap.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CommandTexts.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <algorithm>

CBarToolBar::CBarToolBar(QWidget* parent) : QToolBar(parent)
{
    setProperty("dialogItemId", QVariant::fromValue(UINT(AFX_IDW_TOOLBAR)));
    setMovable(false);
    setFloatable(false);
}

BOOL CBarToolBar::LoadToolBar(UINT bitmapId, const std::vector<UINT>& ids, int cx, int cy)
{
    std::vector<int> images;
    for (UINT id : ids) {
        // Separators take no picture: ids 10, 0, 11 give the images 0 and 1.
        if (id != 0)
            images.push_back(static_cast<int>(images.size()));
    }
    return LoadToolBar(bitmapId, ids, images, cx, cy);
}

BOOL CBarToolBar::LoadToolBar(UINT bitmapId, const std::vector<UINT>& ids, const std::vector<int>& images, int cx,
                              int cy)
{
    ResourceBitmap strip;
    const auto buttons = static_cast<size_t>(std::count_if(ids.begin(), ids.end(), [](UINT id) { return id != 0; }));
    // These checks and the loop below come before clear(), so a failed load leaves the present
    // buttons untouched.
    if (images.size() != buttons || !strip.LoadBitmap(bitmapId) || strip.Height() < cy)
        return FALSE;
    for (int image : images) {
        // Image 3 at a width of 16 needs a strip at least 64 wide.
        if (image < 0 || strip.Width() < (image + 1) * cx)
            return FALSE;
    }
    clear();
    m_ids = ids;
    setIconSize(QSize(cx, cy));
    int picture = 0;
    for (UINT id : ids) {
        if (id == 0) {
            addSeparator();
            continue;
        }
        // The picture with its top-left colour left out, as every bar bitmap is drawn.
        QImage frame = strip.Image().copy(images[picture++] * cx, 0, cx, cy).convertToFormat(QImage::Format_ARGB32);
        // Read once before the loop, because the loop turns this very pixel transparent in its
        // first step.
        const QRgb background = frame.pixel(0, 0);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (frame.pixel(x, y) == background)
                    frame.setPixel(x, y, 0);
        QAction* action = addAction(QIcon(QPixmap::fromImage(frame)), QString());
        action->setData(QVariant::fromValue(id));
        std::string tip;
        OnToolTipNeedText(id, tip);
        action->setToolTip(QString::fromStdString(tip));
        // Shown in the status bar of the window that holds the bar while the pointer rests on it.
        action->setStatusTip(QString::fromStdString(CommandPromptText(id)));
        // The parent is looked up at the click, not here, so the command goes to whichever window
        // holds the bar then.
        QObject::connect(action, &QAction::triggered, this,
                         [this, id] { SendWndMessage(parentWidget(), WM_COMMAND, id, 0); });
    }
    return TRUE;
}

QAction* CBarToolBar::Button(UINT id) const
{
    for (QAction* action : actions()) {
        if (!action->isSeparator() && action->data().value<UINT>() == id)
            return action;
    }
    return nullptr;
}

// Call it after LoadToolBar, which replaces the actions with new ones that are not checkable; an
// unknown id is ignored.
void CBarToolBar::SetCheckButton(UINT id, bool check)
{
    if (QAction* action = Button(id))
        action->setCheckable(check);
}

void CBarToolBar::GetLayout(int count, QSize& size, int& offset, QRect& first, QRect& last)
{
    const QList<QAction*> items = actions();
    const int n = std::min<int>(count, static_cast<int>(items.size()));
    // Both rectangles stay null when count is 0 or less or the bar is empty; the offset below is
    // then half the bar's height.
    first = last = QRect();
    if (n > 0) {
        if (QWidget* widget = widgetForAction(items.front()))
            first = widget->geometry();
        if (QWidget* widget = widgetForAction(items[n - 1]))
            last = widget->geometry();
    }
    size = sizeHint();
    // A bar 30 high with a last item 22 high gives 4.
    offset = std::max(0, (size.height() - last.height()) / 2);
}

void CBarToolBar::UpdateButtons()
{
    // Without a parent, or with one that is no command target, the cast gives null and the loop
    // disables each button.
    auto* target = dynamic_cast<CCmdTarget*>(parentWidget());
    for (QAction* action : actions()) {
        if (action->isSeparator())
            continue;
        CCmdUI ui;
        if (!target || !target->OnUpdateCmdUI(action->data().value<UINT>(), ui)) {
            action->setEnabled(false);
            continue;
        }
        action->setEnabled(ui.IsEnabled());
        // A handler that sets no check leaves the button's pressed state as it was.
        if (action->isCheckable() && ui.HasCheck())
            action->setChecked(ui.GetCheck() != 0);
    }
}

LRESULT CBarToolBar::OnWndMessage(UINT message, WPARAM, LPARAM)
{
    if (message == kMsgUpdateCommandStates)
        UpdateButtons();
    return 0;
}
