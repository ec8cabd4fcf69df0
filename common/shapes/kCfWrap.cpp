/*
 * Joins one closed figure, which holds the geometry, to a style chain that can carry a text, and
 * lets the pair be stored, drawn, hit, dragged and edited. Geometry calls go to the figure, while
 * the text layout and the rotation grip are derived from it and are dropped or shifted when it
 * changes. A drag runs from CreateHandles through BeginHandleDrag, DragStep and DragTo to EndDrag,
 * with its state in a tracker kept in the style chain. Edits from menu commands and verbs go
 * through FigureStep, which saves the geometry before changing it. Apart from reading and copying,
 * the methods mostly expect a figure to be present.
 */
#include "kCfWrap.h"
#include "ShapeSteps.h"
#include "common/application/GeometrySettings.h"
#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/context/kRoundHandle.h"
#include "common/figures/HeldFigureRecord.h"
#include "common/figures/cfCrossWalk.h"
#include "common/figures/cfMedian.h"
#include "common/figures/cfPolyg.h"
#include "common/figures/cfRect.h"
#include "common/figures/cfRndRect.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/kCmdEditShape.h"
#include "common/model/kCmdEditText.h"
#include "common/model/kCmdEditStyle.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdMorphPosition.h"
#include "common/model/kCmdRecord.h"
#include "common/styles/kStyleScope.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksDrawTracker.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include "platform/services/CMenu.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <ostream>

// Reading creates the object through the default constructor, so a shape has no figure until
// Serialize has filled it. The schema number here is separate from the version byte kVersion.
IMPLEMENT_SERIAL(kCfWrap, kShape, 1)

namespace {

constexpr UINT kLassoCursorId = 133;
constexpr int kCursorPriority = 5;
// Step name shared by the conversions, the corner radius and the width changes.
constexpr const char* kSetProfileName = "Set Profile";

} // namespace

kCfWrap::kCfWrap() = default;

kCfWrap::kCfWrap(const SPoint& centre, int width, int height)
    : m_pFigure(std::make_unique<cfRect>(centre, width, height, 0.0))
{
}

kCfWrap::kCfWrap(const SRect& rect) : m_pFigure(std::make_unique<cfRect>(rect)) {}

kCfWrap::kCfWrap(closedFigure* figure, WORD barId) : m_pFigure(figure), m_nBarId(barId) {}

// The caller keeps its figure. The downcast relies on a closed figure cloning to a closed figure.
kCfWrap::kCfWrap(const closedFigure& figure, WORD barId)
    : m_pFigure(static_cast<closedFigure*>(figure.Clone())), m_nBarId(barId)
{
}

// The base part starts fresh, so style and id are copied by hand; a new member that must survive
// Clone has to be added here too. The rotation grip is not copied and comes back with the next
// CreateHandles. The bar id is asked through the virtual getter, so a subclass that answers
// differently is respected.
kCfWrap::kCfWrap(const kCfWrap& other)
    : kShape(), m_pFigure(other.m_pFigure ? static_cast<closedFigure*>(other.m_pFigure->Clone()) : nullptr),
      m_nBarId(static_cast<WORD>(other.PropertyBarId()))
{
    m_style.CopyFrom(other.m_style);
    m_nId = other.m_nId;
}

kCfWrap::~kCfWrap() = default;

// --- record --------------------------------------------------------------------------

void kCfWrap::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion);
    kShape::Serialize(ar);
    SerializeHeldFigure(ar, m_pFigure, RUNTIME_CLASS(closedFigure));
    // The bar id is not part of this record. Only the plain shape bar is refined, and only after
    // the figure was read, because the choice depends on the figure's type; a bar id set to
    // something else stays.
    if (ar.IsLoading()) {
        m_pRotateGrip.reset();
        if (m_nBarId == kShapeBarId)
            m_nBarId = ShapeSideBarId();
    }
}

void kCfWrap::SerializeGeometry(CArchive& ar)
{
    SerializeHeldFigure(ar, m_pFigure, RUNTIME_CLASS(closedFigure));
    // A freshly read figure makes the text layout and the grip stale, whatever was there before.
    if (ar.IsLoading())
        ForgetDerived();
}

WORD kCfWrap::ShapeSideBarId() const
{
    if (dynamic_cast<const cfCrossWalk*>(m_pFigure.get()))
        return kCrosswalkBarId;
    if (dynamic_cast<const cfMedian*>(m_pFigure.get()))
        return kMedianBarId;
    return kShapeBarId;
}

// --- figure --------------------------------------------------------------------------

void kCfWrap::ForgetDerived()
{
    DropTextLayout();
    m_pRotateGrip.reset();
}

// Takes ownership and deletes the old figure, so pointers into that one are dead afterwards. Null
// keeps the held figure but still drops the derived data.
void kCfWrap::SetFigure(closedFigure* figure)
{
    if (figure)
        m_pFigure.reset(figure);
    ForgetDerived();
}

void kCfWrap::SetFigureCopy(const closedFigure& figure)
{
    SetFigure(static_cast<closedFigure*>(figure.Clone()));
}

// Neither the id nor the bar id is taken over. If the other shape has no figure, this one keeps
// its own under the new style.
void kCfWrap::CopyFrom(const kCfWrap& other)
{
    m_style.CopyFrom(other.m_style);
    if (other.m_pFigure)
        if (auto* clone = static_cast<closedFigure*>(other.m_pFigure->Clone()))
            m_pFigure.reset(clone);
    ForgetDerived();
}

bool kCfWrap::CanRotate() const
{
    return m_pFigure && m_pFigure->CanRotate();
}

SPoint kCfWrap::GetRotateGripPoint(const Sdc& dc) const
{
    if (!m_pFigure) {
        SRect bounds;
        GetBounds(bounds);
        return SPoint(bounds.right, bounds.top);
    }
    return FrameGripPoint(m_pFigure->GetFrameCentre(), m_pFigure->GetWidth(), m_pFigure->GetAngle(), dc);
}

// --- geometry ------------------------------------------------------------------------

void kCfWrap::Transform(const Matrix& matrix)
{
    // A general matrix can change the size and angle of the text frame, so the layout is dropped
    // and not adjusted. Rotating and mirroring do the same.
    DropTextLayout();
    m_pFigure->Transform(matrix);
}

void kCfWrap::Scale(double factor)
{
    m_style.Scale(factor);
    m_pFigure->Scale(factor);
}

void kCfWrap::MoveBy(const SSize& offset)
{
    m_pFigure->Offset(offset);
    // A pure shift changes neither size nor angle, so the layout is moved along and need not be
    // made again.
    OffsetTextLayout(*this, offset);
}

void kCfWrap::Rotate(double angle, const SPoint& centre)
{
    DropTextLayout();
    m_pFigure->Rotate(angle, centre);
}

void kCfWrap::FlipHAbout(int x)
{
    DropTextLayout();
    m_pFigure->MirrorX(x);
}

void kCfWrap::FlipVAbout(int y)
{
    DropTextLayout();
    m_pFigure->MirrorY(y);
}

SPoint kCfWrap::Centre() const
{
    return m_pFigure->GetCentre();
}

// The code follows the held figure, so it can change when the figure is converted. A subclass with
// a fixed code overrides this.
int kCfWrap::ClassCode() const
{
    return static_cast<int>(m_pFigure->GetNameId());
}

bool kCfWrap::GetHintText(std::string& text)
{
    return HeldFigureHint(*m_pFigure, text);
}

HCURSOR kCfWrap::CreateCursor()
{
    return m_pFigure->GetCursor();
}

// Answers by the command id alone, without looking at the figure; OnCommand ignores both commands
// when the figure is not a polygon.
bool kCfWrap::OnUpdateCommand(UINT commandId, std::string&)
{
    return commandId == kCmdIdSplitSegment || commandId == kCmdIdMergeSegments;
}

int kCfWrap::AppendDescription(std::ostream& text, kIntContext*, const kScale& scale, kSettings& settings)
{
    return DescribeHeldFigure(text, *m_pFigure, *this, scale, settings);
}

// --- drawing -------------------------------------------------------------------------

bool kCfWrap::HasFitText() const
{
    std::string attributes = GetAttributeText();
    // The search ignores case because the whole attribute text is upper-cased first. The cast to
    // unsigned char is needed, since toupper is undefined for negative char values.
    for (char& c : attributes)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return attributes.find("FITTEXTTORECT") != std::string::npos;
}

// The result is borrowed: it points either to the held figure or into owned, so owned must outlive
// its use. It is null when the figure has no rectangle form.
const closedFigure* kCfWrap::TextFrame(std::unique_ptr<closedFigure>& owned) const
{
    if (dynamic_cast<const cfRect*>(m_pFigure.get()))
        return m_pFigure.get();
    owned.reset(m_pFigure->ToRect());
    return owned.get();
}

// Gives an upright box plus the angle by which the text is to be turned in it. halfGrow matters
// only for turned frames: a width of 100 gives a half width of 50 with 0 and 51 with 1, while 101
// gives 51 either way.
void kCfWrap::TextBox(SRect& box, double& angle, int halfGrow) const
{
    std::unique_ptr<closedFigure> owned;
    const closedFigure* frame = TextFrame(owned);
    const int e = static_cast<int>(LineWidth() / 2);
    if (!frame) {
        // Without a rectangle form the text goes upright into the figure's bounds.
        box = m_pFigure->GetBounds();
        angle = 0.0;
    } else if ((angle = frame->GetAngle()) != 0.0) {
        // In 64 bits and brought back into range: a frame as wide as the coordinates
        // reach (a text of absurd height from a file) still gives a box.
        const auto* rect = dynamic_cast<const cfRect*>(frame);
        // Only a cfRect is asked for its height; other frames give it from their bounds, top less
        // bottom because y grows upwards here.
        const long long height =
            rect ? rect->GetHeight() : static_cast<long long>(frame->GetBounds().top) - frame->GetBounds().bottom;
        const long long width = frame->GetWidth();
        const SPoint c = frame->GetFrameCentre();
        const long long hw = halfGrow ? width / 2 + 1 : (width + 1) / 2;
        const long long hh = halfGrow ? height / 2 + 1 : (height + 1) / 2;
        box = SRect(SaturateToInt(c.x - hw), SaturateToInt(c.y + hh), SaturateToInt(c.x + hw), SaturateToInt(c.y - hh));
    } else {
        // The condition above has already set the angle to 0 on this path.
        box = frame->GetBounds();
    }
    // The stroke reaches inwards by half its width, so the text box shrinks by that on each side:
    // a line width of 10 takes off 5.
    box.Inflate(-e, -e);
}

void kCfWrap::DrawFigureAndText(Sdc& dc)
{
    kStyleScope scope;
    scope.Apply(dc, m_style);
    // The figure comes first so that its fill does not cover the text. Both are drawn while the
    // style is applied to the context, and Restore undoes that at the end.
    m_pFigure->Draw(dc);
    if (ksText* text = m_style.FindText()) {
        SRect box;
        double angle = 0.0;
        TextBox(box, angle, 0);
        if (HasFitText())
            text->FitTextToRect(dc, box, angle, false, dc.m_crTextBk);
        else
            text->DrawInRect(dc, box, angle);
    }
    scope.Restore();
}

void kCfWrap::Draw(Sdc& dc)
{
    DrawFigureAndText(dc);
}

void kCfWrap::DrawOverlay(Sdc& dc)
{
    m_pFigure->DrawConstruction(dc);
    DrawTextLayoutOutline(*this, dc);
}

void kCfWrap::DrawDragImage(Sdc& dc)
{
    m_pFigure->DrawOutline(dc);
    const ksDragTracker* tracker = m_style.FindDragTracker();
    // While rotating, a line runs from the turning centre to the last point stored by DragTo.
    if (tracker && tracker->m_nMode == kModeRotate) {
        dc.MoveTo(tracker->m_startCentre);
        dc.LineTo(tracker->m_current);
    }
}

void kCfWrap::DrawCreateImage(Sdc& dc)
{
    m_pFigure->DrawTracking(dc);
}

// --- bounds and hits -----------------------------------------------------------------

void kCfWrap::GetBounds(SRect& bounds) const
{
    // The figure knows nothing of the line width, so the stroke is added here: a width of 10 grows
    // each side by 10 / 2 + 1 = 6.
    bounds = m_pFigure->GetBounds();
    bounds.Inflate(StrokeReach(), StrokeReach());
}

// The same with handles or without: the figure's grips sit on its outline, the rotation
// grip counts while it is shown, and the text is measured on the asking context either way.
void kCfWrap::GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool)
{
    Bounds(bounds, dc, false);
}

bool kCfWrap::BoundBounds(SRect& bound, Sdc& dc)
{
    return Bounds(bound, dc, true);
}

// Measures the text when bound is false, or asks for a quick enclosing rectangle when it is true.
// On a false result the rectangle holds only the figure's part and must not be used as the bounds.
bool kCfWrap::Bounds(SRect& bounds, Sdc& dc, bool bound)
{
    bounds = m_pFigure->GetDrawBounds(dc, TRUE);
    bounds.Inflate(StrokeReach(), StrokeReach());
    ksText* text = m_style.FindText();
    // The text as Draw lays it out on this context (a kept layout answers only where it was
    // made under the same conditions). The text style applies the shape's style itself: a
    // print's scale search measures every text of a big drawing at step after step.
    if (text && !text->Text().empty() && !HasFitText()) {
        // Reached only for text that DrawInRect lays out; text fitted to the rectangle adds
        // nothing here.
        SRect box;
        double angle = 0.0;
        // Passing 1 makes a turned box at least as large as the one drawn with 0, so rounding
        // cannot leave the measured box short.
        TextBox(box, angle, 1);
        SRect textBounds;
        if (!bound)
            text->GetTextBounds(textBounds, box, angle, dc, m_style);
        else if (!text->BoundTextBounds(textBounds, box, angle, dc, m_style))
            return false;
        // A bound joins even where it is null: it holds what the text would add.
        if (bound || !textBounds.IsNull())
            bounds.Union(textBounds);
    }
    if (m_pRotateGrip)
        bounds.Include(*m_pRotateGrip);
    return true;
}

// Tries the text first, then the interior, then the outline. The interior counts for a filled
// shape, and also for an unfilled one with neither line nor text, which would otherwise offer
// nothing visible to click.
bool kCfWrap::HitTest(const SPoint& point, double tolerance) const
{
    if (TextLayoutContains(*this, point))
        return true;
    const bool filled = !m_style.IsHollow();
    COLORREF line = 0;
    const bool noLine = m_style.GetLineColor(line) && line == kNoColor;
    if ((filled || (noLine && !m_style.FindText())) && m_pFigure->IsInside(point))
        return true;
    // A click on the visible stroke must hit even when the caller's tolerance is smaller than the
    // stroke's reach.
    tolerance = std::max(tolerance, static_cast<double>(StrokeReach()));
    SRect bounds;
    GetBounds(bounds);
    // Rounded up so the quick rejection never cuts off points within the tolerance: 6.2 grows the
    // box by 7. Only points inside it go on to the figure's own outline test.
    const int grow = static_cast<int>(std::ceil(tolerance));
    bounds.Inflate(grow, grow);
    if (!bounds.Contains(point))
        return false;
    return m_pFigure->HitTest(point, tolerance);
}

// Inside a filled shape the distance is 0; otherwise it is measured from the edge of the stroke
// and never negative. With a reach of 6, a point 10 from the outline is 4 away and one 4 from it
// is 0 away.
double kCfWrap::Distance(const SPoint& point) const
{
    if (!m_style.IsHollow() && m_pFigure->IsInside(point))
        return 0.0;
    return std::max(0.0, m_pFigure->Distance(point) - StrokeReach());
}

// --- grips and drags -----------------------------------------------------------------

void kCfWrap::CreateHandles(Sdc& dc, kHandleList& handles)
{
    m_pFigure->CreateHandles(dc, handles);
    if (!CanRotate())
        return;
    // The point is kept because BeginHandleDrag recognises the rotation grip by comparing with it
    // and the bounds include it.
    m_pRotateGrip = std::make_unique<SPoint>(GetRotateGripPoint(dc));
    handles.push_back(std::make_unique<kRoundHandle>(*m_pRotateGrip, *m_pRotateGrip, 0, kRotateCursorId, 3, 0, dc));
}

bool kCfWrap::BeginHandleDrag(kMouseEvent& event, kIntContext& context)
{
    Sdc* dc = context.GetSdc();
    SPoint grip;
    if (!dc || !GripUnder(*this, *dc, event.m_anchor, grip))
        return false;
    SRect rect;
    GetBoundsWithHandles(rect, *dc, false);
    int kind = 0;
    int index = 0;
    double data = 0.0;
    // The figure's own grips win over the rotation grip. The grip kind becomes the tracker's mode,
    // and index and data are stored so that DragTo can hand all three back to MoveGrip.
    if (m_pFigure->HitGrip(grip, kind, index, data)) {
        m_style.AddDragTracker(*this, rect, kind, event.m_anchor);
        ksDragTracker* tracker = m_style.FindDragTracker();
        tracker->m_values[0] = index;
        tracker->m_dGripData = data;
        return true;
    }
    if (m_pRotateGrip && grip == *m_pRotateGrip) {
        m_style.AddDragTracker(*this, rect, kModeRotate, event.m_anchor);
        ksDragTracker* tracker = m_style.FindDragTracker();
        tracker->m_startCentre = m_pFigure->GetFrameCentre();
        // The direction from the centre to the grip at the start is the zero of the turn; DragTo
        // measures against it.
        tracker->m_dGripData = DirectionAngle(tracker->m_startCentre, grip);
        return true;
    }
    return false;
}

void kCfWrap::DragStep(kMouseEvent& event, kCmdGroup& group)
{
    // The figure works on the tracker and the event before the base class carries out the step.
    if (ksDragTracker* tracker = m_style.FindDragTracker())
        m_pFigure->GetGripAnchor(*tracker, event);
    kShape::DragStep(event, group);
}

void kCfWrap::DragTo(const SPoint& point, kSettings& settings)
{
    ksDragTracker* tracker = m_style.FindDragTracker();
    if (!tracker)
        return;
    if (tracker->m_nMode == ksDragTracker::kModeMove) {
        kShape::DragTo(point, settings);
    } else if (tracker->m_nMode == kModeRotate) {
        const double a = SnapAngle(DirectionAngle(tracker->m_startCentre, point), settings);
        // Each step starts again from the saved geometry, so turns do not add up and rounding does
        // not build up. The turn is start less current: a start direction of 10 and a snapped one
        // of 40 turn by -30.
        RestoreGeometry(tracker->m_hMemento);
        Rotate(tracker->m_dGripData - a, tracker->m_startCentre);
        tracker->m_current = point;
    } else {
        // Any mode other than moving or rotating is a grip kind of the figure.
        m_pFigure->MoveGrip(point, tracker->m_nMode, tracker->m_values[0], tracker->m_dGripData);
    }
}

void kCfWrap::EndDrag(kMouseEvent& event, kCmdGroup& group)
{
    const ksDragTracker* tracker = m_style.FindDragTracker();
    // After a middle grip was dragged, a crosswalk's borders are rebuilt before the base class
    // finishes the drag, so the finished step includes them.
    if (tracker && tracker->m_nMode == kFigure::kGripMiddle)
        if (auto* crosswalk = dynamic_cast<cfCrossWalk*>(m_pFigure.get()))
            crosswalk->RebuildBorders();
    kShape::EndDrag(event, group);
}

// --- creation ------------------------------------------------------------------------

int kCfWrap::CreateStep(kMouseEvent& event)
{
    ksDrawTracker* tracker = m_style.GetOrAddDrawTracker();
    const int result = m_pFigure->TrackMouse(event, *tracker);
    // Any result but going on ends the creation, and the tracker leaves the style chain. It must
    // not be touched after that, which is why the cursor choice below comes later.
    if (result != kCreateGoOn) {
        m_style.RemoveDrawTracker();
        return result;
    }
    if (event.m_pContext) {
        HCURSOR cursor = nullptr;
        if (GetAttribute("LassoZoom") == "1")
            cursor = LoadResourceCursor(kLassoCursorId);
        else
            cursor = tracker->m_nValue ? CreateCursor2() : CreateCursor();
        event.m_pContext->RequestCursor(cursor, kCursorPriority);
    }
    return kCreateGoOn;
}

// --- input ---------------------------------------------------------------------------

void kCfWrap::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    if (event.m_nCode == kMouseEvent::kDoubleClick) {
        group.AddCommand(new kCmdEditText(group.GetDrawing(), group.GetPathStack(), "Edit Text"));
        return;
    }
    if (event.m_nCode == kMouseEvent::kRightUp) {
        ContextMenu(event);
        return;
    }
    kShape::OnMouseEvent(event, group);
}

void kCfWrap::ContextMenu(kMouseEvent& event)
{
    kIntContext* context = event.m_pContext;
    // The unique_ptr frees the menu on each early return; ownership goes to the context only at
    // the release at the end.
    auto menu = std::make_unique<CMenu>();
    if (!context || !menu->LoadMenu(kMenuId) || !menu->GetSubMenu(0))
        return;
    CMenu* popup = menu->GetSubMenu(0);
    SPoint at = event.m_point;
    auto* polygon = dynamic_cast<cfPolyg*>(m_pFigure.get());
    Sdc* dc = context->GetSdc();
    SPoint grip;
    // The extra entries appear only for a polygon clicked on one of its grips, and the menu is
    // then placed at the grip's exact point instead of the mouse point.
    if (polygon && dc && GripUnder(*this, *dc, event.m_point, grip)) {
        at = grip;
        popup->AppendMenu(MF_SEPARATOR);
        if (polygon->IsPieceStart(grip)) {
            popup->AppendMenu(MF_STRING, kCmdIdEditVertex, "Edit Vertex");
            // Merging is offered from three pieces on; with two the entry is left out.
            if (polygon->GetPieceCount() > 2) {
                popup->AppendMenu(MF_SEPARATOR);
                popup->AppendMenu(MF_STRING, kCmdIdMergeSegments, "Merge Segments");
            }
        } else {
            popup->AppendMenu(MF_STRING, kCmdIdSplitSegment, "Split Segment");
        }
    }
    context->SetContextMenu(menu.release(), at);
}

// The change runs at once, so lambdas may capture locals by reference. It must leave the figure
// untouched when it returns false, since nothing is restored then. It also has to repaint the old
// area itself, because only the changed shape is repainted here.
template <class Change>
void kCfWrap::FigureStep(kCmdGroup& group, kIntContext* context, const std::string& name, Change change)
{
    HGLOBAL before = SaveGeometry();
    if (!before)
        return;
    if (!change()) {
        // No command takes over the saved geometry on this path, so it is freed here.
        GlobalFree(before);
        return;
    }
    InvalidateShape(*this, context, true);
    group.AddCommand(new kCmdMorphPosition(group.GetDrawing(), group.GetPathStack(), before, name));
}

void kCfWrap::OnCommand(kCommandEvent& event, kCmdGroup& group)
{
    kIntContext* context = event.m_pContext;
    // Null for every other figure, so each use of polygonEdit must first check it.
    auto* polygon = dynamic_cast<cfPolyg*>(m_pFigure.get());
    // A polygon edit repaints what the polygon covered and drops its grips.
    const auto polygonEdit = [&](std::function<bool(cfPolyg&, const SPoint&)> edit, const SPoint& at) {
        // Edit and point are captured by value because they are parameters of the outer lambda and
        // are gone when the inner one runs.
        return [this, context, polygon, edit, at] {
            // The covered area is taken before the edit, since afterwards it can no longer be
            // asked from the changed polygon.
            SRect before = ShapeBounds(*this, context, false);
            if (!edit(*polygon, at))
                return false;
            InvalidateRect(context, before);
            m_style.RemoveHandleCache();
            return true;
        };
    };
    switch (event.m_nId) {
    case kCmdIdProperties:
        group.AddCommand(new kCmdEditShape(group.GetDrawing(), group.GetPathStack(), "Shape Properties",
                                           {kCmdEditStyle::kBorderPage, kCmdEditStyle::kInteriorPage,
                                            kCmdEditStyle::kTextPage},
                                           "Edit Shape"));
        return;
    case kCmdIdSplitSegment:
        if (polygon)
            FigureStep(group, context, "Split Segment", polygonEdit(&cfPolyg::SplitPieceAt, event.m_point));
        return;
    case kCmdIdMergeSegments:
        if (polygon)
            FigureStep(group, context, "Merge Segments", polygonEdit(&cfPolyg::MergePiecesAt, event.m_point));
        return;
    case kCmdIdEditVertex: {
        // Unlike splitting and merging, this works on the grip's exact point, so it needs a
        // drawing context to find the grip; without one nothing happens.
        Sdc* dc = context ? context->GetSdc() : nullptr;
        SPoint grip;
        if (polygon && dc && GripUnder(*this, *dc, event.m_point, grip))
            FigureStep(group, context, "Edit Point",
                       polygonEdit(
                           [environment = &context->Environment()](cfPolyg& edited, const SPoint& at) {
                               return edited.EditVertex(*environment, at);
                           },
                           grip));
        return;
    }
    case kCmdIdToRectangle:
    case kCmdIdToSquare:
    case kCmdIdToEllipse:
    case kCmdIdToCircle: {
        // The four conversions share one signature, so only the method differs. Each returns a new
        // figure that SetFigure adopts, or null, which leaves the shape as it is and adds no step.
        closedFigure* (closedFigure::*convert)() const = event.m_nId == kCmdIdToRectangle     ? &closedFigure::ToRect
                                                         : event.m_nId == kCmdIdToSquare ? &closedFigure::ToSquare
                                                         : event.m_nId == kCmdIdToEllipse
                                                             ? &closedFigure::ToEllipse
                                                             : &closedFigure::ToCircle;
        FigureStep(group, context, kSetProfileName, [&] {
            closedFigure* converted = (m_pFigure.get()->*convert)();
            if (!converted)
                return false;
            // Must come before SetFigure, while the shape still covers its old area.
            InvalidateShape(*this, context, false);
            SetFigure(converted);
            return true;
        });
        return;
    }
    default:
        kShape::OnCommand(event, group);
        return;
    }
}

// A known verb ends here even if the figure does not suit it; only unknown verbs reach the base
// class.
void kCfWrap::ExecuteCommand(kCmdRecord& record, kCmdGroup& group)
{
    kIntContext* context = record.m_pContext;
    const std::string& verb = record.m_strVerb;
    if (verb == "RECTCORNER") {
        const int radius = record.m_nValue1;
        FigureStep(group, context, kSetProfileName, [&] {
            // Rounded rectangles are tested first and end here: radius 0 makes them plain, any
            // other value just replaces the radius. A plain rectangle becomes rounded for a
            // nonzero radius, and with 0 nothing happens.
            if (auto* rounded = dynamic_cast<cfRndRect*>(m_pFigure.get())) {
                InvalidateShape(*this, context, false);
                // The constructor arguments are read from the old figure before SetFigure deletes
                // it; the rounded pointer is dead afterwards.
                if (radius == 0)
                    SetFigure(new cfRect(rounded->GetFrameCentre(), rounded->GetWidth(), rounded->GetHeight(),
                                         rounded->GetAngle()));
                else
                    rounded->SetRadius(radius);
                return true;
            }
            auto* rect = dynamic_cast<cfRect*>(m_pFigure.get());
            if (!rect || radius == 0)
                return false;
            auto* rounded = new cfRndRect(rect->GetFrameCentre(), rect->GetWidth(), rect->GetHeight(), radius,
                                          rect->GetAngle());
            InvalidateShape(*this, context, false);
            SetFigure(rounded);
            return true;
        });
        return;
    }
    if (verb == "CHANGECROSSWALKSTYLE") {
        auto* crosswalk = dynamic_cast<cfCrossWalk*>(m_pFigure.get());
        if (!crosswalk)
            return;
        FigureStep(group, context, LoadString(kStrChangeCrosswalkStyle), [&] {
            InvalidateShape(*this, context, true);
            // Toggles between two styles: 0 becomes 1, anything else becomes 0.
            crosswalk->SetStyle(crosswalk->GetStyle() == 0 ? 1 : 0);
            return true;
        });
        return;
    }
    if (verb == "MEDIANWIDTH1CHANGE" || verb == "MEDIANWIDTH2CHANGE") {
        auto* median = dynamic_cast<cfMedian*>(m_pFigure.get());
        // Only the second argument is upper-cased; if it then equals the first as it stands, there
        // is no change and no step.
        std::string before = record.m_strArg2;
        for (char& c : before)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Sdc* dc = context ? context->GetSdc() : nullptr;
        if (!median || before == record.m_strArg1 || !dc)
            return;
        // The width reads as every length of the drawing does (feet and inches together);
        // a text that does not read changes nothing.
        const kScale scale = dc->m_scale;
        int width = 0;
        const std::string& text = record.m_strArg1;
        // A text without a digit is refused before the scale reads it. An empty text is refused
        // too, because none_of is true for an empty range.
        if (std::none_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
            !scale.TextToLogical(text, width, true))
            return;
        FigureStep(group, context, kSetProfileName, [&] {
            InvalidateShape(*this, context, true);
            if (verb == "MEDIANWIDTH1CHANGE")
                median->SetWidthA(width);
            else
                median->SetWidthB(width);
            return true;
        });
        return;
    }
    if (verb == "CWWIDTHCHANGE") {
        auto* crosswalk = dynamic_cast<cfCrossWalk*>(m_pFigure.get());
        if (!crosswalk)
            return;
        int width = record.m_nValue1;
        int minimum = 0;
        Sdc* dc = context ? context->GetSdc() : nullptr;
        // The width is held at one foot or more, converted by the context's scale. If a foot were
        // 100 units, 40 would become 100 and 250 would stay.
        if (dc && dc->m_scale.TextToLogical("1 ft", minimum, true) && width <= minimum)
            width = minimum;
        FigureStep(group, context, kSetProfileName, [&] {
            InvalidateShape(*this, context, true);
            crosswalk->SetWidth(width);
            return true;
        });
        return;
    }
    kShape::ExecuteCommand(record, group);
}

// The caller owns the copy. A subclass needs its own override, or its copies would come out as
// plain kCfWrap objects.
kShape* kCfWrap::Clone() const
{
    return new kCfWrap(*this);
}
