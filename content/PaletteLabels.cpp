/*
 * Makes two files of text boxes for the palettes: the labels dropped onto streets and vehicles,
 * and the captions shown as palette headers. Both go through TextBox for the box and its font, at
 * the US scale, and both add their profile entry after the file has been written. Labels are
 * symbols with a command attached; headers are plain drawings.
 */
#include "PaletteLabels.h"
#include "ContentScales.h"
#include "ShippedProfile.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "SymbolSetFile.h"
#include "common/context/kFontRec.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/shapes/kCfTxt.h"
#include "common/styles/ksText.h"
#include <memory>

namespace {

// A text box of the size (world units of the scale) showing the text, centred, in a
// font of the given height (in the user's unit of the store where it names none).
kCfTxt* TextBox(const kScale& scale, double width, double height, const std::string& text,
                const std::string& fontHeight, kSettings& settings)
{
    // Halving centres the box on the origin: 24 by 6 runs from -12 to 12 across and from 3 to -3
    // in height, in world units.
    const int w = scale.WorldToLogical(width / 2.0);
    const int h = scale.WorldToLogical(height / 2.0);
    kFontRec font;
    font.SetFaceName("Arial");
    ksText style(font, 1, 1);
    style.SetText(text);
    auto* box = new kCfTxt(style, SRect(-w, h, w, -h), 0.0);
    box->SetTextSize(fontHeight, scale, settings);
    return box;
}

// A label drawing: a framed text box that the palette's clones rename.
void AddLabel(SymbolSetFile& set, const std::string& name, const std::string& text, const char* subCmd,
              const char* toolMsg, kSettings& settings)
{
    // The unit is written out, so the user's own unit does not alter the height: 36 in is 3 ft,
    // half of the box's 6 ft.
    kCfTxt* box = TextBox(set.Scale(), 24.0, 6.0, text, "36 in", settings);
    // The frame is set here and not in TextBox, as the headers share that function and do not ask
    // for one. Its width is a quarter of a foot, 3 in.
    box->GetStyle().SetLineColor(RGB(0, 0, 0));
    box->GetStyle().SetLineWidth(static_cast<WORD>(set.Scale().WorldToLogical(0.25)));
    // "S1" repeats the text in the box, so what the command sets at first is what the label shows;
    // "SubCmd" tells the street label from the unit label.
    set.AddSymbol(name, {box}, {{"Cmd", "SETTEXT"}, {"SubCmd", subCmd}, {"S1", text}, {"ToolMsg", toolMsg}});
}

} // namespace

bool WriteLabelFile(kEnvironment& environment, const std::string& systemFolder, ShippedProfile& profile)
{
    kSettings& settings = environment.Settings();
    SymbolSetFile set(environment, "Labels", UsContentScale());
    AddLabel(set, "StreetLabel", "Street Name", "Street", "Drop onto a street to give it this name.", settings);
    AddLabel(set, "UnitLabel", "Unit", "Unit", "Drop onto a vehicle to mark it with this unit.", settings);
    if (!set.Write(systemFolder + "\\label.qvds"))
        return false;
    profile.Add({"DVLabels", profile.NextKey("DVLabels", "Group"), "&SysFldr\\label.qvds"});
    return true;
}

bool WritePaletteHeaders(kEnvironment& environment, const std::string& systemFolder, ShippedProfile& profile)
{
    kSettings& settings = environment.Settings();
    // The first text names the drawing and the second is what the user reads; they may differ, as
    // "Person" and "People" do.
    const struct
    {
        const char* layer;
        const char* caption;
    } headers[] = {{"Streets", "Street Tools"},
                   {"Symbols", "Symbols"},
                   {"Field Measurements", "Measurement Tools"},
                   {"Person", "People"},
                   {"Labels", "Labels"}};
    const kScale scale = UsContentScale();
    std::vector<std::unique_ptr<kDrawing>> drawings;
    for (const auto& header : headers) {
        // The name is the layer's with "Header" added and spaces kept: "Streets" gives
        // "StreetsHeader", "Field Measurements" gives "Field MeasurementsHeader".
        auto drawing = std::make_unique<kDrawing>(std::string(header.layer) + "Header", scale, environment);
        // The caption goes on the symbol layer of its drawing, not on a layer named after the
        // header.
        drawing->AddLayerByName(kLayer::kSymbolName)->AddShape(TextBox(scale, 40.0, 6.0, header.caption, "48 in", settings), false);
        drawings.push_back(std::move(drawing));
    }
    if (!WriteDrawingFile(environment, systemFolder + "\\headers.qvd", "Headers", std::move(drawings)))
        return false;
    // This key is fixed, while the label file takes the next free one from NextKey.
    profile.Add({"Decorations", "Set1", "&SysFldr\\headers.qvd"});
    return true;
}
