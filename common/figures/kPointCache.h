#pragma once
// A flattened outline kept inside a figure with the tolerance it was made for. It is
// made again only when the figure changed (dirty) or a drawing context asks for a finer
// tolerance; a coarser one reuses the points. It also serves as a plain owned point list
// (stripe and dash pieces). Never stored as an object.
#include "common/geometry/SPointArray.h"
#include "common/geometry/SRect.h"
#include "common/geometry/SSize.h"
#include "platform/base/CObject.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CArchive;
class Sdc;
class outlineFigure;

class kPointCache : public CObject
{
public:
    // The tolerance of a cache that holds nothing computed: every real one is finer.
    static constexpr double kNoTolerance = 2147483647.0;
    // Control points a Bezier curve may have.
    static constexpr int kMaxBezierPoints = 20;
    // Steps a Bezier curve is cut into at most.
    static constexpr int kMaxBezierSteps = 65536;

    kPointCache() = default;
    // A copy of the points, dirty, nothing computed.
    explicit kPointCache(const SPointArray& source);
    kPointCache(const kPointCache& other);
    kPointCache& operator=(const kPointCache& other);
    ~kPointCache() override = default;

    // Copies points, dirty flag and tolerance.
    void Assign(const kPointCache& other);
    // No points, dirty, nothing computed.
    void Reset();

    // Reset, then the rectangle's four corners in its corner order (GetCorner 0 to 3).
    template <class Rect>
    void SetFromRectCorners(const Rect& rect)
    {
        Reset();
        for (int i = 0; i < 4; ++i)
            points.AddPoint(rect.GetCorner(i));
    }
    // The corners of an ellipse's frame rectangle.
    template <class Rect>
    void SetFromEllipseFrame(const Rect& frame)
    {
        SetFromRectCorners(frame);
    }
    // Reset, then the chain's or the polygon's joints (flattened with no tolerance);
    // stays dirty so that drawing refines it.
    template <class Chain>
    void SetFromPolyArc(const Chain& chain)
    {
        Reset();
        chain.FlattenAll(points, kNoTolerance);
    }
    template <class Polygon>
    void SetFromPolygon(const Polygon& polygon)
    {
        Reset();
        polygon.FlattenAll(points, kNoTolerance);
    }

    // Refresh from the figure's own flattening when needed (see Refresh).
    template <class Ellipse>
    void UpdateForEllipse(const Ellipse& ellipse, Sdc& dc)
    {
        Refresh(dc, [&ellipse](SPointArray& out, double tol) { ellipse.Flatten(out, tol); });
    }
    template <class Chain>
    void UpdateForPolyArc(const Chain& chain, Sdc& dc)
    {
        Refresh(dc, [&chain](SPointArray& out, double tol) { chain.FlattenAll(out, tol); });
    }
    template <class Polygon>
    void UpdateForPolygon(const Polygon& polygon, Sdc& dc)
    {
        Refresh(dc, [&polygon](SPointArray& out, double tol) { polygon.FlattenAll(out, tol); });
    }
    template <class RoundRect>
    void UpdateForRoundRect(const RoundRect& rect, Sdc& dc)
    {
        Refresh(dc, [&rect](SPointArray& out, double tol) { rect.BuildOutline(out, tol); });
    }

    // Whether a flattening at the tolerance must be made: the cache is dirty or was made
    // at another tolerance.
    bool NeedsRefresh(double newTolerance) const;
    // The refresh rule: with the context's flatness, keep the points when they are good
    // enough; otherwise store the tolerance, empty the points, let the flattening
    // append the outline and clear the dirty flag.
    void Refresh(Sdc& dc, const std::function<void(SPointArray&, double)>& flatten);

    // A street's outline from its two edge stripes' outline figures: out along the first
    // edge, back along the last. Either missing leaves the cache empty. Rebuilt at every
    // call (stays dirty).
    void UpdateForStreet(const outlineFigure* firstEdge, const outlineFigure* lastEdge, Sdc& dc);
    void UpdateForQuadBezier(const SPoint& p0, const SPoint& p1, const SPoint& p2, Sdc& dc);
    // The same at a given flatness, for hit tests without a drawing context.
    void UpdateForQuadBezier(const SPoint& p0, const SPoint& p1, const SPoint& p2, double flatness);
    // A Bezier curve of 1 to 20 control points; more (or none) are refused with false
    // and leave the cache as it was.
    bool UpdateForBezier(const SPointArray& controlPoints, Sdc& dc);
    bool UpdateForBezier(const SPointArray& controlPoints, double flatness);

    // After Transform and Scale, and after Rotate: the points must be made again.
    void Invalidate(int ignored = 0);
    void InvalidateRotated(double ignoredAngle = 0.0, const SPoint& ignoredPivot = SPoint());
    // These follow the figure: the cache stays valid.
    void Offset(const SSize& size);
    void MirrorX(int x);
    void MirrorY(int y);

    // Even-odd test against the cached points as a polygon.
    bool IsInside(const SPoint& point) const;
    // Whether a cached point (a vertex, not an edge) lies within the tolerance.
    bool HitTest(const SPoint& point, double tol) const;
    // 2147483647.0 without points.
    double NearestVertexDistance(const SPoint& point) const;
    // (0, 0, 0, 0) without points.
    SRect GetBounds() const;

    // An open polyline; split draws it as two halves from either end (so dashes start at
    // both ends). Fewer than 2 points draw nothing.
    void Draw(Sdc& dc, bool split) const;
    void DrawPolygon(Sdc& dc) const;

    int GetSize() const { return points.GetSize(); }
    // No bounds check beyond the array's own assertion.
    SPoint GetAt(int index) const { return points.GetAt(index); }

    // The tolerance as 8 raw bytes.
    void SerializeTolerance(CArchive& ar);

    SPointArray points;
    std::int32_t dirty = 1;
    double tolerance = kNoTolerance;
};

// Owned point caches: the pieces of dashed stripes.
using kPointCacheList = std::vector<std::unique_ptr<kPointCache>>;
