#pragma once
// Test stand-in for the frames that hear of changed drawings: records every report.
// Given to the module's environment (as it stands when made) while it lives.
#include "common/model/kDrawingChangeSink.h"
#include "tests/support/common/application/ScopedService.h"
#include <vector>

class RecordingDrawingChangeSink : public kDrawingChangeSink
{
public:
    struct Report {
        kDrawing* drawing = nullptr;
        SRect bounds;
    };

    RecordingDrawingChangeSink();
    RecordingDrawingChangeSink(const RecordingDrawingChangeSink&) = delete;
    RecordingDrawingChangeSink& operator=(const RecordingDrawingChangeSink&) = delete;

    void DrawingChanged(kDrawing* drawing, const SRect& bounds) override;

    std::vector<Report> reports;

private:
    ScopedService<kDrawingChangeSink> m_scope;
};
