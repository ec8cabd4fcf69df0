/*
 * Keeps the curved corner between the edge stripes of two streets: a quadratic curve from one
 * tangent point to the other with the apex as its control point. Each side also holds a street id,
 * an edge id, the distances of crossing and tangent along that stripe, and a setback. A rebuild
 * places the corner through Update, which reports whether anything differs; the setback commands
 * and handle drags alter it and then queue a recalculation of the streets. The rebuild's queries
 * answer from the stored ids and distances, cut the borders at the tangents and turn corners into
 * break lines. Drawing and hit tests share one cached flattened curve, so code that changes a
 * point must mark it dirty or shift it too.
 */
#include "kCrbRet.h"

#include "StripeShapeSupport.h"
#include "common/model/ShapeGrips.h"
#include "kBorderManager.h"
#include "kBreakLine.h"
#include "kSCStrp.h"
#include "kStrt.h"

#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/context/kSquareHandle.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/ScopedStyle.h"
#include "common/model/kCmdEditStyle.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdMorphShape.h"
#include "common/model/kCmdRecalcStreets.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/styles/ksDragTracker.h"
#include "platform/base/CArchive.h"
#include "common/application/kSettings.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <ostream>

IMPLEMENT_SERIAL(kCrbRet, kShape, 1)

namespace {

// The flatness of the curve for hit tests made without a drawing context, in logical
// units: fine enough that the cached vertices lie closer than any pick tolerance.
constexpr double kHitFlatness = 1.0;
// The feedback style of the apex mark.
constexpr int kApexMarkPreset = 7;
// A COLORREF is laid out as 0x00BBGGRR, so the highest of the three colour bytes is the blue one.
constexpr COLORREF kApexPixel = 0x00FF0000; // pure blue
constexpr UINT kStringIncreaseSetbacks = 61;
constexpr UINT kStringDecreaseSetbacks = 62;
constexpr int kGripPriority = 3;

// The two (crossing, tangent) stretches on one border cross.
bool RangesOverlap(double a1, double a2, double b1, double b2)
{
    // The tangents must lie in the opposite order to the crossings. Crossing 10 with tangent 30
    // against crossing 40 with tangent 20 gives 10 < 40 and 30 > 20, so true; with the second
    // tangent at 35 it is false. Stretches running the same way, such as 10 to 30 and 20 to 40, do
    // not count though they share ground. Tangents at the same position do not count either, so a
    // pair that MergeWith has joined is not reported again.
    return (a1 < b1 && a2 > b2) || (a1 >= b1 && a2 < b2);
}

// The street of that id among the container's members, and its edge stripe of that id.
const kSCStrp* FindEdge(kShape& container, int streetId, int edgeId)
{
    // Each lookup that fails gives null: a container that is no layer, an id that is gone, or a
    // member or component of another kind. DragWithin then leaves the curb return as it is.
    kLayer* layer = container.AsLayer();
    if (!layer)
        return nullptr;
    kShape* member = nullptr;
    if (!layer->Members().FindById(streetId, member))
        return nullptr;
    auto* street = dynamic_cast<kStrt*>(member);
    kStComp* component = nullptr;
    if (!street || !street->Components().FindComponentById(edgeId, component))
        return nullptr;
    return dynamic_cast<const kSCStrp*>(component);
}

// The last stamp given out.
std::atomic<std::uint64_t> g_lastStamp{0};

} // namespace

std::uint64_t kCrbRet::NextStamp()
{
    // The counter starts at 0 and is raised before it is read, so the first stamp is 1. The
    // increment is atomic, so two threads asking at once get different stamps.
    return ++g_lastStamp;
}

std::uint64_t kCrbRet::LastStamp()
{
    return g_lastStamp.load();
}

// Serial creation builds the object empty through this constructor before Serialize fills it, so
// it must stay.
kCrbRet::kCrbRet() = default;

kCrbRet::kCrbRet(const SPoint& apex, int street1Id, const kSCStrp& edge1, double crossPos1, double tangentPos1,
                 int street2Id, const kSCStrp& edge2, double crossPos2, double tangentPos2)
{
    Update(apex, street1Id, edge1, crossPos1, tangentPos1, street2Id, edge2, crossPos2, tangentPos2);
}

// The base is default-built rather than copied, so the copy takes over the fields and the style
// but not what kShape itself holds. The flattened curve is not copied either; the new object makes
// its own.
kCrbRet::kCrbRet(const kCrbRet& other)
    : kShape(), m_f(other.m_f)
{
    m_style.CopyFrom(other.m_style);
}

kCrbRet::~kCrbRet() = default;

void kCrbRet::Update(const SPoint& apex, int street1Id, const kSCStrp& edge1, double crossPos1, double tangentPos1,
                     int street2Id, const kSCStrp& edge2, double crossPos2, double tangentPos2)
{
    // The tangent points are derived from the stripes at the tangent distances, so point and
    // distance agree from the start.
    Update(apex, street1Id, edge1.GetId(), crossPos1, tangentPos1, edge1.Stripe().PointAtDistance(tangentPos1),
           street2Id, edge2.GetId(), crossPos2, tangentPos2, edge2.Stripe().PointAtDistance(tangentPos2));
}

bool kCrbRet::Update(const SPoint& apex, int street1Id, int edge1Id, double crossPos1, double tangentPos1,
                     const SPoint& tangent1, int street2Id, int edge2Id, double crossPos2, double tangentPos2,
                     const SPoint& tangent2, Placement* was)
{
    // Compares bit patterns, not values: 0.0 and -0.0 count as different, and a NaN equals the
    // same NaN. A plain == would report a NaN as changed on every rebuild.
    const auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
    // The flattened curve stands while its three points do.
    const bool moves = m_f->apex != apex || m_f->tangent1 != tangent1 || m_f->tangent2 != tangent2;
    // The setbacks are compared with what the positions give, not with an argument. After a
    // setback command has raised 30 to 35 with crossing 100 and tangent 130 still stored, the same
    // positions therefore count as a change, and the setback goes back to 30.
    const bool changes = moves || m_f->street1 != street1Id || m_f->edge1 != edge1Id || m_f->street2 != street2Id ||
                         m_f->edge2 != edge2Id || !same(m_f->crossPos1, crossPos1) || !same(m_f->tangentPos1, tangentPos1) ||
                         !same(m_f->setback1, std::fabs(crossPos1 - tangentPos1)) || !same(m_f->crossPos2, crossPos2) ||
                         !same(m_f->tangentPos2, tangentPos2) || !same(m_f->setback2, std::fabs(crossPos2 - tangentPos2));
    // Must come before the fields are overwritten, as it records the placement being replaced. It
    // is left untouched when nothing changes.
    if (changes && was)
        *was = GetPlacement();
    // A change of ids or distances alone leaves the curve clean, which saves flattening it again.
    if (moves)
        MarkDirty();
    // Unchanged to the bit: the stamp stands.
    if (!changes)
        return false;
    // Write access is asked for only past the early return; asking sooner would touch the stamp of
    // a curb return that did not change.
    Fields& f = m_f.Change();
    f.apex = apex;
    f.street1 = street1Id;
    f.edge1 = edge1Id;
    f.crossPos1 = crossPos1;
    f.tangentPos1 = tangentPos1;
    f.tangent1 = tangent1;
    f.setback1 = std::fabs(crossPos1 - tangentPos1);
    f.street2 = street2Id;
    f.edge2 = edge2Id;
    f.crossPos2 = crossPos2;
    f.tangentPos2 = tangentPos2;
    f.tangent2 = tangent2;
    f.setback2 = std::fabs(crossPos2 - tangentPos2);
    return true;
}

// --- records ---------------------------------------------------------------------------

bool kCrbRet::Placement::operator==(const Placement& other) const
{
    // The six distances are compared by their bits, as Update does, so both agree on what counts
    // as unchanged; the points use their own comparison.
    for (int i = 0; i < 6; ++i) {
        if (std::bit_cast<std::uint64_t>(distances[i]) != std::bit_cast<std::uint64_t>(other.distances[i]))
            return false;
    }
    return apex == other.apex && tangent1 == other.tangent1 && tangent2 == other.tangent2 &&
           std::equal(std::begin(ids), std::end(ids), std::begin(other.ids));
}

kCrbRet::Placement kCrbRet::GetPlacement() const
{
    // The order of the distances (both crossings, both tangents, both setbacks) and of the ids
    // (street and edge of side 1, then of side 2) is relied on by index in SetPlacement. Change
    // the two together.
    return Placement{m_f->apex,
                     m_f->tangent1,
                     m_f->tangent2,
                     {m_f->crossPos1, m_f->crossPos2, m_f->tangentPos1, m_f->tangentPos2, m_f->setback1, m_f->setback2},
                     {m_f->street1, m_f->edge1, m_f->street2, m_f->edge2}};
}

// Puts back a placement taken by GetPlacement. The setbacks are restored as they were stored, not
// worked out from the positions, so a setback that differed from them survives the round trip.
void kCrbRet::SetPlacement(const Placement& placement)
{
    Fields& f = m_f.Change();
    f.apex = placement.apex;
    f.tangent1 = placement.tangent1;
    f.tangent2 = placement.tangent2;
    const double* d = placement.distances;
    f.crossPos1 = d[0];
    f.crossPos2 = d[1];
    f.tangentPos1 = d[2];
    f.tangentPos2 = d[3];
    f.setback1 = d[4];
    f.setback2 = d[5];
    f.street1 = placement.ids[0];
    f.edge1 = placement.ids[1];
    f.street2 = placement.ids[2];
    f.edge2 = placement.ids[3];
    MarkDirty();
}

void kCrbRet::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion);
    kShape::Serialize(ar);
    SerializeGeometry(ar);
}

void kCrbRet::SerializeGeometry(CArchive& ar)
{
    // The order of the values is the stored format: both crossings come before both tangents,
    // unlike in the parameters of Update. The loading branch has to read in exactly the order of
    // the storing branch.
    kShape::SerializeGeometry(ar);
    if (ar.IsStoring()) {
        ar << m_f->apex << m_f->tangent1 << m_f->tangent2;
        ar << m_f->crossPos1 << m_f->crossPos2 << m_f->tangentPos1 << m_f->tangentPos2 << m_f->setback1 << m_f->setback2;
        ar << m_f->street1 << m_f->edge1 << m_f->street2 << m_f->edge2;
        return;
    }
    Fields& f = m_f.Change();
    ar >> f.apex >> f.tangent1 >> f.tangent2;
    ar >> f.crossPos1 >> f.crossPos2 >> f.tangentPos1 >> f.tangentPos2 >> f.setback1 >> f.setback2;
    ar >> f.street1 >> f.edge1 >> f.street2 >> f.edge2;
    // The curve is not stored, so it has to be flattened anew from the loaded points.
    MarkDirty();
}

// --- input -----------------------------------------------------------------------------

void kCrbRet::ExecuteCommand(kCmdRecord& record, kCmdGroup& group)
{
    // Handles the two setback verbs and passes the others to the base. Only the setbacks change
    // here; the tangent points and positions stay until the street recalculation queued at the end
    // works with the new values, so the curve need not be marked dirty.
    const bool increase = record.m_strVerb == "INCSETBACK";
    if (!increase && record.m_strVerb != "DECSETBACK") {
        kShape::ExecuteCommand(record, group);
        return;
    }
    // One world unit expressed in logical units at the context's scale, so a step means the same
    // length in drawings of different scale.
    const double step = ScaleOf(record.m_pContext).WorldToLogical(1.0);
    // The state has to be saved before the fields change, since the morph command is given it as
    // the shape's former state.
    HGLOBAL before = SaveState();
    Fields& f = m_f.Change();
    if (increase) {
        f.setback1 += step;
        f.setback2 += step;
    } else {
        // A setback stops at zero: 0.5 less a step of 2 gives 0, not -1.5. Each side is clamped on
        // its own, so unequal setbacks can become equal here.
        f.setback1 = std::max(f.setback1 - step, 0.0);
        f.setback2 = std::max(f.setback2 - step, 0.0);
    }
    const UINT name = increase ? kStringIncreaseSetbacks : kStringDecreaseSetbacks;
    // The morph goes into the group before the recalculation, which depends on the setbacks it
    // covers.
    group.AddCommand(new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before, LoadString(name)));
    group.AddCommand(new kCmdRecalcStreets(group.GetDrawing(), group.GetPathStack()));
}

void kCrbRet::OnCommand(kCommandEvent& event, kCmdGroup& group)
{
    if (event.m_nId != kCmdIdProperties) {
        kShape::OnCommand(event, group);
        return;
    }
    group.AddCommand(new kCmdEditStyle(group.GetDrawing(), group.GetPathStack(), "Shape Properties",
                                       {kCmdEditStyle::kBorderPage}, "Edit Style"));
}

void kCrbRet::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    if (event.m_nCode != kMouseEvent::kRightUp) {
        kShape::OnMouseEvent(event, group);
        return;
    }
    // The menu is shown by the context, so without one the click does nothing.
    if (event.m_pContext)
        event.m_pContext->RequestPopupMenu(kContextMenuId, event.m_point);
}

// --- geometry --------------------------------------------------------------------------

void kCrbRet::Transform(const Matrix& matrix)
{
    Fields& f = m_f.Change();
    f.apex.Transform(matrix);
    f.tangent1.Transform(matrix);
    f.tangent2.Transform(matrix);
    MarkDirty();
}

void kCrbRet::Scale(double factor)
{
    // Points and distances take the same factor, which keeps each setback in step with its
    // positions: crossing 100, tangent 130 and setback 30 become 200, 260 and 60 at factor 2.
    Fields& f = m_f.Change();
    m_style.Scale(factor);
    for (SPoint* point : {&f.apex, &f.tangent1, &f.tangent2})
        point->Scale(factor);
    for (double* value : {&f.crossPos1, &f.tangentPos1, &f.setback1, &f.crossPos2, &f.tangentPos2, &f.setback2})
        *value *= factor;
    MarkDirty();
}

void kCrbRet::MoveBy(const SSize& offset)
{
    Fields& f = m_f.Change();
    for (SPoint* point : {&f.apex, &f.tangent1, &f.tangent2})
        point->Offset(offset);
    // A shift does not alter the curve's form, so the flattened points are moved along instead of
    // being made again. Leaving this out would draw and hit the curve at its old place.
    m_curve.Offset(offset);
}

// --- drawing ---------------------------------------------------------------------------

void kCrbRet::RefreshCurve(Sdc* dc) const
{
    // With a drawing context the curve is offered for updating on each call, as the flatness
    // needed depends on that context. Without one it is made only when dirty; otherwise the hit
    // test takes the vertices as the last caller left them.
    if (dc)
        m_curve.UpdateForQuadBezier(m_f->tangent1, m_f->apex, m_f->tangent2, *dc);
    else if (m_curve.dirty)
        m_curve.UpdateForQuadBezier(m_f->tangent1, m_f->apex, m_f->tangent2, kHitFlatness);
}

void kCrbRet::DrawApexMark(Sdc& dc)
{
    if (!dc.m_bEditorWindow || !dc.ShowApexMarks())
        return;
    ScopedStyle style(dc, kApexMarkPreset);
    SPoint device = m_f->apex;
    // The apex is converted while the logical mapping is still in force; after the switch to
    // device mapping the conversion would no longer give its place on screen.
    dc.LPtoDP(device);
    dc.SetDeviceMapping();
    // The box reaches 3 back and 4 forward because GDI leaves out the right and bottom edges, so
    // the mark stays centred on the apex at any zoom.
    dc.DeviceEllipse(device.x - 3, device.y - 3, device.x + 4, device.y + 4);
    dc.SetPixel(device.x, device.y, kApexPixel);
    dc.RestoreMapping();
}

void kCrbRet::Draw(Sdc& dc)
{
    // The mark comes first so that the curve is painted over it, and outside the scope of the
    // curve's own style.
    DrawApexMark(dc);
    ScopedStyle style(dc, m_style);
    RefreshCurve(&dc);
    m_curve.Draw(dc, true);
}

// Draws the bare curve with whatever style the context has selected, without the apex mark, so
// that the caller decides how a drag looks.
void kCrbRet::DrawOverlay(Sdc& dc)
{
    RefreshCurve(&dc);
    m_curve.Draw(dc, true);
}

void kCrbRet::DrawDragImage(Sdc& dc)
{
    DrawOverlay(dc);
}

// --- dragging --------------------------------------------------------------------------

void kCrbRet::CreateHandles(Sdc& dc, kHandleList& handles)
{
    // The handles sit exactly on the tangent points; BeginHandleDrag tells the two apart by
    // comparing the grip with these points. The apex gets none, as it follows from the streets.
    for (const SPoint* tangent : {&m_f->tangent1, &m_f->tangent2})
        handles.push_back(std::make_unique<kSquareHandle>(*tangent, *tangent, 0, IDC_CROSS, kGripPriority, 0, dc));
}

bool kCrbRet::BeginHandleDrag(kMouseEvent& event, kIntContext& context)
{
    Sdc* dc = context.GetSdc();
    SPoint grip;
    if (!dc || !GripUnder(*this, *dc, event.m_anchor, grip))
        return false;
    int mode = 0;
    // When both tangents coincide the first one is taken. A grip at neither point starts no drag.
    if (grip == m_f->tangent1)
        mode = kDragTangent1;
    else if (grip == m_f->tangent2)
        mode = kDragTangent2;
    else
        return false;
    SRect bounds;
    GetBoundsWithHandles(bounds, *dc, false);
    m_style.AddDragTracker(*this, bounds, mode, event.m_anchor);
    // Reports whether a tracker was in fact set up, rather than assuming so.
    return IsDragging();
}

void kCrbRet::DragStep(kMouseEvent& event, kCmdGroup& group)
{
    kDrawing* drawing = group.GetDrawing();
    kIndexPath path = group.GetPathStack();
    if (!drawing || path.empty())
        return;
    // The layer holding this curb return is the path without its last id.
    kShape* container = drawing->FindByPath(path, 0, static_cast<int>(path.size()) - 1);
    if (!container)
        return;
    Sdc* dc = event.m_pContext ? event.m_pContext->GetSdc() : nullptr;
    // The image is drawn at the old place before the fields move, because afterwards the old
    // outline can no longer be produced, and then once more at the new place.
    if (dc)
        DrawDragImage(*dc);
    DragWithin(event.m_point, *container);
    if (dc)
        DrawDragImage(*dc);
}

void kCrbRet::DragWithin(const SPoint& point, kShape& container)
{
    // Both stripes must be found even though one tangent moves; with either of them or the tracker
    // missing, the step changes nothing.
    const kSCStrp* edge1 = FindEdge(container, m_f->street1, m_f->edge1);
    const kSCStrp* edge2 = FindEdge(container, m_f->street2, m_f->edge2);
    ksDragTracker* tracker = m_style.FindDragTracker();
    if (!edge1 || !edge2 || !tracker)
        return;
    Fields& f = m_f.Change();
    if (tracker->m_nMode == kDragTangent1) {
        // The mouse point is snapped to the stripe first, and the distance is measured from the
        // snapped point, so the tangent cannot leave its edge. With the crossing at 100 and the
        // snapped point at distance 72, the setback becomes 28. The crossing and the apex stay
        // put.
        f.tangent1 = edge1->Stripe().NearestPoint(point);
        f.tangentPos1 = edge1->Stripe().DistanceAlong(f.tangent1);
        f.setback1 = std::fabs(f.crossPos1 - f.tangentPos1);
    } else if (tracker->m_nMode == kDragTangent2) {
        f.tangent2 = edge2->Stripe().NearestPoint(point);
        f.tangentPos2 = edge2->Stripe().DistanceAlong(f.tangent2);
        f.setback2 = std::fabs(f.crossPos2 - f.tangentPos2);
    }
    MarkDirty();
}

void kCrbRet::EndDrag(kMouseEvent& event, kCmdGroup& group)
{
    kShape::EndDrag(event, group);
    // The drag changed this curb return alone; what depends on it is brought up to date by the
    // recalculation, queued after the base has finished the drag.
    group.AddCommand(new kCmdRecalcStreets(group.GetDrawing(), group.GetPathStack()));
}

int kCrbRet::AppendDescription(std::ostream&, kIntContext*, const kScale&, kSettings&)
{
    return 0;
}

// --- bounds and hits -------------------------------------------------------------------

void kCrbRet::GetBounds(SRect& bounds) const
{
    // Asked of every curb return each time the layer's bounds are; in one go.
    bounds.left = std::min(std::min(m_f->tangent1.x, m_f->tangent2.x), m_f->apex.x);
    // The y axis points up here, so top takes the largest y and bottom the smallest. A quadratic
    // curve stays within the triangle of its end and control points, so this box holds the curve
    // without flattening it; the line's width is not included.
    bounds.top = std::max(std::max(m_f->tangent1.y, m_f->tangent2.y), m_f->apex.y);
    bounds.right = std::max(std::max(m_f->tangent1.x, m_f->tangent2.x), m_f->apex.x);
    bounds.bottom = std::min(std::min(m_f->tangent1.y, m_f->tangent2.y), m_f->apex.y);
}

int kCrbRet::Reach() const
{
    // Half the line width plus one, taken from the low 16 bits of the value: a width of 10 reaches
    // 6, and a width of 0 still reaches 1.
    return static_cast<int>(LineWidth() & 0xFFFF) / 2 + 1;
}

bool kCrbRet::HitTest(const SPoint& point, double tolerance) const
{
    RefreshCurve(nullptr);
    // The tolerance is never less than the line's own reach, so a point on a thick line hits even
    // when the caller asks for a finer tolerance.
    return m_curve.HitTest(point, std::max(tolerance, static_cast<double>(Reach())));
}

double kCrbRet::Distance(const SPoint& point) const
{
    RefreshCurve(nullptr);
    // Measured to the nearest vertex of the flattened curve, then reduced by the line's reach: 25
    // away with a reach of 6 gives 19, and 4 away gives 0 rather than a negative distance.
    return std::max(m_curve.NearestVertexDistance(point) - Reach(), 0.0);
}

// --- queries of the rebuild ------------------------------------------------------------

bool kCrbRet::Matches(const kBorderManager& b1, const kBorderManager& b2) const
{
    // The two borders may be given in either order, but each has to match a different side.
    return (b1.Is(m_f->street1, m_f->edge1) && b2.Is(m_f->street2, m_f->edge2)) ||
           (b2.Is(m_f->street1, m_f->edge1) && b1.Is(m_f->street2, m_f->edge2));
}

bool kCrbRet::ContainsPositionOn(const kBorderManager& border, double distance) const
{
    // The first side lying on the border decides; a border that belongs to neither side gives
    // false.
    for (int side : {1, 2}) {
        const Side s = SideOf(side);
        if (border.Is(s.street, s.edge))
            return IsBetween(distance, s.crossPos, s.tangentPos);
    }
    return false;
}

bool kCrbRet::Overlaps(const kCrbRet& other) const
{
    // The first edge stripe found to be shared settles the answer, even when that answer is no.
    // Stretches on different stripes are not comparable, as their distances start from different
    // places.
    for (int mine : {1, 2}) {
        const Side a = SideOf(mine);
        for (int theirs : {1, 2}) {
            const Side b = other.SideOf(theirs);
            if (a.street == b.street && a.edge == b.edge)
                return RangesOverlap(a.crossPos, a.tangentPos, b.crossPos, b.tangentPos);
        }
    }
    return false;
}

// Joins two corners whose stretches overlap on a shared border by letting both tangents meet
// halfway. Both objects are changed; crossings, apexes and setbacks keep their values, and a side
// without a shared border or without overlap is left alone.
void kCrbRet::MergeWith(kCrbRet& other)
{
    Fields& mine = m_f.Change();
    Fields& theirs = other.m_f.Change();
    const SPoint middle = Midpoint(mine.apex, theirs.apex);
    auto mergeSide = [&](double& crossPos, double& tangentPos, SPoint& tangent, int street, int edge) {
        for (int side : {1, 2}) {
            const bool first = side == 1;
            const int otherStreet = first ? theirs.street1 : theirs.street2;
            const int otherEdge = first ? theirs.edge1 : theirs.edge2;
            if (otherStreet != street || otherEdge != edge)
                continue;
            double& otherCross = first ? theirs.crossPos1 : theirs.crossPos2;
            double& otherTangentPos = first ? theirs.tangentPos1 : theirs.tangentPos2;
            SPoint& otherTangent = first ? theirs.tangent1 : theirs.tangent2;
            if (!RangesOverlap(crossPos, tangentPos, otherCross, otherTangentPos))
                return;
            // The meeting place is halfway between the crossings, not between the tangents:
            // crossings at 100 and 160 put both tangents at 130. The point used for it is the
            // midpoint of the two apexes.
            const double m = (crossPos + otherCross) / 2.0;
            tangentPos = m;
            otherTangentPos = m;
            tangent = middle;
            otherTangent = middle;
            return;
        }
    };
    mergeSide(mine.crossPos1, mine.tangentPos1, mine.tangent1, mine.street1, mine.edge1);
    mergeSide(mine.crossPos2, mine.tangentPos2, mine.tangent2, mine.street2, mine.edge2);
    MarkDirty();
    other.MarkDirty();
}

void kCrbRet::AddTangentsTo(std::vector<kBorderManager*>& borders) const
{
    int matched = 0;
    for (kBorderManager* border : borders) {
        // A curb return has two sides, so once two borders have matched the rest of the list need
        // not be searched.
        if (matched == 2)
            break;
        const kSCStrp* edge = border->GetEdge();
        bool inside = false;
        double position = 0.0;
        // A border without an edge stripe is given length 0, so no position can lie inside it. It
        // still counts as matched, as does one whose tangent falls outside the stripe.
        if (!TangentInside(border->GetStreetId(), border->GetEdgeId(), edge ? edge->Stripe().GetLength() : 0.0, inside,
                           position))
            continue;
        ++matched;
        if (inside)
            border->AddCrossing(position);
    }
}

bool kCrbRet::TangentInside(int streetId, int edgeId, double length, bool& inside, double& position) const
{
    if (streetId == m_f->street1 && edgeId == m_f->edge1)
        position = m_f->tangentPos1;
    else if (streetId == m_f->street2 && edgeId == m_f->edge2)
        position = m_f->tangentPos2;
    else
        return false;
    // Both ends are excluded because the stripe's ends bound the stretches anyway: on a length of
    // 500, a tangent at 120 cuts it, while 0 and 500 do not. When the border is not one of the two
    // sides, neither output is written.
    inside = 0.0 < position && position < length;
    return true;
}

// --- break lines -----------------------------------------------------------------------

int kCrbRet::StreetSide(int streetId) const
{
    // Gives 1 or 2 for the side on that street and 0 for none. If both sides lie on the same
    // street, side 1 is the answer.
    if (m_f->street1 == streetId)
        return 1;
    if (m_f->street2 == streetId)
        return 2;
    return 0;
}

int kCrbRet::Direction(int side) const
{
    const Side s = SideOf(side);
    // A tangent farther along the stripe than the crossing gives 1, which a break line takes as
    // areaBefore: with the crossing at 100 and the tangent at 140, the intersection lies toward
    // the street's start. Equal positions give 0.
    return s.crossPos < s.tangentPos ? 1 : 0;
}

// Goes the caller's setback, not the stored one, from the crossing toward the tangent. Crossing
// 100 and setback 25 give position 125 with the tangent at 140, and 75 with it at 60. When
// crossing and tangent coincide there is no direction to go, so the result stays at the apex.
void kCrbRet::BreakPointOnSide(int side, double& position, SPoint& point, double setback) const
{
    const Side s = SideOf(side);
    point = m_f->apex;
    position = s.crossPos;
    if (s.crossPos == s.tangentPos)
        return;
    point.MoveToward(s.tangent, setback);
    position = s.crossPos < s.tangentPos ? s.crossPos + setback : s.crossPos - setback;
}

void kCrbRet::BreakPointOnSide1(double& position, SPoint& point, double setback) const
{
    BreakPointOnSide(1, position, point, setback);
}

void kCrbRet::BreakPointOnSide2(double& position, SPoint& point, double setback) const
{
    BreakPointOnSide(2, position, point, setback);
}

// Position, first end and direction are those of this curb return, and the other supplies only the
// second end. As a break's position runs along the street's first edge stripe, this has to be the
// curb return at that edge.
void kCrbRet::PairedBreakLine(int mine, const kCrbRet& other, double position, const SPoint& from, const SPoint& to,
                              int pairing, kBreakLine& line) const
{
    line.position = position;
    line.pointA = from;
    line.pointB = to;
    line.curbReturnA = GetId();
    line.curbReturnB = other.GetId();
    line.areaBefore = Direction(mine);
    line.pairing = pairing;
}

void kCrbRet::BreakPointsOn(int streetId, const kCrbRet& other, double setback, double& position, SPoint& mine,
                            SPoint& theirs) const
{
    double ignored = 0.0;
    // The other's position is dropped, as it runs along its own stripe and the break line keeps
    // just the one on the first edge.
    BreakPointOnSide(StreetSide(streetId), position, mine, setback);
    other.BreakPointOnSide(other.StreetSide(streetId), ignored, theirs, setback);
}

kCrbRet::SideRecord kCrbRet::RecordOf(int side) const
{
    // The edge, tangent and distances come from the side asked for, while the other street and
    // edge come from the opposite one: side 1 yields edge1 together with street2 and edge2.
    const bool first = side == 1;
    SideRecord record;
    record.curbReturn = GetId();
    record.side = side;
    record.edge = first ? m_f->edge1 : m_f->edge2;
    record.otherStreet = first ? m_f->street2 : m_f->street1;
    record.otherEdge = first ? m_f->edge2 : m_f->edge1;
    record.apex = m_f->apex;
    record.tangent = first ? m_f->tangent1 : m_f->tangent2;
    record.crossPos = first ? m_f->crossPos1 : m_f->crossPos2;
    record.tangentPos = first ? m_f->tangentPos1 : m_f->tangentPos2;
    return record;
}

bool kCrbRet::MakeBreakLinePair(int streetId, const kCrbRet& other, double setback, kBreakLine& line) const
{
    double position = 0.0;
    SPoint mine;
    SPoint theirs;
    BreakPointsOn(streetId, other, setback, position, mine, theirs);
    return MakeBreakLinePair(streetId, other, position, mine, theirs, line);
}

bool kCrbRet::MakeBreakLinePair(int streetId, const kCrbRet& other, double position, const SPoint& from,
                                const SPoint& to, kBreakLine& line) const
{
    const int mine = StreetSide(streetId);
    const int theirs = other.StreetSide(streetId);
    if (mine == 0 || theirs == 0)
        return false;
    // 3 minus the side swaps 1 and 2, giving the side on the crossing street. The two curb returns
    // pair only if those sides lie on the same edge of the same street and both point the same way
    // along this one; otherwise the line is left untouched.
    const Side myOther = SideOf(3 - mine);
    const Side theirOther = other.SideOf(3 - theirs);
    if (myOther.street != theirOther.street || myOther.edge != theirOther.edge)
        return false;
    if (Direction(mine) != other.Direction(theirs))
        return false;
    PairedBreakLine(mine, other, position, from, to, kBreakLine::kPairedOnBorder, line);
    return true;
}

bool kCrbRet::MakeBreakLineNear(int streetId, double streetWidth, const kCrbRet& other, double setback,
                                kBreakLine& line) const
{
    double position = 0.0;
    SPoint mine;
    SPoint theirs;
    BreakPointsOn(streetId, other, setback, position, mine, theirs);
    return MakeBreakLineNear(streetId, streetWidth, other, position, mine, theirs, line);
}

bool kCrbRet::MakeBreakLineNear(int streetId, double streetWidth, const kCrbRet& other, double position,
                                const SPoint& from, const SPoint& to, kBreakLine& line) const
{
    const int mine = StreetSide(streetId);
    const int theirs = other.StreetSide(streetId);
    if (mine == 0 || theirs == 0 || Direction(mine) != other.Direction(theirs))
        return false;
    // Strictly less than the width: at a width of 200, tangents at 500 and 650 pair, while 500 and
    // 700 do not. Written as a negated comparison, it also refuses a NaN distance.
    if (!(std::fabs(SideOf(mine).tangentPos - other.SideOf(theirs).tangentPos) < streetWidth))
        return false;
    PairedBreakLine(mine, other, position, from, to, kBreakLine::kPairedNear, line);
    return true;
}

bool kCrbRet::MakeBreakLineSingle(int streetId, const kSCStrp& firstEdge, const kSCStrp& lastEdge, double setback,
                                  kBreakLine& line) const
{
    const int side = StreetSide(streetId);
    if (side == 0)
        return false;
    double position = 0.0;
    SPoint point;
    BreakPointOnSide(side, position, point, setback);
    const int edge = SideOf(side).edge;
    // On the first edge the position already runs along the right stripe; the far end is projected
    // onto the last edge and gets id 0, since no curb return stands there.
    if (firstEdge.GetId() == edge) {
        const SPoint across = lastEdge.Stripe().NearestPoint(point);
        line = kBreakLine(position, point, across, GetId(), 0, Direction(side), kBreakLine::kSingle);
        return true;
    }
    if (lastEdge.GetId() == edge) {
        const SPoint across = firstEdge.Stripe().NearestPoint(point);
        // On the last edge the ends change places, and the position is measured again along the
        // first edge at the projected point, because a distance along the last edge would not fit
        // there.
        line = kBreakLine(firstEdge.Stripe().DistanceAlong(across), across, point, 0, GetId(), Direction(side),
                          kBreakLine::kSingle);
        return true;
    }
    return false;
}

// --- text ------------------------------------------------------------------------------

std::string kCrbRet::GetSetbackText(const kScale& scale, kSettings& settings) const
{
    // Measured from the points as they lie now, not taken from the stored setbacks, so the text
    // follows a drag.
    const std::string s1 = scale.FormatLengthForUser(RoundToInt(m_f->apex.Distance(m_f->tangent1)), settings);
    const std::string s2 = scale.FormatLengthForUser(RoundToInt(m_f->apex.Distance(m_f->tangent2)), settings);
    std::string text = "Setbacks: " + s1;
    // The formatted texts are compared, not the lengths, so setbacks that differ by less than the
    // display shows appear once.
    if (s1 != s2)
        text += " & " + s2;
    return text;
}
