// Exporting a drawing of 5,000 shapes as a 300-dpi Letter page to PNG and to JPEG against
// Qt's own writer saving the same rendered pixels to the same format in the same run: the
// ratio is what rendering, the conversions and our writers cost on top of the encoder.
// Both are timed from their second run on: a process's first page maps its picture
// memory afresh, at a cost that a single timed run of the slow PNG encoder would show as
// the export's own (see LargeBlock).
#include "BenchDrawing.h"
#include "RatioReporter.h"

#include "platform/gdi/CBitmap.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kDpi = 300;
// Letter, 8.5 x 11 in, with a 0.2 in margin, in 0.01 mm.
constexpr int kPageWidth = 21590;
constexpr int kPageHeight = 27940;
constexpr int kMargin = 508;
constexpr int kQuality = 75;
const char* const kFormats[] = {"PNG", "JPG"};

// A folder of the process's own: runs at the same time on one machine do not remove each
// other's files.
std::filesystem::path Folder()
{
    return std::filesystem::temp_directory_path() / ("corvane-bench-export-" + std::to_string(getpid()));
}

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

} // namespace

int main(int argc, char** argv)
{
    // Settings are read from a folder of the run's own, never from the user's.
    const std::filesystem::path folder = Folder();
    std::filesystem::create_directories(folder);
    setenv("CORVANE_SYSTEM_DIR", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    InitializeInterleaved(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
