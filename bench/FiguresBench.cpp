// Figures on the hot paths of drawing and street rebuilding: segment-segment and
// segment-arc intersection and arc flattening. Each figure is stated as a ratio against a
// baseline measured in the same run (plain distances between the same points), since the
// machines are shared and their speed varies.
#include "common/figures/kIntersectColl.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/foundation/SPointArray.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Figures fills each of its lists to this size, so one index is valid in all of them. ArcFlatten
// takes every eighth arc, and its item count, 256 / 8 = 32, is exact only while this is a multiple
// of 8.
constexpr int kPairs = 256;
// Must be spelled as the function handed to BENCHMARK, since the macro registers that name and
// Finalize looks the baseline up by it; on a mismatch no ratios are printed.
const char* const kBaseline = "Baseline_Distances";

// Counts the hits, so that nothing is optimised away.
class CountingCollector : public kIntersectColl
{
public:
    void OnHit(const SPoint&, double pos1, double pos2) override
    {
        ++hits;
        sum += pos1 + pos2;
    }
    long long hits = 0;
    double sum = 0.0;
};

struct Data {
    std::vector<olLn> first;
    std::vector<olLn> second;
    std::vector<olArc> arcs;
};

// The data is built on the first call and shared afterwards. Each benchmark calls this before its
// timed loop, so the building is never timed, and the fixed seed gives every benchmark the same
// figures.
const Data& Figures()
{
    static const Data data = [] {
        Data d;
        std::mt19937 random(2024);
        std::uniform_int_distribution<int> coordinate(-20000, 20000);
        std::uniform_real_distribution<double> angle(0.0, 6.283);
        std::uniform_int_distribution<int> radius(500, 15000);
        auto point = [&] { return SPoint(coordinate(random), coordinate(random)); };
        for (int i = 0; i < kPairs; ++i) {
            d.first.emplace_back(point(), point());
            d.second.emplace_back(point(), point());
            const SPoint c = point();
            const int r = radius(random);
            const double a0 = angle(random);
            // The end angle lies 0.3 to about 5.33 radians (0.3 + 6.283 * 0.8) past the start.
            // That is under a full turn, so the end points stay apart: at the smallest radius,
            // 500, the shortest chord is still about 149 units.
            const double a1 = a0 + 0.3 + angle(random) * 0.8;
            const SPoint s(c.x + int(r * std::cos(a0)), c.y + int(r * std::sin(a0)));
            const SPoint e(c.x + int(r * std::cos(a1)), c.y + int(r * std::sin(a1)));
            d.arcs.emplace_back(s, e, i % 2 ? olArc::kClockwise : olArc::kCounterClockwise, c);
        }
        return d;
    }();
    return data;
}

void Baseline_Distances(benchmark::State& state)
{
    const Data& d = Figures();
    double sum = 0.0;
    for (auto _ : state) {
        // One item is a pair, and for a pair two distances are taken, so a ratio of 1.00 means the
        // time of two distances and not of one.
        for (int i = 0; i < kPairs; ++i)
            sum += d.first[i].start.Distance(d.second[i].end) + d.first[i].end.Distance(d.second[i].start);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void SegmentSegment(benchmark::State& state)
{
    const Data& d = Figures();
    CountingCollector collector;
    collector.SetBase1(0);
    collector.SetBase2(0);
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i)
            d.first[i].Intersect(d.second[i], collector, false);
        benchmark::DoNotOptimize(collector.sum);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void SegmentArc(benchmark::State& state)
{
    const Data& d = Figures();
    CountingCollector collector;
    collector.SetBase1(0);
    collector.SetBase2(0);
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i)
            d.first[i].Intersect(d.arcs[i], collector, false);
        benchmark::DoNotOptimize(collector.sum);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

// At the drawing context's usual flatness: 10 pixels of 5 units.
void ArcFlatten(benchmark::State& state)
{
    const Data& d = Figures();
    SPointArray points;
    for (auto _ : state) {
        for (int i = 0; i < kPairs; i += 8) {
            // Emptied before each arc, so that the array does not grow with the number of
            // iterations.
            points.RemoveAll();
            d.arcs[i].Flatten(points, 50.0);
        }
        benchmark::DoNotOptimize(points.GetSize());
    }
    // An item here is one flattened arc, 32 to an iteration, where the other benchmarks count
    // pairs.
    state.SetItemsProcessed(state.iterations() * (kPairs / 8));
}

BENCHMARK(Baseline_Distances);
BENCHMARK(SegmentSegment);
BENCHMARK(SegmentArc);
BENCHMARK(ArcFlatten);

// Prints the usual table, then every figure's time per item over the baseline's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto items = run.counters.find("items_per_second");
            // A missing or zero rate is passed over, which keeps the division defined. The inverse
            // is seconds per item: 4,000,000 items a second become 250 ns. A later run of the same
            // name replaces the earlier figure.
            if (items != run.counters.end() && items->second.value > 0)
                m_perItem[run.benchmark_name()] = 1.0 / items->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The ratios wait until all runs are in, so they do not depend on the order of registration.
    // If the baseline was filtered out on the command line, only the usual table appears. With 5
    // ns for the baseline, a figure of 40 ns prints as 8.00.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto baseline = m_perItem.find(kBaseline);
        if (baseline == m_perItem.end())
            return;
        std::printf("\nTime per item as a multiple of %s:\n", kBaseline);
        for (const auto& [name, seconds] : m_perItem)
            if (name != kBaseline)
                std::printf("  %-20s %8.2f\n", name.c_str(), seconds / baseline->second);
    }

private:
    std::map<std::string, double> m_perItem;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the options it knows, so whatever is left besides the
    // program's name is an error and ends the run before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
