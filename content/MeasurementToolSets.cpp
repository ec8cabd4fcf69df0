#include "MeasurementToolSets.h"
#include "ContentScales.h"
#include "ShippedProfile.h"
#include "SymbolSetFile.h"
#include "common/figures/olArc.h"
#include "common/model/kDrawing.h"
#include "common/model/kFMPt.h"
#include "common/model/kStationLn.h"
#include "common/shapes/kLnTp.h"

bool WriteMeasurementToolSets(const std::string& systemFolder, ShippedProfile& profile)
{
    SymbolSetFile set("Measurements", UsContentScale());
    const kScale& scale = set.Scale();
    set.AddSymbol("Zero Point", {new kFMPt(SPoint(0, 0), kFMPt::kMarkPlus, kFMPt::kFrameCircle)},
                  {{"Cmd", "PTZERO"}, {"ToolMsg", "Drop into the drawing to set the zero point of the measurements."}});
    set.AddSymbol("Marker Point", {new kFMPt(SPoint(0, 0), kFMPt::kMarkCross, kFMPt::kFrameNone)},
                  {{"Cmd", "PTMARKER"}, {"ToolMsg", "Drop into the drawing to set a marker point."}});

    auto* station = new kStationLn();
    station->m_zeroPoint = SPoint(0, 0);
    station->m_nForwardLength = scale.WorldToLogical(50.0);
    station->m_nBackLength = scale.WorldToLogical(5.0);
    station->m_cForwardLetter = 'E';
    station->m_cBackLetter = 'W';
    station->m_cLeftLetter = 'N';
    station->m_cRightLetter = 'S';
    station->m_nIncrement = static_cast<WORD>(scale.WorldToLogical(10.0));
    set.AddSymbol("Station Line", {station},
                  {{"ToolMsg", "Drag into the drawing to lay a station line; its points are measured along it."}});

    const int tape = scale.WorldToLogical(25.0);
    kDrawing& tapeTool =
        set.AddSymbol("Measuring Tape", {new kLnTp(olArc(SPoint(0, 0), SPoint(tape, 0), olArc::kStraight, SPoint(0, 0)))},
                      {{"ToolMsg", "Drag into the drawing to lay a measuring tape that shows its length."}});
    // A tape of a few feet is a hairline at icon size: the palette shows a drawn tape.
    tapeTool.SetSymbolInfo(std::unique_ptr<kShape>(MakeResourcePicture("TOOLTAPE")));

    if (!set.Write(systemFolder + "\\measure.qvds"))
        return false;
    profile.Add({"FMToolSets", profile.NextKey("FMToolSets", "Group"), "&SysFldr\\measure.qvds"});
    return true;
}
