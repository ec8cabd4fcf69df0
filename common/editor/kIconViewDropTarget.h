#pragma once
// What an icon view does with a drag over it: a whole drawing is shown as copyable, so
// that the user sees the palette as a place drawings come from, but nothing dropped on
// an icon view is ever taken.
#include <QtGlobal>

class QMimeData;

class kIconViewDropTarget
{
public:
    // The copy effect (1) for data that offers the whole-drawing format, none (0)
    // otherwise; both for entering and for moving over the view.
    static int OnDragEnter(const QMimeData* data);
    static int OnDragOver(const QMimeData* data) { return OnDragEnter(data); }
    // Always refused.
    static bool OnDrop() { return false; }
};
