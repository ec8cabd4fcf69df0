#pragma once
// An open path of arcs and straight pieces laid end to end: connected lines, the curve of
// an offset transition, street edges and line profiles. It answers the outline questions
// by walking its pieces, draws from a flattened copy of itself, builds parallel copies
// with mitred or rounded joins and closes its joints again after transformations.
#include "ArcPieces.h"
#include "kPointCache.h"
#include "outlineFigure.h"

#include "common/context/SdcArcChain.h"

class olPolyArc : public outlineFigure, public SdcArcChain
{
    DECLARE_SERIAL(olPolyArc)
public:
    // Created by name: no pieces.
    olPolyArc() = default;
    // A straight piece between every two neighbouring points; fewer than two points give
    // an empty chain.
    explicit olPolyArc(const SPointArray& points);
    olPolyArc(const olPolyArc& other);
    // One piece, a copy of the arc.
    explicit olPolyArc(const olArc& arc);
    // Takes the array's pieces (see TakePieces).
    explicit olPolyArc(olArcArray& arcs);
    olPolyArc& operator=(const olPolyArc& other);
    ~olPolyArc() override = default;

    // Version byte 1, then the pieces as an object array. A loaded chain's cache is empty
    // and dirty.
    void Serialize(CArchive& ar) override;
    void AppendGeometryKey(std::vector<std::uint64_t>& key) const override;

    // Connected lines: a click at every corner, the right button or Enter to finish.
    int TrackMouse(kMouseEvent& event, ksDrawTracker& tracker) override;
    UINT GetNameId() const override;
    UINT GetHintId() const override;
    // One piece describes itself; a longer chain gives its length.
    void Describe(std::string& text, const kScale& scale, kSettings& settings) const override;
    // The middle grip describes its piece, the others the chain.
    void DescribeGrip(std::string& text, const kScale& scale, kSettings& settings, int gripKind, int gripIndex) const override;
    void DescribeLastPiece(std::string& text, const kScale& scale, kSettings& settings) const override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    // A square at every joint and end, a diamond in the middle of every piece.
    void CreateHandles(Sdc& dc, kHandleList& list) const override;
    SRect GetBounds() const override;
    kFigure* Clone() const override;
    HCURSOR GetCursor() const override;
    // The index is the position of the piece that owns the grip.
    bool HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const override;
    void Transform(const Matrix& matrix) override;
    void Scale(double factor) override;
    void Offset(const SSize& size) override;
    void Rotate(double angle, const SPoint& pivot) override;
    void MirrorX(int x) override;
    void MirrorY(int y) override;
    // One piece draws itself (so the context can use its own arcs); longer chains draw
    // their flattened points.
    void Draw(Sdc& dc) override;
    // The ends of a chain of three or more pieces snap onto each other; middle grips
    // straighten their piece near its chord. The grip index is the tracker's
    // kDragGripIndexSlot value.
    void SnapGripDrag(ksDragTracker& tracker, kMouseEvent& event) override;
    // A joint moves both pieces that meet there.
    void MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle) override;

    SPoint GetStart() const override;
    SPoint GetEnd() const override;
    SPoint GetMidpoint() const override;
    double GetLength() const override;
    // Exactly one piece, and that straight.
    bool IsStraight() const override;
    // Distances beyond the end continue along the last piece.
    SPoint PointAtDistance(double distance) const override;
    // Answered by the piece nearest to the point; without pieces the point stays.
    SPoint OffsetPerpendicular(const SPoint& point, double distance) const override;
    SPoint PointAndAngleAt(double distance, double offset, double* angle) const override;
    SPoint NearestPoint(const SPoint& point) const override;
    // Along the whole chain to the piece nearest to the point; 0 without pieces.
    double DistanceAlong(const SPoint& point) const override;
    // Joints appear once.
    void AppendPoints(SPointArray& points, double tol, double from, double to) const override;
    // Inner corners are cut where the copies cross; outer ones get a straight piece when
    // the copies' ends are close, else an arc about the corner. Null when no piece could
    // be copied.
    outlineFigure* ParallelCopy(int distance) const override;
    // Positions run along the whole chain: the collector's base for this chain is set to
    // the length before each piece.
    int IntersectWithPolyArc(const outlineFigure& chain, kIntersectColl& collector, bool swapped) const override;
    int IntersectWithArc(const olArc& arc, kIntersectColl& collector, bool swapped) const override;
    int IntersectWithLine(const olLn& line, kIntersectColl& collector, bool swapped) const override;
    int Intersect(const outlineFigure& other, kIntersectColl& collector, bool swapped) const override;
    // Of the first piece / the last piece; nothing without pieces.
    void SetStart(const SPoint& point) override;
    void SetEnd(const SPoint& point) override;
    // Another chain's pieces are copied; any other figure becomes the one arc through its
    // start, midpoint and end.
    void SetEndsFrom(const outlineFigure& other) override;
    // The first piece with an end at the point edits it; the joint follows.
    bool EditEndPoint(const kEnvironment& environment, const SPoint& point) override;

    // The figure becomes the only piece (as an arc); nothing changes when no copy can be
    // made.
    void SetSingle(const outlineFigure& figure);
    // The array's pieces replace the chain's (the array is emptied); an empty array
    // changes nothing.
    void TakePieces(olArcArray& arcs);
    // Copies of the other chain's pieces replace the chain's, unless it has none.
    void CopyPieces(const olPolyArc& other);
    void DeleteAll();
    // Every piece flattened in order, joints once; returns the array's count.
    int FlattenAll(SPointArray& points, double step) const;
    // Appends a copy of every piece; returns the chain's piece count.
    int ClonePiecesInto(olArcArray& arcs) const;
    // Closes joints that came apart.
    void Reconnect();

    int GetPieceCount() const { return static_cast<int>(pieces.size()); }
    // index in [0, GetPieceCount()).
    const olArc& GetPiece(int index) const { return *pieces[static_cast<size_t>(index)]; }
    const olArcArray& Pieces() const { return pieces; }

    // What the drawing context asks of a chain.
    int PieceCount() const override { return GetPieceCount(); }
    const SdcArc& Piece(int index) const override { return GetPiece(index); }
    double ChainLength() const override { return GetLength(); }
    int FlattenChain(SPointArray& points, double step) const override { return FlattenAll(points, step); }

    // The flattened chain: its joints after edits, refined for drawing.
    kPointCache cache;

    // Ends of parallel copies closer than this are joined by a straight piece, not an arc.
    static constexpr double kRoundJoinGap = 25.0;

private:
    // Joints only: drawing refines it.
    void ReloadCache();

    olArcArray pieces;
};
