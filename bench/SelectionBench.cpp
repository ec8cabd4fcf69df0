// Select All over a layer of 1,000, 10,000 and 100,000 shapes against a plain walk of the
// same layer that marks each shape as selecting it does (its bounds with handles
// repainted, its id noted) in the same run: the ratio is what keeping the selection in
// drawing order costs, and it stays flat as the layer grows when that cost is linear.
// Selecting every member by id in drawing order (as undo puts a selection back) and by a
// rubber band around the whole layer are set against the same walk.
#include "EngineBenchMain.h"

#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "tests/common/model/SceneShape.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>
#include "common/application/kEnvironment.h"

namespace {

const kScale kBenchScale(kPaperInch, kWorldFoot, 20.0, 24);

// A drawing of one layer of n boxes in rows, none selected.
std::unique_ptr<kDrawing> MakeDrawing(int n)
{
    auto drawing = std::make_unique<kDrawing>("Bench", kBenchScale, kEnvironment::Module());
    kLayer* layer = drawing->AddLayerByName("Symbols");
    for (int i = 0; i < n; ++i) {
        const int x = (i % 500) * 40;
        const int y = (i / 500) * 40;
        layer->AddShape(new SceneShape(SceneShape::kBox, SRect(x, y + 30, x + 30, y), RGB(0, 0, 0), SceneShape::kNoFill),
                        false);
    }
    return drawing;
}

// What selecting works in: a context with the drawing's scaled context.
struct World
{
    explicit World(int n) : drawing(MakeDrawing(n)), members(drawing->FindLayer("Symbols")->Members())
    {
        context.SetSdc(&dc);
    }
    std::unique_ptr<kDrawing> drawing;
    kShapeSelList& members;
    Sdc dc{drawing->Environment().Settings()};
    kIntContext context{kEnvironment::Module()};
};

void BM_Baseline(benchmark::State& state)
{
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<DWORD> marked;
        for (const auto& member : world.members.GetMembers()) {
            SRect bounds;
            member->GetBoundsWithHandles(bounds, world.dc, true);
            world.context.Invalidate(bounds);
            marked.push_back(static_cast<DWORD>(member->GetId()));
        }
        benchmark::DoNotOptimize(marked.data());
    }
}
BENCHMARK(BM_Baseline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Each run starts from nothing selected; emptying the selection is not timed.
template <class Select>
void RunSelecting(benchmark::State& state, Select select)
{
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        world.members.DeselectAll(world.context);
        state.ResumeTiming();
        select(world);
        benchmark::DoNotOptimize(world.members.Selected().data());
    }
    if (world.members.Selected().size() != world.members.GetCount())
        state.SkipWithError("not every shape was selected");
}

void BM_SelectAll(benchmark::State& state)
{
    RunSelecting(state, [](World& world) { world.members.SelectAll(world.context); });
}
BENCHMARK(BM_SelectAll)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SelectEachById(benchmark::State& state)
{
    RunSelecting(state, [](World& world) {
        for (const auto& member : world.members.GetMembers())
            world.members.SelectAndInvalidate(member->GetId(), world.context);
    });
}
BENCHMARK(BM_SelectEachById)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SelectInRect(benchmark::State& state)
{
    RunSelecting(state, [](World& world) {
        SRect all = world.members.GetBounds();
        all.Inflate(1, 1);
        world.members.SelectInRect(all, world.context);
    });
}
BENCHMARK(BM_SelectInRect)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunEngineBenchmarks(argc, argv, "select");
}
