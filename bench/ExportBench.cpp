// Exporting a drawing of 5,000 shapes as a 300-dpi Letter page to PNG and to JPEG against
// Qt's own writer saving the same rendered pixels to the same format in the same run: the
// ratio is what rendering, the conversions and our writers cost on top of the encoder.
// Both are timed from their second run on: a process's first page maps its picture
// memory afresh, at a cost that a single timed run of the slow PNG encoder would show as
// the export's own (see LargeBlock).
// The same for drawings as users make them, the users' scene and 100,000 shapes
// (BM_ExportScene against BM_SceneEncoder), and for the first export in a fresh process,
// as a user meets it (BM_ExportFirst against BM_FirstEncoder: Qt's writer saving the
// drawing's rendered pixels once in a fresh process of its own). Each first run is this
// program started again; it makes the drawing, times the one export and prints the
// nanoseconds.
#include "BenchDrawing.h"
#include "BigDrawing.h"
#include "RatioReporter.h"
#include "RunSelf.h"
#include "UserScene.h"

#include "common/application/kEnvironment.h"
#include "common/engine/EngineServices.h"
#include "platform/gdi/CBitmap.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>


// A folder of the run's own: runs at the same time on one machine do not remove each
// other's files.
std::filesystem::path Folder();

namespace {

constexpr int kDpi = 300;
// Letter, 8.5 x 11 in, with a 0.2 in margin, in 0.01 mm.
constexpr int kPageWidth = 21590;
constexpr int kPageHeight = 27940;
constexpr int kMargin = 508;
constexpr int kQuality = 75;
const char* const kFormats[] = {"PNG", "JPG"};

std::string Target(int format)
{
    return (Folder() / (std::string("page.") + kFormats[format])).string();
}

void BM_Baseline(benchmark::State& state)
{
    const int format = static_cast<int>(state.range(0));
    std::unique_ptr<kDrawing> drawing = BenchDrawing::MakeDrawing();
    const QImage pixels =
        drawing->RenderToBitmap(24, kDpi, kPageWidth, kPageHeight, kMargin, false)->GetImage().convertToFormat(
            QImage::Format_RGB888);
    const QString path = QString::fromStdString(Target(format));
    pixels.save(path, format == 0 ? "PNG" : "JPEG", format == 0 ? -1 : kQuality);
    for (auto _ : state) {
        if (!pixels.save(path, format == 0 ? "PNG" : "JPEG", format == 0 ? -1 : kQuality))
            state.SkipWithError("Qt could not save the picture");
    }
}
BENCHMARK(BM_Baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExportToFile(benchmark::State& state)
{
    const int format = static_cast<int>(state.range(0));
    std::unique_ptr<kDrawing> drawing = BenchDrawing::MakeDrawing();
    const std::string path = Target(format);
    const std::string options = "Quality=" + std::to_string(kQuality);
    std::string error;
    drawing->ExportToFile(path, 24, kDpi, options, kPageWidth, kPageHeight, kMargin, error);
    for (auto _ : state) {
        if (!drawing->ExportToFile(path, 24, kDpi, options, kPageWidth, kPageHeight, kMargin, error))
            state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_ExportToFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// --- the drawings users make: the users' scene (0) and 100,000 shapes -----------------

constexpr int kSceneDrawings[] = {0, 100000};
const char* const kEncoders[] = {"PNG", "JPEG"};

std::unique_ptr<kDrawing> MakeSceneDrawing(int shapes)
{
    return shapes == 0 ? UserScene::Make(Folder().string()) : BigDrawing::Make(shapes);
}

kDrawing& SceneDrawing(int shapes)
{
    static std::map<int, std::unique_ptr<kDrawing>> drawings;
    std::unique_ptr<kDrawing>& entry = drawings[shapes];
    if (!entry)
        entry = MakeSceneDrawing(shapes);
    return *entry;
}

// The pixels the export encodes, as Qt's writer takes them.
QImage RenderedPixels(kDrawing& drawing)
{
    return drawing.RenderToBitmap(24, kDpi, kPageWidth, kPageHeight, kMargin, false)->GetImage().convertToFormat(
        QImage::Format_RGB888);
}

bool Encode(const QImage& pixels, const std::string& path, int format)
{
    return pixels.save(QString::fromStdString(path), kEncoders[format], format == 0 ? -1 : kQuality);
}

bool Export(kDrawing& drawing, const std::string& path)
{
    std::string error;
    return drawing.ExportToFile(path, 24, kDpi, "Quality=" + std::to_string(kQuality), kPageWidth, kPageHeight,
                                kMargin, error) != 0;
}

void BM_SceneEncoder(benchmark::State& state, int shapes, int format)
{
    const QImage pixels = RenderedPixels(SceneDrawing(shapes));
    const std::string path = Target(format);
    Encode(pixels, path, format);
    for (auto _ : state) {
        if (!Encode(pixels, path, format))
            state.SkipWithError("Qt could not save the picture");
    }
}

void BM_ExportScene(benchmark::State& state, int shapes, int format)
{
    kDrawing& drawing = SceneDrawing(shapes);
    const std::string path = Target(format);
    Export(drawing, path);
    for (auto _ : state) {
        if (!Export(drawing, path))
            state.SkipWithError("the export failed");
    }
}

// --- the first export, each side in a process of its own --------------------------------

const char* const kChildSwitch = "--first-run";
using Clock = std::chrono::steady_clock;

// The child's side: "export" exports the drawing, "encode" saves its rendered pixels with
// Qt's writer; the drawing (and for "encode" its pixels) is made before the clock starts.
// Prints the nanoseconds taken.
int RunFirst(const std::string& side, int shapes, int format)
{
    std::unique_ptr<kDrawing> drawing = MakeSceneDrawing(shapes);
    const std::string path = Target(format);
    QImage pixels;
    if (side == "encode")
        pixels = RenderedPixels(*drawing);
    const Clock::time_point start = Clock::now();
    const bool done = side == "encode" ? Encode(pixels, path, format) : Export(*drawing, path);
    const long long taken = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    if (!done)
        return 1;
    std::printf("%lld\n", taken);
    std::fflush(stdout);
    // The process ends without deleting the drawing, as the measured part ended.
    std::_Exit(0);
}

// This program started again for one side, with the folder of this run; the nanoseconds
// it printed, or -1.
long long RunChild(const std::string& side, int shapes, int format)
{
    return RunSelf({kChildSwitch, side, Folder().string(), std::to_string(shapes), std::to_string(format)});
}

void FirstRun(benchmark::State& state, const char* side, int shapes, int format)
{
    for (auto _ : state) {
        const long long taken = RunChild(side, shapes, format);
        if (taken <= 0) {
            state.SkipWithError("the child run failed");
            break;
        }
        state.SetIterationTime(static_cast<double>(taken) / 1e9);
    }
}

void BM_FirstEncoder(benchmark::State& state, int shapes, int format)
{
    FirstRun(state, "encode", shapes, format);
}

void BM_ExportFirst(benchmark::State& state, int shapes, int format)
{
    FirstRun(state, "export", shapes, format);
}

std::string Named(const char* name, int shapes, int format)
{
    return std::string(name) + "/" + (shapes == 0 ? std::string("scene") : std::to_string(shapes)) + "/" +
           kFormats[format];
}

std::filesystem::path g_folder;

} // namespace

// The folder of the run: a child works in its parent's.
std::filesystem::path Folder()
{
    return g_folder;
}

int main(int argc, char** argv)
{
    const bool child = argc == 6 && std::string(argv[1]) == kChildSwitch;
    g_folder = child ? std::filesystem::path(argv[3])
                     : std::filesystem::temp_directory_path() / ("corvane-bench-export-" + std::to_string(getpid()));
    // Settings and content are read from a folder of the run's own, never from the user's.
    std::filesystem::create_directories(g_folder);
    setenv("CORVANE_SYSTEM_DIR", g_folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", g_folder.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    InstallEngineServices(kEnvironment::Module());
    if (child)
        return RunFirst(argv[2], std::atoi(argv[4]), std::atoi(argv[5]));
    InitializeInterleaved(argc, argv);
    for (const int shapes : kSceneDrawings) {
        SceneDrawing(shapes);
        for (const int format : {0, 1}) {
            const auto add = [&](const char* name, void (*run)(benchmark::State&, int, int)) {
                return benchmark::RegisterBenchmark(Named(name, shapes, format).c_str(), run, shapes, format)
                    ->Unit(benchmark::kMillisecond);
            };
            add("BM_SceneEncoder", BM_SceneEncoder);
            add("BM_ExportScene", BM_ExportScene);
            add("BM_FirstEncoder", BM_FirstEncoder)->UseManualTime()->Iterations(2);
            add("BM_ExportFirst", BM_ExportFirst)->UseManualTime()->Iterations(2);
        }
    }
    RatioReporter reporter("BM_Baseline",
                           {{"BM_ExportScene", "BM_SceneEncoder"}, {"BM_ExportFirst", "BM_FirstEncoder"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(g_folder);
    return 0;
}
