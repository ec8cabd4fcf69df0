/*
 * Draws two stacked push buttons and turns mouse input on them into commands for the parent.
 * CreateBeside must run first, as it sets the parent and both command numbers. Press sends the
 * first command and starts a timer; OnTimer sends the repeats and checks the last pointer position
 * through MoveTo, which calls Release once the pointer has left the pressed half. A nonzero
 * m_nTimer means that the timer runs and the mouse is grabbed, and Release ends both together.
 */
#include "kSpinnerWnd.h"

#include "platform/ui/CDialogTemplate.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WindowTimers.h"
#include "platform/ui/WndMessages.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <algorithm>

namespace {

// Shared by all spinners. It only records that one has been created; creation does not depend on
// it.
bool g_spinnerClassRegistered = false;

// The buddy's window class as the platform names it: a label is a static.
bool IsStatic(const QWidget& buddy)
{
    // A "windowClass" property wins over the widget's type, and the comparison ignores case.
    const QVariant named = buddy.property("windowClass");
    const QString name = named.isValid() ? named.toString() : (qobject_cast<const QLabel*>(&buddy) ? "Static" : "");
    return name.toUpper() == QStringLiteral("STATIC");
}

} // namespace

kSpinnerWnd::kSpinnerWnd()
{
    // The two halves drawn by paintEvent cover the whole widget, so no background is painted
    // beneath them first.
    setAttribute(Qt::WA_NoSystemBackground);
}

kSpinnerWnd::~kSpinnerWnd()
{
    // The timer's callback holds this object's pointer, so it must not outlive the spinner.
    if (m_nTimer)
        TheWindowTimers().KillTimer(this, m_nTimer);
}

BOOL kSpinnerWnd::CreateBeside(QWidget* buddy, QWidget* parent, UINT id, int, UINT upCommand, UINT downCommand, DWORD)
{
    if (!buddy || !parent)
        return FALSE;
    // Qt's mapTo requires the parent to be an ancestor of the buddy, though not necessarily the
    // direct one.
    const QRect buddyRect(buddy->mapTo(parent, QPoint(0, 0)), buddy->size());
    const int shift = IsStatic(*buddy) ? 4 : 0;
    int left = buddyRect.x() + buddyRect.width() + shift;
    int top = buddyRect.y();
    int right = left + GetSystemMetrics(SM_CXVSCROLL);
    int bottom = buddyRect.y() + buddyRect.height();
    const int scrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    if (bottom - top < scrollHeight) {
        // Half the missing height, rounded down, plus one is added at both ends: a buddy 14 high
        // beside a scroll bar height of 17 grows by 2 each way to 18. Clamping to the parent can
        // leave it lower.
        const int grow = (scrollHeight - (bottom - top)) / 2 + 1;
        top = std::max(0, top - grow);
        bottom = std::min(parent->height(), bottom + grow);
    }
    g_spinnerClassRegistered = true;
    m_nUpCommand = upCommand;
    m_nDownCommand = downCommand;
    setParent(parent);
    setObjectName(kWindowClassName);
    setWindowTitle(QStringLiteral("Spinner"));
    setProperty("dialogItemId", QVariant::fromValue(id));
    setGeometry(left, top, right - left, bottom - top);
    // Needed even if the spinner was visible before, since setParent hides a widget.
    show();
    return TRUE;
}

void kSpinnerWnd::UnregisterWindowClass()
{
    g_spinnerClassRegistered = false;
}

bool kSpinnerWnd::IsWindowClassRegistered()
{
    return g_spinnerClassRegistered;
}

void kSpinnerWnd::SendCommand(UINT id)
{
    SendWndMessage(parentWidget(), WM_COMMAND, id, 0);
}

void kSpinnerWnd::Press(const QPoint& point)
{
    m_pointer = point;
    if (!rect().contains(point)) {
        Release();
        return;
    }
    const bool up = point.y() < height() / 2;
    update();
    // Sent before the timer is started, so a click steps once even when no timer can be had. In
    // that case the half is not marked as pressed and nothing repeats.
    SendCommand(up ? m_nUpCommand : m_nDownCommand);
    if (TheWindowTimers().SetTimer(this, kRepeatTimerId, kRepeatPeriod, [this] { OnTimer(); })) {
        m_nTimer = kRepeatTimerId;
        (up ? m_bUpPressed : m_bDownPressed) = true;
        m_nDelay = kRepeatDelay;
        // With the mouse grabbed, moves and the release arrive even from outside the spinner,
        // which is how leaving the half is noticed.
        grabMouse();
    }
    repaint();
}

void kSpinnerWnd::MoveTo(const QPoint& point)
{
    m_pointer = point;
    const bool inside = rect().contains(point);
    const int middle = height() / 2;
    // The middle row itself keeps either half pressed: at a height of 18, y = 9 releases neither.
    // Coming back after leaving does not resume the repeat; that takes a new press.
    if ((m_bUpPressed && (!inside || point.y() > middle)) || (m_bDownPressed && (!inside || point.y() < middle)))
        Release();
}

void kSpinnerWnd::Release()
{
    if (m_nTimer) {
        TheWindowTimers().KillTimer(this, m_nTimer);
        m_nTimer = 0;
        releaseMouse();
        // This only schedules the painting, so the flags cleared below are already in effect when
        // it happens.
        update();
    }
    m_bUpPressed = m_bDownPressed = false;
    m_nDelay = kRepeatDelay;
}

void kSpinnerWnd::OnTimer()
{
    // Checks the stored position again, as a pointer at rest sends no moves.
    MoveTo(m_pointer);
    const int delay = m_nDelay;
    m_nDelay -= kRepeatPeriod;
    // The value before the countdown is tested: 400, 300 and 200 return and 100 sends, so the
    // first repeat comes about 400 ms after the press. Later values stay below that, and each tick
    // sends.
    if (delay > kRepeatPeriod)
        return;
    if (m_bUpPressed)
        SendCommand(m_nUpCommand);
    else if (m_bDownPressed)
        SendCommand(m_nDownCommand);
    else
        Release();
}

void kSpinnerWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Press(event->position().toPoint());
}

void kSpinnerWnd::mouseMoveEvent(QMouseEvent* event)
{
    MoveTo(event->position().toPoint());
}

void kSpinnerWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Release();
}

void kSpinnerWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int split = height() / 2;
    // The same split as in Press, so the half that looks pressed is the one that was hit. An odd
    // height gives the lower half the extra pixel: 17 becomes 8 and 9.
    const QRect halves[2] = {QRect(0, 0, width(), split), QRect(0, split, width(), height() - split)};
    for (int half = 0; half < 2; ++half) {
        const bool pressed = half == 0 ? m_bUpPressed : m_bDownPressed;
        QStyleOptionButton face;
        face.initFrom(this);
        face.rect = halves[half];
        face.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &face, &painter, this);
        // The arrow: apex 2 pixels above (up) or 1 below (down) the middle, base corners
        // 2 pixels to either side; pressed, one pixel right and down.
        const QRect r = halves[half];
        // QRect's right and bottom are inclusive, hence the added 1 before halving: a width of 17
        // puts the centre at 8.
        const int cx = (r.left() + r.right() + 1) / 2 + (pressed ? 1 : 0);
        const int cy = (r.top() + r.bottom() + 1) / 2 + (pressed ? 1 : 0);
        const QPoint apex = half == 0 ? QPoint(cx, cy - 2) : QPoint(cx, cy + 1);
        const int base = half == 0 ? apex.y() + 2 : apex.y() - 2;
        const QPoint triangle[3] = {apex, QPoint(cx - 2, base), QPoint(cx + 2, base)};
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        painter.drawPolygon(triangle, 3);
    }
}
