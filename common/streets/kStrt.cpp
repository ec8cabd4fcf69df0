/*
 * Keeps a street as a centreline figure plus an ordered list of components and derives its layout
 * from those two. Reshaping changes the centreline or the component widths and then calls Recalc,
 * which places the components across the line, refits the end caps and renews the bounds. A plain
 * move skips that and shifts the parts alike. While a component is selected, handles, cursors and
 * drags go to it instead of to the street. Drawing records the extent it covered, and an all-zero
 * extent means that nothing has been drawn since the last change.
 */
#include "kStrt.h"

#include "StripeShapeSupport.h"
#include "kSCDiv.h"
#include "kSCLane.h"
#include "kSCName.h"
#include "kSCShldr.h"
#include "kSCStrp.h"

#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/figures/ArcPieces.h"
#include "common/figures/kIntersectCounter.h"
#include "common/figures/kPointCache.h"
#include "common/figures/olArc.h"
#include "common/figures/olOffsetArc.h"
#include "common/figures/olPolyArc.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/SPointArray.h"
#include "common/geometry/SPointQuad.h"
#include "common/model/ScopedStyle.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdRecalcStreets.h"
#include "kStrtLayer.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksDrawTracker.h"
#include "platform/base/CArchive.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"

#include <cmath>
#include <memory>
#include <ostream>

IMPLEMENT_SERIAL(kStrt, kShape, 1)

namespace {

constexpr double kMinTrackedLength = 10.0;
constexpr int kCreateCursorPriority = 5;
// The look of the rubber band while a street is created.
constexpr int kCreatePreset = 2;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kNoLine = static_cast<COLORREF>(-1);
constexpr int kSolidFill = 1;

// An all-zero rectangle stands for no bounds or no drawn extent, so callers test for it before a
// union or an offset would turn it into a real area at the origin.
bool IsZero(const SRect& r)
{
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

kSCStrp* NewStripe(const SPoint& start, const SPoint& end)
{
    return new kSCStrp(start, end);
}

// Whether the segments a-b and c-d cross or touch.
bool SegmentsMeet(const SPoint& a, const SPoint& b, const SPoint& c, const SPoint& d)
{
    // The sign of this cross product tells on which side of p-q the point r lies. For a (0,0), b
    // (10,0), c (5,-5) and d (5,5) it gives -50 for c and 50 for d; their product is negative, so
    // c and d lie on opposite sides. The products are formed in double because large coordinates
    // would overflow an int.
    const auto side = [](const SPoint& p, const SPoint& q, const SPoint& r) {
        return static_cast<double>(q.x - p.x) * (r.y - p.y) - static_cast<double>(q.y - p.y) * (r.x - p.x);
    };
    return side(a, b, c) * side(a, b, d) <= 0.0 && side(c, d, a) * side(c, d, b) <= 0.0;
}

} // namespace

kStrt::kStrt() : m_startCap(SPoint(0, 0), SPoint(0, 0)), m_endCap(SPoint(0, 0), SPoint(0, 0)) {}

// Builds the cross-section from one edge to the other. Two lanes with shoulders give stripe,
// shoulder, stripe, lane, dashed stripe, lane, solid stripe, shoulder, stripe: nine components,
// with a stripe at both ends so that the edge stripes bound the whole width. A lane count below
// one still gives one lane.
kStrt::kStrt(const SPoint& start, const SPoint& end, const kScale& scale, kSettings& settings, int lanes,
             int laneWidth, int useShoulders, int shoulderWidth)
    : kStrt()
{
    m_centreline.SetFigure(new olArc(start, end, olArc::kStraight, SPoint(0, 0)));
    m_components.AddTail(NewStripe(start, end));
    if (useShoulders) {
        m_components.AddTail(new kSCShldr(shoulderWidth));
        m_components.AddTail(NewStripe(start, end));
    }
    const int count = lanes < 1 ? 1 : lanes;
    for (int i = 0; i < count; ++i) {
        m_components.AddTail(new kSCLane(laneWidth, 0));
        auto* stripe = NewStripe(start, end);
        stripe->Stripe().SetSinglePattern(
            kStrpPtrn(0.0, i < count - 1 ? kStrpPtrn::kDash : kStrpPtrn::kSingleSolid, scale, settings));
        m_components.AddTail(stripe);
    }
    if (useShoulders) {
        m_components.AddTail(new kSCShldr(shoulderWidth));
        m_components.AddTail(NewStripe(start, end));
    }
    m_nLaneWidth = laneWidth;
    Recalc();
}

// The kShape base is default-constructed, not copied; the style is taken over below, while caps
// and bounds are rebuilt by Recalc.
kStrt::kStrt(const kStrt& other) : kStrt()
{
    m_centreline.SetFigureCopy(other.m_centreline.GetFigure());
    m_components.Assign(other.m_components);
    m_style.CopyFrom(other.m_style);
    m_nLaneWidth = other.m_nLaneWidth;
    Recalc();
}

kStrt::~kStrt() = default;

// --- records ---------------------------------------------------------------------------

void kStrt::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion); // every version reads the same way
    kShape::Serialize(ar);
    m_centreline.Serialize(ar);
    m_components.Serialize(ar);
    m_startCap.Serialize(ar);
    m_endCap.Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nLaneWidth);
        return;
    }
    std::int32_t laneWidth = 0;
    ar >> laneWidth;
    m_nLaneWidth = laneWidth;
    // Loading doesn't run Recalc: components and caps keep what their records gave them, and just
    // the bounds are worked out.
    UpdateBounds();
    m_drawnExtent = SRect(0, 0, 0, 0);
}

void kStrt::SerializeGeometry(CArchive& ar)
{
    m_centreline.Serialize(ar);
    if (ar.IsLoading())
        Recalc();
}

// --- layout ----------------------------------------------------------------------------

void kStrt::Recalc()
{
    const int total = m_components.GetTotalWidth();
    // Offsets run from plus half the total width down to minus half, and each component is placed
    // at its own middle. Widths 30, 100, 100 and 30 total 260, so the offset starts at 130 and the
    // components land at 115, 50, -50 and -115.
    int offset = total / 2;
    kSCStrp* first = nullptr;
    kSCStrp* last = nullptr;
    for (const auto& member : m_components.GetMembers()) {
        auto* component = dynamic_cast<kStComp*>(member.get());
        if (!component)
            continue;
        const int width = component->GetWidth();
        component->Place(m_centreline, offset - width / 2);
        offset -= width;
        if (auto* stripe = dynamic_cast<kSCStrp*>(component)) {
            if (!first)
                first = stripe;
            else
                last = stripe;
        }
    }
    // The caps join the outermost stripes at the two ends of the street; with fewer than two
    // stripes they keep their earlier position.
    if (first && last) {
        m_startCap.SetStart(first->Stripe().GetStart());
        m_startCap.SetEnd(last->Stripe().GetStart());
        m_endCap.SetStart(first->Stripe().GetEnd());
        m_endCap.SetEnd(last->Stripe().GetEnd());
    }
    if (kSCName* label = m_components.FindName())
        label->PlaceLabel(m_centreline, kSCName::LimitOn(*this));
    UpdateBounds();
    // The old drawn extent no longer fits the new layout; zero makes HitTest fall back to m_bounds
    // until the next Draw.
    m_drawnExtent = SRect(0, 0, 0, 0);
}

void kStrt::UpdateBounds()
{
    const SRect components = m_components.GetBounds();
    const SRect centreline = m_centreline.GetBounds();
    if (IsZero(components)) {
        m_bounds = centreline;
        return;
    }
    m_bounds = components;
    m_bounds.Union(centreline);
}

void kStrt::SetLaneWidth(int width)
{
    if (width == m_nLaneWidth)
        return;
    m_nLaneWidth = width;
    std::vector<kSCLane*> lanes;
    m_components.CollectLanes(lanes);
    for (kSCLane* lane : lanes) {
        // Bike lanes keep their own width when the travel lanes change.
        if (!lane->IsBikeLane())
            lane->SetWidth(width);
    }
    Recalc();
}

bool kStrt::PointInStreet(const SPoint& point) const
{
    kSCStrp* first = nullptr;
    kSCStrp* last = nullptr;
    if (!m_bounds.Contains(point) || !m_components.GetEdgeStripes(first, last))
        return false;
    return PointInStreet(point, *first, *last);
}

// Tests the area between two given stripes. Straight stripes make a simple quadrilateral;
// otherwise a horizontal ray runs from the point to beyond the right bound, and its crossings with
// both profiles and both end lines are counted. An odd count means inside: from within a plain
// curve the ray leaves once, from its left it enters and leaves.
bool kStrt::PointInStreet(const SPoint& point, const kSCStrp& first, const kSCStrp& last) const
{
    if (!m_bounds.Contains(point))
        return false;
    const olStrp& a = first.Stripe();
    const olStrp& b = last.Stripe();
    if (a.IsStraight() && b.IsStraight())
        return SPointQuad(a.GetStart(), b.GetStart(), b.GetEnd(), a.GetEnd()).Contains(point);
    // The sum is formed in 64 bits and saturated, since a right bound near the int limit plus 1000
    // would overflow.
    const SPoint far(SaturateToInt(static_cast<long long>(m_bounds.right) + 1000), point.y);
    int crossings = 0;
    if (SegmentsMeet(point, far, a.GetStart(), b.GetStart()))
        ++crossings;
    if (SegmentsMeet(point, far, a.GetEnd(), b.GetEnd()))
        ++crossings;
    const olLn ray(point, far);
    kIntersectCounter counter;
    ray.Intersect(a.GetProfile(), counter, false);
    ray.Intersect(b.GetProfile(), counter, false);
    crossings += counter.count;
    return crossings % 2 == 1;
}

std::string kStrt::GetStreetName() const
{
    const kSCName* label = m_components.FindName();
    return label ? label->GetStreetName() : std::string();
}

int kStrt::GetDividerType() const
{
    kSCDiv* divider = nullptr;
    return m_components.FindDivider(divider) ? divider->DividerType() : 0;
}

int kStrt::GetDividerKind() const
{
    return GetDividerType();
}

// The first selected id counts; an id that names no component gives null, and the callers then
// treat the street itself as the target.
kStComp* kStrt::GetSelectedComponent() const
{
    const auto& selection = m_components.Selected();
    kStComp* component = nullptr;
    if (selection.empty() || !m_components.FindComponentById(static_cast<int>(selection.front()), component))
        return nullptr;
    return component;
}

// Makes a new figure between the present ends of the centreline for a profile command; the caller
// receives it and can hand it to SetCentreline. An unknown command gives null, which SetCentreline
// ignores.
outlineFigure* kStrt::MakeProfile(UINT commandId, const kScale& scale, kSettings& settings) const
{
    const outlineFigure& current = m_centreline.GetFigure();
    const SPoint s = current.GetStart();
    const SPoint e = current.GetEnd();
    const double chord = s.Distance(e);
    const double length = current.GetLength();
    const auto chain = [](std::initializer_list<SPoint> list) {
        SPointArray points;
        for (const SPoint& p : list)
            points.AddPoint(p);
        return new olPolyArc(points);
    };
    switch (commandId) {
    case kCmdIdProfileLine:
        return new olLn(s, e);
    case kCmdIdProfileArc: {
        // The arc passes an eighth of the chord beside its middle: a chord of 800 gives a bulge of
        // 100.
        const SPoint bulge = olLn(s, e).OffsetPerpendicular(Midpoint(s, e), chord * 0.125);
        auto* arc = new olArc(s, e, olArc::kStraight, SPoint(0, 0));
        arc->FitThroughPoint(bulge);
        return arc;
    }
    case kCmdIdProfileMultipleArc:
        return chain({s, current.GetMidpoint(), e});
    case kCmdIdProfileTripleArc:
        // The inner points are taken along the present curve, not its chord: a length of 900 puts
        // them at 300 and 600.
        return chain({s, current.PointAtDistance(length * 0.3333333333333333),
                      current.PointAtDistance(length * 0.6666666666666666), e});
    case kCmdIdProfileOffsetArc: {
        // The offset is a quarter of the chord, capped at three quarters of the travel lane width.
        // With a lane width of 50 the cap is 37.5: a chord of 100 uses 25, a chord of 400 uses
        // 37.5 instead of 100.
        const double reach =
            0.75 * scale.ReadLengthSetting(settings, "StreetDefaults", "TravelLaneWidth", "10 ft", 50);
        const double quarter = chord * 0.25;
        return new olOffsetArc(olArc(s, e, olArc::kStraight, SPoint(0, 0)), quarter > reach ? reach : quarter, 1.33,
                               0.5);
    }
    default:
        return nullptr;
    }
}

void kStrt::SetCentreline(outlineFigure* figure)
{
    if (!figure)
        return;
    m_centreline.SetFigure(figure);
    Recalc();
}

// --- creation and selection ------------------------------------------------------------

int kStrt::CreateStep(kMouseEvent& event)
{
    ksDrawTracker* tracker = m_style.GetOrAddDrawTracker();
    if (!tracker)
        return kCreateNothing;
    outlineFigure& line = m_centreline.GetFigure();
    int result = kFigure::kTrackGoOn;
    // Sampled before TrackMouse, which may begin the drag: the event that starts it has no earlier
    // band to redraw.
    const bool active = tracker->m_nValue != 0;
    if (active) {
        Sdc* dc = event.m_pContext ? event.m_pContext->GetSdc() : nullptr;
        std::unique_ptr<ScopedStyle> scope;
        if (dc)
            scope = std::make_unique<ScopedStyle>(*dc, kCreatePreset);
        // Evaluated again for each draw, since tracking moves the ends. The band is drawn at its
        // old place before the geometry changes and at its new place afterwards; using the same
        // test both times keeps the draws paired. At 10 units or less no band is shown.
        const auto longEnough = [&] { return line.GetStart().Distance(line.GetEnd()) > kMinTrackedLength; };
        if (dc && longEnough())
            DrawDragImage(*dc);
        event.SnapToAxis(event.m_anchor);
        result = m_centreline.TrackMouse(event, *tracker);
        Recalc();
        if (dc && result == kFigure::kTrackGoOn && longEnough())
            DrawDragImage(*dc);
    } else {
        result = m_centreline.TrackMouse(event, *tracker);
    }
    if (result != kFigure::kTrackGoOn) {
        m_style.RemoveDrawTracker();
        if (result == kCreateDone)
            Recalc();
    } else if (event.m_pContext) {
        // The tracking cursor once the drag has begun.
        event.m_pContext->RequestCursor(tracker->m_nValue ? kShape::CreateCursor() : CreateCursor(),
                                        kCreateCursorPriority);
    }
    return result;
}

bool kStrt::FinishCreate(kIntContext& context, kCmdGroup& group)
{
    Recalc();
    if (!kShape::FinishCreate(context, group))
        return false;
    // Outside a street layer the street gets its own look, a line width from the settings and a
    // white solid fill; inside one its style is left alone.
    if (!dynamic_cast<kStrtLayer*>(group.GetFirstTarget())) {
        const int width = ScaleOf(&context).ReadLengthSetting(group.Environment().Settings(), "StreetDefaults", "StripeWidth", "4 in", 5);
        // The style takes the width as a WORD, so a setting outside 0 to 65535 is clamped rather
        // than wrapped.
        m_style.SetLineWidth(static_cast<WORD>(std::clamp(width, 0, 0xFFFF)));
        m_style.SetFill(kWhite, kSolidFill);
    }
    group.AddCommand(new kCmdRecalcStreets(group.GetDrawing(), group.GetPathStack()));
    return true;
}

bool kStrt::LabelHitAt(const SPoint& point, kIntContext* context) const
{
    const kSCName* label = m_components.FindName();
    return label && label->HitTest(point, context ? context->PickTolerance() : 0.0);
}

// Turns the selection of the street into a selection of its name label when the mouse is on it. A
// component already selected is left alone, and events other than a move or a left release do
// nothing.
void kStrt::OnSelect(kMouseEvent& event)
{
    if (GetSelectedComponent() || !m_components.FindName())
        return;
    if (event.m_nCode != kMouseEvent::kMove && event.m_nCode != kMouseEvent::kLeftUp)
        return;
    if (!LabelHitAt(event.m_point, event.m_pContext))
        return;
    RemoveHandles();
    m_components.SelectById(m_components.FindName()->GetId());
    if (kIntContext* context = event.m_pContext)
        InvalidateArea(*this, context, false);
}

void kStrt::OnDeselect(kIntContext* context)
{
    if (context)
        m_components.DeselectAll(*context);
    else
        m_components.DropSelection();
    RemoveHandles();
}

// --- geometry --------------------------------------------------------------------------

void kStrt::Transform(const Matrix& matrix)
{
    m_centreline.Transform(matrix);
    Recalc();
}

void kStrt::Scale(double factor)
{
    m_style.Scale(factor);
    m_centreline.Scale(factor);
    // Recalc reads the component widths, so they have to be scaled before it. The lane width is
    // rounded to whole units: 100 scaled by 0.254 becomes 25.
    m_components.ScaleAll(factor);
    m_nLaneWidth = RoundToInt(m_nLaneWidth * factor);
    Recalc();
}

// A plain shift changes no distances, so the parts are offset directly and the layout isn't
// recomputed.
void kStrt::MoveBy(const SSize& offset)
{
    m_centreline.Offset(offset);
    m_components.MoveAll(offset);
    m_startCap.Offset(offset);
    m_endCap.Offset(offset);
    m_bounds.Offset(offset);
    // An all-zero extent must stay zero; once offset, it would pass for a drawn area.
    if (!IsZero(m_drawnExtent))
        m_drawnExtent.Offset(offset);
}

void kStrt::Rotate(double angle, const SPoint& centre)
{
    m_centreline.Rotate(angle, centre);
    for (const auto& member : m_components.GetMembers()) {
        if (kStCompList::IsIntersectionArea(*member))
            member->Rotate(angle, centre);
    }
    Recalc();
}

void kStrt::FlipHAbout(int x)
{
    // The components aren't mirrored themselves: Recalc lays them out in list order beside the
    // mirrored line.
    m_centreline.MirrorX(x);
    Recalc();
}

void kStrt::FlipVAbout(int y)
{
    m_centreline.MirrorY(y);
    Recalc();
}

// --- drawing ---------------------------------------------------------------------------

SRect kStrt::ComputeDrawBounds(Sdc& dc, bool withHandles) const
{
    SRect bounds = m_components.GetBoundsEx(dc, withHandles);
    const SRect centreline = m_centreline.GetDrawBounds(dc, FALSE);
    if (IsZero(bounds))
        return centreline;
    bounds.Union(centreline);
    return bounds;
}

void kStrt::Draw(Sdc& dc)
{
    ScopedStyle scope(dc, m_style);
    COLORREF fill = 0;
    // The surface goes down before the components, which it would otherwise cover. Its no-line
    // style ends with this block, so the components are drawn under the street's own style.
    if (m_style.GetFillColor(fill)) {
        kSCStrp* first = nullptr;
        kSCStrp* last = nullptr;
        m_components.GetEdgeStripes(first, last);
        kStyleHead noLine;
        noLine.SetLineColor(kNoLine);
        ScopedStyle surface(dc, noLine);
        kPointCache outline;
        outline.UpdateForStreet(first ? &first->Stripe() : nullptr, last ? &last->Stripe() : nullptr, dc);
        outline.DrawPolygon(dc);
    }
    for (const auto& member : m_components.GetMembers())
        member->Draw(dc);
    m_drawnExtent = ComputeDrawBounds(dc, false);
}

void kStrt::DrawOverlay(Sdc& dc)
{
    if (kStComp* selected = GetSelectedComponent()) {
        selected->DrawOverlay(dc);
        return;
    }
    kSCStrp* first = nullptr;
    kSCStrp* last = nullptr;
    m_components.GetEdgeStripes(first, last);
    for (kSCStrp* edge : {first, last}) {
        if (edge)
            edge->DrawDragImage(dc);
    }
    m_centreline.DrawConstruction(dc);
    m_startCap.DrawConstruction(dc);
    m_endCap.DrawConstruction(dc);
}

// Picks the moving part in order of precedence: a street being created shows its edge stripes, a
// dragged component shows itself, and a dragged street shows edges and centreline. With no drag in
// progress nothing is drawn.
void kStrt::DrawDragImage(Sdc& dc)
{
    kSCStrp* first = nullptr;
    kSCStrp* last = nullptr;
    m_components.GetEdgeStripes(first, last);
    const auto edges = [&] {
        for (kSCStrp* edge : {first, last}) {
            if (edge)
                edge->DrawDragImage(dc);
        }
    };
    if (IsCreating()) {
        edges();
        return;
    }
    kStComp* selected = GetSelectedComponent();
    if (selected && selected->IsDragging()) {
        selected->DrawDragImage(dc);
        return;
    }
    if (m_style.FindDragTracker()) {
        edges();
        m_centreline.DrawOutline(dc);
    }
}

void kStrt::ShowHandles(Sdc& dc)
{
    if (kStComp* selected = GetSelectedComponent())
        selected->ShowHandles(dc);
    else
        kShape::ShowHandles(dc);
}

// Clears the handles of both the selected component and the street, unlike ShowHandles, which
// picks one of them; a change of selection can leave handles of the other kind behind.
int kStrt::RemoveHandles()
{
    int removed = 0;
    if (kStComp* selected = GetSelectedComponent())
        removed = selected->RemoveHandles();
    return kShape::RemoveHandles() | removed;
}

void kStrt::DiscardCaches()
{
    if (kStComp* selected = GetSelectedComponent())
        selected->DiscardCaches();
    m_drawnExtent = SRect(0, 0, 0, 0);
    kShape::DiscardCaches();
}

void kStrt::DrawHandles(Sdc& dc)
{
    if (kStComp* selected = GetSelectedComponent())
        selected->DrawHandles(dc);
    else
        kShape::DrawHandles(dc);
}

void kStrt::PushStyleToChildren()
{
    m_components.ApplyStyleAll(m_style);
    m_drawnExtent = SRect(0, 0, 0, 0);
}

void kStrt::ApplyStyle(const kStyleHead& chain)
{
    m_style.MergeFrom(chain);
    m_components.ApplyStyleAll(m_style);
    m_drawnExtent = SRect(0, 0, 0, 0);
}

// --- dragging --------------------------------------------------------------------------

void kStrt::BeginDrag(kMouseEvent& event)
{
    kSCName* label = m_components.FindName();
    // A press on the label drags the label alone while the street stays put; a press elsewhere
    // drops any component selection and drags the street.
    if (label && LabelHitAt(event.m_point, event.m_pContext)) {
        kStComp* selected = GetSelectedComponent();
        if (selected != label) {
            if (selected && event.m_pContext)
                m_components.Deselect(selected, *event.m_pContext);
            RemoveHandles();
            if (event.m_pContext)
                InvalidateArea(*this, event.m_pContext, false);
            // GetSelectedComponent looks at the first id, so older selections must go before the
            // label is added.
            m_components.DropSelection();
            m_components.SelectById(label->GetId());
        }
        label->BeginDrag(event);
        return;
    }
    if (event.m_pContext)
        m_components.DeselectAll(*event.m_pContext);
    else
        m_components.DropSelection();
    kShape::BeginDrag(event);
}

void kStrt::DragStep(kMouseEvent& event, kCmdGroup& group)
{
    if (ksDragTracker* tracker = m_style.FindDragTracker())
        m_centreline.GetGripAnchor(*tracker, event);
    kShape::DragStep(event, group);
}

void kStrt::DragTo(const SPoint& point, kSettings& settings)
{
    kStComp* selected = GetSelectedComponent();
    if (selected && selected->IsDragging()) {
        selected->DragTo(point, settings);
        return;
    }
    ksDragTracker* tracker = m_style.FindDragTracker();
    if (selected || !tracker)
        return;
    // Each step moves by the distance since the last one, so m_current must be brought up to date:
    // x positions 10, 15 and 18 give shifts of 5 and 3, not 5 and 8.
    if (tracker->m_nMode == ksDragTracker::kModeMove) {
        MoveBy(PointDifference(point, tracker->m_current));
        tracker->m_current = point;
        return;
    }
    m_centreline.MoveGrip(point, tracker->m_nMode, tracker->m_values[kDragGripIndexSlot], tracker->m_dGripData);
    Recalc();
}

// Ends either the component's drag or the street's. The street's centreline is normalized and the
// layout redone before kShape::EndDrag runs. In both cases, and also when a selected component
// wasn't being dragged, handles are removed and a street recalculation is queued.
void kStrt::EndDrag(kMouseEvent& event, kCmdGroup& group)
{
    kStComp* selected = GetSelectedComponent();
    if (selected && selected->IsDragging()) {
        RouteToMember(*selected, &kShape::EndDrag, event, group);
    } else if (!selected) {
        m_drawnExtent = SRect(0, 0, 0, 0);
        m_centreline.Normalize(0);
        Recalc();
        kShape::EndDrag(event, group);
    }
    RemoveHandles();
    group.AddCommand(new kCmdRecalcStreets(group.GetDrawing(), group.GetPathStack()));
}

bool kStrt::BeginHandleDrag(kMouseEvent& event, kIntContext& context)
{
    if (kStComp* selected = GetSelectedComponent())
        return selected->BeginHandleDrag(event, context);
    Sdc* dc = context.GetSdc();
    if (!dc)
        return false;
    SRect bounds;
    GetBoundsWithHandles(bounds, *dc, false);
    return StartFigureGripDrag(*this, m_centreline, event, *dc, bounds);
}

void kStrt::PathHook(const kIndexPath& path, int position, int end, kIntContext* context)
{
    // end is the path's last index: it names a component only when it follows the
    // street's own position.
    if (end != position + 1 || end < 0 || static_cast<size_t>(end) + 1 != path.size())
        return;
    // With the path (3, 7, 2), the street at position 1 and end 2, component 2 gets selected; a
    // path that stops at the street or goes on past the component selects nothing.
    const int id = static_cast<int>(path[static_cast<size_t>(end)]);
    if (!m_components.HasId(id))
        return;
    if (context)
        m_components.SelectAndInvalidate(id, *context);
    else
        m_components.SelectById(id);
}

// Here position is the index of the next id to resolve, not the street's own as in PathHook. When
// it equals end the path stops at this street; otherwise the id names a component, which resolves
// the rest from position + 1.
kShape* kStrt::FindByPath(const kIndexPath& path, int position, int end)
{
    if (position == end)
        return this;
    if (position < 0 || static_cast<size_t>(position) >= path.size())
        return nullptr;
    kShape* member = nullptr;
    if (!m_components.FindById(static_cast<int>(path[static_cast<size_t>(position)]), member))
        return nullptr;
    return member->FindByPath(path, position + 1, end);
}

kShapeList* kStrt::MemberList()
{
    return &m_components;
}

kShape* kStrt::FindByPath2(const kIndexPath& path, int position, int end)
{
    return kStrt::FindByPath(path, position, end);
}

int kStrt::SetCursorAt(const SPoint& point, kIntContext& context)
{
    if (kStComp* selected = GetSelectedComponent())
        return selected->SetCursorAt(point, context);
    return kShape::SetCursorAt(point, context);
}

bool kStrt::AddIdTo(kIndexPath& path)
{
    // The street's id comes before the component's, the order in which PathHook and FindByPath
    // read them.
    path.push_back(static_cast<DWORD>(GetId()));
    if (kStComp* selected = GetSelectedComponent())
        selected->AddIdTo(path);
    return true;
}

int kStrt::SetProperty(const std::string& name, const std::string& value)
{
    const int used = kShape::SetProperty(name, value);
    const int usedByComponents = m_components.SetPropertyAll(name, value);
    DiscardCaches();
    return used | usedByComponents;
}

int kStrt::AppendDescription(std::ostream& text, kIntContext* context, const kScale& scale, kSettings& settings)
{
    const outlineFigure& line = m_centreline.GetFigure();
    const auto* arc = dynamic_cast<const olArc*>(&line);
    if (dynamic_cast<const olLn*>(&line) || (arc && arc->IsStraight())) {
        std::string description;
        line.Describe(description, scale, settings);
        text << description;
        return 1;
    }
    kSCStrp* first = nullptr;
    kSCStrp* last = nullptr;
    if (!arc || !m_components.GetEdgeStripes(first, last))
        return 0;
    // On a curve the inner edge is the shorter one: of stripes 310 and 290 long, the second is
    // described.
    kSCStrp* inside = first->Stripe().GetLength() < last->Stripe().GetLength() ? first : last;
    text << "Inside Border ";
    inside->AppendDescription(text, context, scale, settings);
    return 1;
}

bool kStrt::GetHintText(std::string& text)
{
    text = LoadString(kHintId);
    return true;
}

bool kStrt::IsDragging() const
{
    if (m_style.FindDragTracker())
        return true;
    const kStComp* selected = GetSelectedComponent();
    return selected && selected->IsDragging();
}

// --- bounds and hits -------------------------------------------------------------------

void kStrt::GetBounds(SRect& bounds) const
{
    bounds = m_bounds;
}

void kStrt::GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles)
{
    // Measured on this context: what was drawn last on another one (the edit window at its
    // zoom) is not what this one draws.
    bounds = ComputeDrawBounds(dc, withHandles || IsZero(m_drawnExtent));
}

void kStrt::CreateHandles(Sdc& dc, kHandleList& handles)
{
    m_centreline.CreateHandles(dc, handles);
}

SPoint kStrt::Centre() const
{
    return m_centreline.GetMidpoint();
}

bool kStrt::HitTest(const SPoint& point, double tolerance) const
{
    if (PointInStreet(point))
        return true;
    SRect reach = IsZero(m_drawnExtent) ? m_bounds : m_drawnExtent;
    // Rounded up so that the box is never narrower than the tolerance: 2.3 grows it by 3 on each
    // side.
    const int grow = static_cast<int>(std::ceil(tolerance));
    reach.Inflate(grow, grow);
    return reach.Contains(point) && m_components.HitTestAny(point, tolerance);
}

double kStrt::Distance(const SPoint& point) const
{
    return m_components.MinDistance(point);
}

HCURSOR kStrt::CreateCursor()
{
    return LoadResourceCursor(kCursorId);
}
