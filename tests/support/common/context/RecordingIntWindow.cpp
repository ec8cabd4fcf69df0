/*
 * Invalidated rectangles pile up until UpdateWindow empties the list, and RectInUpdateRegion asks
 * that same list, so after an update it answers false until something is invalidated again.
 * Messages are stored in one list per route and not delivered.
 */
#include "RecordingIntWindow.h"

void RecordingIntWindow::InvalidateRect(const RECT& rect, bool erase)
{
    invalidated.push_back({rect, erase});
}

bool RecordingIntWindow::RectInUpdateRegion(const RECT& rect) const
{
    for (const Invalidation& i : invalidated) {
        // Strict comparisons keep touching edges apart: a rectangle ending at x 10 does not
        // overlap one starting there.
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

bool RecordingIntWindow::LockWindowUpdate(bool lock)
{
    locks.push_back(lock);
    return true;
}

void RecordingIntWindow::PostToParentFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    postedToFrame.push_back({message, wParam, lParam});
}

LPARAM RecordingIntWindow::SendToTopLevelFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    sentToFrame.push_back({message, wParam, lParam});
    return frameAnswer;
}

bool RecordingIntWindow::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A refused message leaves no entry in posted.
    if (!acceptMessages)
        return false;
    posted.push_back({message, wParam, lParam});
    return true;
}
