#pragma once
// A big drawing of the program's own shapes: n shapes in rows at 1 in = 20 ft, rectangles,
// circles and lines in colours of their own and every tenth a text box, half of those
// with a paper-size font (10 pt whatever the scale) and half with a world-size one (3 ft).
// The printing and export benchmarks run it at 10,000 and 100,000 shapes.
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/figures/cfCirc.h"
#include "common/figures/cfSq.h"
#include "common/figures/olLn.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/shapes/kCfTxt.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kLnWrap.h"
#include "common/styles/ksText.h"

#include <cstdio>
#include <memory>
#include "common/application/kEnvironment.h"

namespace BigDrawing {

// 1 in = 20 ft at 24 units a foot.
inline std::unique_ptr<kDrawing> Make(int shapes)
{
    auto drawing = std::make_unique<kDrawing>("Big", kScale(kPaperInch, kWorldFoot, 20.0, 24), kEnvironment::Module());
    kLayer* layer = drawing->AddLayerByName("Symbols");
    constexpr int kFoot = 24;
    constexpr int kPitch = 14 * kFoot;
    constexpr int kRow = 200;
    const char* const notes[] = {"Skid %d ft", "Point of impact %d", "Debris field %d", "Unit %d final rest"};
    for (int i = 0; i < shapes; ++i) {
        const int x = (i % kRow) * kPitch;
        const int y = -(i / kRow) * kPitch;
        const int w = (4 + i % 7) * kFoot;
        const int h = (3 + i % 5) * kFoot;
        kShape* shape = nullptr;
        if (i % 10 == 9) {
            kFontRec font;
            // Negative: twips, a paper size; positive: logical units, a world size.
            font.lfHeight = i % 20 == 9 ? -200 : 3 * kFoot;
            font.SetFaceName("Arial");
            const ksText style(font, Sdc::kAlignCentre, Sdc::kAlignMiddle, RGB(0, 0, 0), kNoColor, 3);
            auto* box = new kCfTxt(style, SRect(x, y + 3 * kFoot, x + 12 * kFoot, y), 0.0);
            char text[64];
            std::snprintf(text, sizeof text, notes[(i / 10) % 4], i);
            box->GetStyle().FindText()->SetText(text);
            shape = box;
        } else if (i % 3 == 0) {
            shape = new kCfWrap(SRect(x, y + h, x + w, y));
        } else if (i % 3 == 1) {
            shape = new kCfWrap(new cfCirc(new cfSq(SPoint(x + w / 2, y + h / 2), h, 0.0)), kCfWrap::kShapeBarId);
        } else {
            shape = new kLnWrap(olLn(SPoint(x, y), SPoint(x + w, y + h)));
        }
        shape->GetStyle().SetLineColor(RGB(i % 256, 0, 255 - i % 256));
        if (i % 3 != 2 && i % 10 != 9)
            shape->GetStyle().SetFill(RGB(0, (i * 5) % 256, 128), 1);
        layer->AddShape(shape, false);
    }
    return drawing;
}

} // namespace BigDrawing
