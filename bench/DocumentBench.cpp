// Saving a drawing and opening it again, with the first use of its layers and the
// deletion of the reopened document, against zlib's own compress2 and uncompress of the
// same layer-list body in the same run: the ratio says how much the archive's own work
// adds to zlib's. Run at 1,000, 10,000 and 100,000 shapes, so that a cost growing faster
// than the drawing shows as a rising ratio. The document is written to and read from
// memory, so disk and cache timing stay out of the figure.
// A second figure is the first open of a drawing file in a fresh process, as a user
// meets it: the program's own run reads the file, builds the model and uses its layers
// once, with nothing warmed; the baseline is zlib's first inflate of the stream the file
// holds, in a fresh process of its own: an open only inflates. Each side is one run of
// this program started again, which times itself and prints the nanoseconds. A fresh
// process's time swings with the machine's load of its moment, so each side runs many
// times, the runs of both sides shuffled together, and the figure is the ratio of the
// medians.
#include "RatioReporter.h"
#include "RunSelf.h"

#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/engine/EngineServices.h"
#include "common/figures/cfCirc.h"
#include "common/figures/cfPolyg.h"
#include "common/figures/cfRect.h"
#include "common/figures/cfSq.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kFMPt.h"
#include "common/model/kLayer.h"
#include "common/model/kLayerList.h"
#include "common/model/kStationLn.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kWrkBk.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/base/RuntimeClassRegistry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>


namespace {

// A shape drawn by a figure, as the line and closed-figure shapes are: the shape part,
// then the figure as an object reference.
class FigureShape : public kShape
{
    DECLARE_SERIAL(FigureShape)
public:
    FigureShape() = default;
    explicit FigureShape(kFigure* figure) : m_figure(figure) {}

    void Serialize(CArchive& ar) override
    {
        kShape::Serialize(ar);
        if (ar.IsStoring())
            ar.WriteObject(m_figure.get());
        else
            m_figure.reset(static_cast<kFigure*>(ar.ReadOwnedObject(RUNTIME_CLASS(kFigure))));
    }

private:
    std::unique_ptr<kFigure> m_figure;
};
IMPLEMENT_SERIAL(FigureShape, kShape, 1)

// Appended piece by piece: GCC 12 warns wrongly about a literal added to a string.
std::string Numbered(const char* prefix, int number, const char* suffix = "")
{
    std::string text = prefix;
    text += std::to_string(number);
    text += suffix;
    return text;
}

SPoint Off(const SPoint& at, int dx, int dy)
{
    return SPoint(at.x + dx, at.y + dy);
}

kFigure* MakeFigure(int i, const SPoint& at)
{
    switch (i % 5) {
    case 0:
        return new olLn(at, Off(at, 120 + i % 50, 40));
    case 1:
        return new olArc(at, Off(at, 200, 0), 1, Off(at, 100, -30));
    case 2:
        return new cfRect(at, 180, 90, 0.1 * (i % 7));
    case 3:
        return new cfCirc(new cfSq(at, 60 + i % 20, 0.0));
    default: {
        SPointArray corners;
        for (int k = 0; k < 6; ++k)
            corners.Add(Off(at, k * 30, (k % 2) * 45 + i % 11));
        return new cfPolyg(corners);
    }
    }
}

// A drawing of that many shapes on the default layers, of every kind a scene holds:
// figures, measurement points, station lines with their points, symbol-like shapes with
// a name, shapes with whole style chains (line, fill, drawing mode) and text boxes.
std::unique_ptr<CCorvaneDoc> MakeDocument(int shapes)
{
    auto doc = std::make_unique<CCorvaneDoc>(kEnvironment::Module(), new kWrkBk);
    auto* drawing = new kDrawing(kDrawing::kDefaultName, kScale(kPaperInch, kWorldFoot, 20.0, 24), kEnvironment::Module());
    doc->GetWrkBk()->AddDrawing(drawing);
    kLayer* streets = drawing->AddLayerByName("Streets");
    kLayer* symbols = drawing->AddLayerByName("Symbols");
    kLayer* points = drawing->AddLayerByName("Field Measurements");
    kFontRec font;
    font.lfHeight = -160;
    font.SetFaceName("Arial");
    for (int i = 0; i < shapes; ++i) {
        const SPoint at(37 * i % 20000, 53 * i % 20000);
        switch (i % 6) {
        case 0:
            streets->AddShape(new FigureShape(MakeFigure(i / 6, at)), false);
            break;
        case 1:
            if (i % 60 == 1) {
                auto* line = new kStationLn;
                for (int k = 0; k < 8; ++k)
                    line->AddPoint(new kStationPt(100 * k, 10 * k - 40, Numbered("P", k), "curb"));
                points->AddShape(line, false);
            } else {
                points->AddShape(new kFMPt(at, i % 4, i % 3), false);
            }
            break;
        case 2: {
            auto* shape = new kShape;
            shape->GetStyle().SetLineColor(RGB(i % 256, 0, 255 - i % 256));
            shape->SetAttribute("Name", Numbered("Car ", i));
            symbols->AddShape(shape, false);
            break;
        }
        case 3: {
            auto* shape = new FigureShape(MakeFigure(i / 6 + 2, at));
            shape->GetStyle().SetLineWidth(static_cast<WORD>(i % 9));
            shape->GetStyle().SetLineColor(RGB(0, i % 256, 0));
            shape->GetStyle().SetLinePattern(static_cast<short>(i % 5));
            shape->GetStyle().SetFill(RGB(255, 255, i % 256), 1 + i % 6);
            shape->GetStyle().SetBkMode(1 + i % 2);
            symbols->AddShape(shape, false);
            break;
        }
        case 4: {
            auto* shape = new kShape;
            shape->GetStyle().SetTextStyle(font, Sdc::kAlignCentre, Sdc::kAlignMiddle, RGB(0, 0, 0), kNoColor, 3);
            shape->GetStyle().FindText()->SetText(Numbered("Vehicle ", i, " northbound, 35 mph"));
            symbols->AddShape(shape, false);
            break;
        }
        default: {
            auto* shape = new kShape;
            shape->SetAttribute("Source", "cars.qvds\\Sedan");
            shape->SetAttribute("Colour", std::to_string(i % 17));
            shape->GetStyle().SetFill(RGB(200, 0, 0), 1);
            symbols->AddShape(shape, false);
            break;
        }
        }
    }
    return doc;
}

struct Data {
    std::unique_ptr<CCorvaneDoc> doc;
    // The layer-list body the archive compresses, as it compresses it.
    std::vector<BYTE> body;

    explicit Data(int shapes) : doc(MakeDocument(shapes))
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

Data& TheData(int shapes)
{
    static std::map<int, std::unique_ptr<Data>> data;
    std::unique_ptr<Data>& entry = data[shapes];
    if (!entry)
        entry = std::make_unique<Data>(shapes);
    return *entry;
}

constexpr int kSizes[] = {1000, 10000, 100000};

// Each size runs a while before it is measured, the baseline as well: the first rounds of
// a process take their memory fresh from the system, which on a virtual machine costs
// more than the work measured and would make the figure depend on the order of the runs.
// The library we build with (1.7) honours a warm-up time only beside a minimum time of
// the benchmark's own, and silently skips the warm-up otherwise; 0.5 s is its default.
void Size(benchmark::internal::Benchmark* bench, int shapes)
{
    bench->Arg(shapes)->Unit(benchmark::kMillisecond)->MinTime(0.5)->MinWarmUpTime(0.5);
}

void BM_Baseline(benchmark::State& state)
{
    const std::vector<BYTE>& body = TheData(static_cast<int>(state.range(0))).body;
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

// Save, reopen, first use of the layers, and deleting the reopened document: the whole
// of what a drawing costs the archive and the model from one opening to the next.
void BM_SaveReopenDelete(benchmark::State& state)
{
    CCorvaneDoc& doc = *TheData(static_cast<int>(state.range(0))).doc;
    for (auto _ : state) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            doc.Serialize(ar);
            ar.Close();
        }
        file.SeekToBegin();
        auto read = std::make_unique<CCorvaneDoc>(kEnvironment::Module());
        std::string error;
        if (!read->LoadFromFile(file, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        size_t members = 0;
        for (kLayer* layer : read->GetWrkBk()->GetDrawingAt(0)->GetLayers())
            members += layer->Members().GetCount();
        benchmark::DoNotOptimize(members);
        read.reset();
    }
}

// --- the first open, each side in a process of its own -------------------------------

constexpr int kFirstOpenSizes[] = {10000, 100000};
const char* const kChildSwitch = "--first-run";

std::filesystem::path g_folder;

std::string FileOf(int shapes, const char* extension)
{
    return (g_folder / ("first-" + std::to_string(shapes) + extension)).string();
}

std::vector<BYTE> FileBytes(const std::string& path)
{
    std::vector<BYTE> bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        BYTE buffer[65536];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + read);
        std::fclose(file);
    }
    return bytes;
}

// The drawing file and the deflated layer-list body of each size (its expanded size in
// four bytes first), written before anything runs. The stream is the one the drawing
// file holds (the archive packs as zlib's compress2 does), which is checked.
void WriteFirstOpenFiles()
{
    for (const int shapes : kFirstOpenSizes) {
        Data& data = TheData(shapes);
        if (data.doc->SaveToPath(FileOf(shapes, ".qvd")) != 1)
            std::abort();
        uLongf packedSize = compressBound(data.body.size());
        std::vector<BYTE> packed(packedSize);
        if (compress2(packed.data(), &packedSize, data.body.data(), data.body.size(), Z_DEFAULT_COMPRESSION) != Z_OK)
            std::abort();
        const std::vector<BYTE> drawingFile = FileBytes(FileOf(shapes, ".qvd"));
        if (std::search(drawingFile.begin(), drawingFile.end(), packed.begin(), packed.begin() + packedSize) ==
            drawingFile.end()) {
            std::fprintf(stderr, "the drawing file does not hold zlib's stream of its body\n");
            std::abort();
        }
        const std::uint32_t expanded = static_cast<std::uint32_t>(data.body.size());
        std::FILE* file = std::fopen(FileOf(shapes, ".z").c_str(), "wb");
        if (!file || std::fwrite(&expanded, 4, 1, file) != 1 ||
            std::fwrite(packed.data(), 1, packedSize, file) != packedSize)
            std::abort();
        std::fclose(file);
    }
}

using Clock = std::chrono::steady_clock;

long long Nanoseconds(Clock::time_point from)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - from).count();
}

// The child's side: "open" reads the drawing file and uses its layers once; "zlib"
// inflates the deflated body into a buffer taken fresh. Prints the nanoseconds taken.
int RunFirst(const std::string& side, const std::string& path)
{
    if (side == "open") {
        InstallEngineServices(kEnvironment::Module());
        RegisterRuntimeClass(RUNTIME_CLASS(FigureShape));
        const Clock::time_point start = Clock::now();
        std::unique_ptr<CCorvaneDoc> doc(LoadDocumentFile(kEnvironment::Module(), path));
        if (!doc)
            return 1;
        size_t members = 0;
        for (kLayer* layer : doc->GetWrkBk()->GetDrawingAt(0)->GetLayers())
            members += layer->Members().GetCount();
        const long long taken = Nanoseconds(start);
        benchmark::DoNotOptimize(members);
        std::printf("%lld\n", taken);
        std::fflush(stdout);
        // The process ends without deleting the drawing, as the measured part ended.
        std::_Exit(0);
    }
    const std::vector<BYTE> packed = FileBytes(path);
    if (packed.size() <= 4)
        return 1;
    std::uint32_t expanded = 0;
    std::memcpy(&expanded, packed.data(), 4);
    const Clock::time_point start = Clock::now();
    uLongf size = expanded;
    std::unique_ptr<BYTE[]> unpacked(new BYTE[size]);
    if (uncompress(unpacked.get(), &size, packed.data() + 4, static_cast<uLong>(packed.size() - 4)) != Z_OK)
        return 1;
    const long long taken = Nanoseconds(start);
    benchmark::DoNotOptimize(unpacked.get());
    std::printf("%lld\n", taken);
    return 0;
}

// This program started again for one side; the nanoseconds it printed, or -1.
long long RunChild(const std::string& side, const std::string& path)
{
    return RunSelf({kChildSwitch, side, path});
}

void FirstRun(benchmark::State& state, const char* side, const char* extension)
{
    const std::string path = FileOf(static_cast<int>(state.range(0)), extension);
    for (auto _ : state) {
        const long long taken = RunChild(side, path);
        if (taken <= 0) {
            state.SkipWithError("the child run failed");
            break;
        }
        state.SetIterationTime(static_cast<double>(taken) / 1e9);
    }
}

void BM_FirstBaseline(benchmark::State& state)
{
    FirstRun(state, "zlib", ".z");
}

void BM_FirstOpen(benchmark::State& state)
{
    FirstRun(state, "open", ".qvd");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == kChildSwitch)
        return RunFirst(argv[2], argv[3]);
    // Settings are read from a folder of the run's own, never from the user's.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("corvane-bench-document-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    setenv("CORVANE_SYSTEM_DIR", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    InstallEngineServices(kEnvironment::Module());
    // The benchmark's own shape class is read back like the engine's.
    RegisterRuntimeClass(RUNTIME_CLASS(FigureShape));
    InitializeInterleaved(argc, argv);
    // Every drawing is made before anything is timed, so that the heap is in the same
    // state for each size; the baseline of each size runs just before the size's own
    // benchmark, so that both see the machine's load of the same moment.
    for (const int shapes : kSizes)
        TheData(shapes);
    for (const int shapes : kSizes) {
        Size(benchmark::RegisterBenchmark("BM_Baseline", BM_Baseline), shapes);
        Size(benchmark::RegisterBenchmark("BM_SaveReopenDelete", BM_SaveReopenDelete), shapes);
    }
    g_folder = folder;
    WriteFirstOpenFiles();
    for (const int shapes : kFirstOpenSizes) {
        for (auto* bench : {benchmark::RegisterBenchmark("BM_FirstBaseline", BM_FirstBaseline),
                            benchmark::RegisterBenchmark("BM_FirstOpen", BM_FirstOpen)})
            bench->Arg(shapes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(15);
    }
    RatioReporter reporter("BM_Baseline", {{"BM_FirstOpen", "BM_FirstBaseline"}}, {"BM_FirstOpen"});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
