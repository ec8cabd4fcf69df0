/*
 * Moves, scales, rotates, mirrors and archives integer points. Results computed in double go
 * through RoundToInt, and coordinate sums are taken in 64 bits and clamped, so a coordinate
 * saturates instead of wrapping. Rotate keeps the last angle's cosine and sine in file-level state
 * shared by all points. Serialize picks Store or Load by the archive's direction, and the stream
 * operators call the same pair, so both routes share one tagged format.
 */
#include "SPoint.h"
#include "GeometryHelpers.h"
#include "Matrix.h"
#include "MatrixEx.h"
#include "SSize.h"
#include "SVector.h"
#include "platform/base/CArchive.h"
#include <cmath>
#include <cstdlib>
#include <ostream>

namespace {

// The last rotation's angle and its cosine and sine, shared by every rotation so that
// turning many points by one angle computes them once.
struct RotationCache
{
    double angle = 0.0;
    double cosine = 0.0;
    double sine = 0.0;
};
RotationCache g_rotation;

// These values are written into archives as the first byte of a point, so changing them would make
// stored points unreadable.
enum : BYTE { kPointTag32 = 0, kPointTag16 = 1 };

bool FitsInShort(int v)
{
    return v >= -32768 && v <= 32767;
}

} // namespace

void SPoint::SetFromSize(const SSize& size)
{
    x = size.dx;
    y = size.dy;
}

void SPoint::Offset(const SSize& size)
{
    Offset(size.dx, size.dy);
}

SPoint& SPoint::operator+=(const SSize& size)
{
    Offset(size);
    return *this;
}

void SPoint::Scale(double factor)
{
    x = RoundToInt(x * factor);
    y = RoundToInt(y * factor);
}

void SPoint::Rotate(double angle, const SPoint& centre)
{
    // An angle of 0 always recomputes: the cache starts at 0 without its cosine and sine.
    if (angle != g_rotation.angle || angle == 0.0) {
        g_rotation.angle = angle;
        g_rotation.cosine = std::cos(angle);
        g_rotation.sine = std::sin(angle);
    }
    const double px = static_cast<double>(x) - centre.x;
    const double py = static_cast<double>(y) - centre.y;
    // The offset from the centre is rounded before the centre is added, so halves round toward the
    // centre: an offset of 2.5 becomes 2 and -2.5 becomes -2, wherever the centre lies.
    const int rx = RoundToInt(g_rotation.cosine * px - g_rotation.sine * py);
    const int ry = RoundToInt(g_rotation.sine * px + g_rotation.cosine * py);
    x = SaturateToInt(static_cast<long long>(rx) + centre.x);
    y = SaturateToInt(static_cast<long long>(ry) + centre.y);
}

int SPoint::MirrorX(int a)
{
    const int old = x;
    // Mirroring 3 about 10 gives 2 * 10 - 3 = 17. Doubling happens in 64 bits because 2 * a alone
    // can leave the int range.
    if (a != x)
        x = SaturateToInt(2LL * a - x);
    return old;
}

int SPoint::MirrorY(int a)
{
    const int old = y;
    if (a != y)
        y = SaturateToInt(2LL * a - y);
    return old;
}

void SPoint::Transform(const Matrix& matrix)
{
    // A 1 x 3 row requires a matrix with three rows; otherwise Multiply throws incompatible before
    // the point changes. The third element of the product is not used.
    Matrix row(1, 3);
    row.At(0, 0) = x;
    row.At(0, 1) = y;
    row.At(0, 2) = 1.0;
    const Matrix product = Matrix::Multiply(row, matrix);
    // Element by element: x may already have changed when y is missing.
    x = RoundToInt(product.GetElement(0));
    y = RoundToInt(product.GetElement(1));
}

bool SPoint::IsNear(const SPoint& other, int tolerance) const
{
    const long long dx = std::llabs(static_cast<long long>(other.x) - x);
    const long long dy = std::llabs(static_cast<long long>(other.y) - y);
    // A cheap box test comes before the circle test, and a negative tolerance always fails here.
    // With tolerance 5, an offset of (3, 4) is near because 25 <= 25, while (4, 4) passes the box
    // but fails with 32.
    if (dx > tolerance || dy > tolerance)
        return false;
    const double t = tolerance;
    return DistanceSquared(other) <= t * t;
}

void SPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

void SPoint::Store(CArchive& ar) const
{
    // Both coordinates must fit for the short form: (40000, 0) is stored with two 32-bit values.
    if (FitsInShort(x) && FitsInShort(y)) {
        ar << BYTE(kPointTag16) << static_cast<std::int16_t>(x) << static_cast<std::int16_t>(y);
    } else {
        ar << BYTE(kPointTag32) << static_cast<std::int32_t>(x) << static_cast<std::int32_t>(y);
    }
}

void SPoint::Load(CArchive& ar)
{
    BYTE tag = 0;
    ar >> tag;
    if (tag == kPointTag16) {
        std::int16_t sx = 0, sy = 0;
        ar >> sx >> sy;
        x = sx;
        y = sy;
    } else if (tag == kPointTag32) {
        std::int32_t lx = 0, ly = 0;
        ar >> lx >> ly;
        x = lx;
        y = ly;
    }
    // Any other tag carries nothing: the point keeps its value.
}

CArchive& operator<<(CArchive& ar, const SPoint& point)
{
    point.Store(ar);
    return ar;
}

CArchive& operator>>(CArchive& ar, SPoint& point)
{
    point.Load(ar);
    return ar;
}

void PrintTo(const SPoint& point, std::ostream* out)
{
    *out << "SPoint(" << point.x << ", " << point.y << ")";
}
