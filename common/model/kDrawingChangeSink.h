#pragma once
// Where a command group reports that a drawing changed: once per Do and once per Undo,
// synchronously, with the drawing's extent after the step. The desktop program installs
// a sink that passes the extent to its active frame (message 0x466, the rectangle valid
// during the call), which updates scroll ranges and property bars; tests install a
// recording one. Without one installed the report goes nowhere.
#include "common/geometry/SRect.h"
#include "platform/base/WinTypes.h"

class kDrawing;

class kDrawingChangeSink
{
public:
    // The frames' message for a changed drawing; its lParam is the extent's address.
    static constexpr UINT kMsgDrawingChanged = 0x466;

    virtual ~kDrawingChangeSink() = default;
    virtual void DrawingChanged(kDrawing* drawing, const SRect& bounds) = 0;
};

// The sink in use.
kDrawingChangeSink& DrawingChangeSink();
// Installs a sink (null restores the default, which drops every report); returns the
// previous one.
kDrawingChangeSink* SetDrawingChangeSink(kDrawingChangeSink* sink);
