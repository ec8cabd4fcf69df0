#pragma once
// Symbol services for tests: label boxes and icons are quads, an icon keeps its parts,
// drawings load empty; every request is remembered.
#include "tests/support/common/application/TestEnvironment.h"
#include "CmdTestSupport.h"
#include "common/model/kDrawing.h"
#include "common/model/kSymbolServices.h"
#include <memory>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/application/ScopedService.h"

// Icons and labels are quads; an icon keeps its parts.
class FakeIcon : public CmdTestQuad
{
public:
    std::vector<std::unique_ptr<kShape>> parts;
};

class FakeSymbolServices : public kSymbolServices
{
public:
    FakeSymbolServices() = default;
    // The environment that gives them.
    kEnvironment& Environment() { return ModuleEnvironment(); }

    kShape* MakeLabelBox(const SPoint& centre, int width, int height) override
    {
        labels.push_back({centre, width, height});
        if (static_cast<int>(labels.size()) - 1 == refuseLabel)
            return nullptr;
        return new CmdTestQuad(SRect(centre, width / 2, height / 2));
    }
    // An icon takes the other's attributes; the icon's "File" is noted.
    bool AssignIcon(kShape& icon, const kShape& source) override
    {
        assigned.push_back(icon.GetAttribute("File"));
        icon.SetAttributeText(source.GetAttributeText());
        return true;
    }
    kShape* MakeIcon(std::vector<kShape*>& parts) override
    {
        auto* icon = new FakeIcon();
        for (kShape* part : parts)
            icon->parts.emplace_back(part);
        parts.clear();
        return icon;
    }
    std::unique_ptr<kDrawing> LoadDrawing(kEnvironment& environment, const std::string& path, const std::string& name) override
    {
        loads.push_back(path + "|" + name);
        if (failLoads)
            return nullptr;
        return std::make_unique<kDrawing>(name, kScale(), environment);
    }
    kShape* MakeSymbolImage(kDrawing& drawing, const kScale& scale) override
    {
        auto* symbol = new CmdTestQuad(SRect(0, 1, 1, 0));
        symbol->SetAttribute("Made", drawing.GetName() + " from " + drawing.GetAttribute("File"));
        scales.push_back(drawing.GetScale().m_nResolution);
        scales.push_back(scale.m_nResolution);
        return symbol;
    }

    struct Label {
        SPoint centre;
        int width;
        int height;
    };
    std::vector<Label> labels;
    std::vector<std::string> loads;
    std::vector<int> scales;
    bool failLoads = false;
    // The label request (0-based) that makes no label, and so no icon.
    int refuseLabel = -1;
    std::vector<std::string> assigned;

private:
    // Given to the module's environment, which the fixture's drawing was made with.
    ScopedService<kSymbolServices> m_given{ModuleEnvironment(), this};
};

