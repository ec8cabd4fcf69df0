#pragma once
// The palette's tests: symbol services that make an icon of a drawing's first part (the
// program's icon shapes live above the editor), and set files of drawings written into a
// folder the profile names as the system folder.
#include "tests/support/common/application/TestEnvironment.h"
#include "common/application/UnitRatios.h"
#include "common/figures/FigureShapeFactory.h"
#include "common/figures/cfRect.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kShapeList.h"
#include "common/model/kSymbolServices.h"
#include "common/model/kWrkBk.h"

#include <memory>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

class IconSymbols : public kSymbolServices
{
public:
    IconSymbols() { m_environment.Provide<kSymbolServices>(this); }
    kShape* MakeLabelBox(const SPoint& centre, int width, int height) override
    {
        const SRect box(centre.x - width / 2, centre.y + height / 2, centre.x + width / 2, centre.y - height / 2);
        return static_cast<kShape*>(ModuleEnvironment().Find<FigureShapeFactory>()->MakeClosedFigureShape(new cfRect(box), kLabelBoxBarId));
    }
    // The first part is the icon.
    kShape* MakeIcon(std::vector<kShape*>& parts) override
    {
        kShape* icon = parts.empty() ? nullptr : parts.front();
        for (size_t i = 1; i < parts.size(); ++i)
            delete parts[i];
        parts.clear();
        return icon;
    }
    // The placed symbol of a drawing is a copy of its first member.
    kShape* MakeRSymbFromList(const kShapeList& members, BYTE) override
    {
        return members.IsEmpty() ? nullptr : members.GetFirst()->Clone();
    }
    std::unique_ptr<kDrawing> LoadDrawing(kEnvironment&, const std::string&, const std::string&) override { return nullptr; }
    kShape* MakeSymbolImage(kDrawing&, const kScale&) override { return nullptr; }

private:
    TestEnvironment m_environment;
};

// A drawing of the name whose "Symbol" layer holds one square (bar 7068) of the side.
inline kDrawing* SquareSymbol(const std::string& name, int side = 240)
{
    auto* drawing = new kDrawing(name, kScale(kPaperInch, kWorldFoot, 20.0, 24), ModuleEnvironment());
    drawing->AddLayerByName("Symbol")->AddShape(
        static_cast<kShape*>(ModuleEnvironment().Find<FigureShapeFactory>()->MakeClosedFigureShape(new cfRect(SRect(0, side, side, 0)), 7068)),
        false);
    return drawing;
}

// Writes a set file of the drawings (taken) under the workbook name; true when written.
inline bool WriteSet(const std::string& path, const std::string& setName, std::vector<kDrawing*> drawings)
{
    CCorvaneDoc document{ModuleEnvironment()};
    document.GetWrkBk()->SetName(setName);
    for (kDrawing* drawing : drawings)
        document.GetWrkBk()->AddDrawing(drawing);
    return document.SaveToPath(path) != 0;
}
