// Rendering a scene as users draw it (UserScene.h: streets with stripes and
// intersections, vehicles from the shipped set, 300 texts, dimension lines, a tape) to a
// 1920 x 1080 bitmap against QPainter drawing the same primitives and the same text into
// an image of that size in the same run: the primitives are those the rendering hands the
// device, taken down once, so the ratio is what the model, the style chains, the scaled
// context and the device context add on top of Qt's own painting.
// A second figure: the edit window's full repaint of the scene at 1920 x 1080 against the
// rendering to a bitmap of the same view.
#include "CapturedPicture.h"
#include "RatioReporter.h"
#include "UserScene.h"

#include "common/application/CQvDrawApp.h"
#include "common/application/kEnvironment.h"
#include "common/context/Sdc.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/engine/EngineServices.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include "common/application/kEnvironment.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kDpi = 96;
// RenderToBitmap's least margin in pixels.
constexpr int kMargin = 2;

std::string g_systemFolder;

kDrawing& Scene()
{
    static std::unique_ptr<kDrawing> scene = UserScene::Make(g_systemFolder);
    return *scene;
}

int Hundredths(int pixels)
{
    return (pixels * 2540 + kDpi - 1) / kDpi;
}

// The primitives RenderToBitmap hands the device for the scene: the same fit of the
// drawing into the bitmap, the same pass, on a context that takes them down.
const std::vector<CapturedPrimitive>& Captured()
{
    static const std::vector<CapturedPrimitive> primitives = [] {
        std::vector<CapturedPrimitive> out;
        kDrawing& drawing = Scene();
        CDC dc;
        dc.Attach(NewCaptureContext(QSize(kWidth, kHeight), out));
        SIZE windowExt{};
        SIZE viewportExt{};
        SPoint centre;
        double textZoom = 1.0;
        {
            Sdc measure(&dc, drawing.GetScale(), drawing.Environment().Settings(), TRUE);
            RECT target{0, 0, kWidth, kHeight};
            SRect extent;
            drawing.GetExtent(extent, measure, false);
            measure.ZoomToFit(target, extent, kMargin);
            textZoom = measure.ResetTextZoom();
            for (;;) {
                drawing.GetExtent(extent, measure, false);
                SRect device = extent;
                measure.LPtoDPRect(device);
                if (std::abs(device.right - device.left) <= kWidth - 2 * kMargin &&
                    std::abs(device.top - device.bottom) <= kHeight - 2 * kMargin)
                    break;
                target.right -= 4;
                target.bottom -= 4;
                if (target.right < (kWidth - 2 * kMargin) / 4 || target.bottom < (kHeight - 2 * kMargin) / 4)
                    break;
                measure.ZoomToFit(target, extent, kMargin);
                measure.SetTextZoom(textZoom, TRUE);
            }
            windowExt = dc.GetWindowExt();
            viewportExt = dc.GetViewportExt();
            centre = extent.Center();
        }
        dc.SetMapMode(MM_ISOTROPIC);
        dc.SetWindowExt(windowExt.cx, windowExt.cy);
        dc.SetViewportExt(viewportExt.cx, viewportExt.cy);
        dc.SetViewportOrg(kWidth / 2, kHeight / 2);
        dc.SetWindowOrg(centre.x, centre.y);
        {
            Sdc draw(&dc, drawing.GetScale(), drawing.Environment().Settings(), FALSE);
            draw.SetTextZoom(textZoom, TRUE);
            drawing.DrawOutputPass(draw, Sdc::kColorPrint);
        }
        out.shrink_to_fit();
        return out;
    }();
    return primitives;
}

void Count(benchmark::State& state, const std::vector<CapturedPrimitive>& primitives)
{
    int texts = 0;
    for (const CapturedPrimitive& p : primitives)
        texts += p.kind == CapturedPrimitive::kText;
    state.counters["primitives"] = static_cast<double>(primitives.size());
    state.counters["texts"] = texts;
}

void BM_Baseline(benchmark::State& state)
{
    const std::vector<CapturedPrimitive>& primitives = Captured();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        ReplayCaptured(painter, primitives);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    Count(state, primitives);
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond);

void BM_RenderToBitmap(benchmark::State& state)
{
    kDrawing& drawing = Scene();
    for (auto _ : state) {
        std::unique_ptr<CBitmap> bitmap =
            drawing.RenderToBitmap(24, kDpi, Hundredths(kWidth), Hundredths(kHeight), 0, false);
        benchmark::DoNotOptimize(bitmap.get());
    }
}
BENCHMARK(BM_RenderToBitmap)->Unit(benchmark::kMillisecond);

// The edit window showing the whole scene at 1920 x 1080, painted over completely.
void BM_EditWindowRepaint(benchmark::State& state)
{
    QWidget parent;
    parent.resize(kWidth, kHeight);
    auto* window = new kDrawingEditWnd(kEnvironment::Module());
    if (!window->Create(nullptr, "Drawing", 0, QRect(0, 0, kWidth, kHeight), &parent, kDrawingEditWnd::kWindowId)) {
        state.SkipWithError("no edit window");
        return;
    }
    parent.show();
    window->SetDrawing(&Scene(), nullptr);
    QApplication::processEvents();
    const RECT client{0, 0, window->viewport()->width(), window->viewport()->height()};
    for (auto _ : state) {
        window->InvalidateRect(client, true);
        window->viewport()->repaint();
    }
    window->SetDrawing(nullptr, nullptr);
    delete window;
}
BENCHMARK(BM_EditWindowRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Settings and content in a folder of the run's own, never the user's.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvane-bench-render-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    setenv("CORVANE_SYSTEM_DIR", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    g_systemFolder = folder.string();
    {
        QApplication application(argc, argv);
        InstallEngineServices(kEnvironment::Module());
        InitializeInterleaved(argc, argv);
        Captured();
        // Both pictures, to look at: CORVANE_BENCH_PICTURES names a folder.
        if (const char* pictures = std::getenv("CORVANE_BENCH_PICTURES")) {
            const std::string at = pictures;
            Scene().RenderToBitmap(24, kDpi, Hundredths(kWidth), Hundredths(kHeight), 0, false)->GetImage().save(
                QString::fromStdString(at + "/render.png"));
            QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            ReplayCaptured(painter, Captured());
            painter.end();
            image.save(QString::fromStdString(at + "/baseline.png"));
        }
        RatioReporter reporter("BM_Baseline", {{"BM_EditWindowRepaint", "BM_RenderToBitmap"}});
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
