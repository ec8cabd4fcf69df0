// Saving a drawing of 10,000 shapes and opening it again, up to the first use of its
// layers, against zlib's own compress2 and uncompress of the same layer-list body in the
// same run: the ratio says how much the archive's own work adds to zlib's. The document
// is written to and read from memory, so disk and cache timing stay out of the figure.
#include "RatioReporter.h"

#include "common/foundation/UnitRatios.h"
#include "common/foundation/kScale.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kFMPt.h"
#include "common/model/kLayer.h"
#include "common/model/kLayerList.h"
#include "common/model/kWrkBk.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

constexpr int kShapes = 10000;

// The default drawing's layers: half the shapes are measurement points, half plain
// shapes with a line colour and a name, as symbols carry them.
std::unique_ptr<CCorvaneDoc> MakeDocument()
{
    auto doc = std::make_unique<CCorvaneDoc>(new kWrkBk);
    auto* drawing = new kDrawing(kDrawing::kDefaultName, kScale(kPaperInch, kWorldFoot, 20.0, 24));
    doc->GetWrkBk()->AddDrawing(drawing);
    kLayer* symbols = drawing->AddLayerByName("Symbols");
    kLayer* points = drawing->AddLayerByName("Field Measurements");
    for (int i = 0; i < kShapes / 2; ++i) {
        points->AddShape(new kFMPt(SPoint(37 * i % 20000, 53 * i % 20000), i % 4, i % 3), false);
        auto* shape = new kShape;
        shape->GetStyle().SetLineColor(RGB(i % 256, 0, 255 - i % 256));
        shape->SetAttribute("Name", "Car " + std::to_string(i));
        symbols->AddShape(shape, false);
    }
    return doc;
}

struct Data {
    std::unique_ptr<CCorvaneDoc> doc = MakeDocument();
    // The layer-list body the archive compresses, as it compresses it.
    std::vector<BYTE> body;

    Data()
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            doc->GetWrkBk()->GetDrawingAt(0)->Layers().Serialize(ar);
            ar.Close();
        }
        const std::vector<BYTE> record = file.Bytes();
        std::int32_t expanded = 0;
        std::int32_t stored = 0;
        std::memcpy(&expanded, record.data() + 1, 4);
        std::memcpy(&stored, record.data() + 5, 4);
        body.resize(static_cast<size_t>(expanded));
        uLongf size = body.size();
        if (stored == expanded || uncompress(body.data(), &size, record.data() + 9, static_cast<uLong>(stored)) != Z_OK)
            std::abort(); // a list of this size always compresses
    }
};

Data& TheData()
{
    static Data data;
    return data;
}

void BM_Baseline(benchmark::State& state)
{
    const std::vector<BYTE>& body = TheData().body;
    std::vector<BYTE> packed(compressBound(body.size()));
    std::vector<BYTE> unpacked(body.size());
    for (auto _ : state) {
        uLongf packedSize = packed.size();
        compress2(packed.data(), &packedSize, body.data(), body.size(), Z_DEFAULT_COMPRESSION);
        uLongf size = unpacked.size();
        uncompress(unpacked.data(), &size, packed.data(), packedSize);
        benchmark::DoNotOptimize(unpacked.data());
    }
    state.counters["body bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond);

void BM_SaveAndReopen(benchmark::State& state)
{
    CCorvaneDoc& doc = *TheData().doc;
    for (auto _ : state) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            doc.Serialize(ar);
            ar.Close();
        }
        file.SeekToBegin();
        auto read = std::make_unique<CCorvaneDoc>();
        std::string error;
        if (!read->LoadFromFile(file, error))
            state.SkipWithError("the saved document does not load");
        // First use of the layers.
        size_t members = 0;
        for (kLayer* layer : read->GetWrkBk()->GetDrawingAt(0)->GetLayers())
            members += layer->Members().GetCount();
        benchmark::DoNotOptimize(members);
        // Deleting the document is not the archive's work.
        state.PauseTiming();
        read.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveAndReopen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Settings are read from a folder of the run's own, never from the user's.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvane-bench-document";
    std::filesystem::create_directories(folder);
    setenv("CORVANE_SYSTEM_DIR", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
