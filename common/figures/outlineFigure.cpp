/*
 * Supplies the dragging, describing and dash cutting that open outlines share, together with
 * neutral defaults for the rest. The shared methods reach the actual geometry through the virtual
 * ones: a drag in TrackMouse shows up through SetStart and SetEnd, and a dash gets its points from
 * AppendPoints. Both dash methods let WalkDashes choose ranges by distance alone and have
 * MakeStripePiece turn each range into points.
 */
#include "outlineFigure.h"

#include "MouseCapture.h"
#include "FigureShapeFactory.h"
#include "common/application/kEnvironment.h"

#include "common/application/kScale.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksDrawTracker.h"

#include <algorithm>
#include <memory>

// As in MFC, the class name and schema number identify stored objects, so changing either affects
// the reading of existing archives.
IMPLEMENT_SERIAL(outlineFigure, kFigure, 1)

namespace {

// The dash phases between start and end: emits (dash start, dash end) for every dash.
// Lengths that make no headway (nothing left to dash over, or a damaged pattern of
// nothing) end the walk instead of running forever.
template <class Emit>
void WalkDashes(double start, double end, double dash, double gap, double firstDash, double firstGap,
                double minimumRest, Emit emit)
{
    // With dash 10, gap 5, start 0, end 32 and minimum rest 1 the walk emits 0 to 10, 15 to 25 and
    // 30 to 32. A minimum rest of 3 would drop the last one.
    double currentDash = dash;
    double currentGap = gap;
    bool inGap = false;
    // The first dash wins when both are given. Either one replaces only its first use, after which
    // the regular length returns.
    if (firstDash > 0.0) {
        currentDash = firstDash;
    } else if (firstGap > 0.0) {
        currentGap = firstGap;
        inGap = true;
    }
    double position = start;
    double lastDash = 0.0;
    int pieces = 0;
    while (end - position > minimumRest) {
        if (inGap) {
            position += currentGap;
            currentGap = gap;
            inGap = false;
            // Going back to the loop test keeps a dash from starting when the gap has used up the
            // rest.
            continue;
        }
        // The first piece is exempt from the headway test because lastDash has no earlier dash to
        // compare with.
        if ((pieces > 0 && !(position > lastDash)) || pieces >= outlineFigure::kMaxDashPieces)
            break;
        lastDash = position;
        emit(position, std::min(position + currentDash, end));
        ++pieces;
        position += currentDash;
        currentDash = dash;
        inGap = true;
    }
}

} // namespace

int outlineFigure::TrackMouse(kMouseEvent& event, ksDrawTracker& tracker)
{
    // m_nValue tells whether the drag has begun. The first move with the button down fixes the
    // start at the anchor, and later moves shift only the second point.
    if (event.m_nCode == kMouseEvent::kMove && (event.m_nFlags & kMouseEvent::kLeftButtonFlag)) {
        if (!tracker.m_nValue) {
            tracker.m_point1 = event.m_anchor;
            tracker.m_point2 = event.m_anchor;
            tracker.m_nValue = 1;
            SetMouseCapture(event, true);
        }
        tracker.m_point2 = event.m_point;
        SetStart(tracker.m_point1);
        SetEnd(tracker.m_point2);
        return kTrackGoOn;
    }
    // A release without a drag before it still ends the tracking, but leaves the figure and the
    // mouse capture alone.
    if (event.m_nCode == kMouseEvent::kLeftUp) {
        if (tracker.m_nValue) {
            tracker.m_point2 = event.m_point;
            SetStart(tracker.m_point1);
            SetEnd(tracker.m_point2);
            SetMouseCapture(event, false);
        }
        return kTrackDone;
    }
    return kTrackGoOn;
}

void outlineFigure::Describe(std::string& text, const kScale& scale, kSettings& settings) const
{
    text += "Length: ";
    text += scale.FormatLengthForUser(RoundToInt(GetLength()), settings);
}

// The unique_ptr holds the clone until both the cast and the factory lookup have succeeded, so a
// null return deletes it. A null clone fails the cast and ends the same way.
CObject* outlineFigure::WrapInShape(const kEnvironment& environment) const
{
    std::unique_ptr<kFigure> clone(Clone());
    auto* outline = dynamic_cast<outlineFigure*>(clone.get());
    FigureShapeFactory* factory = environment.Find<FigureShapeFactory>();
    if (!outline || !factory)
        return nullptr;
    clone.release();
    return factory->MakeLineShape(outline);
}

// m_nMode holds the kind of grip being dragged. Any kind other than the two ends leaves the event
// as it is.
void outlineFigure::SnapGripDrag(ksDragTracker& tracker, kMouseEvent& event)
{
    if (tracker.m_nMode == kGripStart)
        event.SnapToAxis(GetEnd());
    else if (tracker.m_nMode == kGripEnd)
        event.SnapToAxis(GetStart());
}

// From here on come the defaults for figures that do not override: the origin, zero, false, null
// or no action.
void* outlineFigure::ReservedLink() const
{
    return nullptr;
}

SPoint outlineFigure::GetStart() const
{
    return SPoint(0, 0);
}

SPoint outlineFigure::GetEnd() const
{
    return SPoint(0, 0);
}

SPoint outlineFigure::GetMidpoint() const
{
    return SPoint(0, 0);
}

double outlineFigure::GetLength() const
{
    return 0.0;
}

bool outlineFigure::IsStraight() const
{
    return false;
}

SPoint outlineFigure::PointAtDistance(double) const
{
    return SPoint(0, 0);
}

SPoint outlineFigure::OffsetPerpendicular(const SPoint&, double) const
{
    return SPoint(0, 0);
}

// The angle is not written here, so a caller that passes one must have set it beforehand.
SPoint outlineFigure::PointAndAngleAt(double, double, double*) const
{
    return SPoint(0, 0);
}

SPoint outlineFigure::NearestPoint(const SPoint&) const
{
    return SPoint(0, 0);
}

double outlineFigure::DistanceAlong(const SPoint&) const
{
    return 0.0;
}

void outlineFigure::AppendPoints(SPointArray&, double, double, double) const
{
}

outlineFigure* outlineFigure::ParallelCopy(int) const
{
    return nullptr;
}

bool outlineFigure::HasOffset() const
{
    return false;
}

// On false the four outputs keep the caller's values.
bool outlineFigure::GetOffsetExtents(double&, double&, double&, double&) const
{
    return false;
}

int outlineFigure::IntersectWithPolyArc(const outlineFigure&, kIntersectColl&, bool) const
{
    return 0;
}

int outlineFigure::IntersectWithArc(const olArc&, kIntersectColl&, bool) const
{
    return 0;
}

int outlineFigure::IntersectWithLine(const olLn&, kIntersectColl&, bool) const
{
    return 0;
}

int outlineFigure::Intersect(const outlineFigure&, kIntersectColl&, bool) const
{
    return 0;
}

// While this and SetEnd are not overridden, a drag in TrackMouse runs its course without changing
// the figure.
void outlineFigure::SetStart(const SPoint&)
{
}

void outlineFigure::SetEnd(const SPoint&)
{
}

void outlineFigure::SetEndsFrom(const outlineFigure&)
{
}

bool outlineFigure::EditEndPoint(const kEnvironment&, const SPoint&)
{
    return false;
}

// Does not return null: a range without points gives an empty cache. The unique_ptr frees the
// cache if AppendPoints throws.
kPointCache* outlineFigure::MakeStripePiece(double tol, double from, double to) const
{
    auto piece = std::make_unique<kPointCache>();
    AppendPoints(piece->points, tol, from, to);
    return piece.release();
}

void outlineFigure::AddDashPieces(kPointCacheList& list, double tol, double start, double end, double dash,
                                  double gap, double firstDash, double firstGap, double minimumRest) const
{
    WalkDashes(start, end, dash, gap, firstDash, firstGap, minimumRest, [&](double from, double to) {
        list.emplace_back(MakeStripePiece(tol, from, to));
    });
}

void outlineFigure::AddDoubleDashPieces(kPointCacheList& firstList, kPointCacheList& secondList,
                                        const outlineFigure& firstSide, const outlineFigure& secondSide,
                                        short sideOffset, double tol, double start, double end, double dash,
                                        double gap, double firstDash, double firstGap, double minimumRest) const
{
    // One dash of the centre line cut from a side figure at the given offset.
    auto cut = [&](const outlineFigure& side, double offset, double from, double to, kPointCacheList& list) {
        // A side can be longer or shorter than the centre line, so the centre position is moved
        // sideways and measured again on the side. On concentric arcs of radius 100 and 110, 50
        // along the centre becomes 55 on the side. Distance 0 is taken as the side's own start
        // without measuring.
        const double begin = from == 0.0 ? 0.0 : side.DistanceAlong(PointAndAngleAt(from, offset, nullptr));
        // The clamp keeps the last piece from running past the end of the side.
        const double finish = std::min(side.DistanceAlong(PointAndAngleAt(to, offset, nullptr)), side.GetLength());
        list.emplace_back(side.MakeStripePiece(tol, begin, finish));
    };
    // One walk along the centre line feeds both lists, so each dash adds one entry to either list
    // and the two sides stay paired.
    WalkDashes(start, end, dash, gap, firstDash, firstGap, minimumRest, [&](double from, double to) {
        cut(firstSide, sideOffset, from, to, firstList);
        cut(secondSide, -static_cast<double>(sideOffset), from, to, secondList);
    });
}
