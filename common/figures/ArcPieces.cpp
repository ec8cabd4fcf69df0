/*
 * Treats an ordered array of owned arcs as one path. Measurements, hit tests and descriptions walk
 * the pieces and combine their answers, while a grip is identified by its kind and the position of
 * its piece in the array. Neighbouring pieces each store their own copy of the shared joint, so
 * code that moves points piece by piece has to run ReconnectArcPieces afterwards, as
 * ReshapeArcPieces does.
 */
#include "ArcPieces.h"

#include "common/context/Sdc.h"
#include "common/context/kDiamondHandle.h"
#include "common/context/kIntContext.h"
#include "common/context/kSquareHandle.h"
#include "common/styles/ksDragTracker.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/base/OwnedObjectArray.h"

#include <algorithm>

namespace {

constexpr int kCornerGripPriority = 3;
constexpr int kMiddleGripPriority = 2;
constexpr double kNoDistance = 2147483647.0;
constexpr double kCreationStepFlatness = 5.0;
// Points one flattening of all pieces makes at most (besides the ends of the pieces): a
// huge chain from a damaged file at a fine step must not exhaust memory.
constexpr double kMaxFlattenedPoints = 1 << 20;

} // namespace

void SerializeArcPieces(CArchive& ar, olArcArray& pieces)
{
    // A record that fails half way leaves no pieces behind.
    if (ar.IsLoading())
        pieces.clear();
    SerializeOwnedObjects(ar, pieces, RUNTIME_CLASS(olArc));
}

void AppendArcPieceClones(const olArcArray& from, olArcArray& to)
{
    to.reserve(to.size() + from.size());
    for (const auto& piece : from)
        to.push_back(std::make_unique<olArc>(*piece));
}

int FlattenArcPieces(const olArcArray& pieces, SPointArray& points, double step)
{
    // The larger step wins. A total length of 10,485,760 divided by 1,048,576 gives 10, so a
    // requested step of 2 becomes 10 while one of 25 stays. A step of 0 is raised in the same way
    // whenever the pieces have length.
    const double bounded = std::max(step, ArcPiecesLength(pieces) / kMaxFlattenedPoints);
    for (const auto& piece : pieces)
        piece->Flatten(points, bounded);
    return points.GetSize();
}

double ArcPiecesLength(const olArcArray& pieces)
{
    return ArcPiecesLengthBefore(pieces, pieces.size());
}

double ArcPiecesLengthBefore(const olArcArray& pieces, size_t index)
{
    double length = 0.0;
    // The second condition lets an index past the end sum all pieces; ArcPiecesLength passes the
    // size itself to get the total.
    for (size_t i = 0; i < index && i < pieces.size(); ++i)
        length += pieces[i]->GetLength();
    return length;
}

SRect ArcPiecesBounds(const olArcArray& pieces)
{
    if (pieces.empty())
        return SRect(0, 0, 0, 0);
    // Starting from the first piece rather than from a zero rectangle makes the bounds depend on
    // the pieces alone.
    SRect bounds = pieces.front()->GetBounds();
    for (size_t i = 1; i < pieces.size(); ++i)
        bounds.Union(pieces[i]->GetBounds());
    return bounds;
}

bool ArcPiecesHit(const olArcArray& pieces, const SPoint& point, double tolerance)
{
    for (const auto& piece : pieces)
        if (piece->HitTest(point, tolerance))
            return true;
    return false;
}

double ArcPiecesDistance(const olArcArray& pieces, const SPoint& point)
{
    double nearest = kNoDistance;
    for (const auto& piece : pieces)
        nearest = std::min(nearest, piece->Distance(point));
    return nearest;
}

int NearestArcPiece(const olArcArray& pieces, const SPoint& point)
{
    int best = -1;
    double bestDistance = 0.0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Squared distances order the pieces just as plain ones would, without a square root. The
        // test best < 0 admits the first piece at whatever distance, and the strict comparison
        // keeps the earlier piece on a tie.
        const double d = point.DistanceSquared(pieces[i]->NearestPoint(point));
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

void AddArcPieceHandles(const olArcArray& pieces, Sdc& dc, kHandleList& list)
{
    for (const auto& piece : pieces) {
        // A piece's end is the next one's start, so starts alone cover the inner joints. The end
        // of the last piece gets no grip here; for an open chain the caller can add it with
        // AddEndHandle.
        AddEndHandle(piece->start, dc, list);
        const SPoint middle = piece->GetMidpoint();
        list.push_back(std::make_unique<kDiamondHandle>(middle, middle, 0, IDC_CROSS, kMiddleGripPriority, 0, dc));
    }
}

void AddEndHandle(const SPoint& point, Sdc& dc, kHandleList& list)
{
    list.push_back(std::make_unique<kSquareHandle>(point, point, 0, IDC_CROSS, kCornerGripPriority, 0, dc));
}

bool HitArcPieceGrip(const olArcArray& pieces, const SPoint& point, int& gripKind, int& gripIndex)
{
    for (size_t i = 0; i < pieces.size(); ++i) {
        int kind = 0;
        int ignoredIndex = 0;
        double ignoredAngle = 0.0;
        // The index the piece reports counts within that single arc and is dropped in favour of
        // its position in the array. The caller's variables are written only on a hit, so they
        // keep their values when false is returned.
        if (pieces[i]->HitGrip(point, kind, ignoredIndex, ignoredAngle)) {
            gripKind = kind;
            gripIndex = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void DescribeArcPieceGrip(const olArcArray& pieces, const kFigure& whole, std::string& text, const kScale& scale,
                          kSettings& settings, int gripKind, int gripIndex)
{
    if (!IsArcPieceIndex(pieces, gripIndex))
        return;
    if (gripKind == kFigure::kGripMiddle)
        pieces[static_cast<size_t>(gripIndex)]->Describe(text, scale, settings);
    else
        whole.Describe(text, scale, settings);
}

void DescribeLastArcPiece(const olArcArray& pieces, std::string& text, const kScale& scale, kSettings& settings)
{
    if (!pieces.empty())
        pieces.back()->Describe(text, scale, settings);
}

bool IsArcPieceIndex(const olArcArray& pieces, int index)
{
    // The sign is checked before the cast, because a negative index would turn into a huge
    // unsigned value.
    return index >= 0 && static_cast<size_t>(index) < pieces.size();
}

int DraggedPieceIndex(const olArcArray& pieces, const ksDragTracker& tracker)
{
    // The slot is a plain integer that may not name a piece of this array, so it is checked before
    // anyone indexes with it.
    const int index = tracker.m_values[kDragGripIndexSlot];
    return IsArcPieceIndex(pieces, index) ? index : -1;
}

void ReconnectArcPieces(olArcArray& pieces, bool ring)
{
    const size_t n = pieces.size();
    if (n < 2)
        return;
    // Each round closes the joint between a piece and the one before it. In a ring of 4, i = 0
    // pairs piece (0 + 3) % 4 = 3 with piece 0; an open chain starts at 1 and leaves that pair
    // alone.
    for (size_t i = ring ? 0 : 1; i < n; ++i) {
        olArc& p = *pieces[(i + n - 1) % n];
        olArc& q = *pieces[i];
        if (p.end == q.start)
            continue;
        // The cases left to the final else are two straight pieces, a curve followed by a straight
        // piece, and two curves with the smaller radius first: there q moves. With radii 50 then
        // 80 q gives way, with 80 then 50 p does, and equal radii move p.
        const bool pStraight = p.IsStraight();
        const bool qStraight = q.IsStraight();
        // The straight piece gives way; of two curves the larger, which bends least.
        if (pStraight && !qStraight)
            p.SetEnd(q.start);
        else if (!pStraight && !qStraight && !(p.radius < q.radius))
            p.SetEnd(q.start);
        else
            q.SetStart(p.end);
    }
}

double CreationStep(const kMouseEvent& event)
{
    // Either the context or its drawing context may be absent. The step is then 0, so with the
    // button held any movement away from the last end counts. A flatness of 2 gives a step of 10.
    const Sdc* dc = event.m_pContext ? event.m_pContext->GetSdc() : nullptr;
    return dc ? kCreationStepFlatness * dc->GetFlatness() : 0.0;
}

void AppendStraightPiece(olArcArray& pieces, const SPoint& from, const SPoint& to)
{
    pieces.push_back(std::make_unique<olArc>(from, to, olArc::kStraight, SPoint(0, 0)));
}
