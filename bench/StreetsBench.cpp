// One edit of a street as the editor runs it, in a drawing of 10 default streets across
// 10 others (400 curb returns): "SETLANEWIDTH" through the drawing on one street, two
// widths in turn, so that every step lays the street out and re-cuts the whole streets
// layer. The baseline is the layout alone (kStrt::Recalc) of one such street in the same
// run; the ratio says what the re-cut and the step's bookkeeping add to it.
#include "RatioReporter.h"

#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/engine/EngineServices.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/streets/kCrbRet.h"
#include "common/streets/kStrt.h"
#include "common/streets/kStrtLayer.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// 24 units a foot: default streets of two 10 ft lanes and 4 ft shoulders are 672 wide.
const kScale kScaleFeet(kPaperInch, kWorldFoot, 20.0, 24);
constexpr int kStreets = 10;
constexpr int kSpacing = 2000;
constexpr int kLength = kStreets * kSpacing;

struct Scene {
    std::unique_ptr<kDrawing> drawing;
    kStrtLayer* layer = nullptr;
    kIndexPath edited;
};

Scene& TheScene()
{
    static Scene scene = [] {
        Scene s;
        s.drawing = std::make_unique<kDrawing>("Bench", kScaleFeet);
        s.layer = dynamic_cast<kStrtLayer*>(s.drawing->AddLayerByName("Streets"));
        if (!s.layer) {
            std::fprintf(stderr, "no streets layer\n");
            std::exit(1);
        }
        for (int i = 0; i < kStreets; ++i) {
            s.layer->AddShape(new kStrt(SPoint(-1000, i * kSpacing), SPoint(kLength, i * kSpacing), kScaleFeet, 2, 240, 1,
                                        96),
                              false);
            s.layer->AddShape(new kStrt(SPoint(i * kSpacing, -1000), SPoint(i * kSpacing, kLength), kScaleFeet, 2, 240, 1,
                                        96),
                              false);
        }
        s.layer->RecalcIntersections(kScaleFeet);
        const size_t corners = s.layer->CurbReturns().size();
        if (corners != 4u * kStreets * kStreets) {
            std::fprintf(stderr, "expected %d curb returns, made %zu\n", 4 * kStreets * kStreets, corners);
            std::exit(1);
        }
        s.edited = {DWORD(s.layer->GetId()), DWORD(s.layer->Streets()[kStreets / 2]->GetId())};
        return s;
    }();
    return scene;
}

void BM_Baseline(benchmark::State& state)
{
    kStrt street(SPoint(-1000, 0), SPoint(kLength, 0), kScaleFeet, 2, 240, 1, 96);
    for (auto _ : state)
        street.Recalc();
}
BENCHMARK(BM_Baseline);

void BM_SetLaneWidthStep(benchmark::State& state)
{
    Scene& scene = TheScene();
    int width = 240;
    for (auto _ : state) {
        width = width == 240 ? 264 : 240;
        kCmdRecord record(nullptr, "SETLANEWIDTH");
        record.m_nValue1 = width;
        benchmark::DoNotOptimize(scene.drawing->ExecuteOnPath(record, scene.edited));
    }
}
BENCHMARK(BM_SetLaneWidthStep);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallEngineServices();
    InitializeInterleaved(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
