/*
 * Authors three tool set files from constant tables and lists each in the shipped profile. The
 * public function runs one writer per file; a writer turns each table row into a street made by
 * MakeStreet, wraps it with its properties as a symbol in a SymbolSetFile, and writes the set at
 * the end. The streets set holds streets to be dropped as they are, while in the other two sets
 * the street only serves as the picture and the command properties carry the tool's action.
 */
#include "StreetToolSets.h"
#include "ContentScales.h"
#include "ShippedProfile.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "StreetCrossSection.h"
#include "SymbolSetFile.h"
#include "common/model/kDrawing.h"
#include "common/shapes/kLnWrap.h"
#include "common/streets/kSCStrp.h"
#include "common/streets/kStrpPtrn.h"
#include "common/streets/kStrt.h"
#include "common/application/CommandIds.h"
#include <memory>

namespace {

// Streets in the set are this long; a dropped street keeps it.
constexpr double kStreetLength = 100.0;
// The tools' pictures show a short piece of street.
constexpr double kPictureStreetLength = 40.0;

// One row of the streets set: the symbol's name, the street it holds and its help text.
struct StreetTool
{
    const char* name;
    StreetCrossSection section;
    const char* toolMsg;
};

// The section's values are lanes, lane width, shoulder width, two-way and divider. "Two-Lane
// Parking" thus has two lanes of 10 and a band of 8 at each curb, 36 across in all. Rows are added
// in this order, which is also their order in the written file.
const StreetTool kStreets[] = {
    {"Two-Lane", {2, 10.0, 0.0, true, 0}, "Drag into the drawing to lay a two-lane street."},
    {"Two-Lane Shoulders", {2, 10.0, 4.0, true, 0}, "Drag into the drawing to lay a two-lane street with shoulders."},
    {"Two-Lane Parking", {2, 10.0, 8.0, true, 0},
     "Drag into the drawing to lay a two-lane street with a parking lane at each curb."},
    {"Four-Lane", {4, 10.0, 0.0, true, 0}, "Drag into the drawing to lay a four-lane street."},
    {"Four-Lane Shoulders", {4, 10.0, 4.0, true, 0},
     "Drag into the drawing to lay a four-lane street with shoulders."},
    {"Four-Lane Parking", {4, 10.0, 8.0, true, 0},
     "Drag into the drawing to lay a four-lane street with a parking lane at each curb."},
    {"One-Way", {3, 10.0, 0.0, false, 0}, "Drag into the drawing to lay a one-way street of three lanes."},
    {"One-Way Parking", {2, 10.0, 8.0, false, 0},
     "Drag into the drawing to lay a one-way street with a parking lane at each curb."},
    {"Divided", {4, 10.0, 0.0, true, 1}, "Drag into the drawing to lay a four-lane street divided by a median."},
    {"Divided Shoulders", {4, 10.0, 4.0, true, 1},
     "Drag into the drawing to lay a four-lane street divided by a median, with shoulders."},
};

// A tool dropped onto a street: its command, the command's argument, the help it shows and
// the cross-section (and profile) its picture shows.
struct StreetCommandTool
{
    const char* name;
    const char* cmd;
    // Must not be null, since its first character is read to decide whether a "SubCmd" property is
    // written; an empty text leaves the property out.
    const char* subCmd;
    const char* toolMsg;
    StreetCrossSection picture;
    // A profile command's id, from which the picture's centreline is made; 0 keeps the straight
    // centreline the street was built with.
    unsigned profile;
};

// The picture shows the outcome of the tool and need not match the street it is dropped on: "Add
// Lane" shows three one-way lanes, "Bike Lane" a two-lane street with bands 4 wide.
const StreetCommandTool kLaneTools[] = {
    {"Add Lane", "ADDLANE", "", "Drop onto a street to add a travel lane where you let go.", {3, 10.0, 0.0, false, 0}, 0},
    {"Bike Lane", "ADDLANE", "BIKE", "Drop onto a street to add a bike lane where you let go.", {2, 10.0, 4.0, true, 0}, 0},
    {"Shoulder", "ADDSHOULDER", "", "Drop onto a street to add a shoulder where you let go.", {2, 10.0, 4.0, true, 0}, 0},
    {"Both Shoulders", "ADDSHOULDER", "BOTH", "Drop onto a street to add a shoulder at each edge.",
     {2, 10.0, 4.0, true, 0}, 0},
    {"Median", "ADDDIVIDER", "RAISEDDEPRESSED", "Drop onto a street to divide it by a raised median.",
     {2, 10.0, 0.0, true, 1}, 0},
    {"Turn Lane", "ADDDIVIDER", "2WAYLTLANE", "Drop onto a street to divide it by a two-way left-turn lane.",
     {2, 10.0, 0.0, true, 2}, 0},
    {"Painted Divider", "ADDDIVIDER", "PAINTED", "Drop onto a street to divide it by a painted divider.",
     {2, 10.0, 0.0, true, 3}, 0},
    {"Remove Band", "REMOVE", "", "Drop onto a lane, shoulder or divider of a street to remove it.",
     {1, 10.0, 0.0, false, 0}, 0},
    {"Straight", "SETPROFILE", "LINE", "Drop onto a street to make it straight.", {2, 10.0, 0.0, true, 0},
     kCmdIdProfileLine},
    {"Curve", "SETPROFILE", "ARC", "Drop onto a street to bend it into an arc.", {2, 10.0, 0.0, true, 0},
     kCmdIdProfileArc},
    {"Offset", "SETPROFILE", "OFFSET", "Drop onto a street to shift its end sideways.", {2, 10.0, 0.0, true, 0},
     kCmdIdProfileOffsetArc},
};

// The stripe patterns, by the names the pattern command and a double-click know them by.
struct StripeTool
{
    const char* name;
    const char* subCmd;
    // The pattern drawn in the tool's picture. The command gets its pattern from subCmd instead,
    // so the two have to name the same one.
    std::int16_t type;
    const char* toolMsg;
};

const StripeTool kStripeTools[] = {
    {"Dashed", "Dash", kStrpPtrn::kDash, "Drop onto a stripe to make it dashed; double-click to paint stripes."},
    {"Solid", "SingleSolid", kStrpPtrn::kSingleSolid,
     "Drop onto a stripe to make it solid; double-click to paint stripes."},
    {"Double Solid", "DoubleSolid", kStrpPtrn::kDoubleSolid,
     "Drop onto a stripe to make it a double solid line; double-click to paint stripes."},
    {"Dash and Solid", "DashSolid", kStrpPtrn::kDashSolid,
     "Drop onto a stripe to make it a dashed and a solid line; double-click to paint stripes."},
    {"Double Dashed", "DoubleDash", kStrpPtrn::kDoubleDash,
     "Drop onto a stripe to make it a double dashed line; double-click to paint stripes."},
    {"No Stripe", "Invisible", kStrpPtrn::kInvisible,
     "Drop onto a stripe to hide it; double-click to erase stripes."},
};

// The point at that world distance from the origin along the x axis, in logical units.
SPoint Along(const kScale& scale, double length)
{
    return SPoint(scale.WorldToLogical(length), 0);
}

// A street of 40 world units from the origin, against 100 for those in the streets set. The caller
// owns it until it is handed to a set.
kStrt* PictureStreet(const StreetCrossSection& section, const kScale& scale, kSettings& settings)
{
    return MakeStreet(section, SPoint(0, 0), Along(scale, kPictureStreetLength), scale, settings);
}

// The Dimension Line tool's symbol: a line drawn along its axis with a short tick across
// each end.
void AddDimensionLine(SymbolSetFile& set)
{
    const kScale& scale = set.Scale();
    const int length = scale.WorldToLogical(20.0);
    // The tick reaches this far to both sides of the axis, so it is 2 world units across on an
    // axis of 20.
    const int tick = scale.WorldToLogical(1.0);
    auto* axis = new kLnWrap(SPoint(0, 0), SPoint(length, 0), 0, SPoint(0, 0));
    axis->SetAttributeText("AXIS=1\r\nDRAW=TRUE");
    auto* ends = new kLnWrap(SPoint(0, -tick), SPoint(0, tick), 0, SPoint(0, 0));
    ends->SetAttributeText("RTERMINATOR=1");
    // The set takes both shapes. The returned drawing is used to give it a picture now, and a
    // drawing that already has one is passed over when the set makes its pictures on writing.
    kDrawing& tool = set.AddSymbol("Dimension Line", {axis, ends},
                                   {{"ToolMsg", "Click and drag in the drawing to draw a dimension line."}});
    // Its shapes are only a pattern for the tool: the palette shows a drawn dimension line.
    tool.SetSymbolInfo(std::unique_ptr<kShape>(MakeResourcePicture(set.Environment(), "TOOLDIMENSION")));
}

bool WriteStreets(kEnvironment& environment, const std::string& path)
{
    kSettings& settings = environment.Settings();
    SymbolSetFile set(environment, "Streets", UsContentScale());
    const kScale& scale = set.Scale();
    for (const StreetTool& tool : kStreets) {
        // Half the length to either side centres the street on the origin: 50 world units left and
        // 50 right.
        const int half = scale.WorldToLogical(kStreetLength / 2.0);
        set.AddSymbol(tool.name, {MakeStreet(tool.section, SPoint(-half, 0), SPoint(half, 0), scale, settings)},
                      {{"ToolMsg", tool.toolMsg}});
    }
    AddDimensionLine(set);
    return set.Write(path);
}

bool WriteLaneTools(kEnvironment& environment, const std::string& path)
{
    kSettings& settings = environment.Settings();
    SymbolSetFile set(environment, "Lanes", UsContentScale());
    for (const StreetCommandTool& tool : kLaneTools) {
        kStrt* street = PictureStreet(tool.picture, set.Scale(), settings);
        // The profile is made from the street's own straight centreline and then replaces it, so
        // the street has to exist first. The "Straight" tool also goes this way, as its id is not
        // 0.
        if (tool.profile != 0)
            street->SetCentreline(street->MakeProfile(tool.profile, set.Scale(), settings));
        // Built entry by entry because "SubCmd" is optional; the command comes first and the help
        // text last.
        OptionEntries properties{{"Cmd", tool.cmd}};
        if (*tool.subCmd)
            properties.emplace_back("SubCmd", tool.subCmd);
        properties.emplace_back("ToolMsg", tool.toolMsg);
        set.AddSymbol(tool.name, {street}, properties);
    }
    return set.Write(path);
}

bool WriteStripeTools(kEnvironment& environment, const std::string& path)
{
    kSettings& settings = environment.Settings();
    SymbolSetFile set(environment, "Stripes", UsContentScale());
    for (const StripeTool& tool : kStripeTools) {
        // A one-lane piece whose far edge shows the pattern.
        kStrt* street = PictureStreet({1, 10.0, 0.0, false, 0}, set.Scale(), settings);
        // The list only points at stripes the street owns. Its last entry is the far edge, and the
        // check for an empty list guards back(), which needs at least one element.
        std::vector<kSCStrp*> stripes;
        street->Components().CollectStripes(stripes);
        if (!stripes.empty())
            stripes.back()->Stripe().SetSinglePattern(kStrpPtrn(0.0, tool.type, set.Scale(), settings));
        // MakeStreet laid the street out before the pattern changed, so it is laid out again.
        street->Recalc();
        set.AddSymbol(tool.name, {street}, {{"Cmd", "SetPattern"}, {"SubCmd", tool.subCmd}, {"ToolMsg", tool.toolMsg}});
    }
    return set.Write(path);
}

} // namespace

bool WriteStreetToolSets(kEnvironment& environment, const std::string& systemFolder, ShippedProfile& profile)
{
    // Pairs each file name with its writer, so another set needs only a row here. The order also
    // decides the numbering in the profile.
    const struct
    {
        const char* file;
        bool (*write)(kEnvironment&, const std::string&);
    } sets[] = {{"streets.qvds", WriteStreets}, {"lanes.qvds", WriteLaneTools}, {"stripes.qvds", WriteStripeTools}};
    for (const auto& set : sets) {
        // The first failure ends the run. Files and profile entries of earlier sets stay, and the
        // failed set is not listed because its entry is added only after a successful write.
        if (!set.write(environment, systemFolder + "\\" + set.file))
            return false;
        // The file is written under the real folder, but listed relative to the profile's
        // "SysFldr" entry. In a section still empty, the streets file becomes
        // "Set1=&SysFldr\streets.qvds".
        profile.Add({"StreetToolSets", profile.NextKey("StreetToolSets", "Set"), std::string("&SysFldr\\") + set.file});
    }
    return true;
}
