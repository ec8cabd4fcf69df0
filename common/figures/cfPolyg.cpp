/*
 * Edits and draws a closed ring of owned arc pieces. A joint is stored twice, as one piece's end
 * and the next one's start, so vertex edits write to both neighbours, wrapping from last to first.
 * Two things are derived from the pieces: the cache, a flattened outline used for drawing and
 * inside tests, and the frame, a rectangle behind the angle, width and centre queries. Code that
 * changes the pieces has to invalidate, move or rebuild whichever of the two it affects. Hit
 * tests, distances and bounds read the pieces directly.
 */
#include "cfPolyg.h"

#include "MouseCapture.h"
#include "RubberBand.h"
#include "olPolyArc.h"

#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksDrawTracker.h"

#include <algorithm>
#include <cmath>

// MFC archives store this class name and create the object from it through the default
// constructor, so renaming the class breaks the reading of existing archives.
IMPLEMENT_SERIAL(cfPolyg, closedFigure, 1)

namespace {

constexpr UINT kPolygonNameId = 57;
constexpr UINT kPolygonHintId = 75;
constexpr UINT kPolygonCursorId = 150;
constexpr BYTE kPolygonVersion = 1;
// A ring whose last click lands this close to the first (device units) closes onto it.
constexpr double kCloseDevicePixels = 5.0;
// The outline an inside test flattens by itself: about this many chords across the
// polygon's bounds, never finer than a unit.
constexpr double kChordsAcross = 2000.0;

// Needs n above 0. Adding n first keeps the unsigned sum from wrapping below zero: with n = 4,
// index 0 gives 3.
size_t Previous(size_t i, size_t n)
{
    return (i + n - 1) % n;
}

size_t Next(size_t i, size_t n)
{
    return (i + 1) % n;
}

} // namespace

// Four corners A, B, C, D give A-B, B-C and C-D in the loop and D-A from the closing test; if A is
// repeated as a fifth point, the loop itself makes D-A and the test adds nothing. A single point
// equals both first and last, so it gives no piece.
cfPolyg::cfPolyg(const SPointArray& points)
{
    const int n = points.GetSize();
    if (n > 0) {
        pieces.reserve(static_cast<size_t>(n));
        for (int i = 1; i < n; ++i)
            AppendStraightPiece(pieces, points[i - 1], points[i]);
        if (points.GetFirst() != points.GetLast())
            AppendStraightPiece(pieces, points.GetLast(), points.GetFirst());
    }
    ReloadCache();
}

cfPolyg::cfPolyg(const cfPolyg& other) : closedFigure(other)
{
    AppendArcPieceClones(other.pieces, pieces);
    ReloadCache();
}

cfPolyg& cfPolyg::operator=(const cfPolyg& other)
{
    if (this == &other)
        return *this;
    // The clones are built aside and moved in afterwards, so an exception while cloning leaves
    // this polygon's pieces as they were.
    olArcArray copies;
    AppendArcPieceClones(other.pieces, copies);
    pieces = std::move(copies);
    frame.Clear();
    ReloadCache();
    return *this;
}

void cfPolyg::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kPolygonVersion); // any version reads the same
    if (ar.IsLoading())
        DeleteAll();
    SerializeArcPieces(ar, pieces);
}

// While a ring is being created, tracker.m_nValue is 1 and the last piece runs from the latest
// corner to the pointer. The first click empties the polygon and captures the mouse; each later
// click fixes that last piece's end. Either way a new piece of no length is then appended at the
// click to follow the pointer.
int cfPolyg::TrackMouse(kMouseEvent& event, ksDrawTracker& tracker)
{
    RubberBand band(event);
    const auto drawBand = [&] {
        if (Sdc* dc = band.Context())
            DrawTracking(*dc);
    };
    switch (event.m_nCode) {
    case kMouseEvent::kMove:
        if (tracker.m_nValue && StretchLastArcPiece(pieces, event, CreationStep(event), drawBand)) {
            cache.Reset();
            drawBand();
        }
        return kTrackGoOn;
    case kMouseEvent::kLeftDown:
        if (tracker.m_nValue) {
            if (!pieces.empty() && event.m_point != pieces.back()->end) {
                drawBand();
                pieces.back()->SetEnd(event.m_point);
                cache.Reset();
                drawBand();
            }
            tracker.m_point2 = event.m_point;
        } else {
            DeleteAll();
            tracker.m_point1 = event.m_point;
            tracker.m_point2 = event.m_point;
            tracker.m_nValue = 1;
            SetMouseCapture(event, true);
        }
        AppendStraightPiece(pieces, event.m_point, event.m_point);
        return kTrackGoOn;
    case kMouseEvent::kRightUp:
    case kMouseEvent::kEndCreation:
    case kMouseEvent::kEnterCaptured: {
        SetMouseCapture(event, false);
        drawBand();
        // Three clicks A, B, C leave A-B, B-C and the piece to the pointer, the fewest that can be
        // finished. Two clicks leave only two pieces, and the creation is abandoned.
        if (pieces.size() < 3)
            return kTrackAbandon;
        // The last piece is the rubber band to the pointer.
        pieces.pop_back();
        // from and to are copies because the conversion to device units overwrites them, while
        // first is still needed in logical units. A gap of 5 or more gets a straight closing
        // piece; a smaller one, say 3, has the last corner pulled onto the first.
        const SPoint first = pieces.front()->start;
        SPoint from = first;
        SPoint to = pieces.back()->end;
        if (Sdc* dc = band.Context()) {
            dc->LPtoDP(from);
            dc->LPtoDP(to);
        }
        if (from.Distance(to) >= kCloseDevicePixels)
            AppendStraightPiece(pieces, pieces.back()->end, first);
        else
            pieces.back()->SetEnd(first);
        cache.Reset();
        return kTrackDone;
    }
    default:
        return kTrackGoOn;
    }
}

UINT cfPolyg::GetNameId() const
{
    return kPolygonNameId;
}

UINT cfPolyg::GetHintId() const
{
    return kPolygonHintId;
}

void cfPolyg::DescribeGrip(std::string& text, const kScale& scale, kSettings& settings, int gripKind, int gripIndex) const
{
    DescribeArcPieceGrip(pieces, *this, text, scale, settings, gripKind, gripIndex);
}

void cfPolyg::DescribeLastPiece(std::string& text, const kScale& scale, kSettings& settings) const
{
    DescribeLastArcPiece(pieces, text, scale, settings);
}

bool cfPolyg::IsInside(const SPoint& point) const
{
    RefreshOutline();
    return cache.IsInside(point);
}

bool cfPolyg::HitTest(const SPoint& point, double tolerance) const
{
    return ArcPiecesHit(pieces, point, tolerance);
}

double cfPolyg::Distance(const SPoint& point) const
{
    return ArcPiecesDistance(pieces, point);
}

void cfPolyg::CreateHandles(Sdc& dc, kHandleList& list) const
{
    AddArcPieceHandles(pieces, dc, list);
}

SRect cfPolyg::GetBounds() const
{
    return ArcPiecesBounds(pieces);
}

kFigure* cfPolyg::Clone() const
{
    return new cfPolyg(*this);
}

HCURSOR cfPolyg::GetCursor() const
{
    return LoadResourceCursor(kPolygonCursorId);
}

bool cfPolyg::HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const
{
    if (!HitArcPieceGrip(pieces, point, gripKind, gripIndex))
        return false;
    angle = 0.0;
    return true;
}

// The frame is dropped, not transformed, and the next query makes it again from the new bounds.
// Scale does the same.
void cfPolyg::Transform(const Matrix& matrix)
{
    ReshapeArcPieces(pieces, true, [&matrix](olArc& piece) { piece.Transform(matrix); });
    cache.Invalidate();
    frame.Clear();
}

void cfPolyg::Scale(double factor)
{
    ReshapeArcPieces(pieces, true, [factor](olArc& piece) { piece.Scale(factor); });
    cache.Invalidate();
    frame.Clear();
}

// Each piece moves by the same amount, so the joints still meet, and the cached points and the
// frame can simply move along without a new flattening.
void cfPolyg::Offset(const SSize& size)
{
    for (auto& piece : pieces)
        piece->Offset(size);
    cache.Offset(size);
    frame.Offset(size);
}

void cfPolyg::Rotate(double angle, const SPoint& pivot)
{
    ReshapeArcPieces(pieces, true, [angle, &pivot](olArc& piece) { piece.Rotate(angle, pivot); });
    cache.InvalidateRotated(angle, pivot);
    // Turning an existing frame keeps its angle in step with the pieces; clearing it would make
    // the next query start from an upright rectangle.
    frame.Rotate(angle, pivot);
}

void cfPolyg::MirrorX(int x)
{
    ReshapeArcPieces(pieces, true, [x](olArc& piece) { piece.MirrorX(x); });
    cache.MirrorX(x);
    frame.MirrorX(x);
}

void cfPolyg::MirrorY(int y)
{
    ReshapeArcPieces(pieces, true, [y](olArc& piece) { piece.MirrorY(y); });
    cache.MirrorY(y);
    frame.MirrorY(y);
}

void cfPolyg::Draw(Sdc& dc)
{
    if (pieces.empty())
        return;
    if (pieces.size() == 1) {
        cache.UpdateForPolyArc(olPolyArc(*pieces.front()), dc);
        cache.Draw(dc, false);
        return;
    }
    cache.UpdateForPolygon(*this, dc);
    cache.DrawPolygon(dc);
}

void cfPolyg::DrawTracking(Sdc& dc)
{
    cache.UpdateForPolygon(*this, dc);
    cache.Draw(dc, false);
}

void cfPolyg::SnapGripDrag(ksDragTracker& tracker, kMouseEvent& event)
{
    const int index = DraggedPieceIndex(pieces, tracker);
    if (index >= 0 && tracker.m_nMode == kGripMiddle)
        pieces[static_cast<size_t>(index)]->SnapGripDrag(tracker, event);
}

void cfPolyg::MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle)
{
    if (IsArcPieceIndex(pieces, gripIndex)) {
        const size_t n = pieces.size();
        const size_t i = static_cast<size_t>(gripIndex);
        pieces[i]->MoveGrip(point, gripKind, gripIndex, angle);
        // The start of piece 0 is also the end of the last piece, which Previous finds by wrapping
        // round.
        if (gripKind == kGripStart)
            pieces[Previous(i, n)]->SetEnd(point);
        else if (gripKind == kGripEnd && i + 1 < n)
            pieces[i + 1]->SetStart(point);
    }
    frame.Clear();
    ReloadCache();
}

double cfPolyg::GetAngle() const
{
    return frame.GetAngle(*this);
}

int cfPolyg::GetWidth() const
{
    return frame.GetWidth(*this);
}

SPoint cfPolyg::GetFrameCentre() const
{
    return frame.GetFrameCentre(*this);
}

void cfPolyg::TakePieces(olArcArray& arcs)
{
    if (!arcs.empty()) {
        DeleteAll();
        // Ownership moves piece by piece and null entries are skipped, since the other methods
        // dereference every element unchecked. The moved-from array then holds only nulls, hence
        // the clear.
        for (auto& arc : arcs)
            if (arc)
                pieces.push_back(std::move(arc));
        arcs.clear();
    }
    ReloadCache();
}

void cfPolyg::DeleteAll()
{
    pieces.clear();
    frame.Clear();
    // Nothing left to draw or to be inside of.
    cache.Reset();
}

int cfPolyg::FlattenAll(SPointArray& points, double step) const
{
    return FlattenArcPieces(pieces, points, step);
}

bool cfPolyg::IsPieceStart(const SPoint& point) const
{
    return std::any_of(pieces.begin(), pieces.end(), [&point](const auto& piece) { return piece->start == point; });
}

bool cfPolyg::EditVertex(const kEnvironment& environment, const SPoint& point)
{
    const size_t n = pieces.size();
    bool changed = false;
    if (n == 1) {
        changed = pieces.front()->EditEndPoint(environment, point);
    } else {
        // The first piece that starts or ends at the point opens the dialog, and the neighbour
        // takes the value the dialog left in the piece, not the point passed in. The loop stops
        // there, so one call edits one vertex. A cancelled dialog returns before the neighbour,
        // cache or frame is touched.
        for (size_t i = 0; i < n && !changed; ++i) {
            olArc& piece = *pieces[i];
            if (piece.start == point) {
                if (!piece.EditEndPoint(environment, point))
                    return false;
                pieces[Previous(i, n)]->SetEnd(piece.start);
                changed = true;
            } else if (piece.end == point) {
                if (!piece.EditEndPoint(environment, point))
                    return false;
                pieces[Next(i, n)]->SetStart(piece.end);
                changed = true;
            }
        }
    }
    if (!changed)
        return false;
    ReloadCache();
    frame.Clear();
    return true;
}

bool cfPolyg::SplitPieceAt(const SPoint& point)
{
    for (size_t i = 0; i < pieces.size(); ++i) {
        olArc& piece = *pieces[i];
        if (piece.GetMidpoint() != point)
            continue;
        // The copy becomes the front half and the original keeps the back half. Inserting the copy
        // at i, before the original, preserves ring order: A-B split at P becomes A-P, P-B.
        auto front = std::make_unique<olArc>(piece);
        front->SetEnd(point);
        piece.SetStart(point);
        pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(i), std::move(front));
        ReloadCache();
        return true;
    }
    return false;
}

bool cfPolyg::MergePiecesAt(const SPoint& point)
{
    const size_t n = pieces.size();
    // Merging a ring of two would leave one piece starting and ending at the same point.
    if (n <= 2)
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (pieces[i]->start != point)
            continue;
        // The end must be copied before the erase destroys the piece. In the ring A-B, B-C, C-A,
        // merging at B stretches the first piece to A-C and removes B-C, so the ring stays closed.
        pieces[Previous(i, n)]->SetEnd(pieces[i]->end);
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
        ReloadCache();
        frame.Clear();
        return true;
    }
    return false;
}

void cfPolyg::Reconnect()
{
    ReconnectArcPieces(pieces, true);
}

void cfPolyg::ReloadCache()
{
    cache.SetFromPolygon(*this);
}

// Does nothing while the cache is clean. It writes to the mutable cache although it is const, so
// an inside test can change the outline's tolerance.
void cfPolyg::RefreshOutline() const
{
    if (!cache.dirty)
        return;
    // Fine for the polygon's size, or finer when a drawing used a finer one.
    const SRect bounds = GetBounds();
    const double across = static_cast<double>(bounds.right) - bounds.left + bounds.top - bounds.bottom;
    // Bounds 6000 wide and 4000 high give 10000 / 2000 = 5 units; 500 by 300 would give 0.4 and is
    // raised to 1. A smaller tolerance already in the cache wins, so this step never coarsens the
    // outline.
    const double tolerance = std::min(cache.tolerance, std::max(1.0, std::fabs(across) / kChordsAcross));
    cache.points.RemoveAll();
    FlattenAll(cache.points, tolerance);
    cache.tolerance = tolerance;
    cache.dirty = 0;
}
