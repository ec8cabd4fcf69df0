#pragma once
// The drawings the control's tests move: a scene of two rectangles and a text box in feet,
// written as the desktop program saves it.
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "common/shapes/kCfWrap.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

inline const kScale kSceneScale(kPaperInch, kWorldFoot, 10.0, 100);

inline kWrkBk* MakeSceneWorkbook()
{
    auto workbook = std::make_unique<kWrkBk>();
    auto* drawing = new kDrawing("Drawing", kSceneScale, ModuleEnvironment());
    kLayer* sketch = drawing->AddLayerByName("Sketch");
    sketch->AddShape(new kCfWrap(SRect(-3000, 1500, -1500, 500)), false);
    sketch->AddShape(new kCfWrap(SRect(0, 600, 2500, -900)), false);
    workbook->AddDrawing(drawing);
    return workbook.release();
}

// The scene saved by the desktop program's save; true when written.
inline bool WriteSceneFile(const std::string& path)
{
    CCorvaneDoc document(ModuleEnvironment(), MakeSceneWorkbook());
    return document.SaveToPath(path) == 1;
}

inline std::vector<unsigned char> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
