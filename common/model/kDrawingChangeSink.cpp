#include "kDrawingChangeSink.h"
#include "common/application/kEnvironment.h"
#include "platform/services/CSeam.h"

namespace {

class NoDrawingChangeSink : public kDrawingChangeSink
{
public:
    void DrawingChanged(kDrawing*, const SRect&) override {}
};

NoDrawingChangeSink g_noSink;

// Every step reports through it: the frame's scroll range and property bar follow it.
const CSeam g_changeSinkSeam("the frames' news of changed drawings", CSeam::kAlways, {}, kEnvironment::Lacks<kDrawingChangeSink>);

} // namespace

kDrawingChangeSink& DrawingChangeSink(const kEnvironment& environment)
{
    kDrawingChangeSink* sink = environment.Find<kDrawingChangeSink>();
    return sink ? *sink : g_noSink;
}
