#pragma once
// Test stand-in for the frames that hear of changed drawings: records every report.
// Installs itself while it lives.
#include "common/model/kDrawingChangeSink.h"
#include <vector>

class RecordingDrawingChangeSink : public kDrawingChangeSink
{
public:
    struct Report {
        kDrawing* drawing = nullptr;
        SRect bounds;
    };

    RecordingDrawingChangeSink();
    ~RecordingDrawingChangeSink() override;
    RecordingDrawingChangeSink(const RecordingDrawingChangeSink&) = delete;
    RecordingDrawingChangeSink& operator=(const RecordingDrawingChangeSink&) = delete;

    void DrawingChanged(kDrawing* drawing, const SRect& bounds) override;

    std::vector<Report> reports;

private:
    kDrawingChangeSink* m_previous;
};
