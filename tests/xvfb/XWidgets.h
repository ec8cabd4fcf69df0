#pragma once
// What the tests under an X server that run the program's own windows share: whether a
// window is shown by the server, and the modal window that has the keyboard.
#include <QApplication>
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
    auto* shown = qobject_cast<T*>(QApplication::activeModalWidget());
    return Exposed(shown) && QApplication::activeWindow() == shown && QApplication::focusWidget() &&
                   shown->isAncestorOf(QApplication::focusWidget())
               ? shown
               : nullptr;
}
