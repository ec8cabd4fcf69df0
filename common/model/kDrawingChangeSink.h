#pragma once
// Where a command group reports that a drawing changed: once per Do and once per Undo,
// synchronously, with the drawing's extent after the step. The desktop program gives its
// environment a sink that passes the extent to its active frame (message 0x466, the
// rectangle valid during the call), which updates scroll ranges and property bars; the
// control's editor frame gives its own while it lives, tests a recording one. Without one
// in the drawing's environment the report goes nowhere.
#include "common/geometry/SRect.h"
#include "platform/base/WinTypes.h"

class kDrawing;
class kEnvironment;

class kDrawingChangeSink
{
public:
    // The frames' message for a changed drawing; its lParam is the extent's address.
    static constexpr UINT kMsgDrawingChanged = 0x466;

    virtual ~kDrawingChangeSink() = default;
    virtual void DrawingChanged(kDrawing* drawing, const SRect& bounds) = 0;
};

// The sink the environment holds, else one that drops every report.
kDrawingChangeSink& DrawingChangeSink(const kEnvironment& environment);
