#include "RecordingDrawingChangeSink.h"

RecordingDrawingChangeSink::RecordingDrawingChangeSink() : m_previous(SetDrawingChangeSink(this)) {}

RecordingDrawingChangeSink::~RecordingDrawingChangeSink()
{
    SetDrawingChangeSink(m_previous);
}

void RecordingDrawingChangeSink::DrawingChanged(kDrawing* drawing, const SRect& bounds)
{
    reports.push_back({drawing, bounds});
}
