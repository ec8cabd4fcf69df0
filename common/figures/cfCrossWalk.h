#pragma once
// The pedestrian crosswalk: a band of a given width across a street, laid along a centre
// line that runs in the walking direction and bounded on either side by a border line.
// Each border reaches its own distance from the band's middle toward either end, so the
// four ends can be fitted to the street's edges. The band is filled with the shape's
// fill, then either the two borders are drawn (style 0) or a row of bars across the
// band (any other style).
//
// With m the centre line's midpoint and u its direction S -> E (left counter-clockwise
// from it with y up): L and R lie width / 2 left and right of m; the left border runs
// from L + u e2 to L - u e1, the right border from R - u e3 to R + u e4. Grip points:
// 0 = L - u e1, 1 = R - u e3, 2 = R, 3 = R + u e4, 4 = L + u e2, 5 = L. The centre line
// fixes the band's middle and direction; the border lengths come from the extents.
#include "CentreLineFigure.h"
#include "cfRect.h"

#include <array>

class cfCrossWalk : public CentreLineFigure
{
    DECLARE_SERIAL(cfCrossWalk)
public:
    enum Style : int { kBorderLines = 0, kBars = 1 };
    enum GripPoint : int {
        kLeftStart = 0,
        kRightStart = 1,
        kRightMiddle = 2,
        kRightEnd = 3,
        kLeftEnd = 4,
        kLeftMiddle = 5
    };

    // Bars one draw lays down at most: far more than any street is wide, few enough
    // that a damaged length cannot stall the drawing.
    static constexpr int kMaxBars = 10000;

    // Created by name: every point (0, 0), every integer 0, until the record is read.
    cfCrossWalk();
    // Style 0.
    cfCrossWalk(const olLn& centre, int bandWidth, int e1, int e2, int e3, int e4);
    // Style, centre line, width and extents; everything else made again.
    cfCrossWalk(const cfCrossWalk& other);
    cfCrossWalk& operator=(const cfCrossWalk& other);
    ~cfCrossWalk() override = default;

    void SetWidth(int bandWidth);
    // The five integers and the segment's ends as the centre line; then the ratios and
    // the borders. A segment without length is refused: the crosswalk keeps its shape.
    void SetGeometry(int bandWidth, int e1, int e2, int e3, int e4, const olLn& centre);
    // Fits the centre line between the shorter reaches of the borders toward either end,
    // measured from its midpoint, and rebuilds the borders (a save and a reload would
    // rebuild them anyway). A fit that leaves no length is refused.
    void FitToStreet();
    // Each extent over half the centre line's length, so the borders stretch with it. A
    // centre line without length gives ratios of 1: a later end drag makes every border
    // reach the new ends.
    void ComputeExtentRatios();
    // L, R, the six grip points and both borders from the centre line, the width and the
    // extents.
    void RebuildBorders();

    // Version byte 1; the centre line's record; width, e1, e2, e3, e4 and the style
    // (int32 each).
    void Serialize(CArchive& ar) override;

    UINT GetNameId() const override;
    UINT GetHintId() const override;
    // "Width: " and the width as the user reads lengths.
    void Describe(std::string& text, const kScale& scale, kSettings& settings) const override;
    // Inside the six grip points, or inside the band widened to the centre line's ends.
    bool IsInside(const SPoint& point) const override;
    // Against both borders and the edges across the start and the end.
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    // The centre line's square grips, then triangles pointing out of the band.
    void CreateHandles(Sdc& dc, kHandleList& list) const override;
    // The frame rectangle's bounds with the grip points 0 to 4 and the centre line's ends.
    SRect GetBounds() const override;
    kFigure* Clone() const override;
    HCURSOR GetCursor() const override;
    // Exactly on S (2) or E (3), a border's end (5, index 0, 1, 3 or 4) or a border's
    // middle (4, index 2 or 5).
    bool HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const override;
    void Draw(Sdc& dc) override;
    // The centre line, the two borders and the segment L -> R.
    void DrawConstruction(Sdc& dc) override;
    // The two borders.
    void DrawOutline(Sdc& dc) override;
    // An end of the centre line moves and the borders stretch in proportion (refused when
    // the ends would meet); a border's end sets its extent; a border's middle moves that
    // border sideways to the pointer's distance from the band's middle.
    void MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle) override;
    // The centre line from start to end, every border reaching the drag's ends.
    void SetFromDrag(const SPoint& start, const SPoint& end) override;

    closedFigure* ToRect() const override;
    closedFigure* ToSquare() const override;
    closedFigure* ToCircle() const override;
    closedFigure* ToEllipse() const override;
    // Twice the larger of the end-side extents and half the centre line.
    int GetWidth() const override;

    int GetStyle() const { return style; }
    // The shape's verb switches it; nothing else changes.
    void SetStyle(int value) { style = value; }
    // The distance between the borders (GetWidth is the frame's length along the walk).
    int GetBandWidth() const { return width; }
    // e1 to e4 at 0 to 3.
    const std::array<int, 4>& GetExtents() const { return extents; }
    const std::array<double, 4>& GetRatios() const { return ratios; }
    const olLn& GetLeftBorder() const { return leftBorder; }
    const olLn& GetRightBorder() const { return rightBorder; }
    const SPoint& GetGripPoint(int index) const { return grips[static_cast<size_t>(index)]; }

protected:
    // The width and the extents become their mapped lengths.
    void MapLengths(const LengthMap& map) override;
    // Left and right extents and their ratios change places.
    void ExchangeSides() override;
    // The ratios again after a scale or a transformation, then the borders.
    void Remake(bool lengthsMapped) override;

private:
    // The rectangle of the conversions: the largest of the centre line and the two
    // borders along, the width across.
    cfRect FrameRect() const;
    double FrameLength() const;

    int style = kBorderLines;
    olLn leftBorder;
    olLn rightBorder;
    int width = 0;
    std::array<int, 4> extents{};
    std::array<double, 4> ratios{};
    std::array<SPoint, 6> grips{};
};
