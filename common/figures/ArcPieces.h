#pragma once
// The owned arc pieces of chains and polygons, and what both do with them piece by
// piece: the record, copies, flattening, bounds, hit tests, grips, the repair of joints
// and the rubber band of a creation by mouse.
#include "olArc.h"

#include "common/context/kMouseEvent.h"
#include "common/styles/ksHandleCache.h"

#include <memory>
#include <vector>

class CArchive;
class ksDragTracker;
class kSettings;

using olArcArray = std::vector<std::unique_ptr<olArc>>;

// Which of the drag tracker's own integers carries the index of the grip being dragged.
inline constexpr int kDragGripIndexSlot = 0;

// The class library's object-array record: the count, then every piece as a polymorphic
// reference. Loading replaces the pieces; a reference that is no arc, or none, is a
// damaged record.
void SerializeArcPieces(CArchive& ar, olArcArray& pieces);
// Appends a copy of every piece.
void AppendArcPieceClones(const olArcArray& from, olArcArray& to);
// Every piece flattened in order into one array, joints once (never more than about a
// million points: a finer step is coarsened); returns the array's count.
int FlattenArcPieces(const olArcArray& pieces, SPointArray& points, double step);
double ArcPiecesLength(const olArcArray& pieces);
// The summed length of the pieces before the index.
double ArcPiecesLengthBefore(const olArcArray& pieces, size_t index);
// (0, 0, 0, 0) without pieces.
SRect ArcPiecesBounds(const olArcArray& pieces);
bool ArcPiecesHit(const olArcArray& pieces, const SPoint& point, double tolerance);
// 2147483647.0 without pieces.
double ArcPiecesDistance(const olArcArray& pieces, const SPoint& point);
// The piece whose nearest point lies closest to the point, the earliest on ties; -1
// without pieces.
int NearestArcPiece(const olArcArray& pieces, const SPoint& point);
// A square grip at every piece's start, a diamond at its middle.
void AddArcPieceHandles(const olArcArray& pieces, Sdc& dc, kHandleList& list);
void AddEndHandle(const SPoint& point, Sdc& dc, kHandleList& list);
// The first piece whose own grip is at the point gives the kind; the index is its
// position.
bool HitArcPieceGrip(const olArcArray& pieces, const SPoint& point, int& gripKind, int& gripIndex);
// While a grip is dragged: a middle grip describes its piece, the others the whole
// figure; an index outside the pieces describes nothing.
void DescribeArcPieceGrip(const olArcArray& pieces, const kFigure& whole, std::string& text, const kScale& scale,
                          kSettings& settings, int gripKind, int gripIndex);
// The last piece's description; nothing without pieces.
void DescribeLastArcPiece(const olArcArray& pieces, std::string& text, const kScale& scale, kSettings& settings);
// The grip index the tracker carries when it names a piece; -1 otherwise.
int DraggedPieceIndex(const olArcArray& pieces, const ksDragTracker& tracker);
bool IsArcPieceIndex(const olArcArray& pieces, int index);
// Closes every joint that came apart (transformations round the pieces' points one by
// one): the straight piece, or of two curved ones the one with the larger radius, moves
// its end onto the other's. A ring also joins its last piece to its first.
void ReconnectArcPieces(olArcArray& pieces, bool ring);
// Changes every piece (a transform, a rotation, a mirror), then closes the joints the
// rounding of each piece's points opened.
template <class Change>
void ReshapeArcPieces(olArcArray& pieces, bool ring, Change change)
{
    for (auto& piece : pieces)
        change(*piece);
    ReconnectArcPieces(pieces, ring);
}

// The rubber band of a creation by mouse, on a move while tracking: with the left button
// held and the pointer further than the step from the last end, the last piece is
// stretched there when it has no length yet, else a new straight piece runs there; with
// the button up the last end follows the pointer. before() runs just before a change.
// Returns whether anything changed.
template <class Before>
bool StretchLastArcPiece(olArcArray& pieces, const kMouseEvent& event, double step, Before before);
// The step a held button must move the pointer before a new piece starts: five times
// the drawing context's flatness (0 without one).
double CreationStep(const kMouseEvent& event);
void AppendStraightPiece(olArcArray& pieces, const SPoint& from, const SPoint& to);

// ---------------------------------------------------------------------------------------

template <class Before>
bool StretchLastArcPiece(olArcArray& pieces, const kMouseEvent& event, double step, Before before)
{
    if (pieces.empty())
        return false;
    olArc& last = *pieces.back();
    if (!(event.m_nFlags & kMouseEvent::kLeftButtonFlag)) {
        before();
        last.SetEnd(event.m_point);
        return true;
    }
    if (!(last.end.Distance(event.m_point) > step))
        return false;
    before();
    if (last.start == last.end)
        last.SetEnd(event.m_point);
    else
        AppendStraightPiece(pieces, last.end, event.m_point);
    return true;
}
