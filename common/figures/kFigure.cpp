/*
 * Supplies the fallback behaviour of figures: queries answer nothing or zero, the drawing variants
 * end in Draw, and descriptions of parts end in Describe. Transforms go through MapPoints, so a
 * figure made only of points overrides that one method to gain them, while the placements measure
 * GetBounds and call Offset once. A figure's geometry can also be turned into a key of 64-bit
 * words, taken from its archive record unless a subclass appends its values directly.
 */
#include "kFigure.h"

#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/Matrix.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"

#include <algorithm>
#include <bit>
#include <cstring>

IMPLEMENT_SERIAL(kFigure, CObject, 1)

namespace {

// b - a in the coordinate range.
int Difference(int b, int a)
{
    // Widening first keeps 2000000000 - (-2000000000) = 4000000000 from overflowing int before it
    // is saturated.
    return SaturateToInt(static_cast<long long>(b) - a);
}

} // namespace

void kFigure::Serialize(CArchive&)
{
}

void kFigure::AppendGeometryKey(std::vector<std::uint64_t>& key) const
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(this);
    // Closing flushes the archive's buffer into the file; a length read before that could miss
    // bytes.
    ar.Close();
    const size_t size = size_t(file.GetLength());
    file.SeekToBegin();
    const BYTE* bytes = file.ReadInPlace(size);
    // The class pointer identifies the class only within the running process, so a key must not be
    // kept beyond it.
    key.push_back(std::uint64_t(reinterpret_cast<std::uintptr_t>(GetRuntimeClass())));
    key.push_back(size);
    for (size_t at = 0; at < size; at += sizeof(std::uint64_t)) {
        // The last word is padded with zeros: a 13-byte record gives the class, 13, one full word
        // and one word with 5 bytes and 3 zeros. The size word tells such padding from stored
        // zeros.
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, std::min(sizeof word, size - at));
        key.push_back(word);
    }
}

bool kFigure::StartGeometryKey(const CRuntimeClass* own, std::vector<std::uint64_t>& key) const
{
    if (GetRuntimeClass() != own) {
        // The qualified call bypasses virtual dispatch; a virtual one would re-enter the override
        // that called here and recurse without end.
        kFigure::AppendGeometryKey(key);
        return false;
    }
    key.push_back(std::uint64_t(reinterpret_cast<std::uintptr_t>(own)));
    return true;
}

std::uint64_t kFigure::KeyWord(double value)
{
    // Keeps the bits, not the numeric value: 0.0 and -0.0 compare equal but give different words.
    return std::bit_cast<std::uint64_t>(value);
}

int kFigure::TrackMouse(kMouseEvent&, ksDrawTracker&)
{
    return kTrackAbandon;
}

UINT kFigure::GetNameId() const
{
    return 0;
}

UINT kFigure::GetHintId() const
{
    return 0;
}

void kFigure::Describe(std::string&, const kScale&, kSettings&) const
{
}

void kFigure::DescribeGrip(std::string& text, const kScale& scale, kSettings& settings, int, int) const
{
    Describe(text, scale, settings);
}

void kFigure::DescribeLastPiece(std::string& text, const kScale& scale, kSettings& settings) const
{
    Describe(text, scale, settings);
}

bool kFigure::ReservedFlag() const
{
    return false;
}

bool kFigure::IsInside(const SPoint&) const
{
    return false;
}

bool kFigure::HitTest(const SPoint&, double) const
{
    return false;
}

double kFigure::Distance(const SPoint&) const
{
    return 0.0;
}

void kFigure::CreateHandles(Sdc&, kHandleList&) const
{
}

void kFigure::CreateSecondaryHandles(Sdc&, kHandleList&) const
{
}

SRect kFigure::GetBounds() const
{
    return SRect(0, 0, 0, 0);
}

SRect kFigure::GetDrawBounds(Sdc&, BOOL) const
{
    return GetBounds();
}

SPoint kFigure::GetCentre() const
{
    return GetBounds().Center();
}

kFigure* kFigure::Clone() const
{
    return nullptr;
}

CObject* kFigure::WrapInShape(const kEnvironment&) const
{
    return nullptr;
}

HCURSOR kFigure::GetCursor() const
{
    return nullptr;
}

bool kFigure::HitGrip(const SPoint&, int&, int&, double&) const
{
    return false;
}

bool kFigure::HitSecondaryGrip(const SPoint&, int&, int&, double&) const
{
    return false;
}

void kFigure::Transform(const Matrix& matrix)
{
    MapPoints([&matrix](SPoint& p) { p.Transform(matrix); });
}

void kFigure::Scale(double factor)
{
    MapPoints([factor](SPoint& p) { p.Scale(factor); });
}

void kFigure::Offset(const SSize& size)
{
    MapPoints([&size](SPoint& p) { p.Offset(size); });
}

void kFigure::MoveCentreTo(const SPoint& point)
{
    // Measured from the bounds even where GetCentre is overridden, whereas RotateAboutCentre turns
    // about GetCentre.
    const SPoint centre = GetBounds().Center();
    Offset(SSize(Difference(point.x, centre.x), Difference(point.y, centre.y)));
}

void kFigure::MoveTopTo(int y)
{
    // With the top at 10 and y at 25, the figure is offset by (0, 15).
    Offset(SSize(0, Difference(y, GetBounds().top)));
}

void kFigure::MoveBottomTo(int y)
{
    Offset(SSize(0, Difference(y, GetBounds().bottom)));
}

void kFigure::MoveLeftTo(int x)
{
    Offset(SSize(Difference(x, GetBounds().left), 0));
}

void kFigure::MoveRightTo(int x)
{
    Offset(SSize(Difference(x, GetBounds().right), 0));
}

void kFigure::RotateAboutCentre(double angle)
{
    Rotate(angle, GetCentre());
}

void kFigure::Rotate(double angle, const SPoint& pivot)
{
    MapPoints([angle, &pivot](SPoint& p) { p.Rotate(angle, pivot); });
}

void kFigure::MirrorX(int x)
{
    MapPoints([x](SPoint& p) { p.MirrorX(x); });
}

void kFigure::MirrorY(int y)
{
    MapPoints([y](SPoint& p) { p.MirrorY(y); });
}

void kFigure::MapPoints(const std::function<void(SPoint&)>&)
{
}

void kFigure::Draw(Sdc&)
{
}

void kFigure::DrawConstruction(Sdc& dc)
{
    Draw(dc);
}

void kFigure::DrawOutline(Sdc& dc)
{
    Draw(dc);
}

void kFigure::DrawTracking(Sdc& dc)
{
    DrawOutline(dc);
}

void kFigure::SnapGripDrag(ksDragTracker&, kMouseEvent&)
{
}

void kFigure::MoveGrip(const SPoint&, int, int, double)
{
}

void kFigure::Normalize(int)
{
}

void kFigure::SetFromDrag(const SPoint&, const SPoint&)
{
}
