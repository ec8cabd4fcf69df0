// One edit of a street as the editor runs it: "SETLANEWIDTH" through the drawing on one
// street, two widths in turn, so that every step lays the street out and re-cuts the
// streets it reaches.
// BM_SetLaneWidthStep: in a drawing of 10 default streets across 10 others (400 curb
// returns), against the layout alone (kStrt::Recalc) of one such street in the same run;
// the ratio says what the re-cut and the step's bookkeeping add to it.
// BM_StreetStepGrid/N: in a grid of N/2 streets across N/2 others, the step on a street in
// the middle, against the same step in a drawing holding only that street and the N/2
// streets it crosses (BM_StreetStepAlone/N): the ratio says what the rest of the grid,
// which the changed street cannot reach, adds to a step.
#include "RatioReporter.h"

#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/application/kScale.h"
#include "common/application/kSettings.h"
#include "common/engine/EngineServices.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/streets/kCrbRet.h"
#include "common/streets/kStrt.h"
#include "common/streets/kStrtLayer.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include "common/application/kEnvironment.h"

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
    // The edited street's lane width: runs take turns from where the last one left it.
    int width = 240;
};

// across streets across, each kSpacing apart, and along streets along them (all of them,
// or the one in the middle), the edited street the one along in the middle.
std::unique_ptr<Scene> MakeScene(int across, int along)
{
    auto s = std::make_unique<Scene>();
    s->drawing = std::make_unique<kDrawing>("Bench", kScaleFeet, kEnvironment::Module());
    s->layer = dynamic_cast<kStrtLayer*>(s->drawing->AddLayerByName("Streets"));
    if (!s->layer) {
        std::fprintf(stderr, "no streets layer\n");
        std::exit(1);
    }
    kSettings& settings = s->drawing->Environment().Settings();
    const int length = across * kSpacing;
    // The streets along lie at the places of the full grid's, the edited one in the middle.
    const int first = along == 1 ? across / 2 : 0;
    kStrt* edited = nullptr;
    for (int i = 0; i < across; ++i) {
        if (i >= first && i < first + along) {
            auto* street = new kStrt(SPoint(-1000, i * kSpacing), SPoint(length, i * kSpacing), kScaleFeet, settings, 2, 240, 1, 96);
            s->layer->AddShape(street, false);
            if (i == across / 2)
                edited = street;
        }
        s->layer->AddShape(new kStrt(SPoint(i * kSpacing, -1000), SPoint(i * kSpacing, length), kScaleFeet, settings, 2, 240, 1, 96),
                           false);
    }
    s->layer->RecalcIntersections(kScaleFeet, settings);
    const size_t corners = s->layer->CurbReturns().size();
    if (corners != size_t(4 * across * along)) {
        std::fprintf(stderr, "expected %d curb returns, made %zu\n", 4 * across * along, corners);
        std::exit(1);
    }
    s->edited = {DWORD(s->layer->GetId()), DWORD(edited->GetId())};
    return s;
}

Scene& TheScene()
{
    static const std::unique_ptr<Scene> scene = MakeScene(kStreets, kStreets);
    return *scene;
}

// The grids of BM_StreetStepGrid, and the edited street with the streets it crosses
// alone, by the count of streets in the grid.
Scene& GridScene(int streets, bool alone)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene>& scene = scenes[{streets, alone}];
    if (!scene)
        scene = MakeScene(streets / 2, alone ? 1 : streets / 2);
    return *scene;
}

// SETLANEWIDTH on the scene's edited street, two widths in turn.
void LaneWidthSteps(benchmark::State& state, Scene& scene)
{
    for (auto _ : state) {
        scene.width = scene.width == 240 ? 264 : 240;
        kCmdRecord record(nullptr, "SETLANEWIDTH");
        record.m_nValue1 = scene.width;
        benchmark::DoNotOptimize(scene.drawing->ExecuteOnPath(record, scene.edited));
    }
}

void BM_Baseline(benchmark::State& state)
{
    kSettings& settings = kEnvironment::Module().Settings();
    kStrt street(SPoint(-1000, 0), SPoint(kLength, 0), kScaleFeet, settings, 2, 240, 1, 96);
    for (auto _ : state)
        street.Recalc();
}
BENCHMARK(BM_Baseline);

void BM_SetLaneWidthStep(benchmark::State& state)
{
    LaneWidthSteps(state, TheScene());
}
BENCHMARK(BM_SetLaneWidthStep);

void BM_StreetStepGrid(benchmark::State& state)
{
    LaneWidthSteps(state, GridScene(int(state.range(0)), false));
}
BENCHMARK(BM_StreetStepGrid)->Arg(20)->Arg(80);

void BM_StreetStepAlone(benchmark::State& state)
{
    LaneWidthSteps(state, GridScene(int(state.range(0)), true));
}
BENCHMARK(BM_StreetStepAlone)->Arg(20)->Arg(80);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallEngineServices(kEnvironment::Module());
    InitializeInterleaved(argc, argv);
    RatioReporter reporter("BM_Baseline", {{"BM_StreetStepGrid", "BM_StreetStepAlone"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
