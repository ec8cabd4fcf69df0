/*
 * An outline made of arc and straight pieces joined end to end, each owned by the chain, with a
 * drawing cache kept beside them. Geometry questions go to the piece concerned, and distances are
 * turned from chain length into that piece's own length and back. The pieces are the truth and the
 * cache follows: code that changes them must afterwards reload, reset, invalidate or move the
 * cache in step, or drawing shows the old shape. Intersections run piece by piece through one
 * collector, whose bases turn piece positions into chain positions. Inner joints are stored twice,
 * as one piece's end and the next one's start, so edits have to keep both equal.
 */
#include "olPolyArc.h"

#include "MouseCapture.h"
#include "kIntersectColl.h"
#include "kSingleIntersectColl.h"
#include "olLn.h"

#include "common/context/Sdc.h"
#include "common/context/kMouseEvent.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksDrawTracker.h"
#include "platform/base/CArchive.h"

#include <cstdlib>

IMPLEMENT_SERIAL(olPolyArc, outlineFigure, 1)

namespace {

constexpr UINT kPolyArcNameId = 33;
constexpr UINT kPolyArcHintId = 74;
constexpr UINT kPolyArcCursorId = 145;
constexpr BYTE kPolyArcVersion = 1;

// The index of the piece that takes a walk to the distance, and the distance left for
// it: the first piece at least that long, else the last one.
size_t PieceAtDistance(const olArcArray& pieces, double& distance)
{
    // The last piece is left out of the loop so that it takes whatever remains, even more than its
    // length. With lengths 10, 20 and 5, distance 25 gives piece 1 with 15 left, and distance 40
    // gives piece 2 with 10 left. The chain must not be empty, since size() - 1 would wrap round;
    // callers check that first.
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        const double length = pieces[i]->GetLength();
        if (length >= distance)
            return i;
        distance -= length;
    }
    return pieces.size() - 1;
}

// A copy ending at the point: straight pieces move their end, arcs keep their circle.
void TrimEnd(olArc& piece, const SPoint& point)
{
    if (piece.IsStraight())
        piece.SetEnd(point);
    else
        piece = olArc(piece.start, point, piece.direction, piece.centre);
}

// The counterpart for the piece after a joint: its end stays and its start moves to the point.
void TrimStart(olArc& piece, const SPoint& point)
{
    if (piece.IsStraight())
        piece.SetStart(point);
    else
        piece = olArc(point, piece.end, piece.direction, piece.centre);
}

// Runs the solver on every piece with the collector's base for the chain (the second
// figure's when second, else the first's) set to the length before the piece, so that
// positions run along the whole chain. 1 when any call reported a hit.
template <class Solve>
int EachPiece(const olArcArray& pieces, kIntersectColl& collector, bool second, Solve solve)
{
    // The base is set before each call and stays at the last piece's value afterwards, so a caller
    // that uses the collector again has to set it anew. Results are combined with |= so that a hit
    // on one piece does not stop the search on the others.
    int found = 0;
    double before = 0.0;
    for (const auto& piece : pieces) {
        if (second)
            collector.SetBase2(before);
        else
            collector.SetBase1(before);
        found |= solve(*piece);
        before += piece->GetLength();
    }
    return found ? 1 : 0;
}

} // namespace

// Joins consecutive points with straight pieces, so n points give n - 1 pieces; none or a single
// point gives an empty chain.
olPolyArc::olPolyArc(const SPointArray& points)
{
    const int n = points.GetSize();
    pieces.reserve(n > 1 ? static_cast<size_t>(n - 1) : 0);
    for (int i = 1; i < n; ++i)
        AppendStraightPiece(pieces, points[i - 1], points[i]);
    ReloadCache();
}

// The pieces are cloned, not shared: each chain owns its own and may reshape them without touching
// the other.
olPolyArc::olPolyArc(const olPolyArc& other) : outlineFigure(other), SdcArcChain(other), cache(other.cache)
{
    AppendArcPieceClones(other.pieces, pieces);
}

olPolyArc::olPolyArc(const olArc& arc)
{
    pieces.push_back(std::make_unique<olArc>(arc));
    ReloadCache();
}

// Takes the arcs over instead of copying them; the caller's array is empty afterwards.
olPolyArc::olPolyArc(olArcArray& arcs)
{
    TakePieces(arcs);
}

olPolyArc& olPolyArc::operator=(const olPolyArc& other)
{
    if (this == &other)
        return *this;
    // The clones are complete before the old pieces are dropped, so an exception while cloning
    // leaves this chain's pieces as they were.
    olArcArray copies;
    AppendArcPieceClones(other.pieces, copies);
    pieces = std::move(copies);
    cache = other.cache;
    return *this;
}

void olPolyArc::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kPolyArcVersion); // any version reads the same
    // Emptied before reading: a record that fails must not leave the old points drawn.
    if (ar.IsLoading())
        cache.Reset();
    SerializeArcPieces(ar, pieces);
}

void olPolyArc::AppendGeometryKey(std::vector<std::uint64_t>& key) const
{
    if (!StartGeometryKey(RUNTIME_CLASS(olPolyArc), key))
        return;
    // The count goes in front of the pieces' own keys, so that the key also tells how many pieces
    // follow.
    key.push_back(pieces.size());
    for (const auto& piece : pieces)
        piece->AppendGeometryKey(key);
}

// Creation by clicks: m_nValue is 0 until the first press and 1 while drawing. Each press appends
// a piece that later moves stretch to the pointer, so there is one piece more than the user has
// fixed. Presses at A, B and C followed by a right click leave A-B and B-C, the third piece being
// dropped.
int olPolyArc::TrackMouse(kMouseEvent& event, ksDrawTracker& tracker)
{
    switch (event.m_nCode) {
    case kMouseEvent::kMove:
        // The cache is reset only when the stretch reports a change; moves before the first press
        // do nothing.
        if (tracker.m_nValue && StretchLastArcPiece(pieces, event, CreationStep(event), [] {}))
            cache.Reset();
        return kTrackGoOn;
    case kMouseEvent::kLeftDown:
        if (!tracker.m_nValue) {
            DeleteAll();
            tracker.m_point1 = event.m_point;
            tracker.m_point2 = event.m_point;
            tracker.m_nValue = 1;
            SetMouseCapture(event, true);
        } else {
            tracker.m_point2 = event.m_point;
        }
        // The new piece starts at the last piece's end rather than at the pointer, which keeps the
        // joint closed even if the two differ.
        AppendStraightPiece(pieces, pieces.empty() ? event.m_point : pieces.back()->end, event.m_point);
        cache.Reset();
        return kTrackGoOn;
    case kMouseEvent::kRightUp:
    case kMouseEvent::kEndCreation:
    case kMouseEvent::kEnterCaptured:
        SetMouseCapture(event, false);
        // A lone piece is just the rubber band, with nothing fixed before it, so there is no
        // figure to keep.
        if (pieces.size() < 2)
            return kTrackAbandon;
        // The last piece is the rubber band to the pointer.
        pieces.pop_back();
        ReloadCache();
        return kTrackDone;
    default:
        return kTrackGoOn;
    }
}

UINT olPolyArc::GetNameId() const
{
    return kPolyArcNameId;
}

UINT olPolyArc::GetHintId() const
{
    return kPolyArcHintId;
}

void olPolyArc::Describe(std::string& text, const kScale& scale, kSettings& settings) const
{
    // A chain of one piece describes itself as that arc or line; otherwise the general outline
    // text is used.
    if (pieces.size() == 1)
        pieces.front()->Describe(text, scale, settings);
    else
        outlineFigure::Describe(text, scale, settings);
}

void olPolyArc::DescribeGrip(std::string& text, const kScale& scale, kSettings& settings, int gripKind, int gripIndex) const
{
    DescribeArcPieceGrip(pieces, *this, text, scale, settings, gripKind, gripIndex);
}

void olPolyArc::DescribeLastPiece(std::string& text, const kScale& scale, kSettings& settings) const
{
    DescribeLastArcPiece(pieces, text, scale, settings);
}

bool olPolyArc::HitTest(const SPoint& point, double tolerance) const
{
    return ArcPiecesHit(pieces, point, tolerance);
}

double olPolyArc::Distance(const SPoint& point) const
{
    return ArcPiecesDistance(pieces, point);
}

void olPolyArc::CreateHandles(Sdc& dc, kHandleList& list) const
{
    AddArcPieceHandles(pieces, dc, list);
    if (!pieces.empty())
        AddEndHandle(pieces.back()->end, dc, list);
}

SRect olPolyArc::GetBounds() const
{
    return ArcPiecesBounds(pieces);
}

kFigure* olPolyArc::Clone() const
{
    return new olPolyArc(*this);
}

HCURSOR olPolyArc::GetCursor() const
{
    return LoadResourceCursor(kPolyArcCursorId);
}

bool olPolyArc::HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double&) const
{
    return HitArcPieceGrip(pieces, point, gripKind, gripIndex);
}

void olPolyArc::Transform(const Matrix& matrix)
{
    ReshapeArcPieces(pieces, false, [&matrix](olArc& piece) { piece.Transform(matrix); });
    cache.Invalidate();
}

void olPolyArc::Scale(double factor)
{
    ReshapeArcPieces(pieces, false, [factor](olArc& piece) { piece.Scale(factor); });
    cache.Invalidate();
}

void olPolyArc::Offset(const SSize& size)
{
    for (auto& piece : pieces)
        piece->Offset(size);
    // A shift moves every point alike, so the cached points can be moved along instead of being
    // computed again.
    cache.Offset(size);
}

void olPolyArc::Rotate(double angle, const SPoint& pivot)
{
    ReshapeArcPieces(pieces, false, [angle, &pivot](olArc& piece) { piece.Rotate(angle, pivot); });
    cache.InvalidateRotated(angle, pivot);
}

void olPolyArc::MirrorX(int x)
{
    ReshapeArcPieces(pieces, false, [x](olArc& piece) { piece.MirrorX(x); });
    cache.MirrorX(x);
}

void olPolyArc::MirrorY(int y)
{
    ReshapeArcPieces(pieces, false, [y](olArc& piece) { piece.MirrorY(y); });
    cache.MirrorY(y);
}

void olPolyArc::Draw(Sdc& dc)
{
    // A single piece draws itself and bypasses the cache; only longer chains, and empty ones, go
    // through it.
    if (pieces.size() == 1) {
        pieces.front()->Draw(dc);
        return;
    }
    cache.UpdateForPolyArc(*this, dc);
    cache.Draw(dc, false);
}

void olPolyArc::SnapGripDrag(ksDragTracker& tracker, kMouseEvent& event)
{
    const int index = DraggedPieceIndex(pieces, tracker);
    if (index < 0)
        return;
    // Only with three or more pieces may one end of the chain snap onto the other and close the
    // outline. Otherwise the dragged end snaps to the axis through the far end of its own piece.
    // Start and end grips at inner joints get no snap here.
    const bool closable = pieces.size() > 2;
    const olArc& piece = GetPiece(index);
    // A point snap wins: the axis snap after it would pull the point off again.
    if (tracker.m_nMode == kGripStart && index == 0) {
        if (!(closable && event.SnapToPoint(GetEnd())))
            event.SnapToAxis(piece.end);
    } else if (tracker.m_nMode == kGripEnd && index == GetPieceCount() - 1) {
        if (!(closable && event.SnapToPoint(GetStart())))
            event.SnapToAxis(piece.start);
    } else if (tracker.m_nMode == kGripMiddle) {
        pieces[static_cast<size_t>(index)]->SnapGripDrag(tracker, event);
    }
}

// Moves the grip on its own piece, then brings the neighbour's copy of the joint to the same
// point; without that the chain would tear open. The first start and the last end have no
// neighbour, so in a closed outline they move independently. An index that names no piece changes
// nothing but still reloads the cache.
void olPolyArc::MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle)
{
    if (IsArcPieceIndex(pieces, gripIndex)) {
        const size_t i = static_cast<size_t>(gripIndex);
        pieces[i]->MoveGrip(point, gripKind, gripIndex, angle);
        if (gripKind == kGripStart && i > 0)
            pieces[i - 1]->SetEnd(point);
        else if (gripKind == kGripEnd && i + 1 < pieces.size())
            pieces[i + 1]->SetStart(point);
    }
    ReloadCache();
}

SPoint olPolyArc::GetStart() const
{
    return pieces.empty() ? SPoint(0, 0) : pieces.front()->start;
}

SPoint olPolyArc::GetEnd() const
{
    return pieces.empty() ? SPoint(0, 0) : pieces.back()->end;
}

// The middle is measured along the chain, so it lies on the outline and not halfway between its
// ends.
SPoint olPolyArc::GetMidpoint() const
{
    return PointAtDistance(GetLength() / 2.0);
}

double olPolyArc::GetLength() const
{
    return ArcPiecesLength(pieces);
}

bool olPolyArc::IsStraight() const
{
    return pieces.size() == 1 && pieces.front()->IsStraight();
}

SPoint olPolyArc::PointAtDistance(double distance) const
{
    if (pieces.empty())
        return SPoint(0, 0);
    // The call reduces distance to what is left within the chosen piece, and the next line relies
    // on that.
    const size_t i = PieceAtDistance(pieces, distance);
    return pieces[i]->PointAtDistance(distance);
}

SPoint olPolyArc::OffsetPerpendicular(const SPoint& point, double distance) const
{
    const int nearest = NearestArcPiece(pieces, point);
    if (nearest < 0)
        return point;
    return GetPiece(nearest).OffsetPerpendicular(point, distance);
}

// With no pieces the result is (0, 0) and *angle is left unwritten.
SPoint olPolyArc::PointAndAngleAt(double distance, double offset, double* angle) const
{
    if (pieces.empty())
        return SPoint(0, 0);
    const size_t i = PieceAtDistance(pieces, distance);
    return pieces[i]->PointAndAngleAt(distance, offset, angle);
}

SPoint olPolyArc::NearestPoint(const SPoint& point) const
{
    const int nearest = NearestArcPiece(pieces, point);
    if (nearest < 0)
        return SPoint(0, 0);
    return GetPiece(nearest).NearestPoint(point);
}

// The length of all pieces before the nearest one plus the position along that piece: if the first
// piece is 10 long and the point lies 5 along the second, the result is 15. An empty chain gives
// 0.
double olPolyArc::DistanceAlong(const SPoint& point) const
{
    if (pieces.size() == 1)
        return pieces.front()->DistanceAlong(point);
    const int nearest = NearestArcPiece(pieces, point);
    if (nearest < 0)
        return 0.0;
    return ArcPiecesLengthBefore(pieces, static_cast<size_t>(nearest)) + GetPiece(nearest).DistanceAlong(point);
}

// Appends the stretch between two distances along the chain. In the walk, s and e are what is left
// of from and to, measured from the current piece's start. With pieces of 10 each, from 5 to 15
// appends 5..10 of the first piece, leaves s = 0 and e = 5, and then appends 0..5 of the second. A
// range reaching past the end stops at the last piece.
void olPolyArc::AppendPoints(SPointArray& points, double tol, double from, double to) const
{
    // An exact comparison is enough here, as a caller wanting everything passes the value
    // GetLength() returned; any other range takes the walk below.
    if (from == 0.0 && to == GetLength()) {
        FlattenAll(points, tol);
        return;
    }
    if (pieces.size() == 1) {
        pieces.front()->AppendPoints(points, tol, from, to);
        return;
    }
    double s = from;
    double e = to;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const olArc& piece = *pieces[i];
        const double length = piece.GetLength();
        // The piece lies wholly before the range; both limits shrink by its length to stay
        // relative to the next piece.
        if (length < s) {
            s -= length;
            e -= length;
            continue;
        }
        double pieceFrom = 0.0;
        if (s > 0.0) {
            pieceFrom = s;
            s = 0.0;
        }
        double pieceTo;
        if (e <= length) {
            pieceTo = e;
            e = 0.0;
        } else {
            pieceTo = length;
            e -= length;
        }
        piece.AppendPoints(points, tol, pieceFrom, pieceTo);
        if (e <= 0.0)
            return;
        // The next piece appends the joint again.
        if (pieceTo == length && i + 1 < pieces.size() && !points.IsEmpty())
            points.RemoveAt(points.GetSize() - 1);
    }
}

// Offsets each piece and joins the copies: where two neighbours cross both are trimmed to the
// crossing, a small gap gets a straight piece and a larger one an arc about the corner. For a
// square corner with distance 10, the copies on the inside cross and are cut back, while on the
// outside they end 10 to either side of the corner and need a filler. The caller owns the result,
// which is null when no piece could be copied.
outlineFigure* olPolyArc::ParallelCopy(int distance) const
{
    // Widened before taking the absolute value, because the smallest int has no positive
    // counterpart in int.
    const long long reach = std::llabs(static_cast<long long>(distance));
    olArcArray result;
    // Points at a piece that result already owns, so trimming it changes the finished chain. It
    // stays valid when the array grows, as only the owning pointers move.
    olArc* previous = nullptr;
    for (const auto& piece : pieces) {
        // Where the offset passes an inner arc's centre the copy would run backwards: the
        // neighbours' copies close the gap instead.
        const bool towardCentre = (piece->direction == olArc::kCounterClockwise && distance > 0) ||
                                  (piece->direction == olArc::kClockwise && distance < 0);
        // The first copy is made even from such an arc, as there is no earlier copy to join across
        // the gap.
        if (previous && !piece->IsStraight() && piece->radius < reach && towardCentre)
            continue;
        // Held here until the piece is known to be an olArc; any other copy is freed when the loop
        // goes on.
        std::unique_ptr<outlineFigure> made(piece->ParallelCopy(distance));
        auto* copy = dynamic_cast<olArc*>(made.get());
        if (!copy)
            continue;
        if (previous && previous->end != copy->start) {
            kSingleIntersectColl hit;
            IntersectFigures(*previous, *copy, hit, false);
            if (hit.found) {
                TrimEnd(*previous, hit.hit);
                TrimStart(*copy, hit.hit);
            } else if (previous->end.Distance(copy->start) < kRoundJoinGap) {
                AppendStraightPiece(result, previous->end, copy->start);
            } else {
                // Round the outer corner about the corner itself.
                const SPoint& corner = piece->start;
                // The centre of a counterclockwise arc lies to the left of its travel, so the side
                // on which the corner lies decides the direction.
                const BYTE turn = IsStrictlyLeft(corner, previous->end, copy->start) ? olArc::kCounterClockwise
                                                                                     : olArc::kClockwise;
                result.push_back(std::make_unique<olArc>(previous->end, copy->start, turn, corner));
            }
        }
        made.release();
        result.emplace_back(copy);
        previous = copy;
    }
    if (result.empty())
        return nullptr;
    return new olPolyArc(result);
}

// Tests every piece of this chain against every piece of the other. The outer loop sets the base
// of this chain's side and the inner loop that of the other side, so a hit is placed along both
// chains. For the second piece here after one of length 10, and the second there after one of
// length 5, the bases are 10 and 5.
int olPolyArc::IntersectWithPolyArc(const outlineFigure& chain, kIntersectColl& collector, bool swapped) const
{
    const auto* other = dynamic_cast<const olPolyArc*>(&chain);
    return EachPiece(pieces, collector, swapped, [&](const olArc& mine) {
        // A chain that is no olPolyArc is taken as the one piece it reports.
        if (!other)
            return IntersectFigures(mine, chain, collector, swapped);
        return EachPiece(other->pieces, collector, !swapped,
                         [&](const olArc& theirs) { return IntersectFigures(mine, theirs, collector, swapped); });
    });
}

int olPolyArc::IntersectWithArc(const olArc& arc, kIntersectColl& collector, bool swapped) const
{
    return EachPiece(pieces, collector, swapped,
                     [&](const olArc& piece) { return IntersectFigures(piece, arc, collector, swapped); });
}

int olPolyArc::IntersectWithLine(const olLn& line, kIntersectColl& collector, bool swapped) const
{
    // The line is the first figure in this call, so the order flag is reversed; the base is still
    // chosen by swapped, which tells whether this chain is the second figure.
    return EachPiece(pieces, collector, swapped,
                     [&](const olArc& piece) { return IntersectLineFigure(line, piece, collector, !swapped); });
}

int olPolyArc::Intersect(const outlineFigure& other, kIntersectColl& collector, bool swapped) const
{
    // The other figure picks the routine for its own type. This chain becomes the argument there,
    // so the flag is turned round to keep first and second figure apart.
    return other.IntersectWithPolyArc(*this, collector, !swapped);
}

void olPolyArc::SetStart(const SPoint& point)
{
    if (!pieces.empty())
        pieces.front()->SetStart(point);
    ReloadCache();
}

void olPolyArc::SetEnd(const SPoint& point)
{
    if (!pieces.empty())
        pieces.back()->SetEnd(point);
    ReloadCache();
}

// Another chain is copied piece by piece; any other outline is first reduced to one fitted arc,
// which becomes the only piece.
void olPolyArc::SetEndsFrom(const outlineFigure& other)
{
    if (const auto* chain = dynamic_cast<const olPolyArc*>(&other)) {
        CopyPieces(*chain);
        return;
    }
    olArc fitted;
    fitted.SetEndsFrom(other);
    SetSingle(fitted);
}

// Edits the first piece with an end at the point and looks no further, even if that piece refuses
// the change. At an inner joint this is normally the piece that ends there. As its neighbour was
// not edited with it, the chain is reconnected before the cache is reloaded.
bool olPolyArc::EditEndPoint(const kEnvironment& environment, const SPoint& point)
{
    for (auto& piece : pieces) {
        if (piece->start != point && piece->end != point)
            continue;
        const bool changed = piece->EditEndPoint(environment, point);
        if (changed) {
            Reconnect();
            ReloadCache();
        }
        return changed;
    }
    return false;
}

// Makes the figure the chain's only piece. It is cloned before the old pieces are cleared, so the
// figure may be one of them. If no clone is made, the pieces stay as they are.
void olPolyArc::SetSingle(const outlineFigure& figure)
{
    std::unique_ptr<kFigure> clone(figure.Clone());
    std::unique_ptr<olArc> arc(dynamic_cast<olArc*>(clone.get()));
    if (arc) {
        // The arc pointer now owns the object; without the release both pointers would delete it.
        clone.release();
    } else if (clone) {
        // Every piece is an arc: any other outline becomes the arc through its ends and
        // its middle.
        arc = std::make_unique<olArc>();
        arc->SetEndsFrom(figure);
    }
    if (arc) {
        pieces.clear();
        pieces.push_back(std::move(arc));
    }
    ReloadCache();
}

// Moves the arcs in, skipping null entries, and empties the caller's array. An empty array is no
// request to clear: the present pieces then stay.
void olPolyArc::TakePieces(olArcArray& arcs)
{
    if (!arcs.empty()) {
        pieces.clear();
        for (auto& arc : arcs)
            if (arc)
                pieces.push_back(std::move(arc));
        arcs.clear();
    }
    ReloadCache();
}

// An empty chain, or this chain itself, leaves the pieces unchanged; only the cache is reloaded.
// Use DeleteAll to empty a chain.
void olPolyArc::CopyPieces(const olPolyArc& other)
{
    if (!other.pieces.empty() && &other != this) {
        olArcArray copies;
        AppendArcPieceClones(other.pieces, copies);
        pieces = std::move(copies);
    }
    ReloadCache();
}

void olPolyArc::DeleteAll()
{
    pieces.clear();
    // Nothing left to draw: old points must not be drawn again.
    cache.Reset();
}

int olPolyArc::FlattenAll(SPointArray& points, double step) const
{
    return FlattenArcPieces(pieces, points, step);
}

int olPolyArc::ClonePiecesInto(olArcArray& arcs) const
{
    AppendArcPieceClones(pieces, arcs);
    return GetPieceCount();
}

void olPolyArc::Reconnect()
{
    ReconnectArcPieces(pieces, false);
}

// Hands the current pieces to the cache, so it has to come after the last change to them,
// including any reconnecting.
void olPolyArc::ReloadCache()
{
    cache.SetFromPolyArc(*this);
}
