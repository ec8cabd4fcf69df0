#pragma once
// What the tests under an X server that run the program's own windows share: whether a
// window is shown by the server, the modal window that has the keyboard, clicks on
// widgets, and pictures of a property bar once the server shows it.
#include "XScript.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>

// Shown by the X server, and so painted: the picture taken now shows it.
inline bool Exposed(QWidget* widget)
{
    return widget && widget->windowHandle() && widget->windowHandle()->isExposed();
}

// The modal window of the kind, once the window manager has made it the active window
// with the keyboard focus inside: keys typed now reach it.
template <class T>
T* ActiveModal()
{
    auto* shown = dynamic_cast<T*>(QApplication::activeModalWidget());
    return Exposed(shown) && QApplication::activeWindow() == shown && QApplication::focusWidget() &&
                   shown->isAncestorOf(QApplication::focusWidget())
               ? shown
               : nullptr;
}

// The middle of a widget on the screen.
inline QPoint Centre(const QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

inline void ClickAt(const QPoint& at)
{
    MovePointer(at);
    XdoTool({"click", "1"});
}

// Whether the X server shows the bar as the bar paints itself (nearly every pixel alike:
// the pointer may rest over it).
inline bool OnScreen(QWidget* bar)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!bar || !screen || !bar->isVisible())
        return false;
    const QPoint at = bar->mapToGlobal(QPoint(0, 0));
    const QImage shown =
        screen->grabWindow(0, at.x(), at.y(), bar->width(), bar->height()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage own = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != own.size() || own.isNull())
        return false;
    qint64 alike = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
            alike += shown.pixel(x, y) == own.pixel(x, y);
    return alike * 100 >= qint64(own.width()) * own.height() * 95;
}

// The screen once the bar shows on it.
inline void SaveBar(QWidget* bar, const QString& folder, const QString& name)
{
    WaitFor([bar] { return OnScreen(bar); }, 5000);
    SaveScreen(folder, name);
}
