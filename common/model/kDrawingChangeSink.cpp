#include "kDrawingChangeSink.h"
#include "platform/services/CSeam.h"

namespace {

class NoDrawingChangeSink : public kDrawingChangeSink
{
public:
    void DrawingChanged(kDrawing*, const SRect&) override {}
};

NoDrawingChangeSink g_noSink;
kDrawingChangeSink* g_sink = nullptr;

// Every step reports through it: the frame's scroll range and property bar follow it.
const CSeam g_changeSinkSeam("the frames' news of changed drawings", CSeam::kAlways, {}, [](const IServiceScope&) { return g_sink == nullptr; });

} // namespace

kDrawingChangeSink& DrawingChangeSink()
{
    return g_sink ? *g_sink : g_noSink;
}

kDrawingChangeSink* SetDrawingChangeSink(kDrawingChangeSink* sink)
{
    kDrawingChangeSink* previous = g_sink;
    g_sink = sink;
    return previous;
}
