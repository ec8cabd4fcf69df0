/*
 * Handles a street stripe made of two patterned lines: the main stripe, whose profile can carry
 * sideways offsets, and an axis extension along the band edge. Place puts both on the same edge,
 * and UpdateAxisExtension then hides the extension inside a window computed from the main
 * profile's offsets. A drag starts in BeginHandleDrag, which picks the grip's mode and index;
 * DragTo and EndDrag read them back from the drag tracker, and EndDrag finally queues a street
 * recalculation. The m_bHasAxisExtension flag decides whether the extension is drawn, hit and
 * saved.
 */
#include "kSCStrp.h"

#include "StripeShapeSupport.h"
#include "common/model/ShapeGrips.h"
#include "kFrStrp.h"

#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/figures/ArcPieces.h"
#include "common/figures/olArc.h"
#include "common/figures/olPolyArc.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/model/ScopedStyle.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdRecalcStreets.h"
#include "common/model/kToolMsgRecord.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksHandleCache.h"
#include "platform/base/CArchive.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>

IMPLEMENT_SERIAL(kSCStrp, kStComp, 1)

namespace {

kStrpPtrn DefaultSegment(double start, std::int16_t type)
{
    kStrpPtrn segment = kStrpPtrn::Default();
    segment.start = start;
    segment.type = type;
    return segment;
}

// The figure a wrapper holds, through any depth of wrappers.
const outlineFigure& Unwrapped(const outlineFigure& figure)
{
    const outlineFigure* inner = &figure;
    while (const auto* wrap = dynamic_cast<const olWrap*>(inner))
        inner = &wrap->GetFigure();
    return *inner;
}

// The band edge at the offset from the centreline, as a chain of arcs; null when none
// can be made.
std::unique_ptr<olPolyArc> EdgeChain(const outlineFigure& wrapped, int offset)
{
    const outlineFigure& centreline = Unwrapped(wrapped);
    // The wrappers are removed first because these casts look at the figure's own type, and a
    // wrapper would hide an arc from them.
    const auto* arc = dynamic_cast<const olArc*>(&centreline);
    if (!arc) {
        std::unique_ptr<outlineFigure> copy(centreline.ParallelCopy(offset));
        if (auto* chain = dynamic_cast<olPolyArc*>(copy.get())) {
            // The copy gives up the object only once the cast has shown that it is a chain, so
            // exactly one pointer owns it at any time.
            copy.release();
            return std::unique_ptr<olPolyArc>(chain);
        }
        if (!copy)
            return nullptr;
        auto chain = std::make_unique<olPolyArc>();
        chain->SetSingle(*copy);
        return chain;
    }
    // A single arc is offset by points: its two ends are moved sideways and joined by a straight
    // edge. If the centreline is curved, the edge is then bent to pass through the offset midpoint
    // as well.
    const SPoint start = centreline.OffsetPerpendicular(centreline.GetStart(), offset);
    const SPoint end = centreline.OffsetPerpendicular(centreline.GetEnd(), offset);
    olArc edge(start, end, olArc::kStraight, SPoint(0, 0));
    if (!centreline.IsStraight())
        edge.FitThroughPoint(centreline.OffsetPerpendicular(centreline.GetMidpoint(), offset));
    return std::make_unique<olPolyArc>(edge);
}

} // namespace

kSCStrp::kSCStrp() : m_stripe(SPoint(0, 0), SPoint(100, 100), 0, SPoint(0, 0)),
                     m_axisExtension(SPoint(0, 0), SPoint(100, 100), 0, SPoint(0, 0))
{
}

kSCStrp::kSCStrp(const SPoint& start, const SPoint& end) : m_stripe(start, end, 0, SPoint(0, 0)),
                                                           m_axisExtension(start, end, 0, SPoint(0, 0))
{
    // A new stripe has no offsets, so its extension starts out as one invisible segment over the
    // whole length.
    HideAxisExtension();
}

// The edit-offsets flag is not copied; the copy starts with that member's default.
kSCStrp::kSCStrp(const kSCStrp& other) : kStComp(), m_stripe(other.m_stripe),
                                         m_bHasAxisExtension(other.m_bHasAxisExtension),
                                         m_axisExtension(other.m_axisExtension)
{
    m_style.CopyFrom(other.m_style);
}

kSCStrp::~kSCStrp() = default;

void kSCStrp::HideAxisExtension()
{
    m_axisExtension.SetSinglePattern(DefaultSegment(0.0, kStrpPtrn::kInvisible));
}

// --- records ---------------------------------------------------------------------------

void kSCStrp::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion); // every version reads the same way
    kShape::Serialize(ar);
    SerializeStripes(ar);
}

void kSCStrp::SerializeGeometry(CArchive& ar)
{
    SerializeStripes(ar);
}

void kSCStrp::SerializeStripes(CArchive& ar)
{
    // The order is the file format: main stripe, edit-offsets flag, extension flag, then the
    // extension's record only if its flag is exactly 1. The reading branch must test the same
    // value, or everything after the stripe would be read out of step.
    m_stripe.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_bEditOffsets << m_bHasAxisExtension;
        if (m_bHasAxisExtension == 1)
            m_axisExtension.Serialize(ar);
        return;
    }
    ar >> m_bEditOffsets >> m_bHasAxisExtension;
    if (m_bHasAxisExtension == 1) {
        m_axisExtension.Serialize(ar);
        return;
    }
    // No extension was stored, so one is made from the main stripe to give it a matching profile.
    // It is then hidden so that it doesn't double the stripe.
    m_axisExtension.CopyFrom(m_stripe);
    HideAxisExtension();
}

// --- input -----------------------------------------------------------------------------

void kSCStrp::ExecuteCommand(kCmdRecord& record, kCmdGroup& group)
{
    if (!RunPatternVerb(*this, m_stripe, record, group))
        kShape::ExecuteCommand(record, group);
}

void kSCStrp::SetEditOffsets(bool on)
{
    m_bEditOffsets = on ? 1 : 0;
    // CreateHandles offers different handles depending on this flag, so those made under the old
    // setting must go.
    RemoveHandles();
}

olStrp& kSCStrp::StripeForTool(const SPoint& point, kIntContext* context)
{
    if (!HasAxisExtension())
        return m_stripe;
    // The extension is chosen only when the point is out of the main stripe's range and within its
    // own, so the main stripe wins where both are close. With a tolerance of 5 and a reach of 2,
    // the range is 10: a point 20 from the main stripe and 8 from the extension gives 18 and 6,
    // and the extension is taken. Without a context the tolerance is 0.
    const double twice = 2.0 * (context ? context->PickTolerance() : 0.0);
    const double reach = Reach();
    if (twice < m_stripe.Distance(point) - reach && twice >= m_axisExtension.Distance(point) - reach)
        return m_axisExtension;
    return m_stripe;
}

void kSCStrp::SetPatternAt(const std::string& patternName, const SPoint& point, kIntContext* context,
                           kSettings& settings)
{
    StripeForTool(point, context).SetPatternAt(patternName, point, ScaleOf(context), settings);
}

void kSCStrp::PaintRangeOnSide(const SPoint& from, const SPoint& to, const kScale& scale, kSettings& settings, int side,
                               std::int16_t type)
{
    // Side 0 paints the extension alone, side 1 the main stripe alone, and any other value both.
    if (side != 1)
        m_axisExtension.PaintRange(from, to, type, scale, settings);
    if (side != 0)
        m_stripe.PaintRange(from, to, type, scale, settings);
}

int kSCStrp::IsMainStripeNearer(const SPoint& point) const
{
    if (!HasAxisExtension())
        return 1;
    // A tie goes to the main stripe.
    return m_stripe.Distance(point) <= m_axisExtension.Distance(point) ? 1 : 0;
}

int kSCStrp::IntersectMain(const kSCStrp& other, kIntersectColl& collector) const
{
    // Only the main profiles are compared; the extensions take no part.
    return m_stripe.GetProfile().Intersect(other.m_stripe.GetProfile(), collector, false);
}

kShape* kSCStrp::QueryToolMessage(kToolMsgRecord& record)
{
    kIntContext* context = record.m_pContext;
    // A preview is shown in a window: without one there is nothing to show.
    if (!context)
        return nullptr;
    const olStrp& chosen = StripeForTool(record.m_point, context);
    auto preview = std::make_unique<kFrStrp>(chosen);
    // Each zone is copied one by one, so the preview works on zones of its own and changes to them
    // don't reach this stripe.
    kZoneArray zones;
    for (const auto& zone : chosen.Zones())
        zones.push_back(std::make_unique<kZone>(*zone));
    preview->Stripe().SetZones(zones);
    preview->ShowPatternPreview(record.m_strArgs[0], record.m_point, *context);
    // The caller takes ownership of the preview.
    return preview.release();
}

// --- layout ----------------------------------------------------------------------------

void kSCStrp::Place(const outlineFigure& centreline, int offset)
{
    std::unique_ptr<olPolyArc> edge = EdgeChain(centreline, offset);
    // When no edge can be made, both stripes keep their former profiles.
    if (!edge)
        return;
    // The main stripe must read the edge before the next line gives it away to the extension. The
    // window is computed last because it depends on both profiles.
    m_stripe.SetFromPolyArc(*edge);
    m_axisExtension.SetProfile(edge.release());
    UpdateAxisExtension();
}

void kSCStrp::UpdateAxisExtension()
{
    const outlineFigure& profile = m_stripe.GetProfile();
    // Without offsets the extension would only repeat the main stripe, so it is hidden along its
    // whole length.
    if (!profile.HasOffset()) {
        HideAxisExtension();
        return;
    }
    double a = 0.0;
    double s = 0.0;
    double c = 0.0;
    double e = 0.0;
    if (!profile.GetOffsetExtents(a, s, c, e))
        return;
    const double length = m_axisExtension.GetLength();
    // The window's ends are divided by this length below, so a line without length is left as it
    // is.
    if (length <= 0.0)
        return;
    // The hidden window runs from d0 to f. A zero offset on one side opens the window to that end
    // of the line; otherwise it stops short by kWindowReach times the offset's size. With a length
    // of 1000, s at 300, e at 700 and that product 60 on both sides, d0 is 240 and f is 760, so fs
    // is 0.24 and fe is 0.76. Both are held within the line.
    const double d0 = a == 0.0 ? 0.0 : std::max(0.0, s - kWindowReach * std::fabs(a));
    const double f = c == 0.0 ? length : std::min(kWindowReach * std::fabs(c) + e, length);
    const double fs = d0 / length;
    const double fe = f / length;

    kSPArray segments;
    segments.CopyFrom(m_axisExtension.Patterns());
    const int n = segments.GetSize();
    auto hidden = [&](int i) { return segments[i].type == kStrpPtrn::kInvisible; };
    // The existing pattern is kept if it still suits the window, so that the user's segments
    // outside it survive. It does not suit with fewer than two segments, with a visible end where
    // the window reaches that end, or with a hidden end when both offsets are set.
    bool rebuild = n < 2;
    if (!rebuild) {
        if (a == 0.0 && !hidden(0))
            rebuild = true;
        if (c == 0.0 && !hidden(n - 1))
            rebuild = true;
        if (a != 0.0 && c != 0.0 && (hidden(0) || hidden(n - 1)))
            rebuild = true;
    }
    if (rebuild) {
        // The fresh pattern is solid, hidden, solid, and leaves out a solid part that would have
        // no length. When the window covers the whole line, only the hidden segment remains.
        kSPArray fresh;
        if (d0 > 0.0)
            fresh.Add(new kStrpPtrn(DefaultSegment(0.0, kStrpPtrn::kSingleSolid)));
        fresh.Add(new kStrpPtrn(DefaultSegment(fs, kStrpPtrn::kInvisible)));
        if (f < length)
            fresh.Add(new kStrpPtrn(DefaultSegment(fe, kStrpPtrn::kSingleSolid)));
        m_axisExtension.SetPatterns(fresh);
        return;
    }

    // The segment ending the window at w: the last one after it starting at or before fe
    // (the next one when none does) starts at fe; those between go.
    auto closeWindow = [&](int w) {
        const int count = segments.GetSize();
        if (w + 1 >= count)
            return;
        // Take a window at index 0 followed by segments starting at 0.3, 0.6 and 0.9, with fe at
        // 0.7. The one at 0.6 is the last not beyond fe, so it moves to 0.7 and the one at 0.3 is
        // removed, leaving 0, 0.7 and 0.9. Removing from the back keeps the lower indexes valid.
        int last = w + 1;
        for (int j = w + 1; j < count; ++j) {
            if (segments[j].start <= fe)
                last = j;
        }
        segments[last].start = fe;
        for (int j = last - 1; j > w; --j)
            segments.RemoveAt(j);
    };
    if (d0 == 0.0) {
        // The first segment can still be visible here when the start has an offset but d0 was held
        // at 0. A hidden segment is then put in front to carry the window.
        if (!hidden(0))
            segments.InsertAt(0, new kStrpPtrn(DefaultSegment(0.0, kStrpPtrn::kInvisible)));
        closeWindow(0);
    } else if (f == length) {
        // The window runs to the end, so the last segment carries it from fs on. Of the others,
        // those after the last one starting before fs are removed. Starts of 0, 0.2, 0.5 and a
        // hidden 0.7 with fs at 0.4 become 0, 0.2 and 0.4.
        if (hidden(n - 1))
            segments[n - 1].start = fs;
        else
            segments.Add(new kStrpPtrn(DefaultSegment(fs, kStrpPtrn::kInvisible)));
        const int count = segments.GetSize();
        int k = 0;
        for (int j = 0; j < count - 1; ++j) {
            if (segments[j].start < fs)
                k = j;
        }
        for (int j = count - 2; j > k; --j)
            segments.RemoveAt(j);
    } else {
        // Both ends stay visible here, so the window is the first hidden segment between them;
        // without one the pattern is left alone.
        int w = -1;
        for (int j = 1; j <= n - 2 && w < 0; ++j) {
            if (hidden(j))
                w = j;
        }
        if (w < 0)
            return;
        segments[w].start = fs;
        // Segments before the window that now start after fs are removed, but never the first one.
        // Each removal moves the window down one place, so w has to follow before closeWindow uses
        // it. With starts of 0, 0.3 and a hidden 0.5, and fs at 0.24, the second goes and w drops
        // from 2 to 1.
        for (int j = w - 1; j >= 1; --j) {
            if (segments[j].start > fs) {
                segments.RemoveAt(j);
                --w;
            }
        }
        closeWindow(w);
    }
    m_axisExtension.SetPatterns(segments);
}

void kSCStrp::FollowMainProfile()
{
    // UpdateAxisExtension changes the extension's pattern but not this flag, so a change of the
    // main profile's offsets needs both calls, as in EndDrag.
    m_bHasAxisExtension = m_stripe.GetProfile().HasOffset() ? 1 : 0;
}

// --- geometry --------------------------------------------------------------------------

void kSCStrp::Transform(const Matrix& matrix)
{
    m_stripe.Transform(matrix);
    m_axisExtension.Transform(matrix);
}

void kSCStrp::Scale(double factor)
{
    m_style.Scale(factor);
    m_stripe.Scale(factor);
    m_axisExtension.Scale(factor);
}

void kSCStrp::MoveBy(const SSize& offset)
{
    m_stripe.Offset(offset);
    m_axisExtension.Offset(offset);
}

void kSCStrp::Rotate(double angle, const SPoint& centre)
{
    m_stripe.Rotate(angle, centre);
    m_axisExtension.Rotate(angle, centre);
}

void kSCStrp::FlipHAbout(int x)
{
    m_stripe.MirrorX(x);
    m_axisExtension.MirrorX(x);
}

void kSCStrp::FlipVAbout(int y)
{
    m_stripe.MirrorY(y);
    m_axisExtension.MirrorY(y);
}

// --- drawing ---------------------------------------------------------------------------

void kSCStrp::Draw(Sdc& dc)
{
    ScopedStyle style(dc, m_style);
    m_stripe.Draw(dc);
    if (HasAxisExtension())
        m_axisExtension.Draw(dc);
}

void kSCStrp::DrawOverlay(Sdc& dc)
{
    m_stripe.DrawConstruction(dc);
    if (HasAxisExtension())
        m_axisExtension.DrawConstruction(dc);
}

void kSCStrp::DrawDragImage(Sdc& dc)
{
    if (const ksDragTracker* tracker = m_style.FindDragTracker()) {
        // During a boundary drag only the boundary being moved is highlighted; any other drag
        // shows the main stripe's whole outline.
        const int index = tracker->m_values[kDragGripIndexSlot];
        if (tracker->m_nMode == kGripMainBoundary) {
            HighlightDraggedBoundary(m_stripe, dc, index);
            return;
        }
        if (tracker->m_nMode == kGripAxisBoundary) {
            m_axisExtension.HighlightBoundary(dc, index);
            return;
        }
    }
    m_stripe.DrawOutline(dc);
}

// --- dragging --------------------------------------------------------------------------

bool kSCStrp::BeginHandleDrag(kMouseEvent& event, kIntContext& context)
{
    Sdc* dc = context.GetSdc();
    SPoint grip;
    if (!dc || !GripUnder(*this, *dc, event.m_anchor, grip))
        return false;
    int mode = 0;
    int index = 0;
    double data = 0.0;
    // The order sets the priority where grips overlap: offset grips while these are being edited,
    // then the main stripe's boundaries, then the extension's. HitBoundary's own mode is replaced
    // by one that tells the two stripes apart, because DragTo and EndDrag choose the stripe by it.
    bool found = EditOffsets() && m_stripe.GetProfile().HitSecondaryGrip(grip, mode, index, data);
    if (!found && m_stripe.HitBoundary(grip, mode, index)) {
        mode = kGripMainBoundary;
        found = true;
    }
    if (!found && HasAxisExtension() && m_axisExtension.HitBoundary(grip, mode, index)) {
        mode = kGripAxisBoundary;
        found = true;
    }
    if (!found)
        return false;
    SRect bounds;
    GetBoundsWithHandles(bounds, *dc, false);
    return StartGripDrag(*this, bounds, event.m_anchor, mode, index, data);
}

void kSCStrp::DragTo(const SPoint& point, kSettings& settings)
{
    ksDragTracker* tracker = m_style.FindDragTracker();
    // Without a tracker there is no drag to carry on.
    if (!tracker)
        return;
    const int index = tracker->m_values[kDragGripIndexSlot];
    switch (tracker->m_nMode) {
    case ksDragTracker::kModeMove:
        kShape::DragTo(point, settings);
        return;
    case kGripAxisBoundary:
        // The axis extension's boundary moves as the main stripe's does.
        m_axisExtension.MoveGrip(point, olStrp::kGripBoundary, index, tracker->m_dGripData);
        return;
    default:
        m_stripe.MoveGrip(point, tracker->m_nMode, index, tracker->m_dGripData);
        return;
    }
}

void kSCStrp::EndDrag(kMouseEvent& event, kCmdGroup& group)
{
    if (const ksDragTracker* tracker = m_style.FindDragTracker()) {
        const int index = tracker->m_values[kDragGripIndexSlot];
        if (tracker->m_nMode == kGripAxisBoundary) {
            // The final boundary position is worked out from the anchor and the drop point, and
            // the pattern is then normalized. The window is not recomputed on this branch; the
            // next Place does that.
            m_axisExtension.MoveBoundary(index, event.m_anchor, event.m_point);
            m_axisExtension.Normalize(0);
        } else {
            if (tracker->m_nMode == kGripMainBoundary)
                m_stripe.MoveBoundary(index, event.m_anchor, event.m_point);
            m_stripe.Normalize(0);
            // Moving an offset grip changes the main profile's extents, so the extension's window
            // must be computed again from them.
            UpdateAxisExtension();
        }
    }
    FollowMainProfile();
    kShape::EndDrag(event, group);
    // The recalculation is queued last, after the stripes, the flag and the base step have taken
    // their final state.
    group.AddCommand(new kCmdRecalcStreets(group.GetDrawing(), group.GetPathStack()));
}

// --- queries ---------------------------------------------------------------------------

int kSCStrp::AppendDescription(std::ostream& text, kIntContext*, const kScale& scale, kSettings& settings)
{
    std::string description;
    // The main stripe alone is described; the extension adds nothing to the text.
    m_stripe.Describe(description, scale, settings);
    text << description;
    return 1;
}

int kSCStrp::Reach() const
{
    // Half the line width plus one, cut to a whole number: a width of 9 gives 5.
    return static_cast<int>(LineWidth() / 2 + 1);
}

void kSCStrp::GetBounds(SRect& bounds) const
{
    bounds = m_stripe.GetBounds();
    bounds.Inflate(Reach(), Reach());
    if (HasAxisExtension())
        bounds.Union(m_axisExtension.GetBounds());
}

void kSCStrp::CreateHandles(Sdc& dc, kHandleList& handles)
{
    // These are the same groups of grips that BeginHandleDrag looks for, under the same
    // conditions. A handle added to one must be added to the other, or it would show without
    // responding.
    if (EditOffsets())
        m_stripe.CreateSecondaryHandles(dc, handles);
    m_stripe.AddBoundaryHandles(dc, handles);
    // So that the axis extension's boundaries can be grabbed too.
    if (HasAxisExtension())
        m_axisExtension.AddBoundaryHandles(dc, handles);
}

bool kSCStrp::HitTest(const SPoint& point, double tolerance) const
{
    if (m_stripe.HitTest(point, tolerance))
        return true;
    return HasAxisExtension() && m_axisExtension.HitTest(point, tolerance);
}

double kSCStrp::Distance(const SPoint& point) const
{
    // The nearer stripe counts, and the reach is taken off: 12 units from the line with a reach of
    // 5 gives 7. Points within the reach give 0, not a negative distance.
    double d = m_stripe.Distance(point);
    if (HasAxisExtension())
        d = std::min(d, m_axisExtension.Distance(point));
    return std::max(d - Reach(), 0.0);
}
