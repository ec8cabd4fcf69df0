/*
 * Appends each reported drawing and its bounds to a list in order of arrival.
 */
#include "RecordingDrawingChangeSink.h"

RecordingDrawingChangeSink::RecordingDrawingChangeSink() : m_scope(kEnvironment::Module(), this) {}

void RecordingDrawingChangeSink::DrawingChanged(kDrawing* drawing, const SRect& bounds)
{
    reports.push_back({drawing, bounds});
}
