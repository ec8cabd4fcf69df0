#pragma once
// The rotatable rectangle: a centre, a width and a height along its own axes and a
// counter-clockwise angle about the centre, with its four corners cached. Besides being
// drawn as a shape it is the frame through which every closed figure is converted and
// measured (the ellipse keeps one). Corners run counter-clockwise (y up): 0 top-left,
// 1 bottom-left, 2 bottom-right, 3 top-right of the unturned rectangle; edge i runs
// from corner i to corner i + 1, indices modulo 4.
#include "closedFigure.h"

#include <array>

class cfRect : public closedFigure
{
    DECLARE_SERIAL(cfRect)
public:
    // Created by name: everything 0 until the record is read.
    cfRect();
    cfRect(const SPoint& frameCentre, int frameWidth, int frameHeight, double frameAngle);
    // Copies another rectangle-family figure's frame centre, width, height and angle.
    cfRect(const cfRect& other);
    // Centre of the rectangle, its width and height, angle 0.
    explicit cfRect(const SRect& rect);
    cfRect& operator=(const cfRect& other);
    ~cfRect() override;

    // Copies centre, width, height and angle.
    void Assign(const cfRect& other);
    // The angle stays.
    void SetSize(int frameWidth, int frameHeight, const SPoint& frameCentre);
    // Grows every side by d; a change that would leave a side of nothing or less is
    // refused.
    void Inflate(int d);
    SPoint GetCorner(int i) const;
    // The midpoint of the edge from corner i to corner i + 1 (after 3 back to 0).
    SPoint GetEdgeMidpoint(int i) const;
    SPoint GetEdge(int i) const { return GetEdgeMidpoint(i); }
    // The corners from centre, size and angle; an odd side loses a unit (half sizes
    // truncate).
    void RecomputeCorners();

    // Version byte 1; centre (compact point); width and height (int32); angle (double).
    // A record whose angle is no number is damaged.
    void Serialize(CArchive& ar) override;

    UINT GetNameId() const override;
    UINT GetHintId() const override;
    // Width x height and, when turned, the rotation.
    void Describe(std::string& text, const kScale& scale, kSettings& settings) const override;
    bool IsInside(const SPoint& point) const override;
    // Against the four edges as segments.
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    // Eight grips 4 pixels outside the outline: corners and edge midpoints.
    void CreateHandles(Sdc& dc, kHandleList& list) const override;
    SRect GetBounds() const override;
    SPoint GetCentre() const override;
    kFigure* Clone() const override;
    HCURSOR GetCursor() const override;
    // Exactly on a corner (kind 5) or an edge midpoint (kind 6); the angle is the one at
    // that corner between its next edge and its diagonal.
    bool HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& gripAngle) const override;
    void Transform(const Matrix& matrix) override;
    void Scale(double factor) override;
    void Offset(const SSize& size) override;
    void RotateAboutCentre(double delta) override;
    void Rotate(double delta, const SPoint& pivot) override;
    // The centre is mirrored and the turn reversed, so the outline is the mirror image.
    void MirrorX(int x) override;
    void MirrorY(int y) override;
    void Draw(Sdc& dc) override;
    // A corner drag scales about the opposite corner keeping the proportions; an edge
    // drag moves that edge keeping the opposite one. A drag that would make two corners
    // meet is refused.
    void MoveGrip(const SPoint& point, int gripKind, int gripIndex, double gripAngle) override;
    // The normalised rectangle of the two points; the angle stays.
    void SetFromDrag(const SPoint& start, const SPoint& end) override;

    closedFigure* ToRect() const override;
    closedFigure* ToSquare() const override;
    closedFigure* ToCircle() const override;
    closedFigure* ToEllipse() const override;
    double GetAngle() const override;
    int GetWidth() const override;
    SPoint GetFrameCentre() const override;
    virtual int GetHeight() const;

    // The tolerance within which turns fold onto 0.
    static constexpr double kAngleTolerance = 0.0087266465;

protected:
    // ", Rotation: ..." when the angle is not a whole turn.
    void DescribeRotation(std::string& text) const;
    // Square grips 4 pixels outside the outline: each corner, followed by the midpoint
    // of its edge when asked for.
    void AppendGrips(Sdc& dc, kHandleList& list, bool edges) const;
    // Copies of the corners, each moved by the operation.
    template <class Apply> std::array<SPoint, 4> MovedCorners(Apply apply) const
    {
        std::array<SPoint, 4> moved = corners;
        for (SPoint& p : moved)
            apply(p);
        return moved;
    }
    // The upright rectangle at the moved centre with the mean sides of the moved corners
    // (given back too).
    template <class Apply> cfRect MovedUpright(Apply apply, std::array<SPoint, 4>& moved) const;
    // Turns an upright rectangle by a about its centre unless a is within a degree of
    // nothing.
    static void TurnUnlessNearlyUpright(cfRect& rect, double a);

    SPoint centre;
    int width = 0;
    int height = 0;
    double angle = 0.0;
    std::array<SPoint, 4> corners;
};
