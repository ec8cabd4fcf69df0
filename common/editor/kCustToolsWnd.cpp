/*
 * Holds the tool palette as a child filling the pane, or lets it stand over the pane as a tool
 * window with the keyboard. TakeKeyboard makes the palette a window and records it in m_pFloating;
 * Dock undoes both, called directly or by eventFilter on Escape or loss of activation. m_pFloating
 * tells the two states apart for GetContent and resizeEvent, so it must be set exactly while the
 * palette is a window.
 */
#include "kCustToolsWnd.h"
#include "SysColors.h"
#include "common/application/IconMetrics.h"
#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>

kCustToolsWnd::kCustToolsWnd(kSettings& settings, QWidget* parent) : QWidget(parent), m_settings(settings)
{
    // Qt then clears nothing before painting, so paintEvent has to fill the whole exposed area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QWidget* kCustToolsWnd::GetContent() const
{
    if (m_pFloating)
        return m_pFloating;
    for (QObject* child : children()) {
        // Children that are windows are skipped, so a floating palette is found through
        // m_pFloating alone, though the pane is still its parent.
        if (auto* first = qobject_cast<QWidget*>(child); first && !first->isWindow())
            return first;
    }
    return nullptr;
}

QRect kCustToolsWnd::ContentRect() const
{
    // With a cell width of 80, a pane 50 wide gives a palette 80 wide, cut off at the pane's edge
    // while docked.
    return QRect(0, 0, std::max(width(), GetIconCellWidth(m_settings)), height());
}

bool kCustToolsWnd::TakeKeyboard()
{
    QWidget* content = GetContent();
    if (!content)
        return false;
    if (!m_pFloating) {
        // Taken before setParent, in screen coordinates, which is what a window's geometry needs.
        const QRect over(mapToGlobal(QPoint(0, 0)), ContentRect().size());
        content->setParent(this, Qt::Tool | Qt::FramelessWindowHint);
        content->setGeometry(over);
        content->installEventFilter(this);
        m_pFloating = content;
        // setParent hides the widget, so it has to be shown again; Dock does the same.
        content->show();
    }
    content->raise();
    content->activateWindow();
    QWidget* target = nullptr;
    for (QWidget* child : content->findChildren<QWidget*>()) {
        // The first control that Tab can reach, is enabled and is not hidden within the palette;
        // without one the palette itself takes the focus.
        if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(content) && child->isEnabled()) {
            target = child;
            break;
        }
    }
    // Kept as the window's focus until the window manager has activated it.
    (target ? target : content)->setFocus(Qt::OtherFocusReason);
    return true;
}

void kCustToolsWnd::Dock()
{
    if (!m_pFloating)
        return;
    QWidget* content = m_pFloating;
    // Cleared first, so that events raised by the change of parent no longer count as those of a
    // floating palette.
    m_pFloating = nullptr;
    content->removeEventFilter(this);
    content->setParent(this, Qt::Widget);
    content->setGeometry(ContentRect());
    content->show();
}

bool kCustToolsWnd::HasKeyboard() const
{
    QWidget* content = GetContent();
    QWidget* focus = QApplication::focusWidget();
    return content && focus && (focus == content || content->isAncestorOf(focus));
}

bool kCustToolsWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pFloating) {
        switch (event->type()) {
        case QEvent::WindowDeactivate:
            // Another window has the keys now: the palette goes home, after the event.
            QTimer::singleShot(0, this, [this] {
                // Asked again because the palette may have been docked or activated once more
                // before the timer ran.
                if (m_pFloating && !m_pFloating->isActiveWindow())
                    Dock();
            });
            break;
        case QEvent::KeyPress:
            // Escape, which would close the palette as a dialog, gives the keys back to
            // the window the palette stands in.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                Dock();
                window()->activateWindow();
                // The key is used up here and does not reach the palette.
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void kCustToolsWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    // A minimised window or an empty size leaves the palette's geometry as it was.
    if (window()->isMinimized() || size.width() <= 0 || size.height() <= 0)
        return;
    if (m_pFloating) {
        // Keeps standing over the pane.
        m_pFloating->setGeometry(QRect(mapToGlobal(QPoint(0, 0)), ContentRect().size()));
        return;
    }
    if (QWidget* first = GetContent())
        first->setGeometry(ContentRect());
}

void kCustToolsWnd::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), SysColor(COLOR_MENU));
}
