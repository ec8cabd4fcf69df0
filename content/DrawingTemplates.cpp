#include "DrawingTemplates.h"
#include "ContentScales.h"
#include "ShippedProfile.h"
#include "StreetCrossSection.h"
#include "SymbolSetFile.h"
#include "common/application/kEnvironment.h"
#include "common/editor/CNewDrawingDlg.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "common/shapes/kRSymb.h"
#include "common/model/kDrawing.h"
#include "common/model/kStreetsLayer.h"
#include "common/streets/kStrt.h"
#include "platform/base/CFile.h"
#include "platform/profile/ProfileFolders.h"
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

// The shipped files carry one fixed modification time, so that the icon caches made from
// them (which record it) come out the same on every build; 2026-01-01 00:00 UTC.
constexpr std::chrono::seconds kShippedFileTime{1767225600};

struct UnitSystem
{
    const char* folder;
    const char* label;
    kScale scale;
    // World units: a lane, a shoulder, half of a through street, the reach of a side street.
    double laneWidth;
    double shoulderWidth;
    double halfLength;
    double sideLength;
};

// The streets of a template, crossing at the origin.
void AddStreets(kDrawing& drawing, const std::vector<kStrt*>& streets)
{
    kLayer* layer = drawing.FindLayer(kLayer::kStreetsName);
    for (kStrt* street : streets)
        layer->AddShape(street, false);
    if (kStreetsLayer* streetsLayer = kStreetsLayer::Of(layer))
        streetsLayer->RecalcIntersections(drawing.GetScale(), drawing.Environment().Settings());
}

std::unique_ptr<kDrawing> TemplateDrawing(kEnvironment& environment, const UnitSystem& units, const std::string& label)
{
    auto drawing = std::make_unique<kDrawing>(kDrawing::kDefaultName, units.scale, environment);
    drawing->AddLayerByName(kLayer::kStreetsName);
    drawing->AddLayerByName(kLayer::kSymbolsName);
    drawing->EnsureMeasurementLayer();
    drawing->SetAttribute("IconLabel", label);
    const kScale& scale = drawing->GetScale();
    kSettings& settings = drawing->Environment().Settings();
    const int half = scale.WorldToLogical(units.halfLength);
    const StreetCrossSection section{2, units.laneWidth, units.shoulderWidth, true, 0};
    if (label == "Four-Way Intersection") {
        AddStreets(*drawing, {MakeStreet(section, SPoint(-half, 0), SPoint(half, 0), scale, settings),
                              MakeStreet(section, SPoint(0, half), SPoint(0, -half), scale, settings)});
    } else if (label == "T Intersection") {
        AddStreets(*drawing, {MakeStreet(section, SPoint(-half, 0), SPoint(half, 0), scale, settings),
                              MakeStreet(section, SPoint(0, 0), SPoint(0, -scale.WorldToLogical(units.sideLength)),
                                         scale, settings)});
    }
    return drawing;
}

bool SetShippedFileTime(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto when =
        fs::file_time_type::clock::from_sys(std::chrono::sys_time<std::chrono::seconds>(kShippedFileTime));
    fs::last_write_time(CFile::NativePath(path), when, ec);
    return !ec;
}

// The cache names its templates through the system folder's macro, as the profile does:
// no shipped file names the folder it was written in.
bool NameFilesThroughSystemFolder(kEnvironment& environment, const std::string& cache, const std::string& systemFolder)
{
    std::unique_ptr<CCorvaneDoc> document(LoadDocumentFile(environment, cache));
    kWrkBk* workbook = document ? document->GetWrkBk() : nullptr;
    kDrawing* icons = workbook ? workbook->GetDrawingAt(0) : nullptr;
    if (!icons)
        return false;
    const std::string prefix = systemFolder + "\\";
    // An icon and the picture inside it each keep the file they show.
    std::function<void(kShape&)> rename = [&](kShape& shape) {
        const std::string file = shape.GetAttribute("File");
        if (file.compare(0, prefix.size(), prefix) == 0)
            shape.SetAttribute("File", "&SysFldr\\" + file.substr(prefix.size()));
        if (const auto* symbol = dynamic_cast<const kRSymb*>(&shape)) {
            for (const kShapeList* parts : {&symbol->Parts(), &symbol->PlacedParts()}) {
                for (const auto& part : parts->GetMembers())
                    rename(*part);
            }
        }
    };
    for (kLayer* layer : icons->GetLayers()) {
        for (const auto& icon : layer->Members().GetMembers())
            rename(*icon);
    }
    return document->SaveToPath(cache) == 1;
}

bool WriteTemplateGroup(kEnvironment& environment, const std::string& systemFolder, const std::string& folder,
                        const UnitSystem& units)
{
    kSettings& settings = environment.Settings();
    if (!CreateFolder(folder))
        return false;
    const struct
    {
        const char* file;
        const char* label;
    } templates[] = {{"blank.qvd", "Blank"}, {"fourway.qvd", "Four-Way Intersection"}, {"tee.qvd", "T Intersection"}};
    for (const auto& entry : templates) {
        const std::string path = folder + "\\" + entry.file;
        std::vector<std::unique_ptr<kDrawing>> drawings;
        drawings.push_back(TemplateDrawing(environment, units, entry.label));
        if (!WriteDrawingFile(environment, path, "", std::move(drawings)) || !SetShippedFileTime(path))
            return false;
    }
    // The icon cache exactly as New Drawing makes it, so that it finds nothing to change;
    // made anew, since the templates keep one time whatever changed in them.
    const std::string cache = folder + "\\" + CNewDrawingDlg::kIconCacheName;
    RemoveFile(cache);
    std::unique_ptr<kDrawing> icons(
        CNewDrawingDlg::BuildGroupDrawing(environment, folder, CNewDrawingDlg::IconTextBox(settings), cache));
    return icons && IsRegularFile(cache) && NameFilesThroughSystemFolder(environment, cache, systemFolder);
}

} // namespace

bool WriteDrawingTemplates(kEnvironment& environment, const std::string& systemFolder, ShippedProfile& profile)
{
    const UnitSystem systems[] = {
        {"US", "US Templates", UsContentScale(), 12.0, 4.0, 100.0, 80.0},
        {"Metric", "Metric Templates", MetricContentScale(), 3.5, 1.2, 30.0, 25.0},
    };
    const std::string root = systemFolder + "\\Template";
    if (!CreateFolder(root))
        return false;
    for (const UnitSystem& units : systems) {
        if (!WriteTemplateGroup(environment, systemFolder, root + "\\" + units.folder, units))
            return false;
        const std::string key = profile.NextKey("BaseDrawings", "Folder");
        profile.Add({"BaseDrawings", key, std::string("&SysFldr\\Template\\") + units.folder});
        profile.Add({"BaseDrawings", key + "Name", units.label});
    }
    profile.Add({"BaseDrawings", "Default", "&SysFldr\\Template\\US\\blank.qvd"});
    // Where the user's own templates go: in the user's template folder, which the program
    // names "&TemplUser" and makes; New Drawing lists it once it is a folder.
    profile.Add({"PrivTemplates", "Folder1", "&TemplUser\\Saved"});
    profile.Add({"PrivTemplates", "Folder1Name", "Saved Templates"});
    return true;
}
