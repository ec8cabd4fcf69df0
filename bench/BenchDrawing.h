#pragma once
// The benchmarks' drawing: 5,000 rectangles, ellipses and zigzag lines spread over 16 x 9
// paper inches at 1 in = 20 ft, each in colours of its own.
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "tests/common/model/SceneShape.h"

#include <memory>
#include <vector>
#include "common/application/kEnvironment.h"

namespace BenchDrawing {

constexpr int kShapes = 5000;
// 1 in = 20 ft at 24 units a foot.
inline const ::kScale kBenchScale(kPaperInch, kWorldFoot, 20.0, 24);
// The drawing's bounds: 16 x 9 paper inches.
constexpr int kSpanX = 16 * 480;
constexpr int kSpanY = 9 * 480;

struct Primitive {
    SceneShape::Kind kind;
    SRect box;
    COLORREF line;
    COLORREF fill;
};

inline std::vector<Primitive> Primitives()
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

inline std::unique_ptr<kDrawing> MakeDrawing()
{
    auto drawing = std::make_unique<kDrawing>("Bench", kBenchScale, kEnvironment::Module());
    kLayer* layer = drawing->AddLayerByName("Symbols");
    for (const Primitive& p : Primitives())
        layer->AddShape(new SceneShape(p.kind, p.box, p.line, p.fill), false);
    return drawing;
}

} // namespace BenchDrawing
