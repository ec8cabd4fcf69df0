/*
 * Builds a visible line from a drawn chain by swapping its first and last pieces for sideways
 * shift pieces. The chain in base and the two shift pieces with their signed shifts are the
 * source; curve is derived from them by Recompute. Edits change the source and then recompute,
 * while a plain translation moves source and curve together. Dragging an end grip creates or
 * reuses a shift piece, aligns it with the chain and measures its shift, which Recompute then uses
 * to place the piece again. Grips and hit tests read the computed curve, so it must be current
 * before they are used.
 */
#include "olPolyOffsetArc.h"

#include "common/geometry/TruncateToInt.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"

#include <cmath>

IMPLEMENT_SERIAL(olPolyOffsetArc, outlineFigure, 1)

namespace {

constexpr UINT kPolyOffsetArcNameId = 36;
constexpr BYTE kPolyOffsetArcVersion = 1;
constexpr int kEndGripPriority = 3;

// The shift piece's curve ends sit where the far end of the shift should meet the rest
// of the chain: true when its start lies further from the piece's start than its end
// from the piece's end (the shift sits at the start).
bool ShiftSitsAtStart(const olOffsetArc& piece, const olArc& basePiece)
{
    // Squared distances are enough, as they are only compared: with the ends together and the
    // starts 30 apart, 0 < 900 puts the shift at the start.
    return piece.GetEnd().DistanceSquared(basePiece.end) < piece.GetStart().DistanceSquared(basePiece.start);
}

// Not the plain opposite of ShiftSitsAtStart: when both ends are equally far off, both tests are
// false and neither grip move discards the piece.
bool ShiftSitsAtEnd(const olOffsetArc& piece, const olArc& basePiece)
{
    return piece.GetEnd().DistanceSquared(basePiece.end) > piece.GetStart().DistanceSquared(basePiece.start);
}

// The shift goes: the piece lies on its base piece again, without offset.
void DiscardShift(olOffsetArc& piece, const olArc& basePiece)
{
    // The object itself is kept, so the grip move that follows reuses it instead of creating a new
    // piece.
    piece.offset = 0.0;
    piece.SetBase(basePiece);
}

// Moves the piece so that the chosen end of its curve meets the point.
void AlignCurve(olOffsetArc& piece, bool curveStart, const SPoint& point)
{
    const SPoint at = curveStart ? piece.GetStart() : piece.GetEnd();
    if (at != point)
        piece.Offset(PointDifference(point, at));
}

// How far the moved end lies from the base piece's end, signed: negative when it lies
// on the right of the piece's travel.
double SignedShift(const olArc& basePiece, const SPoint& end, const SPoint& moved)
{
    // The distance has no sign, so the point is tried on both sides and the nearer trial decides.
    // A point 30 away that lies closest to the right-hand trial gives -30. An unmoved end makes
    // both trials equal and gives 0.
    const double shift = end.Distance(moved);
    const SPoint right = basePiece.OffsetPerpendicular(end, -shift);
    const SPoint left = basePiece.OffsetPerpendicular(end, shift);
    return moved.DistanceSquared(right) < moved.DistanceSquared(left) ? -shift : shift;
}

// Gives the copy a shift piece of its own, so that two figures never share one; an empty slot
// stays empty.
std::unique_ptr<olOffsetArc> CopyPiece(const std::unique_ptr<olOffsetArc>& piece)
{
    if (!piece)
        return nullptr;
    auto copy = std::make_unique<olOffsetArc>();
    copy->CopyFrom(*piece);
    return copy;
}

} // namespace

olPolyOffsetArc::olPolyOffsetArc(const olPolyArc& chain) : base(chain)
{
    Recompute();
}

olPolyOffsetArc::olPolyOffsetArc(const olPolyOffsetArc& other) : ComputedCurve(other)
{
    // The shift pieces are held by unique_ptr and need the deep copy that CopyFrom makes.
    CopyFrom(other);
}

olPolyOffsetArc& olPolyOffsetArc::operator=(const olPolyOffsetArc& other)
{
    CopyFrom(other);
    return *this;
}

void olPolyOffsetArc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kPolyOffsetArcVersion;
        // Both object references come before both shifts, and a shift is written only for a piece
        // that exists. Loading relies on this exact order, because the null references tell it
        // which shifts to expect.
        ar.WriteObject(startPiece.get());
        ar.WriteObject(endPiece.get());
        if (startPiece)
            ar << startShift;
        if (endPiece)
            ar << endShift;
        base.Serialize(ar);
        return;
    }
    BYTE version = 0;
    ar >> version; // any version reads the same
    // Read aside: a record that fails half way leaves the figure as it was.
    std::unique_ptr<olOffsetArc> readStart(
        static_cast<olOffsetArc*>(ar.ReadOwnedObject(RUNTIME_CLASS(olOffsetArc))));
    std::unique_ptr<olOffsetArc> readEnd(static_cast<olOffsetArc*>(ar.ReadOwnedObject(RUNTIME_CLASS(olOffsetArc))));
    double readStartShift = 0.0;
    double readEndShift = 0.0;
    if (readStart)
        ar >> readStartShift;
    if (readEnd)
        ar >> readEndShift;
    // No piece can be placed by them.
    if (!std::isfinite(readStartShift) || !std::isfinite(readEndShift))
        ar.Throw(CArchiveException::badSchema);
    // The chain is read into a local as well, since it is the last part that can fail; the members
    // are replaced only once the whole record has been read.
    olPolyArc readBase;
    readBase.Serialize(ar);
    startPiece = std::move(readStart);
    endPiece = std::move(readEnd);
    startShift = readStartShift;
    endShift = readEndShift;
    base = readBase;
    // The curve is not part of the record and has to be rebuilt from what was read.
    Recompute();
}

void olPolyOffsetArc::AppendGeometryKey(std::vector<std::uint64_t>& key) const
{
    // When no key can be started, nothing further is added.
    if (!StartGeometryKey(RUNTIME_CLASS(olPolyOffsetArc), key))
        return;
    // Which shift pieces there are, then each with its shift.
    key.push_back((startPiece ? 1u : 0u) | (endPiece ? 2u : 0u));
    if (startPiece) {
        startPiece->AppendGeometryKey(key);
        key.push_back(KeyWord(startShift));
    }
    if (endPiece) {
        endPiece->AppendGeometryKey(key);
        key.push_back(KeyWord(endShift));
    }
    base.AppendGeometryKey(key);
}

UINT olPolyOffsetArc::GetNameId() const
{
    return kPolyOffsetArcNameId;
}

UINT olPolyOffsetArc::GetHintId() const
{
    return 0;
}

void olPolyOffsetArc::CreateSecondaryHandles(Sdc& dc, kHandleList& list) const
{
    AddShiftGripHandle(curve.GetStart(), kEndGripPriority, dc, list);
    if (startPiece)
        startPiece->AddCentreHandle(dc, list);
    AddShiftGripHandle(curve.GetEnd(), kEndGripPriority, dc, list);
    if (endPiece)
        endPiece->AddCentreHandle(dc, list);
}

kFigure* olPolyOffsetArc::Clone() const
{
    return new olPolyOffsetArc(*this);
}

bool olPolyOffsetArc::HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const
{
    return HitSecondaryGrip(point, gripKind, gripIndex, angle);
}

bool olPolyOffsetArc::HitSecondaryGrip(const SPoint& point, int& gripKind, int& gripIndex, double&) const
{
    // Grips are matched by exact equality, so the point has to be a grip position already. The
    // start is tested first and wins when the line's two ends coincide; on a miss the outputs stay
    // as they were.
    if (point == curve.GetStart()) {
        gripKind = kGripStartLine;
        gripIndex = 0;
    } else if (point == curve.GetEnd()) {
        gripKind = kGripEndLine;
        gripIndex = 0;
    } else if (startPiece && startPiece->IsCentreGrip(point)) {
        gripKind = kGripTransitionCentre;
        gripIndex = 1;
    } else if (endPiece && endPiece->IsCentreGrip(point)) {
        gripKind = kGripTransitionCentre;
        gripIndex = 2;
    } else {
        return false;
    }
    return true;
}

void olPolyOffsetArc::Transform(const Matrix& matrix)
{
    // Only the chain is transformed. Recompute lays the shift pieces on the transformed chain
    // again, using the stored shifts.
    base.Transform(matrix);
    Recompute();
}

void olPolyOffsetArc::Scale(double factor)
{
    base.Scale(factor);
    // The shifts are lengths and must grow with the chain: a shift of 40 scaled by 0.5 becomes 20.
    // The pieces are scaled too, as their own dimensions are not derived from the chain.
    startShift *= factor;
    endShift *= factor;
    for (olOffsetArc* piece : {startPiece.get(), endPiece.get()})
        if (piece)
            piece->Scale(factor);
    Recompute();
}

void olPolyOffsetArc::Offset(const SSize& size)
{
    base.Offset(size);
    // A translation changes no distance between the parts, so moving each of them by the same
    // amount replaces a recomputation. Leaving one out would pull the curve and its source apart.
    curve.Offset(size);
    for (olOffsetArc* piece : {startPiece.get(), endPiece.get()})
        if (piece)
            piece->Offset(size);
}

void olPolyOffsetArc::Rotate(double angle, const SPoint& pivot)
{
    base.Rotate(angle, pivot);
    Recompute();
}

void olPolyOffsetArc::MirrorX(int x)
{
    base.MirrorX(x);
    Recompute();
}

void olPolyOffsetArc::MirrorY(int y)
{
    base.MirrorY(y);
    Recompute();
}

void olPolyOffsetArc::DrawConstruction(Sdc& dc)
{
    curve.Draw(dc);
    base.DrawConstruction(dc);
}

void olPolyOffsetArc::MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle)
{
    // The end grip moves fetch the first or last piece of the chain, which an empty chain does not
    // have.
    if (base.GetPieceCount() == 0)
        return;
    if (gripKind == kGripStartLine) {
        MoveStartGrip(point, angle);
    } else if (gripKind == kGripEndLine) {
        MoveEndGrip(point, angle);
    } else if (gripKind == kGripTransitionCentre) {
        // The index is the one HitSecondaryGrip reports: 1 for the start slot, 2 for the end slot.
        // Another index, or an empty slot, moves nothing.
        olOffsetArc* piece = gripIndex == 1 ? startPiece.get() : gripIndex == 2 ? endPiece.get() : nullptr;
        if (piece)
            piece->MoveGrip(point, kGripTransitionCentre, 0, angle);
    }
    Recompute();
}

void olPolyOffsetArc::MoveStartGrip(const SPoint& point, double angle)
{
    const olArc& first = base.GetPiece(0);
    // One piece: a shift at its end gives way to the new one at its start.
    if (base.GetPieceCount() == 1 && startPiece && startPiece->offset != 0.0 && ShiftSitsAtEnd(*startPiece, first))
        DiscardShift(*startPiece, first);
    if (!startPiece)
        startPiece = std::make_unique<olOffsetArc>(first, 0.0, kNewRadiusFactor, kNewStartCentre);
    // The order matters: the drag shapes the piece, the alignment brings its far end back to the
    // end of the first chain piece, and only then is the shift measured, on the piece's final
    // position.
    startPiece->MoveGrip(point, kGripStartLine, 0, angle);
    AlignCurve(*startPiece, false, first.end);
    startShift = SignedShift(first, first.start, startPiece->base.start);
}

void olPolyOffsetArc::MoveEndGrip(const SPoint& point, double angle)
{
    const bool onePiece = base.GetPieceCount() == 1;
    const olArc& last = base.GetPiece(base.GetPieceCount() - 1);
    // A one-piece chain keeps its shift in the start slot even when the end is dragged, because
    // Recompute clears the end slot of such a chain. The reference lets the rest of the method
    // treat both cases alike.
    std::unique_ptr<olOffsetArc>& slot = onePiece ? startPiece : endPiece;
    // A shift at the start of the piece gives way to the new one at its end.
    if (slot && slot->offset != 0.0 && ShiftSitsAtStart(*slot, last))
        DiscardShift(*slot, last);
    if (!slot)
        slot = std::make_unique<olOffsetArc>(last, 0.0, kNewRadiusFactor,
                                             onePiece ? kNewEndOfOneCentre : kNewEndCentre);
    slot->MoveGrip(point, kGripEndLine, 0, angle);
    // Mirror image of the start grip: here the start of the piece's curve is held to the start of
    // the last chain piece, and the shift is taken at the far end.
    AlignCurve(*slot, true, last.start);
    (onePiece ? startShift : endShift) = SignedShift(last, last.end, slot->base.end);
}

// During a drag a piece may pass through offset 0 and is kept; here such pieces are removed, and
// HasOffset, which tests only for their presence, then reports false if none is left.
void olPolyOffsetArc::Normalize(int)
{
    if (startPiece && startPiece->offset == 0.0) {
        startPiece.reset();
        startShift = 0.0;
    }
    if (endPiece && endPiece->offset == 0.0) {
        endPiece.reset();
        endShift = 0.0;
    }
    Recompute();
}

bool olPolyOffsetArc::HasOffset() const
{
    return startPiece || endPiece;
}

bool olPolyOffsetArc::GetOffsetExtents(double& startOffset, double& startDistance, double& endOffset,
                                       double& endDistance) const
{
    startOffset = 0.0;
    startDistance = 0.0;
    endOffset = 0.0;
    endDistance = 0.0;
    if (!startPiece && !endPiece)
        return false;
    if (base.GetPieceCount() == 1 && startPiece) {
        // The centre position is a fraction of the piece's own base: 0.33 of a length of 300 gives
        // 99 from the start.
        const double distance = startPiece->base.GetLength() * startPiece->centrePosition;
        // The single slot does not record which end it serves, so the end of the curve displaced
        // further from the chain decides; a tie counts as the start.
        const bool atEnd = curve.GetEnd().DistanceSquared(base.GetEnd()) >
                           curve.GetStart().DistanceSquared(base.GetStart());
        (atEnd ? endOffset : startOffset) = startPiece->offset;
        (atEnd ? endDistance : startDistance) = distance;
        return true;
    }
    if (startPiece) {
        startOffset = startPiece->offset;
        startDistance = startPiece->base.GetLength() * startPiece->centrePosition;
    }
    if (endPiece) {
        endOffset = endPiece->offset;
        // Measured from the start of the whole chain: with a chain of 1000, an end base of 400 and
        // a centre at 0.5, the distance is 1000 - 400 * 0.5 = 800.
        endDistance = base.GetLength() - endPiece->base.GetLength() * (1.0 - endPiece->centrePosition);
    }
    return true;
}

void olPolyOffsetArc::SetStart(const SPoint& point)
{
    // The point becomes the start of the chain, not of the visible line, which still begins to one
    // side of it when there is a start shift.
    base.SetStart(point);
    Recompute();
}

void olPolyOffsetArc::SetEnd(const SPoint& point)
{
    base.SetEnd(point);
    Recompute();
}

void olPolyOffsetArc::SetEndsFrom(const outlineFigure& other)
{
    if (const auto* chain = dynamic_cast<const olPolyArc*>(&other)) {
        SetBase(*chain);
        return;
    }
    olArc fitted;
    fitted.SetEndsFrom(other);
    base.SetSingle(fitted);
    Recompute();
}

void olPolyOffsetArc::CopyFrom(const olPolyOffsetArc& other)
{
    if (&other == this)
        return;
    base = other.base;
    curve = other.curve;
    startPiece = CopyPiece(other.startPiece);
    endPiece = CopyPiece(other.endPiece);
    // Keeps the rule that a slot without a piece has shift 0.
    startShift = startPiece ? other.startShift : 0.0;
    endShift = endPiece ? other.endShift : 0.0;
}

void olPolyOffsetArc::SetBase(const olPolyArc& chain)
{
    // CopyPieces ignores a chain without pieces, so an empty argument leaves the present base in
    // place.
    base.CopyPieces(chain);
    Recompute();
}

void olPolyOffsetArc::AppendShiftedPiece(olOffsetArc& piece, const olArc& basePiece, double shift,
                                         olArcArray& pieces)
{
    // The parallel copy takes a whole distance, so the fraction of a shift is not passed on,
    // though the stored shift keeps it.
    if (shift != 0.0) {
        // A copy that cannot be made leaves the piece on its previous base.
        const std::unique_ptr<outlineFigure> moved(basePiece.ParallelCopy(TruncateToInt(shift)));
        if (moved)
            piece.SetEndsFrom(*moved);
    } else {
        piece.SetEndsFrom(basePiece);
    }
    piece.AppendCurvePieces(pieces);
}

void olPolyOffsetArc::Recompute()
{
    // A piece without offset displaces nothing, so its shift is cleared first; AppendShiftedPiece
    // then lays it directly on the chain piece.
    if (startPiece && startPiece->offset == 0.0)
        startShift = 0.0;
    if (endPiece && endPiece->offset == 0.0)
        endShift = 0.0;
    const olArcArray& pieces = base.Pieces();
    if (pieces.empty()) {
        // Nothing drawn may be left of a line that is gone.
        curve.DeleteAll();
        return;
    }
    olArcArray line;
    if (startPiece)
        AppendShiftedPiece(*startPiece, *pieces.front(), startShift, line);
    else
        line.push_back(std::make_unique<olArc>(*pieces.front()));
    if (pieces.size() == 1) {
        // First and last piece are the same here, and filling both slots would add that piece
        // twice.
        endPiece.reset();
        endShift = 0.0;
    } else {
        // Only the inner pieces are copied: indices 1 and 2 of a chain of four, none of a chain of
        // two.
        for (size_t i = 1; i + 1 < pieces.size(); ++i)
            line.push_back(std::make_unique<olArc>(*pieces[i]));
        if (endPiece)
            AppendShiftedPiece(*endPiece, *pieces.back(), endShift, line);
        else
            line.push_back(std::make_unique<olArc>(*pieces.back()));
    }
    curve.TakePieces(line);
    // A shift's far end meets the chain only up to the rounding of its sideways move.
    curve.Reconnect();
}
