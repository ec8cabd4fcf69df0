#pragma once
// The drawing the tests of the real program start from, written with the engine: one
// drawing "Drawing" with the layers "Sketch" (one rectangle) and "Notes"; and what a saved
// file holds in its layer "Sketch".
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "common/shapes/kCfWrap.h"
#include "platform/base/CFile.h"
#include <memory>
#include <string>
#include "tests/support/common/application/ModuleEnvironment.h"

// Writes the drawing: the path, or an empty text when the file could not be written.
inline std::string WriteScene(const std::string& path)
{
    auto workbook = std::make_unique<kWrkBk>();
    auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 20.0, 24), ModuleEnvironment());
    kLayer* sketch = drawing->AddLayerByName("Sketch");
    drawing->AddLayerByName("Notes");
    sketch->AddShape(new kCfWrap(SRect(-480, 240, 480, -240)), false);
    workbook->AddDrawing(drawing);
    CCorvaneDoc document(ModuleEnvironment(), workbook.release());
    return document.SaveToPath(path) == 1 ? path : std::string();
}

// The shapes of the layer "Sketch" in the file; -1 when it does not read.
inline int SketchMembers(const std::string& path, int* rectangles)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return -1;
    CCorvaneDoc document{ModuleEnvironment()};
    std::string error;
    if (!document.LoadFromFile(file, error))
        return -1;
    kDrawing* drawing = document.GetWrkBk() ? document.GetWrkBk()->GetDrawingAt(0) : nullptr;
    kLayer* sketch = drawing ? drawing->FindLayer("Sketch") : nullptr;
    if (!sketch)
        return -1;
    *rectangles = 0;
    for (const std::unique_ptr<kShape>& shape : sketch->Members().GetMembers()) {
        if (dynamic_cast<kCfWrap*>(shape.get()))
            ++*rectangles;
    }
    return static_cast<int>(sketch->Members().GetCount());
}
