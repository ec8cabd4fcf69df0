#pragma once
// A scene as users draw them, from the program's own content: the four-way intersection
// template, 20 more streets crossing it and each other (stripes, curb returns and
// intersection areas cut by the streets layer), 200 vehicles from the shipped vehicle
// set, 300 texts (the streets' names, text boxes upright and turned, callouts),
// dimension lines and a measuring tape. The content is written into the system folder
// first, as the build's generator writes it.
#include "content/StreetCrossSection.h"
#include "content/SystemContent.h"
#include "common/application/kEnvironment.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kStreetsLayer.h"
#include "common/model/kWrkBk.h"
#include "common/shapes/kCallout.h"
#include "common/shapes/kCfTxt.h"
#include "common/shapes/kLnDimLine.h"
#include "common/shapes/kLnTp.h"
#include "common/streets/kStrt.h"
#include "common/context/Sdc.h"
#include "common/styles/ksText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace UserScene {

constexpr int kExtraStreets = 20;
constexpr int kVehicles = 200;
constexpr int kTextBoxes = 200;
constexpr int kCallouts = 300 - kTextBoxes - (kExtraStreets + 2);
constexpr int kDimensionLines = 12;

[[noreturn]] inline void Fail(const std::string& what)
{
    std::fprintf(stderr, "scene: %s\n", what.c_str());
    std::exit(1);
}

inline std::string Numbered(const char* prefix, int number, const char* suffix = "")
{
    std::string text = prefix;
    text += std::to_string(number);
    text += suffix;
    return text;
}

// The scene; the system folder is where the content is written.
inline std::unique_ptr<kDrawing> Make(const std::string& systemFolder)
{
    std::string error;
    if (!WriteSystemContent(kEnvironment::Module(), systemFolder, error))
        Fail(error);
    std::unique_ptr<kDrawing> drawing = LoadFirstDrawing(kEnvironment::Module(), systemFolder + "\\Template\\US\\fourway.qvd");
    if (!drawing)
        Fail("no four-way template");
    const kScale scale = drawing->GetScale();
    kSettings& settings = drawing->Environment().Settings();
    const int foot = scale.WorldToLogical(1.0);

    // The streets: ten across and ten along, two 12 ft lanes each.
    kLayer* streets = drawing->FindLayer(kLayer::kStreetsName);
    kLayer* symbols = drawing->FindLayer(kLayer::kSymbolsName);
    if (!streets || !symbols)
        Fail("no streets or symbols layer");
    const StreetCrossSection section{2, 12.0, 0.0, true, 0};
    std::vector<int> across;
    std::vector<int> along;
    for (int k = 0; k < kExtraStreets / 4; ++k) {
        const int y = (37 + 34 * k) * foot;
        across.push_back(y);
        across.push_back(-y);
        const int x = (50 + 54 * k) * foot;
        along.push_back(x);
        along.push_back(-x);
    }
    const int reachX = 300 * foot;
    const int reachY = 185 * foot;
    for (int y : across)
        streets->AddShape(MakeStreet(section, SPoint(-reachX, y), SPoint(reachX, y), scale, settings), false);
    for (int x : along)
        streets->AddShape(MakeStreet(section, SPoint(x, reachY), SPoint(x, -reachY), scale, settings), false);
    if (kStreetsLayer* layer = kStreetsLayer::Of(streets))
        layer->RecalcIntersections(scale, settings);

    // Every street named.
    int named = 0;
    std::vector<kShape*> members;
    for (const auto& member : streets->Members().GetMembers())
        members.push_back(&*member);
    for (kShape* street : members) {
        if (!dynamic_cast<kStrt*>(street))
            continue;
        kCmdRecord record(nullptr, "SETNAME");
        record.m_strArg2 = Numbered("", 100 + named * 7, named % 2 ? " Avenue" : " Street");
        if (drawing->ExecuteOnPath(record, {DWORD(streets->GetId()), DWORD(street->GetId())}) == 0)
            Fail("a street took no name");
        ++named;
    }
    if (named != kExtraStreets + 2)
        Fail("streets missing");

    // Vehicles of the shipped set, in the lanes, those on the streets along turned.
    std::unique_ptr<CCorvaneDoc> set(LoadDocumentFile(kEnvironment::Module(), systemFolder + "\\vehicles.qvds"));
    if (!set || set->GetWrkBk()->GetCount() == 0)
        Fail("no vehicle set");
    const int kinds = static_cast<int>(set->GetWrkBk()->GetCount());
    for (int i = 0; i < kVehicles; ++i) {
        kShape* vehicle = set->GetWrkBk()->GetDrawingAt(i % kinds)->MakeSymbol(scale);
        if (!vehicle)
            Fail("a vehicle made no symbol");
        SRect bounds;
        vehicle->GetBounds(bounds);
        const SPoint centre = bounds.Center();
        SPoint at;
        if (i % 5 < 3) {
            const int y = across[i % across.size()] + (i % 2 ? 6 : -6) * foot;
            at = SPoint(-reachX + (40 + (i * 37) % 520) * foot, y);
        } else {
            const int x = along[i % along.size()] + (i % 2 ? 6 : -6) * foot;
            at = SPoint(x, -reachY + (30 + (i * 29) % 310) * foot);
            vehicle->Rotate(M_PI / 2, centre);
        }
        vehicle->MoveBy(SSize(at.x - centre.x, at.y - centre.y));
        symbols->AddShape(vehicle, false);
    }

    // Text boxes in the blocks between the streets, some of them turned; callouts on
    // the vehicles; dimension lines and a tape along the main street.
    kFontRec font;
    font.lfHeight = 3 * foot;
    font.SetFaceName("Arial");
    const ksText style(font, Sdc::kAlignCentre, Sdc::kAlignMiddle, RGB(0, 0, 0), kNoColor, 3);
    const char* const notes[] = {"Vehicle %d northbound, 35 mph", "Skid %d ft", "Point of impact %d",
                                 "Debris field %d", "Witness %d stood here", "Final rest of unit %d"};
    for (int i = 0; i < kTextBoxes; ++i) {
        const int x = -reachX + (20 + (i * 53) % 560) * foot;
        const int y = -reachY + (20 + (i * 31) % 330) * foot;
        const int width = (24 + i % 17) * foot;
        auto* box = new kCfTxt(style, SRect(x, y + 8 * foot, x + width, y), i % 7 == 0 ? 0.3 : 0.0);
        char text[80];
        std::snprintf(text, sizeof text, notes[i % 6], i + 1);
        box->GetStyle().FindText()->SetText(text);
        symbols->AddShape(box, false);
    }
    for (int i = 0; i < kCallouts; ++i) {
        const SPoint from(-reachX + (60 + (i * 71) % 480) * foot, across[i % across.size()]);
        symbols->AddShape(new kCallout(from, SPoint(from.x + 15 * foot, from.y + 12 * foot), Numbered("Unit ", i + 1)),
                          false);
    }
    for (int i = 0; i < kDimensionLines; ++i) {
        const int y = (i % 2 ? 1 : -1) * (14 + i) * foot;
        const int x = -reachX + (30 + 45 * i) * foot;
        symbols->AddShape(new kLnDimLine(new olLn(SPoint(x, y), SPoint(x + (20 + 3 * i) * foot, y))), false);
    }
    symbols->AddShape(new kLnTp(olArc(SPoint(-200 * foot, 20 * foot), SPoint(200 * foot, 20 * foot), olArc::kStraight,
                                      SPoint(0, 0)),
                                drawing->Environment().Settings()),
                      false);
    return drawing;
}

} // namespace UserScene
