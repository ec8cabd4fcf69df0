#pragma once
#include <algorithm>
#include <iosfwd>

class SPoint;
class SPointQuad;
class SSize;

// A rectangle in logical units. With y up a normalised rectangle has top >= bottom.
class SRect
{
public:
    SRect() = default;
    SRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    SRect(const SPoint& centre, int halfWidth, int halfHeight);
    // Normalised through the two corners.
    SRect(const SPoint& corner1, const SPoint& corner2);
    // Degenerate at the point.
    explicit SRect(const SPoint& point);

    void SetToPoint(const SPoint& point);
    void SetEmpty() { left = top = right = bottom = 0; }
    void CopyTo(SRect& target) const { target = *this; }

    bool operator==(const SRect& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const SRect& other) const { return !(*this == other); }

    int Width() const;
    int Height() const;

    // Negative values shrink.
    void Inflate(int dx, int dy);
    void Offset(int dx, int dy);
    void Offset(const SSize& size);
    void CenterAt(const SPoint& point);

    // Neither side is tested for emptiness: an all-zero rectangle counts as the origin.
    void Include(const SPoint& point);
    void Include(const SPointQuad& quad);
    void Union(const SRect& other)
    {
        left = std::min(left, other.left);
        top = std::max(top, other.top);
        right = std::max(right, other.right);
        bottom = std::min(bottom, other.bottom);
    }

    bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Only when both width and height are <= 0: a line's bounds are not empty.
    bool IsEmpty() const;
    // Edges included.
    bool Contains(const SPoint& point) const;
    bool Contains(const SRect& other) const;
    // Touching rectangles intersect.
    bool Intersects(const SRect& other) const;
    SPoint Center() const;

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// How a failed test comparison prints one.
void PrintTo(const SRect& rect, std::ostream* out);
