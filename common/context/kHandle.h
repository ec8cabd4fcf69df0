#pragma once
// An edit handle (grip) of a selected shape: a 7 x 7 pixel square around its point,
// whatever the zoom, with the matching rectangle in world units for hit testing. Its
// points and rectangles are fixed when it is made: a change of zoom or scroll position
// needs new handles. Handles draw in device pixels: the owner switches the context to
// device mapping around their Draw calls.
#include "common/geometry/SPoint.h"
#include "common/geometry/SRect.h"
#include "platform/base/WinTypes.h"
#include <array>
#include <cstdint>

class Sdc;
class kIntContext;

class kHandle
{
public:
    static constexpr int kHalfSize = 3;

    // The grip point is where the handle sits, the reported point what a hit hands back
    // to the owner. The data word is the owner's. Cursor ids 0x7F00 to 0x7F85 are the
    // system's standard cursors, others the program's own.
    kHandle(const SPoint& gripPoint, const SPoint& reportedPoint, std::intptr_t data, int cursorId,
            int cursorPriority, int overlapGroup, Sdc& dc);
    virtual ~kHandle();
    kHandle(const kHandle&) = delete;
    kHandle& operator=(const kHandle&) = delete;

    // The plain handle draws nothing.
    virtual void Draw(Sdc& dc);
    // Inside the world rectangle, edges included.
    virtual bool HitTest(const SPoint& point) const;
    // No handle class has anything to answer here.
    virtual void* GetExtension() const { return nullptr; }

    // When the point hits, requests the handle's cursor from the window with the
    // handle's priority (a cursor that does not load is not requested).
    void SetCursorIfHit(const SPoint& point, kIntContext& context);

    SPoint m_gripPoint;
    SPoint m_reportedPoint;
    SRect m_worldRect;
    // The device square: (x - 3, y - 3, x + 4, y + 4) around the grip's device position.
    LONG m_nLeft = 0;
    LONG m_nTop = 0;
    LONG m_nRight = 0;
    LONG m_nBottom = 0;
    int m_nCursorId;
    int m_nCursorPriority;
    // 0 for none: removing this handle for an overlap removes every handle of its group.
    int m_nOverlapGroup;
    // The owner's word; wide enough for the owner to keep an address in it.
    std::intptr_t m_data;

protected:
    // The grip's device position, the square's centre.
    SPoint DeviceCentre() const;
    // The corners of the square lengthened by 5 pixels each way across the direction
    // (radians): P0 and P1 at the ends of its top side, P2 = P1 + (P3 - P0), P3 at the
    // start of its bottom side; device pixels.
    std::array<SPoint, 4> AcrossDirection(double angle) const;
};
