// Segment-segment and segment-arc intersection and arc flattening. Each figure is
// printed as a ratio against a baseline measured in the same run (a bare cross product
// over the same points), since the machines are shared and absolute times wander.
#include "RatioReporter.h"
#include "common/figures/IntersectPiece.h"
#include "common/figures/kIntersectColl.h"
#include "common/figures/olArc.h"
#include "common/geometry/SPointArray.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kPieces = 1024;

struct Pieces {
    std::vector<IntersectPiece> segments;
    std::vector<IntersectPiece> arcs;
    std::vector<olArc> arcFigures;

    Pieces()
    {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> coord(-100000, 100000);
        std::uniform_real_distribution<double> angle(0.0, 6.28318531);
        for (int i = 0; i < kPieces; ++i) {
            segments.emplace_back(SPoint(coord(rng), coord(rng)), SPoint(coord(rng), coord(rng)));
            const SPoint centre(coord(rng), coord(rng));
            const double r = 1000.0 + std::abs(coord(rng));
            const double a0 = angle(rng);
            const double a1 = angle(rng);
            const SPoint start(int(centre.x + r * std::cos(a0)), int(centre.y + r * std::sin(a0)));
            const SPoint end(int(centre.x + r * std::cos(a1)), int(centre.y + r * std::sin(a1)));
            arcFigures.emplace_back(start, end, BYTE(i % 2 + 1), centre);
            const olArc& arc = arcFigures.back();
            arcs.emplace_back(arc.start, arc.end, arc.direction, arc.centre, arc.radius);
        }
    }
};

const Pieces& Data()
{
    static const Pieces data;
    return data;
}

class Counter : public kIntersectColl
{
public:
    void OnHit(const SPoint&, double pos1, double pos2) override { sum += pos1 + pos2; }
    double sum = 0.0;
};

// The pieces the i-th pair takes, i kept below kPieces however long the run.
int Next(int i)
{
    return (i + 1) % kPieces;
}

int Partner(int i)
{
    return (i * 7 + 3) % kPieces;
}

void BM_Baseline(benchmark::State& state)
{
    const Pieces& d = Data();
    int i = 0;
    for (auto _ : state) {
        const IntersectPiece& a = d.segments[i];
        const IntersectPiece& b = d.segments[Partner(i)];
        const double cross = double(a.end.x - a.start.x) * (b.end.y - b.start.y) -
                             double(a.end.y - a.start.y) * (b.end.x - b.start.x);
        benchmark::DoNotOptimize(cross);
        i = Next(i);
    }
}
BENCHMARK(BM_Baseline);

using Solver = int (*)(const IntersectPiece&, const IntersectPiece&, kIntersectColl&, bool);

// Segments against the given pieces, pairs spread over the sets.
void RunSolver(benchmark::State& state, Solver solver, const std::vector<IntersectPiece>& others)
{
    const Pieces& d = Data();
    Counter hits;
    hits.SetBase1(0.0);
    hits.SetBase2(0.0);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            solver(d.segments[i], others[Partner(i)], hits, false));
        i = Next(i);
    }
    benchmark::DoNotOptimize(hits.sum);
}

void BM_SegmentSegment(benchmark::State& state)
{
    RunSolver(state, IntersectSegments, Data().segments);
}
BENCHMARK(BM_SegmentSegment);

void BM_SegmentArc(benchmark::State& state)
{
    RunSolver(state, IntersectLineFigure, Data().arcs);
}
BENCHMARK(BM_SegmentArc);

void BM_ArcFlatten(benchmark::State& state)
{
    const Pieces& d = Data();
    SPointArray points;
    int i = 0;
    for (auto _ : state) {
        points.RemoveAll();
        // Chords of a fiftieth of the radius: about 300 points to a whole circle.
        const olArc& arc = d.arcFigures[i % kPieces];
        benchmark::DoNotOptimize(arc.Flatten(points, arc.radius * 0.02));
        ++i;
    }
}
BENCHMARK(BM_ArcFlatten);

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
