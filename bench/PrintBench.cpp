// Printing a drawing fitted to one Letter page into a PDF file through the control's print
// job (the scale that fits one page found, the page laid out and printed, as PrintEx does
// when no scale is asked for), against Qt painting the primitives and texts the print
// hands the printer onto a page of a PDF writer of the same resolution in the same run:
// the ratio is what finding the scale, laying the page out and the engine's drawing add on
// top of Qt's own PDF output. Run on the users' scene and on 10,000 and 100,000 shapes.
// Each print works on a fresh copy of the drawing, as PrintEx does; making the copy is
// not timed.
// A line of its own: Print to Scale's dialog opening on 100,000 shapes (the page layout,
// the list of fitting scales and the first Apply), which should take under a second; and
// the same with the plain scale search, which measures every step.
#include "BigDrawing.h"
#include "CapturedPicture.h"
#include "RatioReporter.h"
#include "UserScene.h"

#include "common/application/CQvDrawApp.h"
#include "common/application/DefaultPrinterDC.h"
#include "common/application/kEnvironment.h"
#include "common/engine/EngineServices.h"
#include "common/model/kPageTiling.h"
#include "control/kPrintJob.h"
#include "desktop/CPrintScaleDlg.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/PrinterBlocks.h"

#include <QApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::filesystem::path g_folder;
const char* const kMargin = "1 in";
constexpr unsigned kFlags = kPrintNoProgress | kPrintBorder | kPrintScaleText | kPrintTrimMarks;

// 0 is the users' scene, any other number a big drawing of that many shapes.
kDrawing& Drawing(int shapes)
{
    static std::map<int, std::unique_ptr<kDrawing>> drawings;
    std::unique_ptr<kDrawing>& entry = drawings[shapes];
    if (!entry)
        entry = shapes == 0 ? UserScene::Make(g_folder.string()) : BigDrawing::Make(shapes);
    return *entry;
}

std::unique_ptr<kDrawing> Copy(int shapes)
{
    return std::unique_ptr<kDrawing>(static_cast<kDrawing*>(Drawing(shapes).Clone()));
}

std::string Target(int shapes)
{
    return (g_folder / ("print-" + std::to_string(shapes) + ".pdf")).string();
}

// The PDF writer on the file, Letter paper, as the application's printer.
void UsePdfPrinter(const std::string& path)
{
    std::unique_ptr<QPrinter> printer = CreatePdfPrinter(path);
    printer->setPageSize(QPageSize(QPageSize::Letter));
    TheApp().TakePrinter(*printer);
}

// What the print hands the printer for its one page: the job's page printed on a context
// with the printer's description that takes the primitives down.
struct Captured
{
    std::vector<CapturedPrimitive> primitives;
    int dpi = 0;
};

const Captured& CapturedPage(int shapes)
{
    static std::map<int, Captured> pages;
    Captured& page = pages[shapes];
    if (page.dpi != 0)
        return page;
    UsePdfPrinter(Target(shapes));
    std::unique_ptr<CDC> printer(CreateDefaultPrinterDC(TheApp()));
    GdiDeviceInfo info;
    info.technology = DT_RASPRINTER;
    info.logPixelsX = printer->GetDeviceCaps(LOGPIXELSX);
    info.logPixelsY = printer->GetDeviceCaps(LOGPIXELSY);
    info.physicalWidth = printer->GetDeviceCaps(PHYSICALWIDTH);
    info.physicalHeight = printer->GetDeviceCaps(PHYSICALHEIGHT);
    info.physicalOffsetX = printer->GetDeviceCaps(PHYSICALOFFSETX);
    info.physicalOffsetY = printer->GetDeviceCaps(PHYSICALOFFSETY);
    info.printing = true;
    const QSize size(printer->GetDeviceCaps(HORZRES), printer->GetDeviceCaps(VERTRES));
    std::unique_ptr<kDrawing> copy = Copy(shapes);
    kPrintJob job(copy.get(), 120, "Bench", kMargin, kMargin, kMargin, kMargin, kFlags);
    job.SetTileCount(job.GetOnePageScale());
    CDC dc;
    dc.Attach(new DeviceContext(std::make_unique<CaptureBackEnd>(info, size, page.primitives), false));
    job.PrintTile(dc, 1.0, job.GetPrintableRect(), job.GetDrawingArea(), 0);
    page.primitives.shrink_to_fit();
    page.dpi = info.logPixelsX;
    return page;
}

void BM_Baseline(benchmark::State& state, int shapes)
{
    const Captured& page = CapturedPage(shapes);
    const QString path = QString::fromStdString(Target(shapes));
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(page.dpi);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        ReplayCaptured(painter, page.primitives);
        painter.end();
    }
    state.counters["primitives"] = static_cast<double>(page.primitives.size());
}

void BM_PrintFitted(benchmark::State& state, int shapes)
{
    UsePdfPrinter(Target(shapes));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<kDrawing> copy = Copy(shapes);
        state.ResumeTiming();
        kPrintJob job(copy.get(), 120, "Bench", kMargin, kMargin, kMargin, kMargin, kFlags);
        job.SetTileCount(job.GetOnePageScale());
        if (job.Print() != 1) {
            state.SkipWithError("the print took more than one page");
            break;
        }
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}

// The dialog's opening steps on a copy, measured on the PDF printer; plain, every step of
// the scale search measured anew.
void BM_PrintScaleDialog(benchmark::State& state, int shapes, bool plain)
{
    UsePdfPrinter(Target(shapes));
    kEnvironment& environment = kEnvironment::Module();
    const kEnvironment::Shortcuts kept = environment.GetShortcuts();
    kEnvironment::Shortcuts shortcuts = kept;
    shortcuts.reusingExtents = !plain;
    environment.SetShortcuts(shortcuts);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<kDrawing> copy = Copy(shapes);
        state.ResumeTiming();
        {
            CPrintScaleDlg dialog(*copy, "QVD");
            dialog.OnInitDialog();
            benchmark::DoNotOptimize(dialog.GetScale());
        }
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
    environment.SetShortcuts(kept);
}

std::string Named(const char* name, int shapes)
{
    return std::string(name) + "/" + (shapes == 0 ? std::string("scene") : std::to_string(shapes));
}

} // namespace

int main(int argc, char** argv)
{
    // Settings, content and the printed files in a folder of the run's own.
    g_folder = std::filesystem::temp_directory_path() / ("corvane-bench-print-" + std::to_string(getpid()));
    std::filesystem::create_directories(g_folder);
    setenv("CORVANE_SYSTEM_DIR", g_folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", g_folder.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    {
        QApplication application(argc, argv);
        InstallEngineServices(kEnvironment::Module());
        InitializeInterleaved(argc, argv);
        // The drawings and the captured pages are made before anything is timed.
        for (const int shapes : {0, 10000, 100000}) {
            CapturedPage(shapes);
            // The same number of runs on both sides, so that the names match.
            const int runs = shapes == 100000 ? 1 : 3;
            benchmark::RegisterBenchmark(Named("BM_Baseline", shapes).c_str(), BM_Baseline, shapes)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(runs);
            benchmark::RegisterBenchmark(Named("BM_PrintFitted", shapes).c_str(), BM_PrintFitted, shapes)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(runs);
        }
        benchmark::RegisterBenchmark(Named("BM_PrintScaleDialog", 100000).c_str(), BM_PrintScaleDialog, 100000, false)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(Named("BM_PrintScaleDialogPlain", 100000).c_str(), BM_PrintScaleDialog, 100000,
                                     true)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        // The dialog's time is a figure of its own (under a second), set against the plain
        // search's.
        RatioReporter reporter("BM_Baseline", {{"BM_PrintScaleDialog", "BM_PrintScaleDialogPlain"},
                                               {"BM_PrintScaleDialogPlain", "BM_PrintScaleDialogPlain"}});
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        TheApp().SetPrinterHandles(nullptr, nullptr);
    }
    std::filesystem::remove_all(g_folder);
    return 0;
}
