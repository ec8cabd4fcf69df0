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
        kViewLeftPressed = 8,  // left button pressed in a drawing window that does not edit
        kViewLeftReleased = 9, // its release, once per press
        kEndCreation = 14,     // ends the creation of chains and polygons
        kEnterCaptured = 15,   // Enter while the window holds the mouse capture
    };
    enum : UINT { kLeftButtonFlag = 1, kShiftFlag = 4, kCtrlFlag = 8 };

    kMouseEvent(kIntContext* context, int code, UINT flags, const SPoint& point, const SPoint& anchor);

    // Once per event (later calls answer as the first did): within 3 device pixels
    // horizontally of the anchor the point takes the anchor's x; else within 3 pixels
    // vertically its y; else within 2 degrees of vertical its x; else within 2 degrees of
    // horizontal its y. Returns whether the event is snapped.
    bool SnapToAxis(const SPoint& anchor);
    // An event not yet snapped whose point lies within 3 device pixels of the point moves
    // onto it and becomes snapped. Returns the snapped flag.
    bool SnapToPoint(const SPoint& point);

    bool IsShiftDown() const { return (m_nFlags & kShiftFlag) != 0; }
    bool IsCtrlDown() const { return (m_nFlags & kCtrlFlag) != 0; }

    kIntContext* m_pContext;
    int m_nCode;
    UINT m_nFlags;
    SPoint m_point;
    SPoint m_anchor;
    bool m_bSnapped = false;

private:
    // Three device pixels in world units; 0 without a context.
    double Tolerance() const;

    bool m_bAxisSnapTried = false;
};
