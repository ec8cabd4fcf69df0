// A layer's menu commands, keys and palette tool messages: what acts on the layer or on
// the whole selection is handled here, everything else goes to the selected members.
// Every change is a command added to the group the drawing runs as one step.
#include "kLayer.h"
#include "kCmdAddShape.h"
#include "kCmdDelete.h"
#include "kCmdEditStyle.h"
#include "kCmdGroup.h"
#include "kCmdRecalcStreets.h"
#include "kCmdRotate.h"
#include "kDrawing.h"
#include "kDrawingCopyServices.h"
#include "kFMPt.h"
#include "kShapeDialogServices.h"
#include "common/application/CommandIds.h"
#include "kStationLn.h"
#include "kStreetServices.h"
#include "kStreetsLayer.h"
#include "kSymbolServices.h"
#include "kToolMsgRecord.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/KeyState.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kKeyEvent.h"
#include "common/context/kMouseEvent.h"
#include "common/figures/cfCrossWalk.h"
#include "common/figures/olLn.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/services/ClipboardFormats.h"
#include "platform/services/MessageSink.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace {

// The creation tools, enabled only while the layer has neither a tool nor a preview.
constexpr DWORD kCreationToolIds[] = {
    kCmdIdButtonTool,   kCmdIdLine,          kCmdIdRectangle,    kCmdIdArc,       kCmdIdConnectedLines,
    kCmdIdStreet,       kCmdIdStripe,        kCmdIdSquare,       kCmdIdCircle,    kCmdIdEllipse,
    kCmdIdClosedShape,  kCmdIdTextBox,       kCmdIdMeasuringTape, kCmdIdDimensionLine, kCmdIdMedian,
    kCmdIdCrosswalk,    kCmdIdParkingStalls, kCmdIdCallout,      kCmdIdTriangulatedPoint,
    kCmdIdTriangulationBase, kCmdIdLassoZoom};
// OnUpdateCommand searches this table before its switch, so an id listed here gets the creation
// tools' answer and does not reach a case further down. A repeated id stops the build.
static_assert(UniqueCommandIds(kCreationToolIds), "two tools on one id");

constexpr UINT kWmCommand = 0x0111;
constexpr UINT VK_TAB_KEY = 9;
constexpr UINT VK_F6_KEY = 117;

// Pairs of label and pattern separated by bars, with a double bar to end the list, as the common
// file dialog filter expects.
constexpr const char* kImportFilter = "DXF Files (*.dxf)|*.dxf|All files (*.*)|*.*||";
// Explorer style with the read-only box hidden.
constexpr DWORD kImportFlags = 0x80004;

constexpr const char* kAddShapeMessage = "ADDSHAPE";
constexpr const char* kZeroPointMessage = "PTZERO";
constexpr const char* kMarkerPointMessage = "PTMARKER";
// A COLORREF holds blue in its high byte, so this is pure blue, not red.
constexpr COLORREF kMeasurementPointColor = 0xFF0000;
// The station line snaps to a curb-return corner closer than this in both directions.
constexpr int kCornerSnapPixels = 4;
// About half a degree in radians.
constexpr double kAngleTolerance = 0.0087266465;

std::vector<UINT> StylePages()
{
    return {kCmdEditStyle::kBorderPage, kCmdEditStyle::kInteriorPage, kCmdEditStyle::kTextPage};
}

// ASCII-style comparison without regard to case. The lengths are compared first, so a mere prefix
// does not match. The casts to unsigned char are needed because tolower is undefined for a
// negative char.
bool EqualsNoCase(const std::string& a, const char* b)
{
    const size_t n = std::char_traits<char>::length(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Asked both while a shape is dragged over the layer and when it is dropped, so the two agree.
// "TRUE" and "true" count; "1" or "yes" do not.
bool AlignsToStreet(const kShape& shape)
{
    return EqualsNoCase(shape.GetAttribute("AlignToStreet"), "True");
}

// The path of the group's layer followed by the placeholder of a new member.
kIndexPath NewMemberPath(const kCmdGroup& group)
{
    kIndexPath path = group.GetPathStack();
    path.push_back(0);
    return path;
}

// The step that puts a new shape into the layer at the bottom of the path stack, selected
// alone.
void AddNewMember(kCmdGroup& group, kShape* shape, const char* name)
{
    // Callers release their unique_ptr into this call: the shape goes over to the command, and
    // they must not delete it afterwards.
    group.AddCommand(new kCmdAddShape(group.GetDrawing(), NewMemberPath(group), shape, 1, 1, name));
}

// The drawing's layer "Streets" when it is a streets layer.
kStreetsLayer* StreetsLayerOf(kCmdGroup& group)
{
    kDrawing* drawing = group.GetDrawing();
    return kStreetsLayer::Of(drawing ? drawing->FindLayer(kLayer::kStreetsName) : nullptr);
}

// The street under the point, its path stored in the record; null when there is none.
kShape* StreetUnder(kCmdGroup& group, kToolMsgRecord& record)
{
    kStreetsLayer* streets = StreetsLayerOf(group);
    kIndexPath path;
    if (!streets || !streets->FindStreetAt(record.m_point, path))
        return nullptr;
    // Stored on a hit alone; a miss returns above and leaves the record's path as it was. The
    // drag-over branch of OnToolMessage ignores the returned shape and calls this function for the
    // stored path.
    record.SetPath(path);
    kDrawing* drawing = group.GetDrawing();
    return drawing->FindByPath(path, 0, static_cast<int>(path.size()));
}

bool IsClipboardFormatAvailable(const kEnvironment& environment, UINT format)
{
    kDrawingCopyServices* services = environment.Find<kDrawingCopyServices>();
    // An environment without copy services counts as an empty clipboard, so CanPaste answers false
    // rather than failing.
    return services && services->IsClipboardFormatAvailable(format);
}

} // namespace

// --- menu commands ---------------------------------------------------------------------------

void kLayer::LayerCommand(kCommandEvent& event, kCmdGroup& group)
{
    kDrawing* root = group.GetDrawing();
    const DWORD id = event.m_nId;
    // The order decides who gets a command: first the ids the layer handles itself, then the
    // clipboard commands, then the rotations, and what is left goes to the selected members. Each
    // stage returns once it has taken the command, so no member sees it a second time.
    switch (id) {
    case kCmdIdLayerProperties:
        group.AddCommand(new kCmdEditStyle(root, group.GetPathStack(), "Layer Properties", StylePages(), "Edit Style"));
        return;
    case kCmdIdGroup:
        GroupSelection(group);
        return;
    case kCmdIdImport:
        ImportDxf(event, group);
        return;
    case kCmdIdSelectAll:
        if (event.m_pContext) {
            m_members.SelectAll(*event.m_pContext);
        } else {
            // Changing the selection needs a context. When the event carries none, a temporary one
            // made from the group's environment takes its place for the length of the call.
            kIntContext detached(group.Environment());
            m_members.SelectAll(detached);
        }
        return;
    default:
        break;
    }
    if (ClipboardCommand(event, group))
        return;
    if (id >= kCmdIdRotateFirst && id <= kCmdIdRotateLast) {
        RotateSelection(event, group);
        return;
    }
    // Every other command goes to the selected members, the last selected first.
    std::vector<kShape*> selected = SelectedMembers();
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        RouteCommand(**it, event, group);
}

// Gathers clones of the selected members in a scratch layer, makes one symbol from that layer, and
// then adds the deletions of the originals followed by the symbol. Three selected members give
// three delete commands and one add command.
void kLayer::GroupSelection(kCmdGroup& group)
{
    const std::vector<kShape*> selected = SelectedMembers();
    if (selected.empty())
        return;
    kDrawing* root = group.GetDrawing();
    kLayer copies;
    std::vector<std::unique_ptr<kCmd>> deletions;
    for (kShape* member : selected) {
        if (kShape* clone = member->Clone())
            copies.m_members.AddTail(clone);
        // The path stack must name the member while its delete command is built, since the command
        // takes the path from it. The pop brings back the layer's own path, which the next member
        // and AddNewMember build on.
        group.PushPath(member->GetId());
        deletions.push_back(std::make_unique<kCmdDelete>(root, group.GetPathStack(), "Group Shapes"));
        group.PopPath();
    }
    std::unique_ptr<kShape> symbol;
    if (!copies.m_members.IsEmpty()) {
        kSymbolServices* services = group.Environment().Find<kSymbolServices>();
        symbol.reset(copies.MakeSymbol(root ? root->GetScale() : kScale(), services));
    }
    // Without a symbol to take their place the members stay: nothing of the step is made.
    if (!symbol)
        return;
    for (auto& deletion : deletions)
        group.AddCommand(std::move(deletion));
    AddNewMember(group, symbol.release(), "Group Shapes");
}

void kLayer::RotateSelection(kCommandEvent& event, kCmdGroup& group)
{
    const std::vector<kShape*> selected = SelectedMembers();
    if (selected.empty())
        return;
    // A lone member gets the command itself and decides how to turn. The shared pivot below is for
    // two or more.
    if (selected.size() == 1) {
        RouteCommand(*selected.front(), event, group);
        return;
    }
    SRect bounds;
    GetSelectionBounds(bounds);
    // One pivot for all members, so the selection turns as a rigid whole instead of each shape
    // spinning in place. Two equal shapes centred at (0,0) and (100,0) share the pivot (50,0); a
    // quarter turn puts their centres at (50,50) and (50,-50).
    const SPoint pivot = bounds.Center();
    const double angle = RotationCommandDegrees(event.m_nId) * kDegreesToRadians;
    bool street = false;
    for (kShape* member : selected) {
        group.PushPath(member->GetId());
        group.AddCommand(new kCmdRotate(group.GetDrawing(), group.GetPathStack(), angle, pivot, "Rotate Shapes"));
        group.PopPath();
        street = street || IsOfClassNamed(*member, "kStrt");
    }
    // Added once, after all the rotations, however many streets were among the members. A
    // selection without a street, or a layer that is not a streets layer, gets no recalculation.
    if (street && kStreetsLayer::Of(this))
        group.AddCommand(new kCmdRecalcStreets(group.GetDrawing(), group.GetPathStack(), ""));
}

void kLayer::ImportDxf(kCommandEvent& event, kCmdGroup& group)
{
    std::string path;
    // A cancelled dialog or an empty path ends the import quietly, with no command added and no
    // message shown.
    if (ShapeDialogServices(group.Environment()).RunOpenFile(kImportFilter, kImportFlags, path) != IDOK || path.empty())
        return;
    kDrawing* root = group.GetDrawing();
    std::string error;
    kShape* symbol = ImportDxfFile(group.Environment(), path, root ? root->GetScale() : kScale(), true, error);
    if (!symbol) {
        group.Environment().MessageBox(error, MB_OK);
        return;
    }
    AddNewMember(group, symbol, "Import");
    // Up to here the symbol is just a command in the group. Posting queues the zoom to be handled
    // after this call has returned, instead of in the middle of building the step.
    if (event.m_pContext)
        event.m_pContext->PostMessage(kWmCommand, kCmdIdZoomToFit, 0);
}

// --- keys ------------------------------------------------------------------------------------

void kLayer::OnKey(kKeyEvent& event, kCmdGroup& group)
{
    // With Ctrl held, F6 and Tab are not taken here and go on to the selected members like other
    // keys. Without it, both are used up by the layer and no member sees them.
    if (event.m_nKind == kKeyEvent::kKeyDown && !IsCtrlKeyDown()) {
        if (event.m_nCode == VK_F6_KEY) {
            const char* title = m_strName == kSymbolName ? "Symbol Properties" : "Layer Properties";
            group.AddCommand(new kCmdEditStyle(group.GetDrawing(), group.GetPathStack(), title, StylePages(), "Edit Style"));
            return;
        }
        if (event.m_nCode == VK_TAB_KEY) {
            kIntContext detached(group.Environment());
            SelectNextMember(event.m_pContext ? *event.m_pContext : detached);
            return;
        }
    }
    for (kShape* member : SelectedMembers())
        RouteKey(*member, event, group);
}

void kLayer::SelectNextMember(kIntContext& target)
{
    const auto& members = m_members.GetMembers();
    if (members.empty())
        return;
    // Starting at the first member covers three cases at once: nothing selected, a selected id not
    // found in the list, and the last member selected, which wraps round. With members 4, 7 and 9,
    // Tab goes from 4 to 7 and from 9 back to 4. When several are selected, the first in the
    // selection list sets the starting place.
    auto next = members.begin();
    if (!m_members.Selected().empty()) {
        const int first = static_cast<int>(m_members.Selected().front());
        auto at = std::find_if(members.begin(), members.end(),
                               [first](const std::unique_ptr<kShape>& member) { return member->GetId() == first; });
        if (at != members.end() && std::next(at) != members.end())
            next = std::next(at);
    }
    kShape* chosen = next->get();
    m_members.DeselectAll(target);
    m_members.SelectShape(chosen, target);
}

// --- command state ---------------------------------------------------------------------------

bool kLayer::OnUpdateCommand(UINT commandId, std::string& text)
{
    const size_t selected = m_members.Selected().size();
    const bool idle = !m_pTool && !m_pPreview;
    // Creation tools are also refused on a field measurements layer, idle or not. Import further
    // down asks for an idle layer alone.
    if (std::find(std::begin(kCreationToolIds), std::end(kCreationToolIds), commandId) != std::end(kCreationToolIds))
        return idle && !IsFieldMeasurements();
    switch (commandId) {
    case kCmdIdBringToFront:
    case kCmdIdSendToBack:
    case kCmdIdCopy:
    case kCmdIdCut:
    case kCmdIdGroup:
        return selected > 0;
    case kCmdIdProperties:
        return selected == 1;
    case kCmdIdUngroup: {
        kShape* member = SingleSelected();
        return member && member->IsSymbol();
    }
    case kCmdIdPasteReplace:
    case kCmdIdPaste:
        // The layer takes a paste; whether the clipboard offers one the drawing adds
        // through CanPaste, with its environment's clipboard.
        return true;
    case kCmdIdImport:
        return idle;
    case kCmdIdSelectAll:
        return !m_members.IsEmpty();
    default:
        break;
    }
    // The rotations and the flips follow one another.
    if (commandId >= kCmdIdRotateFirst && commandId <= kCmdIdFlipVertical)
        return selected > 0;
    // Aligning takes at least two members, where the rotations and flips above are content with
    // one.
    if (commandId >= kCmdIdAlignLeft && commandId <= kCmdIdAlignBottom)
        return selected > 1;
    // An id not decided above is answered by the single selected member, which may also change the
    // text. With no such member the command is disabled.
    kShape* member = SingleSelected();
    return member && member->OnUpdateCommand(commandId, text);
}

std::optional<bool> kLayer::CanPaste(UINT commandId, const kEnvironment& environment) const
{
    // An empty optional means the id is not a paste command and the clipboard has no say in it,
    // which differs from false, where the clipboard offers nothing fitting.
    switch (commandId) {
    case kCmdIdPasteReplace:
        return IsClipboardFormatAvailable(environment, kDrawingCopyServices::CF_DIB);
    case kCmdIdPaste:
        // The program's own shapes can be pasted into any layer, but a bitmap is refused on a
        // field measurements layer. Paste-replace above accepts a bitmap and nothing else.
        return IsClipboardFormatAvailable(environment, RegisterClipboardFormat(CQvDrawApp::kShapesFormatName)) ||
               (IsClipboardFormatAvailable(environment, kDrawingCopyServices::CF_DIB) && !IsFieldMeasurements());
    default:
        return std::nullopt;
    }
}

// --- tool messages ---------------------------------------------------------------------------

void kLayer::OnToolMessage(kToolMsgRecord& record, kCmdGroup& group)
{
    // Twice the pick tolerance makes a drop target easier to hit than a click target: a tolerance
    // of 3 reaches 6. Without a context the reach is zero.
    const double tolerance = 2.0 * (record.m_pContext ? record.m_pContext->PickTolerance() : 0.0);
    kShape* target = m_members.FindNearestSupporting(record, tolerance);
    const bool addShape = record.m_strMessage == kAddShapeMessage;
    // Hovering adds no command to the group; it just fills in the record, with the target's
    // feedback or with the path of the street below.
    if (record.m_nKind == kToolMsgRecord::kDragOver) {
        if (!addShape) {
            if (target)
                record.SetFeedback(target->QueryToolMessage(record));
        } else if (record.m_pShape && AlignsToStreet(*record.m_pShape)) {
            StreetUnder(group, record);
        }
        return;
    }
    if (record.m_nKind != kToolMsgRecord::kDrop)
        return;
    // A member that supports the message takes the drop, a dropped shape included. The layer's own
    // handling is for drops that find no such member.
    if (target) {
        target->ForwardCommand2(record, group);
        return;
    }
    if (addShape)
        DropShape(record, group);
    else
        DropTool(record, group);
}

void kLayer::DropTool(kToolMsgRecord& record, kCmdGroup& group)
{
    const bool measurements = m_strName.find("Measurement") != std::string::npos;
    const bool zero = record.m_strMessage == kZeroPointMessage;
    if (measurements && (zero || record.m_strMessage == kMarkerPointMessage)) {
        auto point = std::make_unique<kFMPt>(record.m_point, 2, zero ? 1 : 0);
        point->SetAttribute(zero ? "PtZero" : "PtMarker", "1");
        // The layer's style goes on first. Applied later, it would overwrite the fixed line colour
        // and the zero point's missing fill.
        point->ApplyStyle(m_style);
        point->GetStyle().SetLineColor(kMeasurementPointColor);
        if (zero)
            point->GetStyle().SetNoFill();
        AddNewMember(group, point.release(), zero ? "Set Zero Point" : "Set Marker Point");
        return;
    }
    // Otherwise the tool goes to the member under the point, selected as by a click.
    kIntContext detached(group.Environment());
    kIntContext& context = record.m_pContext ? *record.m_pContext : detached;
    // Cleared first so that whatever is selected after the simulated click was hit by it.
    // Otherwise a drop on empty ground could send the tool to a member selected earlier.
    ClearSelection(context);
    // Press and release fall on the same point, so the pair reads as a click and not as a drag.
    for (int code : {kMouseEvent::kLeftDown, kMouseEvent::kLeftUp}) {
        kMouseEvent click(&context, code, 0, record.m_point, record.m_point);
        OnMouseEvent(click, group);
    }
    if (kShape* member = SingleSelected())
        member->ForwardCommand2(record, group);
}

void kLayer::DropShape(kToolMsgRecord& record, kCmdGroup& group)
{
    // The drop works on a clone held by the unique_ptr until it is released into the add command,
    // so an early return leaves nothing behind.
    std::unique_ptr<kShape> copy(record.CloneShape());
    if (!copy)
        return;
    kIntContext* context = record.m_pContext;
    Sdc* dc = context ? context->GetSdc() : nullptr;
    SRect bounds;
    if (dc)
        copy->GetBoundsWithHandles(bounds, *dc, true);
    else
        copy->GetBounds(bounds);
    const SPoint centre = bounds.Center();
    // Brings the centre of the bounds to the drop point: a centre at (120,80) dropped at (500,300)
    // moves by (380,220). The subtraction is done in long long because two far apart int
    // coordinates could overflow, and the result is clamped back to int.
    copy->MoveBy(SSize(SaturateToInt(static_cast<long long>(record.m_point.x) - centre.x),
                       SaturateToInt(static_cast<long long>(record.m_point.y) - centre.y)));

    // Must follow the move, since the corner snap measures from where the station line's centre
    // now stands.
    if (auto* station = dynamic_cast<kStationLn*>(copy.get()))
        PrepareDroppedStationLine(*station, group, dc);
    if (AlignsToStreet(*copy)) {
        if (kShape* street = StreetUnder(group, record))
            AlignToStreet(*copy, *street, record.m_point, group.Environment());
    }
    AddNewMember(group, copy.release(), "Drop Shape");
}

void kLayer::PrepareDroppedStationLine(kStationLn& station, kCmdGroup& group, Sdc* dc)
{
    kSettings& settings = group.Environment().Settings();
    // The saved settings are applied before the checks below, so a station line gets them even
    // where there is no street or device context to snap with. Missing settings read as 0: nothing
    // printed and an increment of 0.
    station.SetPrintLine(settings.GetInt("StationLine", "PrtLine", 0) != 0);
    station.SetPrintMarkers(settings.GetInt("StationLine", "PrtMarkers", 0) != 0);
    station.m_nIncrement = static_cast<WORD>(settings.GetInt("StationLine", "Increment", 0));
    kStreetsLayer* streets = StreetsLayerOf(group);
    kStreetServices* services = group.Environment().Find<kStreetServices>();
    if (!streets || !services || !dc)
        return;
    const SPoint centre = station.Centre();
    // LPtoDP converts in place, so a copy is converted and the logical centre is kept for the
    // move. Comparing in device pixels keeps the snap distance the same on screen at any zoom.
    SPoint deviceCentre = centre;
    dc->LPtoDP(deviceCentre);
    std::vector<kShape*> curbReturns;
    streets->GetCurbReturns(curbReturns);
    for (kShape* curbReturn : curbReturns) {
        SPoint corner;
        if (!services->GetCornerPoint(*curbReturn, corner))
            continue;
        SPoint deviceCorner = corner;
        dc->LPtoDP(deviceCorner);
        // Offsets of 3 and 2 pixels snap; an offset of 4 on either axis does not. The first corner
        // within reach is taken, and later ones are not compared for a nearer fit.
        if (std::llabs(static_cast<long long>(deviceCorner.x) - deviceCentre.x) < kCornerSnapPixels &&
            std::llabs(static_cast<long long>(deviceCorner.y) - deviceCentre.y) < kCornerSnapPixels) {
            station.MoveBy(SSize(SaturateToInt(static_cast<long long>(corner.x) - centre.x),
                                 SaturateToInt(static_cast<long long>(corner.y) - centre.y)));
            return;
        }
    }
}

void kLayer::AlignToStreet(kShape& shape, kShape& street, const SPoint& point, const kEnvironment& environment)
{
    kStreetServices* services = environment.Find<kStreetServices>();
    if (!services)
        return;
    double angle = 0.0;
    // On failure the angle is set back to 0, which means no turn at the end, whatever the call may
    // have left in it.
    if (!services->GetAutoVehicleRotation(street, point, environment.Settings(), angle))
        angle = 0.0;
    kSymbolServices* symbols = environment.Find<kSymbolServices>();
    auto* crosswalk = symbols && shape.AsClosedFigureShape()
                          ? dynamic_cast<cfCrossWalk*>(const_cast<kFigure*>(symbols->FigureOf(shape)))
                          : nullptr;
    if (crosswalk) {
        // A crosswalk lies across the street, hence the quarter turn. A result strictly between 90
        // and 270 degrees is then turned by a further half: a street at 30 degrees gives 120,
        // which becomes 300, while one at 0 gives 90 and stays.
        angle = NormalizeAngle(angle, kAngleTolerance) + kPiOver2;
        if (angle > kPiOver2 && angle < k3PiOver2)
            angle = NormalizeAngle(angle + kPi, kAngleTolerance);
        SPoint nearest;
        // Without a point on the centre line the crosswalk keeps its geometry and is just turned.
        if (services->NearestCentreLinePoint(street, point, nearest)) {
            const olLn& line = crosswalk->GetCentreLine();
            // The line is shifted as a whole so that its middle lands on the nearest centre line
            // point; its length and direction stay the same.
            const SPoint middle = Midpoint(line.GetStart(), line.GetEnd());
            const SSize offset(SaturateToInt(static_cast<long long>(nearest.x) - middle.x),
                               SaturateToInt(static_cast<long long>(nearest.y) - middle.y));
            SPoint start = line.GetStart();
            SPoint end = line.GetEnd();
            start += offset;
            end += offset;
            const olLn moved(start, end);
            // Half of what remains of the street's width after taking off its line width: a total
            // of 240 with a line of 4 gives 118. The same extent is passed for all four values.
            const long long reach = (static_cast<long long>(services->GetTotalWidth(street)) - street.LineWidth()) / 2;
            const int extent = SaturateToInt(reach);
            crosswalk->SetGeometry(crosswalk->GetBandWidth(), extent, extent, extent, extent, moved);
            crosswalk->FitToStreet();
        }
    }
    // The turn comes last, so it is made about the centre the shape has after any new crosswalk
    // geometry is in place.
    if (angle != 0.0)
        shape.RotateAboutCentre(angle);
}
