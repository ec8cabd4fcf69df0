#pragma once
// Lets a drag fall on a window at the client point as the window system delivers it:
// enter, one move and the drop. True when the window took the drop.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPoint>
#include <QWidget>

inline bool DeliverDrop(QWidget* target, const QPoint& at, const QMimeData& data)
{
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}
