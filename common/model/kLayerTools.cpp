// The editor's mouse logic of a layer and its creation tools. The editor has no tool
// objects of its own: the current layer keeps the shape being created in its tool, the
// rubber band of a selection drag in its preview, and drives the selection, moves,
// copies and handle drags of its members from the mouse events the drawing passes down.
#include "kLayer.h"
#include "common/application/CommandIds.h"
#include "DocumentFiles.h"
#include "ScopedStyle.h"
#include "kCmdAddShape.h"
#include "kCmdGroup.h"
#include "kDrawing.h"
#include "kToolShapeServices.h"
#include "common/application/kEnvironment.h"
#include "common/figures/cfCirc.h"
#include "common/figures/cfCrossWalk.h"
#include "common/figures/cfEllip.h"
#include "common/figures/cfMedian.h"
#include "common/figures/cfPolyg.h"
#include "common/figures/cfRect.h"
#include "common/figures/cfSq.h"
#include "common/figures/FigureShapeFactory.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/figures/olPolyArc.h"
#include "common/application/PathMacros.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/application/kSettings.h"
#include "platform/services/StringTable.h"
#include <algorithm>

namespace {

constexpr UINT kLassoZoomHintId = 40044;
constexpr const char* kSymbolLayerHint = "Press F6 to edit this symbol's global properties";

// Property bars of the closed-figure tools.
constexpr WORD kMedianBarId = 7094;
// Both ids are passed to ClosedShape by MakeCreationTool in place of closedFigure::kPropertyBarId,
// the default that the other closed figures keep.
constexpr WORD kCrosswalkBarId = 7095;

// The dimension line comes from the streets symbol set.
constexpr const char* kDimensionLineSet = "&sysfldr\\streets";
// Appended to the set's name before the path macros are expanded, so the macro sees the full file
// name.
constexpr const char* kSymbolSetExtension = ".qvds";
constexpr const char* kDimensionLineName = "Dimension Line";

constexpr const char* kDefaultsSection = "StreetDefaults";

// Set on a member whose drag image has not been drawn yet.
constexpr const char* kTrackErase = "TrackErase";
// With the value "1" this attribute is the only thing that tells the zoom rectangle from an
// ordinary rectangle tool, since both are a cfRect in a closed-figure shape. GetStatusHint and
// ToolStep rely on it.
constexpr const char* kLassoZoom = "LassoZoom";

bool IsLassoZoom(const kShape& shape)
{
    return shape.GetAttribute(kLassoZoom) == "1";
}

// The first drag step draws the image the later steps erase.
void MarkImageUndrawn(kShape& member)
{
    // "0" means the image is still to be drawn. DrawPendingImage looks for exactly this value, so
    // the two must change together.
    member.SetAttribute(kTrackErase, "0");
}

// Draws the starting image once, before the first drag step of a member that StartMove marked.
// Later calls find the mark gone and return at once.
void DrawPendingImage(kShape& member, Sdc* dc)
{
    if (member.GetAttribute(kTrackErase) != "0")
        return;
    if (dc)
        member.DrawDragImage(*dc);
    // The mark is cleared even when there was no device context to draw on, so a context that
    // turns up later in the drag does not bring out a late starting image.
    member.SetAttribute(kTrackErase, "");
    // An attribute text that held only the mark goes with it, so that a move leaves
    // the member's record as it was.
    if (member.GetAttributeText().empty())
        member.SetAttributeText("");
}

// The straight arc the line-like tools start from.
std::unique_ptr<olArc> StartArc()
{
    return std::make_unique<olArc>(SPoint(0, 0), SPoint(5, 0), olArc::kStraight, SPoint(0, 0));
}

// The rectangle the rectangle-like tools start from.
const SRect kOriginRect(0, 0, 0, 0);

// Takes ownership of the figure and returns a shape the caller must own. Null when the environment
// has no figure shape factory.
kShape* LineShape(const kEnvironment& environment, outlineFigure* figure)
{
    // Owned before the factory is looked up, so that the figure is deleted when there is none;
    // release() hands it over only in the call that uses it.
    std::unique_ptr<outlineFigure> owned(figure);
    FigureShapeFactory* factory = environment.Find<FigureShapeFactory>();
    return factory ? static_cast<kShape*>(factory->MakeLineShape(owned.release())) : nullptr;
}

// The closed-figure counterpart of LineShape, with the same ownership rules. The bar id goes to
// the factory along with the figure.
kShape* ClosedShape(const kEnvironment& environment, closedFigure* figure, WORD barId = closedFigure::kPropertyBarId)
{
    std::unique_ptr<closedFigure> owned(figure);
    FigureShapeFactory* factory = environment.Find<FigureShapeFactory>();
    return factory ? static_cast<kShape*>(factory->MakeClosedFigureShape(owned.release(), barId)) : nullptr;
}

// The file-name part of a path: after its last backslash (or slash, the separator of the
// file system here), or the whole path.
std::string FileNameOf(const std::string& path)
{
    // Both separators count and the later one wins: "sets\roads/signs.qvds" gives "signs.qvds". A
    // path that ends in a separator gives an empty name.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The symbol that the named drawing of the symbol set stands for at the scale; null
// when the file or the drawing cannot be had.
kShape* SymbolFromSet(kEnvironment& environment, const std::string& path, const std::string& name,
                      const kScale& scale)
{
    // The loaded drawing lives only until this function returns, so the symbol handed back must
    // not depend on it.
    std::unique_ptr<kDrawing> drawing = LoadNamedDrawing(environment, path, name);
    if (!drawing)
        return nullptr;
    // The file name, without its folder, and the scale are put on the drawing first, so that
    // MakeSymbol runs with both in place.
    drawing->SetAttribute("File", FileNameOf(path));
    drawing->SetScale(scale);
    return drawing->MakeSymbol(scale);
}

} // namespace

// --- creation tools --------------------------------------------------------------------

kShape* kLayer::MakeCreationTool(kCommandEvent& event, kEnvironment& environment)
{
    // The context may be null. The tool returned belongs to the caller; null means that the
    // command makes no tool or that something it needs, such as a factory, a service or a symbol
    // file, could not be had.
    kIntContext* context = event.m_pContext;
    const kDrawing* drawing = ContextDrawing(context);
    kScale scale;
    // The scale of the device context wins over that of the drawing. With neither at hand the
    // default-constructed scale is used, so the lengths below can still be read.
    if (context && context->GetSdc())
        scale = context->GetSdc()->m_scale;
    else if (drawing)
        scale = drawing->GetScale();
    // Reads a length from the defaults section at the chosen scale. Each default is given twice,
    // as text and as a number, and the pairs agree at 120 units to the foot: "8 ft" goes with 960,
    // "8.5 ft" with 1020 and "8 in" with 80. Change both together.
    const auto length = [&scale, &environment](const char* key, const char* defaultText, int fallback) {
        return scale.ReadLengthSetting(environment.Settings(), kDefaultsSection, key, defaultText, fallback);
    };
    kToolShapeServices* services = environment.Find<kToolShapeServices>();

    switch (event.m_nId) {
    case kCmdIdLine:
        return LineShape(environment, new olLn(SPoint(0, 0), SPoint(5, 0)));
    case kCmdIdArc:
        return LineShape(environment, StartArc().release());
    case kCmdIdConnectedLines:
        // The temporary arc lives to the end of this statement only, so the connected lines cannot
        // keep a reference to it.
        return LineShape(environment, new olPolyArc(*StartArc()));
    case kCmdIdRectangle:
        return ClosedShape(environment, new cfRect(kOriginRect));
    case kCmdIdSquare:
        return ClosedShape(environment, new cfSq(SPoint(0, 0), 5, 0.0));
    case kCmdIdCircle:
        return ClosedShape(environment, new cfCirc(new cfSq(SPoint(0, 0), 10, 0.0)));
    case kCmdIdEllipse:
        return ClosedShape(environment, new cfEllip(cfRect(SPoint(0, 0), 5, 5, 0.0)));
    case kCmdIdClosedShape:
        return ClosedShape(environment, new cfPolyg());
    case kCmdIdMedian: {
        const int width = length("MedianWidth", "8 ft", 960);
        return ClosedShape(environment, new cfMedian(olLn(SPoint(0, 0), SPoint(10, 0)), width, width, 0, 0, 0, 0), kMedianBarId);
    }
    case kCmdIdCrosswalk: {
        const int width = length("CrossWalkWidth", "5 ft", 600);
        const int lineWidth = length("CrossWalkLineWidth", "8 in", 80);
        kShape* crosswalk =
            ClosedShape(environment, new cfCrossWalk(olLn(SPoint(0, 0), SPoint(10, 0)), width, 5, 5, 5, 5), kCrosswalkBarId);
        // The width is an int but the style takes a WORD. Without the clamp 70000 would wrap round
        // to 4464 and -1 would become 65535; with it they give 65535 and 0.
        if (crosswalk)
            crosswalk->GetStyle().SetLineWidth(static_cast<WORD>(std::clamp(lineWidth, 0, 0xFFFF)));
        return crosswalk;
    }
    case kCmdIdLassoZoom: {
        // An ordinary rectangle while it is dragged out. The attribute set below makes ToolStep
        // zoom to it instead of adding it to the layer.
        kShape* lasso = ClosedShape(environment, new cfRect(kOriginRect));
        if (lasso)
            lasso->SetAttribute(kLassoZoom, "1");
        return lasso;
    }
    case kCmdIdTextBox:
        return services ? services->MakeTextBox(kOriginRect) : nullptr;
    case kCmdIdButtonTool:
        return services ? services->MakeCommandButton(kOriginRect) : nullptr;
    case kCmdIdStreet: {
        // Checked before the settings are read, as the street can be made by the service alone.
        if (!services)
            return nullptr;
        kSettings& settings = environment.Settings();
        const int lanes = settings.GetInt(kDefaultsSection, "NumberOfTravelLanes", 2);
        const int laneWidth = length("TravelLaneWidth", "10 ft", 1200);
        const int shoulders = settings.GetInt(kDefaultsSection, "UseShoulders", 1);
        const int shoulderWidth = length("ShoulderWidth", "4 ft", 480);
        return services->MakeStreet(SPoint(0, 0), SPoint(5, 0), scale, settings, lanes, laneWidth, shoulders,
                                     shoulderWidth);
    }
    case kCmdIdStripe:
        return services ? services->MakeFreeStripe(StartArc()) : nullptr;
    case kCmdIdMeasuringTape:
        return services ? services->MakeMeasuringTape(StartArc(), environment.Settings()) : nullptr;
    case kCmdIdCallout:
        return services ? services->MakeCallout() : nullptr;
    case kCmdIdTriangulationBase:
        return services ? services->MakeTriangulationBase(SPoint(0, 0), SPoint(5, 0)) : nullptr;
    case kCmdIdTriangulatedPoint:
        return services ? services->MakeTriangulatedPoint() : nullptr;
    case kCmdIdParkingStalls: {
        if (!services)
            return nullptr;
        const int stallWidth = length("ParkingStallWidth", "8.5 ft", 1020);
        const int stallLength = length("ParkingStallLength", "18 ft", 2160);
        return services->MakeParkingStalls(SPoint(0, 0), stallWidth, stallLength);
    }
    case kCmdIdDimensionLine: {
        const std::string path = ExpandPathMacros(std::string(kDimensionLineSet) + kSymbolSetExtension, environment.Settings().Profile());
        return SymbolFromSet(environment, path, kDimensionLineName, scale);
    }
    case kCmdIdLineSymbolPaint: {
        const std::string& text = event.m_strArgument;
        // The argument is the path of a symbol set, a backslash and the name of a drawing in it:
        // "sets\lines.qvds\Fence" splits into "sets\lines.qvds" and "Fence". The last backslash
        // decides, so the drawing's name cannot contain one, and an argument without any makes no
        // tool.
        const size_t slash = text.rfind('\\');
        if (slash == std::string::npos)
            return nullptr;
        std::unique_ptr<kShape> symbol(
            SymbolFromSet(environment, text.substr(0, slash), text.substr(slash + 1), scale));
        // A line symbol is painted like connected lines.
        if (symbol && symbol->AsLineShape() && services)
            services->SetLineFigure(*symbol, std::make_unique<olPolyArc>(*StartArc()));
        // A symbol that is not a line shape, or one met without the shape services, is returned
        // with the figure it came with.
        return symbol.release();
    }
    default:
        return nullptr;
    }
}

// Makes the tool for a creation command and passes every other command to LayerCommand. The ids
// listed here must match the cases of MakeCreationTool: one missing here never reaches it, and one
// listed here without a case there gives null and does nothing.
void kLayer::OnCommand(kCommandEvent& event, kCmdGroup& group)
{
    switch (event.m_nId) {
    case kCmdIdButtonTool: case kCmdIdLine: case kCmdIdRectangle: case kCmdIdArc: case kCmdIdConnectedLines:
    case kCmdIdStreet: case kCmdIdStripe: case kCmdIdSquare: case kCmdIdCircle: case kCmdIdEllipse:
    case kCmdIdClosedShape: case kCmdIdTextBox: case kCmdIdMeasuringTape: case kCmdIdDimensionLine: case kCmdIdMedian:
    case kCmdIdCrosswalk: case kCmdIdParkingStalls: case kCmdIdCallout: case kCmdIdLassoZoom: case kCmdIdLineSymbolPaint:
    case kCmdIdTriangulatedPoint: case kCmdIdTriangulationBase:
        break;
    default:
        LayerCommand(event, group);
        return;
    }
    // A tool that cannot be made leaves the selection and the tool in use as they are.
    kShape* tool = MakeCreationTool(event, group.Environment());
    if (!tool)
        return;
    // A lasso zoom changes the view and not the members, so the selection outlives it. Without a
    // context the selection stays as well, but the tool is still set.
    if (event.m_nId != kCmdIdLassoZoom && event.m_pContext)
        ClearSelection(*event.m_pContext);
    SetTool(tool);
}

// Returns 1 when there is a hint to show and 0 when there is none. A tool in use comes first: when
// it has no hint of its own, the symbol layer's hint is not shown in its place.
int kLayer::GetStatusHint(std::string& text)
{
    if (m_pTool) {
        if (IsLassoZoom(*m_pTool)) {
            text = LoadString(kLassoZoomHintId);
            return 1;
        }
        return m_pTool->GetHintText(text) ? 1 : 0;
    }
    if (m_strName == kSymbolName && m_members.Selected().empty()) {
        text = kSymbolLayerHint;
        return 1;
    }
    return 0;
}

// --- the mouse -----------------------------------------------------------------------------

kShape* kLayer::SingleSelected()
{
    if (m_members.Selected().size() != 1)
        return nullptr;
    kShape* member = nullptr;
    // The selection holds ids and not pointers. The pointer starts as null, so an id that the
    // lookup does not fill in counts as no single selection.
    m_members.FindById(static_cast<int>(m_members.Selected().front()), member);
    return member;
}

// The order of the checks sets who owns the mouse: a tool takes every event, then a running rubber
// band does, and only with neither does the event code choose a step. A preview left set by
// mistake would therefore swallow all selection and dragging.
void kLayer::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    if (m_pTool) {
        ToolStep(event, group);
        return;
    }
    // Every step below reaches the window; without one it runs against a context that
    // shows nothing.
    kIntContext detached(group.Environment());
    kIntContext& context = event.m_pContext ? *event.m_pContext : detached;
    if (m_pPreview) {
        RubberBandStep(event, context);
        return;
    }
    switch (event.m_nCode) {
    case kMouseEvent::kMove:
        // With Shift held a move does nothing here, so no drag starts or goes on until the key is
        // released. Tools and rubber bands still get such moves, since they were served above.
        if (event.IsShiftDown())
            return;
        if (!(event.m_nFlags & kMouseEvent::kLeftButtonFlag)) {
            for (kShape* member : SelectedMembers())
                member->SetCursorAt(event.m_point, context);
            return;
        }
        MoveWithButton(event, context, group);
        return;
    case kMouseEvent::kLeftDown:
        // Selecting by a click waits for the release.
        if (kShape* member = SingleSelected())
            RouteMouseEvent(*member, event, group);
        return;
    case kMouseEvent::kLeftUp:
        Click(event, context, group);
        return;
    case kMouseEvent::kDoubleClick:
        // Needs exactly one selected member and the pointer on it. A double click elsewhere, or
        // with several selected, is ignored.
        if (kShape* member = SingleSelected(); member && member->HitTest(event.m_point, context.PickTolerance()))
            RouteMouseEvent(*member, event, group);
        return;
    case kMouseEvent::kRightUp:
        RightClick(event, context, group);
        return;
    default:
        return;
    }
}

// Feeds the event to the tool and acts only on its answer: nothing made drops the tool, done
// finishes it, and any other answer keeps it for the next event.
void kLayer::ToolStep(kMouseEvent& event, kCmdGroup& group)
{
    switch (m_pTool->CreateStep(event)) {
    case kCreateNothing:
        ClearTool();
        return;
    case kCreateDone:
        break;
    default:
        return;
    }
    kIntContext detached(group.Environment());
    kIntContext& context = event.m_pContext ? *event.m_pContext : detached;
    // Tested before FinishCreate, so that the zoom rectangle never becomes a member of the layer.
    if (IsLassoZoom(*m_pTool)) {
        // The window zooms to the rectangle and deletes it; one that cannot be posted
        // is deleted here.
        auto rect = std::make_unique<SRect>();
        m_pTool->GetBounds(*rect);
        // The message carries a bare pointer, so the rectangle is released only once the posting
        // has succeeded. Releasing it earlier would leak it on failure, and not releasing it
        // afterwards would leave the receiver with a deleted one.
        if (context.PostMessage(kZoomToRectMessage, 0, reinterpret_cast<LPARAM>(rect.get())))
            rect.release();
        ClearTool();
        return;
    }
    // An accepted shape belongs to its add-shape step from here on.
    if (m_pTool->FinishCreate(context, group))
        m_pTool.release();
    else
        ClearTool();
}

void kLayer::RubberBandStep(kMouseEvent& event, kIntContext& context)
{
    switch (m_pPreview->CreateStep(event)) {
    case kCreateNothing:
        SetPreview(nullptr);
        return;
    case kCreateDone:
        break;
    default:
        return;
    }
    // Used for two different areas in turn: first the area to repaint, which takes in the handles
    // when there is a device context to measure them with, then the bare rectangle that selects.
    SRect band;
    if (Sdc* dc = context.GetSdc())
        m_pPreview->GetBoundsWithHandles(band, *dc, true);
    else
        m_pPreview->GetBounds(band);
    context.Invalidate(band);
    // Measured again without the handles, which would otherwise widen the band and select members
    // outside the rectangle drawn.
    m_pPreview->GetBounds(band);
    m_members.DeselectAll(context);
    m_members.SelectInRect(band, context);
    // Last, because the preview is deleted here and both areas above are measured from it.
    SetPreview(nullptr);
}

// Handles a move with the left button down, trying in turn to continue a drag, to start one on a
// handle, to start moving members, and to open a rubber band. Each is tried only when those before
// it did not apply.
void kLayer::MoveWithButton(kMouseEvent& event, kIntContext& context, kCmdGroup& group)
{
    kShapeSelList::Selection dragging;
    if (m_members.GetDraggingSelection(dragging)) {
        // The exclusive-or images must land on what the window shows.
        if (InteractionWindow* window = context.GetWindow(); window && window->RectInUpdateRegion(window->GetClientRect()))
            context.UpdateWindow();
        DragSteps(event, context, group, false);
        return;
    }
    // Handles come first, so that pressing one that lies over a member's body drags the handle and
    // not the whole member.
    if (StartHandleDrag(event, context, group) || StartMove(event, context, group))
        return;
    // A rubber band from empty space.
    SRect rect(event.m_anchor);
    // The band runs from where the button went down to where the pointer is now, so the distance
    // already moved is not lost.
    rect.Include(event.m_point);
    kShape* band = ClosedShape(context.Environment(), new cfRect(rect));
    if (!band)
        return;
    SetPreview(band);
    // The new band gets this same event at once. From the next event on, OnMouseEvent sends
    // everything to RubberBandStep.
    m_pPreview->CreateStep(event);
}

bool kLayer::StartHandleDrag(kMouseEvent& event, kIntContext& context, kCmdGroup& group)
{
    const std::vector<kShape*> selected = SelectedMembers();
    // Walked from the back of the selection, and the first member that accepts the anchor takes
    // the drag alone.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        kShape* member = *it;
        if (!member->BeginHandleDrag(event, context))
            continue;
        // With the capture, moves and the release still arrive when the pointer leaves the window.
        // Click gives it back at the end of the drag.
        if (InteractionWindow* window = context.GetWindow())
            window->SetCapture();
        Sdc* dc = context.GetSdc();
        if (dc) {
            ScopedStyle scope(*dc, m_style);
            ScopedStyle preset(*dc, kPresetDragImage);
            // The starting image is drawn directly, without the mark that StartMove uses, because
            // the first step follows below in the same call and needs an image to erase.
            member->DrawDragImage(*dc);
        }
        // The member's id is on the path while it handles the step, so that anything the step adds
        // to the group is addressed to this member. Each push needs its pop, or later commands
        // would carry a wrong path.
        group.PushPath(static_cast<DWORD>(member->GetId()));
        if (dc) {
            ScopedStyle scope(*dc, m_style);
            ScopedStyle preset(*dc, kPresetDragImage);
            member->DragStep(event, group);
        } else {
            member->DragStep(event, group);
        }
        group.PopPath();
        return true;
    }
    return false;
}

bool kLayer::StartMove(kMouseEvent& event, kIntContext& context, kCmdGroup& group)
{
    const double tolerance = context.PickTolerance();
    bool selectedHit = false;
    // One hit on a selected member is enough to keep the whole selection, so several members move
    // together. The test uses the anchor, because the pointer may have left the shape by the time
    // the first move arrives.
    for (kShape* member : SelectedMembers()) {
        if (member->HitTest(event.m_anchor, tolerance)) {
            selectedHit = true;
            break;
        }
    }
    if (!selectedHit) {
        // Nothing selected was hit, so the topmost member under the anchor becomes the only
        // selection and is the one dragged. With no member there either, the caller goes on to a
        // rubber band.
        kShape* hit = m_members.FindTopmostHit(event.m_anchor, tolerance);
        if (!hit)
            return false;
        m_members.DeselectAll(context);
        m_members.SelectShape(hit, context);
        hit->OnSelect(event);
        // Paints the changed selection now, before exclusive-or images are drawn over it.
        context.UpdateWindow();
    }
    if (InteractionWindow* window = context.GetWindow())
        window->SetCapture();
    // Read only now, as the selection may have just been replaced. It is a copy, so the
    // deselecting at the end does not disturb the loop over it.
    const std::vector<kShape*> selected = SelectedMembers();
    if (!event.IsCtrlDown()) {
        for (kShape* member : selected) {
            member->BeginDrag(event);
            MarkImageUndrawn(*member);
        }
        // No step is taken for this event. The next move finds the members dragging and goes to
        // DragSteps, which draws the marked images first.
        return true;
    }
    // A copy: the clones join the layer selected when the group runs and go on being
    // dragged; the originals stay where they are.
    bool first = true;
    for (kShape* member : selected) {
        std::unique_ptr<kShape> clone(member->Clone());
        if (!clone)
            continue;
        clone->BeginDrag(event);
        MarkImageUndrawn(*clone);
        group.PushPath(0);
        // The clone is handed to the command. The flag is 1 for the first clone made and not for
        // the first member: of three members where the first cannot be cloned, the second gets 1
        // and the third 0.
        group.AddCommand(new kCmdAddShape(group.GetDrawing(), group.GetPathStack(), clone.release(), 1, first ? 1 : 0, ""));
        group.PopPath();
        first = false;
    }
    // Without this the originals would stay selected beside their copies. They never had BeginDrag
    // called, so the coming steps leave them alone.
    for (kShape* member : selected)
        m_members.Deselect(member, context);
    return true;
}

// Moves every dragging member by one step. On the button's release, when last is true, the same
// call also ends each drag.
void kLayer::DragSteps(kMouseEvent& event, kIntContext& context, kCmdGroup& group, bool last)
{
    kShapeSelList::Selection ids;
    m_members.GetDraggingSelection(ids);
    Sdc* dc = context.GetSdc();
    // Held by pointer because the styles must outlast the block that sets them and cover the whole
    // loop. They are undone in reverse order, the preset first, so their declarations must keep
    // this order.
    std::unique_ptr<ScopedStyle> scope;
    std::unique_ptr<ScopedStyle> preset;
    if (dc) {
        scope = std::make_unique<ScopedStyle>(*dc, m_style);
        preset = std::make_unique<ScopedStyle>(*dc, kPresetDragImage);
    }
    for (DWORD id : ids) {
        kShape* member = nullptr;
        // Looked up afresh for each id, so a member that has gone since the ids were collected is
        // skipped.
        if (!m_members.FindById(static_cast<int>(id), member))
            continue;
        DrawPendingImage(*member, dc);
        RouteToMember(*member, &kShape::DragStep, event, group);
        // After the step, so that the drag ends at the point of release and not at that of the
        // last move.
        if (last)
            RouteToMember(*member, &kShape::EndDrag, event, group);
    }
}

// Handles the button's release: it finishes a running drag, or else counts as a click that changes
// the selection.
void kLayer::Click(kMouseEvent& event, kIntContext& context, kCmdGroup& group)
{
    kShapeSelList::Selection dragging;
    if (m_members.GetDraggingSelection(dragging)) {
        if (InteractionWindow* window = context.GetWindow())
            window->ReleaseCapture();
        DragSteps(event, context, group, true);
        return;
    }
    kShape* hit = m_members.FindTopmostHit(event.m_anchor, context.PickTolerance());
    if (kShape* single = SingleSelected()) {
        // A click on the only selected member leaves the selection alone, with or without Shift,
        // and goes to the member itself.
        if (single == hit) {
            RouteMouseEvent(*single, event, group);
            return;
        }
        // Without Shift the clicked member replaces the single one; with Shift it joins it. A
        // plain click on empty space just deselects.
        if (!event.IsShiftDown())
            m_members.Deselect(single, context);
        if (hit)
            m_members.SelectShape(hit, context);
        return;
    }
    if (!event.IsShiftDown())
        m_members.DeselectAll(context);
    if (!hit)
        return;
    // Reached with none or several selected. A plain click has already cleared the selection, so
    // only a Shift click can find the member still selected and take it out. With three selected,
    // a plain click on one leaves just that one.
    if (m_members.IsSelected(hit->GetId())) {
        m_members.Deselect(hit, context);
    } else {
        m_members.SelectShape(hit, context);
        hit->OnSelect(event);
    }
}

void kLayer::RightClick(kMouseEvent& event, kIntContext& context, kCmdGroup& group)
{
    // A member under the pointer becomes the only selection, even if it was one of several. A
    // right click beside all members keeps the selection as it is.
    if (kShape* hit = m_members.FindTopmostHit(event.m_point, context.PickTolerance())) {
        m_members.DeselectAll(context);
        m_members.SelectShape(hit, context);
        hit->OnSelect(event);
    }
    // A single selected member answers the click itself, even when the pointer is not on it. The
    // layer's own menus are left for no selection or several members.
    if (kShape* member = SingleSelected()) {
        RouteMouseEvent(*member, event, group);
        return;
    }
    context.RequestPopupMenu(m_members.Selected().empty() ? kMenuNoSelection : kMenuSelection, event.m_point);
}
