// Rendering a drawing of 5,000 shapes to a 1920 x 1080 bitmap against QPainter drawing
// the same rectangles, ellipses and polylines straight into an image of that size in the
// same run: the ratio is what the model, the style chains, the scaled context and the
// device context add on top of Qt's own painting.
#include "EngineBenchMain.h"

#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "platform/gdi/CBitmap.h"
#include "tests/common/model/SceneShape.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kShapes = 5000;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kDpi = 96;
// 1 in = 20 ft at 24 units a foot.
const kScale kBenchScale(kPaperInch, kWorldFoot, 20.0, 24);
// The drawing's bounds: 16 x 9 paper inches.
constexpr int kSpanX = 16 * 480;
constexpr int kSpanY = 9 * 480;

struct Primitive {
    SceneShape::Kind kind;
    SRect box;
    COLORREF line;
    COLORREF fill;
};

std::vector<Primitive> Primitives()
{
    std::vector<Primitive> out;
    for (int i = 0; i < kShapes; ++i) {
        const int x = (i * 7919) % (kSpanX - 300);
        const int y = (i * 104729) % (kSpanY - 200) + 200;
        const int w = 60 + (i * 31) % 240;
        const int h = 40 + (i * 17) % 160;
        const auto kind = static_cast<SceneShape::Kind>(i % 3);
        out.push_back({kind, SRect(x, y, x + w, y - h), RGB(i % 256, 0, 255 - i % 256),
                       kind == SceneShape::kZigzag ? SceneShape::kNoFill : RGB(0, (i * 5) % 256, 128)});
    }
    return out;
}

std::unique_ptr<kDrawing> MakeDrawing()
{
    auto drawing = std::make_unique<kDrawing>("Bench", kBenchScale);
    kLayer* layer = drawing->AddLayerByName("Symbols");
    for (const Primitive& p : Primitives())
        layer->AddShape(new SceneShape(p.kind, p.box, p.line, p.fill), false);
    return drawing;
}

int Hundredths(int pixels)
{
    return (pixels * 2540 + kDpi - 1) / kDpi;
}

void BM_Baseline(benchmark::State& state)
{
    const std::vector<Primitive> primitives = Primitives();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    // The drawing's world fitted into the image, y up, as the renderer maps it.
    const double scale = std::min(double(kWidth - 4) / kSpanX, double(kHeight - 4) / kSpanY);
    QTransform world;
    world.translate(kWidth / 2.0, kHeight / 2.0);
    world.scale(scale, -scale);
    world.translate(-kSpanX / 2.0, -kSpanY / 2.0);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const Primitive& p : primitives) {
            painter.setPen(QPen(QColor(GetRValue(p.line), GetGValue(p.line), GetBValue(p.line)), 0));
            if (p.fill == SceneShape::kNoFill)
                painter.setBrush(Qt::NoBrush);
            else
                painter.setBrush(QColor(GetRValue(p.fill), GetGValue(p.fill), GetBValue(p.fill)));
            const QRectF box =
                world.mapRect(QRectF(QPointF(p.box.left, p.box.top), QPointF(p.box.right, p.box.bottom)));
            switch (p.kind) {
            case SceneShape::kBox:
                painter.drawRect(box);
                break;
            case SceneShape::kRound:
                painter.drawEllipse(box);
                break;
            default: {
                const double step = box.width() / 4;
                const QPointF points[] = {{box.left(), box.bottom()},
                                          {box.left() + step, box.top()},
                                          {box.left() + 2 * step, box.bottom()},
                                          {box.left() + 3 * step, box.top()},
                                          {box.right(), box.bottom()}};
                painter.drawPolyline(points, 5);
                break;
            }
            }
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond);

void BM_RenderToBitmap(benchmark::State& state)
{
    std::unique_ptr<kDrawing> drawing = MakeDrawing();
    for (auto _ : state) {
        std::unique_ptr<CBitmap> bitmap =
            drawing->RenderToBitmap(24, kDpi, Hundredths(kWidth), Hundredths(kHeight), 0, false);
        benchmark::DoNotOptimize(bitmap.get());
    }
}
BENCHMARK(BM_RenderToBitmap)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunEngineBenchmarks(argc, argv, "render");
}
