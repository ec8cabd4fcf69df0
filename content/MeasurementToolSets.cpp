/*
 * Builds the measurement palette's symbols in one SymbolSetFile, writes it to the system folder
 * and then lists it in the profile. Lengths are given in feet and turned into logical units by the
 * set's own scale, so shapes and drawings agree. Two tools get a drawn picture for the palette in
 * place of their own shape.
 */
#include "MeasurementToolSets.h"
#include "ContentScales.h"
#include "ShippedProfile.h"
#include "SymbolSetFile.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/figures/olArc.h"
#include "common/model/kDrawing.h"
#include "common/model/kFMPt.h"
#include "common/model/kStationLn.h"
#include "common/measure/kTrigBase.h"
#include "common/shapes/kCallout.h"
#include "common/shapes/kLnTp.h"

bool WriteMeasurementToolSets(kEnvironment& environment, const std::string& systemFolder, ShippedProfile& profile)
{
    kSettings& settings = environment.Settings();
    SymbolSetFile set(environment, "Measurements", UsContentScale());
    // Taken from the set rather than made again, so a change of the set's scale carries over to
    // the lengths below.
    const kScale& scale = set.Scale();
    // The two points carry a "Cmd" and so act as commands when dropped; the tools after them have
    // just a message and are laid as shapes.
    set.AddSymbol("Zero Point", {new kFMPt(SPoint(0, 0), kFMPt::kMarkPlus, kFMPt::kFrameCircle)},
                  {{"Cmd", "PTZERO"}, {"ToolMsg", "Drop into the drawing to set the zero point of the measurements."}});
    set.AddSymbol("Marker Point", {new kFMPt(SPoint(0, 0), kFMPt::kMarkCross, kFMPt::kFrameNone)},
                  {{"Cmd", "PTMARKER"}, {"ToolMsg", "Drop into the drawing to set a marker point."}});

    auto* station = new kStationLn();
    station->m_zeroPoint = SPoint(0, 0);
    // The line runs 50 ft forward and 5 ft back from its zero point; with the 10 ft increment
    // below, that makes five steps forward.
    station->m_nForwardLength = scale.WorldToLogical(50.0);
    station->m_nBackLength = scale.WorldToLogical(5.0);
    // The letters must fit together as compass directions: facing east, west lies behind, north to
    // the left and south to the right.
    station->m_cForwardLetter = 'E';
    station->m_cBackLetter = 'W';
    station->m_cLeftLetter = 'N';
    station->m_cRightLetter = 'S';
    // The field is a 16-bit WORD, so the increment in logical units must not exceed 65535.
    station->m_nIncrement = static_cast<WORD>(scale.WorldToLogical(10.0));
    set.AddSymbol("Station Line", {station},
                  {{"ToolMsg", "Drag into the drawing to lay a station line; its points are measured along it."}});

    const int tape = scale.WorldToLogical(25.0);
    kDrawing& tapeTool =
        set.AddSymbol("Measuring Tape", {new kLnTp(olArc(SPoint(0, 0), SPoint(tape, 0), olArc::kStraight, SPoint(0, 0)), settings)},
                      {{"ToolMsg", "Drag into the drawing to lay a measuring tape that shows its length."}});
    // A tape of a few feet is a hairline at icon size: the palette shows a drawn tape.
    tapeTool.SetSymbolInfo(std::unique_ptr<kShape>(MakeResourcePicture(environment, "TOOLTAPE")));

    // A triangulation starts from the baseline between its two reference points; the
    // triangulated point itself is placed on one by its tool (Tools > Draw).
    const int baseline = scale.WorldToLogical(30.0);
    kDrawing& referenceTool =
        set.AddSymbol("Reference Points", {new kTrigBase(SPoint(0, 0), SPoint(baseline, 0))},
                      {{"ToolMsg", "Drag into the drawing to lay the baseline between two reference points; "
                                   "then place a triangulated point on it from Tools > Draw."}});
    // Two points and a hairline vanish at icon size: the palette shows them drawn.
    referenceTool.SetSymbolInfo(std::unique_ptr<kShape>(MakeResourcePicture(environment, "TOOLREFPOINTS")));
    // The callout's two points lie 12 ft apart across and 6 ft apart in height, with "Note" as the
    // text to start from.
    set.AddSymbol("Callout",
                  {new kCallout(SPoint(0, 0), SPoint(scale.WorldToLogical(12.0), scale.WorldToLogical(6.0)), "Note")},
                  {{"ToolMsg", "Drag into the drawing to add a callout; double-click it to change its text."}});

    // Written before it is listed, so a failed write leaves no profile entry for it.
    if (!set.Write(systemFolder + "\\measure.qvds"))
        return false;
    // The file name must match the one written above. The folder is given by its macro, so the
    // entry holds wherever the system folder lies.
    profile.Add({"FMToolSets", profile.NextKey("FMToolSets", "Group"), "&SysFldr\\measure.qvds"});
    return true;
}
