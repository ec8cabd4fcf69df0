#pragma once
// The ellipse inscribed in a rotatable frame rectangle: its semi-axes are half the
// frame's width and height and it turns with the frame. Every edit goes to the frame;
// the ellipse adds the curve (flattened into a cached polygon) and the focal-point
// tests. An ellipse whose width equals its height answers as a circle.
#include "cfRect.h"
#include "kPointCache.h"

#include "common/context/SdcEllipse.h"

class cfEllip : public closedFigure, public SdcEllipse
{
    DECLARE_SERIAL(cfEllip)
public:
    // A frame of nothing at the origin, nothing flattened.
    cfEllip();
    // The frame; the outline cache loaded from its corners.
    explicit cfEllip(const cfRect& frameRect);
    // Copies the frame and the cache.
    cfEllip(const cfEllip& other);
    cfEllip& operator=(const cfEllip& other);
    ~cfEllip() override;

    const cfRect& GetFrame() const { return frame; }
    const kPointCache& GetOutline() const { return outline; }
    // Both at the centre for a circle; on the longer axis otherwise, turned with the frame.
    void GetFoci(SPoint& f1, SPoint& f2) const;
    // Empties the points and fills them with the closed flattened ellipse: about one
    // point per tolerance of perimeter, at least 8, the last equal to the first.
    void Flatten(SPointArray& points, double tolerance) const;
    // Refreshes the outline for the context and draws it as a polygon.
    BOOL DrawPolygon(Sdc& dc) const;

    // Version byte 1; the frame's whole record; the outline's tolerance (double). The
    // tolerance read has no effect: the outline is reset from the frame.
    void Serialize(CArchive& ar) override;

    UINT GetNameId() const override;
    UINT GetHintId() const override;
    // "Radius: ..." for a circle, otherwise the frame's description.
    void Describe(std::string& text, const kScale& scale, kSettings& settings) const override;
    bool IsInside(const SPoint& point) const override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    void CreateHandles(Sdc& dc, kHandleList& list) const override;
    // The frame's bounds while upright or not yet flattened, else the outline's.
    SRect GetBounds() const override;
    SRect GetDrawBounds(Sdc& dc, BOOL recompute) const override;
    kFigure* Clone() const override;
    HCURSOR GetCursor() const override;
    bool HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& gripAngle) const override;
    void Transform(const Matrix& matrix) override;
    void Scale(double factor) override;
    // Offsets and mirrors move the flattened points along.
    void Offset(const SSize& size) override;
    void Rotate(double angle, const SPoint& pivot) override;
    void MirrorX(int x) override;
    void MirrorY(int y) override;
    void Draw(Sdc& dc) override;
    void MoveGrip(const SPoint& point, int gripKind, int gripIndex, double gripAngle) override;
    void SetFromDrag(const SPoint& start, const SPoint& end) override;

    closedFigure* ToRect() const override;
    closedFigure* ToSquare() const override;
    closedFigure* ToCircle() const override;
    closedFigure* ToEllipse() const override;
    double GetAngle() const override;
    int GetWidth() const override;
    SPoint GetFrameCentre() const override;

    // What the drawing context asks of the ellipse.
    double EllipseAngle() const override { return frame.GetAngle(); }
    SRect EllipseBounds() const override { return GetBounds(); }
    BOOL DrawEllipsePolygon(Sdc& dc) const override { return DrawPolygon(dc); }

    // Points one flattening gives at most.
    static constexpr int kMaxPoints = 65536;

private:
    // The integer semi-axes, as lengths.
    long long HalfWidth() const;
    long long HalfHeight() const;
    // |p - f1| + |p - f2|.
    double FocalSum(const SPoint& point) const;

    cfRect frame;
    // Derived from the frame; drawing and bounds refresh it.
    mutable kPointCache outline;
};
