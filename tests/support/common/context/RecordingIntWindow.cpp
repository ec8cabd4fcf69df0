#include "RecordingIntWindow.h"

void RecordingIntWindow::InvalidateRect(const RECT& rect, bool erase)
{
    invalidated.push_back({rect, erase});
}

bool RecordingIntWindow::RectInUpdateRegion(const RECT& rect) const
{
    for (const Invalidation& i : invalidated) {
        if (rect.left < i.rect.right && i.rect.left < rect.right && rect.top < i.rect.bottom &&
            i.rect.top < rect.bottom)
            return true;
    }
    return false;
}

void RecordingIntWindow::UpdateWindow()
{
    ++updates;
    invalidated.clear();
}

void RecordingIntWindow::LockWindowUpdate(bool lock)
{
    locks.push_back(lock);
}

bool RecordingIntWindow::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!acceptMessages)
        return false;
    posted.push_back({message, wParam, lParam});
    return true;
}
