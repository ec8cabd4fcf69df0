#pragma once
// The street median: an island laid along a centre line, width A across its start end
// and width B across its far end, reaching the extension beyond either end of the line.
// Its two long sides and two end caps each bow outward (positive bulge) or inward
// (negative) as a circular arc over the chord between two corners. The centre line and
// seven integers define it; the arcs, the outline polygon and the grip points are
// rebuilt from them after every change.
//
// Corners (u the direction S -> E, left counter-clockwise from it with y up): J and M
// left and right of the point the extension before S, V and Q left and right of the
// point the extension beyond E. Side A runs V -> J, the start cap J -> M, side B M -> Q
// and the end cap Q -> V.
#include "CentreLineFigure.h"
#include "cfPolyg.h"
#include "olArc.h"

#include <array>

class cfMedian : public CentreLineFigure
{
    DECLARE_SERIAL(cfMedian)
public:
    // How far the body reaches beyond each end of the centre line when created.
    static constexpr int kDefaultExtension = 100;

    // Created by name: every point (0, 0), every integer 0, straight empty arcs and no
    // outline pieces until the record is read.
    cfMedian() = default;
    // Extension 100.
    cfMedian(const olLn& centre, int fullWidthA, int fullWidthB, int bulgeOfSideA, int bulgeOfStartCap,
             int bulgeOfSideB, int bulgeOfEndCap);
    // The centre line, the arcs and the seven integers; everything else rebuilt.
    cfMedian(const cfMedian& other);
    cfMedian& operator=(const cfMedian& other);
    ~cfMedian() override = default;

    // A width of 0 or less would fold the corners onto the centre line: it is refused and
    // the median keeps its shape.
    void SetWidthA(int width);
    void SetWidthB(int width);
    // Takes the segment's ends. A segment without length is refused (no direction to lay
    // the median along).
    void SetCentreLine(const olLn& line);
    // The corners, arcs, outline and grip points from the centre line and the integers.
    void Rebuild();

    // Version byte 1; the centre line's record; the side A, side B, start cap and end cap
    // arc records; width A, width B, extension and the bulges of side A, the start cap,
    // side B and the end cap (int32 each). The arcs read are replaced by the rebuild.
    void Serialize(CArchive& ar) override;

    UINT GetNameId() const override;
    UINT GetHintId() const override;
    bool IsInside(const SPoint& point) const override;
    // Against the four arcs.
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    // The centre line's square grips, triangles pointing out of the sides at the four
    // corners, diamonds at the middles of the four arcs.
    void CreateHandles(Sdc& dc, kHandleList& list) const override;
    SRect GetBounds() const override;
    kFigure* Clone() const override;
    HCURSOR GetCursor() const override;
    // Exactly on S (2) or E (3), a corner (5, index 2 to 5: J, M, Q, V) or the middle of
    // side A, the start cap, side B or the end cap (4, index 0 to 3).
    bool HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const override;
    // The outline polygon with the context's pen and brush.
    void Draw(Sdc& dc) override;
    // The outline, the centre line, the chords across both ends and the labels "A" and
    // "B" at the ends the widths belong to.
    void DrawConstruction(Sdc& dc) override;
    // An end of the centre line moves (refused when it would meet the other end); a
    // corner sets the width of its end to twice its distance from the extended end
    // point; an arc's middle sets that arc's bulge.
    void MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle) override;
    // The centre line from start to end; a drag of no length changes nothing.
    void SetFromDrag(const SPoint& start, const SPoint& end) override;

    closedFigure* ToRect() const override;
    closedFigure* ToSquare() const override;
    closedFigure* ToCircle() const override;
    closedFigure* ToEllipse() const override;
    // The length along the axis: twice the larger of the extension plus half the centre
    // line and the end cap's middle's distance from the centre line's midpoint.
    int GetWidth() const override;

    const olArc& GetSideA() const { return sideA; }
    const olArc& GetSideB() const { return sideB; }
    const olArc& GetStartCap() const { return startCap; }
    const olArc& GetEndCap() const { return endCap; }
    const cfPolyg& GetOutline() const { return outline; }
    int GetWidthA() const { return widthA; }
    int GetWidthB() const { return widthB; }
    int GetExtension() const { return extension; }
    int GetBulgeOfSideA() const { return bulgeSideA; }
    int GetBulgeOfStartCap() const { return bulgeStartCap; }
    int GetBulgeOfSideB() const { return bulgeSideB; }
    int GetBulgeOfEndCap() const { return bulgeEndCap; }
    // 0 S, 1 E, 2 J, 3 M, 4 Q, 5 V.
    const SPoint& GetGripPoint(int index) const { return grips[static_cast<size_t>(index)]; }

    enum GripPoint : int { kGripS = 0, kGripE = 1, kGripJ = 2, kGripM = 3, kGripQ = 4, kGripV = 5 };

protected:
    // Widths and extension become their mapped lengths, the bulges theirs with their signs.
    void MapLengths(const LengthMap& map) override;
    // The side bulges change sides; the caps keep theirs.
    void ExchangeSides() override;
    void Remake(bool lengthsMapped) override;

private:
    // The points the extension before S and beyond E along the centre line.
    SPoint ExtendedStart() const;
    SPoint ExtendedEnd() const;

    cfPolyg outline;
    olArc sideA;
    olArc sideB;
    olArc startCap;
    olArc endCap;
    int widthA = 0;
    int widthB = 0;
    int extension = 0;
    int bulgeSideA = 0;
    int bulgeStartCap = 0;
    int bulgeSideB = 0;
    int bulgeEndCap = 0;
    std::array<SPoint, 6> grips{};
};
