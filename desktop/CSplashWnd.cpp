/*
 * Shows a picture in a thin black border, centred over another window. Both constructors load the
 * picture and run OnInitDialog, which fixes the size, centres the box and starts watching the main
 * window. From then on eventFilter centres it again on each move or resize, while paintEvent draws
 * background, border and picture.
 */
#include "CSplashWnd.h"
#include "common/application/CQvDrawApp.h"
#include "platform/ui/CDialogTemplate.h"
#include <QApplication>
#include <QEvent>
#include <QPainter>

CSplashWnd::CSplashWnd(QWidget* mainWindow, const CQvDrawApp& app)
    : QDialog(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(CProgramPicture::FileIn(app.m_strProgramFolder))
{
    OnInitDialog(mainWindow);
    show();
    // Painted now: the program may be busy before the event loop runs.
    repaint();
    // Pending events are handled here, but key presses and mouse clicks stay queued for the event
    // loop.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

CSplashWnd::CSplashWnd(QWidget* mainWindow, const std::string& picturePath)
    : QDialog(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_picture(picturePath)
{
    OnInitDialog(mainWindow);
}

void CSplashWnd::OnInitDialog(QWidget* mainWindow)
{
    CDialogTemplate::Create(IDD, *this);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Without a main window there is nothing to centre over or to watch, so the sizing below is
    // skipped too.
    if (!mainWindow)
        return;
    QSize client(kDefaultWidth, kDefaultHeight);
    if (m_picture.CanPaint())
        client = m_picture.Size();
    // The window grown by its border, so that inside it the picture has its own size.
    const QSize window(client.width() + 2 * kBorder, client.height() + 2 * kBorder);
    // The size must be set before CentreOver, which reads width() and height(). Without a picture
    // it is 362 x 182.
    setFixedSize(window);
    CentreOver(*mainWindow);
    // A window manager may still be making the main window larger.
    mainWindow->installEventFilter(this);
}

void CSplashWnd::CentreOver(const QWidget& mainWindow)
{
    const QRect main = mainWindow.frameGeometry();
    // A main window at left 100 and 1000 wide puts a 362 wide splash at 100 + 638 / 2 = 419.
    move(main.left() + (main.width() - width()) / 2, main.top() + (main.height() - height()) / 2);
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && watched->isWidgetType())
        CentreOver(*static_cast<QWidget*>(watched));
    return QDialog::eventFilter(watched, event);
}

QRect CSplashWnd::ClientRect() const
{
    return rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(Qt::black);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, hence the -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    m_picture.Paint(painter, ClientRect().topLeft());
}
