// The DXF import of one long polyline of 80,000 vertices against the same of 20,000 in
// the same run: read in linear time, the longer takes about four times as long, and it
// must take no more than five (appending a vertex once copied every vertex before it).
// Both forms of the format's polylines are read: the old one with a VERTEX object for
// each vertex, and the light one with the vertices in the entity's own groups.
#include "EngineBenchMain.h"

#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/shapes/kDxfImport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

const kScale kBenchScale(kPaperInch, kWorldFoot, 20.0, 100);
constexpr int kShort = 20000;
constexpr int kLong = 80000;

// A file of one polyline of n vertices along a zigzag; light: the LWPOLYLINE form.
std::string PolylineFile(int n, bool light)
{
    std::string text = "0\nSECTION\n2\nENTITIES\n0\n";
    text += light ? "LWPOLYLINE\n90\n" + std::to_string(n) + "\n" : std::string("POLYLINE\n66\n1\n");
    for (int i = 0; i < n; ++i) {
        const std::string x = std::to_string(i * 0.5);
        const std::string y = i % 2 ? "1.25" : "0.0";
        text += light ? "10\n" + x + "\n20\n" + y + "\n" : "0\nVERTEX\n10\n" + x + "\n20\n" + y + "\n";
    }
    text += light ? "0\nENDSEC\n0\nEOF\n" : "0\nSEQEND\n0\nENDSEC\n0\nEOF\n";
    return text;
}

const std::string& File(int n, bool light)
{
    static const std::string files[2][2] = {{PolylineFile(kShort, false), PolylineFile(kShort, true)},
                                            {PolylineFile(kLong, false), PolylineFile(kLong, true)}};
    return files[n == kLong][light];
}

void Import(benchmark::State& state, int n)
{
    const std::string& text = File(n, state.range(0) != 0);
    for (auto _ : state) {
        kDxfImport importer;
        std::string error;
        std::unique_ptr<kRSymb> symbol(importer.ImportText(text, kBenchScale, nullptr, error));
        if (!symbol)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(symbol.get());
    }
}

// The polyline of 20,000 vertices.
void BM_Baseline(benchmark::State& state)
{
    Import(state, kShort);
}
BENCHMARK(BM_Baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The polyline of 80,000 vertices: at most 5 x baseline.
void BM_LongPolyline(benchmark::State& state)
{
    Import(state, kLong);
}
BENCHMARK(BM_LongPolyline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::printf("DXF import of %d against %d vertices (/0 VERTEX objects, /1 light polyline); limit 5 x baseline\n",
                kLong, kShort);
    return RunEngineBenchmarks(argc, argv, "dxf");
}
