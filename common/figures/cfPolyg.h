#pragma once
// A closed ring of arcs and straight pieces, the last ending where the first starts: the
// "Polygon" tool's figure and what imports make of closed outlines. Filled through its
// flattened outline; its vertices (the pieces' starts) and the pieces' middles are grips,
// and the polygon shape's menu edits a vertex, splits a piece or merges two.
#include "ArcPieces.h"
#include "cfPolygFrame.h"
#include "closedFigure.h"
#include "kPointCache.h"

class kEnvironment;

class cfPolyg : public closedFigure
{
    DECLARE_SERIAL(cfPolyg)
public:
    // Created by name: no pieces.
    cfPolyg() = default;
    // A straight piece between every two neighbouring points, then one back to the first
    // point unless the last repeats it. Fewer than two distinct points give no pieces.
    explicit cfPolyg(const SPointArray& points);
    // The pieces; the frame is made again when needed.
    cfPolyg(const cfPolyg& other);
    cfPolyg& operator=(const cfPolyg& other);
    ~cfPolyg() override = default;

    // Version byte 1, then the pieces as an object array.
    void Serialize(CArchive& ar) override;

    // A click at every corner, the right button or Enter to close the ring.
    int TrackMouse(kMouseEvent& event, ksDrawTracker& tracker) override;
    UINT GetNameId() const override;
    UINT GetHintId() const override;
    // The middle grip describes its piece; the polygon itself has no description.
    void DescribeGrip(std::string& text, const kScale& scale, kSettings& settings, int gripKind, int gripIndex) const override;
    void DescribeLastPiece(std::string& text, const kScale& scale, kSettings& settings) const override;
    // Even-odd against the flattened outline of the current pieces.
    bool IsInside(const SPoint& point) const override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    // A square at every vertex, a diamond in the middle of every piece.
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
    // Filled; a ring of one piece is drawn as a line.
    void Draw(Sdc& dc) override;
    // The open outline, for the rubber band of a creation.
    void DrawTracking(Sdc& dc) override;
    // Middle grips straighten their piece near its chord; vertices do not snap.
    void SnapGripDrag(ksDragTracker& tracker, kMouseEvent& event) override;
    // A vertex moves both pieces that meet there.
    void MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle) override;
    double GetAngle() const override;
    int GetWidth() const override;
    SPoint GetFrameCentre() const override;

    // The array's pieces replace the polygon's (the array is emptied); an empty array
    // changes nothing.
    void TakePieces(olArcArray& arcs);
    // Deletes every piece and the frame.
    void DeleteAll();
    // Every piece flattened in ring order; returns the array's count.
    int FlattenAll(SPointArray& points, double step) const;
    // The point is a vertex.
    bool IsPieceStart(const SPoint& point) const;
    // The point dialog on the vertex or piece end at the point; the neighbouring piece
    // follows. False when no piece ends there or the dialog was cancelled.
    bool EditVertex(const kEnvironment& environment, const SPoint& point);
    // The piece whose middle is at the point becomes two, meeting there.
    bool SplitPieceAt(const SPoint& point);
    // The vertex at the point goes: the piece before it reaches on to where the removed
    // piece ended. Needs more than two pieces.
    bool MergePiecesAt(const SPoint& point);
    // Closes joints that came apart, the last-to-first one included.
    void Reconnect();

    int GetPieceCount() const { return static_cast<int>(pieces.size()); }
    // index in [0, GetPieceCount()).
    const olArc& GetPiece(int index) const { return *pieces[static_cast<size_t>(index)]; }
    const olArcArray& Pieces() const { return pieces; }

    // The frame rectangle, made on the first angle, width or frame-centre query.
    mutable cfPolygFrame frame;
    // The flattened outline: the vertices after edits, refined for drawing and for inside
    // tests.
    mutable kPointCache cache;

private:
    // Vertices only: drawing refines it.
    void ReloadCache();
    // Makes the outline follow the current pieces when it does not (after a transform, a
    // load or an edit), at a tolerance fine for the polygon's size.
    void RefreshOutline() const;

    olArcArray pieces;
};
