#pragma once
// One mouse event of a drawing window, in world coordinates, as the drawing and its
// shapes receive it. The event point can be snapped once: to the axes through the anchor
// or onto a nearby point.
#include "common/geometry/SPoint.h"
#include "platform/base/WinTypes.h"

class kIntContext;

class kMouseEvent
{
public:
    enum : int {
        kMove = 0,
        kLeftDown = 1,
        kLeftUp = 2,
        kDoubleClick = 3,
        kRightUp = 5,
        kViewMove = 7,         // mouse move in a drawing window that does not edit
        kViewLeftPressed = 8,  // left button pressed there
        kViewLeftReleased = 9, // its release, once per press
        kViewDoubleClick = 10, // left double-click there
        kEndCreation = 14,     // ends the creation of chains and polygons
        kEnterCaptured = 15,   // Enter while the window holds the mouse capture
    };
    enum : UINT { kLeftButtonFlag = 1, kShiftFlag = 4, kCtrlFlag = 8 };

    kMouseEvent(kIntContext* context, int code, UINT flags, const SPoint& point, const SPoint& anchor);

    // True at once for an event already snapped. Otherwise: within 3 device pixels
    // horizontally of the anchor the point takes the anchor's x; else within 3 pixels
    // vertically its y; else less than 2 degrees off vertical its x, less than 2 degrees
    // off horizontal its y. Returns whether the point moved.
    bool SnapToAxis(const SPoint& anchor);
    // False at once for an event already snapped. Otherwise a point within 3 device pixels
    // of the target on both axes moves onto it. Returns whether the event is snapped.
    bool SnapToPoint(const SPoint& target);
    // (The segment from the point to the anchor is GetSegment of the figures, which sit
    // above this record.)

    bool IsShiftDown() const { return (m_nFlags & kShiftFlag) != 0; }
    bool IsCtrlDown() const { return (m_nFlags & kCtrlFlag) != 0; }

    kIntContext* m_pContext;
    int m_nCode;
    UINT m_nFlags;
    SPoint m_point;
    SPoint m_anchor;
    bool m_bSnapped = false;

private:
    // The point in device units of the context's scaled context (as it is without one).
    SPoint ToDevice(const SPoint& point) const;
};
