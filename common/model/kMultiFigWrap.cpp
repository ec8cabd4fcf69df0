/*
 * Repeats a prototype figure along a line, holding the prototype and the placed clones apart.
 * Layout discards the clones and builds new ones from the prototype, the placement and the
 * spacing. Turning the prototype, scaling it or flipping the side changes only what the next
 * Layout starts from, while the part hooks at the end act on the clones already placed. Hit tests
 * and distances read the placed clones, so they depend on a Layout having run.
 */
#include "kMultiFigWrap.h"
#include "RepeatedPart.h"
#include "common/figures/outlineFigure.h"
#include "common/geometry/TruncateToInt.h"
#include <vector>

IMPLEMENT_SERIAL(kMultiFigWrap, kShape, 1)

kMultiFigWrap::kMultiFigWrap() = default;

kMultiFigWrap::kMultiFigWrap(const kFigure& figure, const outlineFigure& line, int along, int across, int spacing)
    : kRepeatedWrap(along, across, spacing), m_pPrototype(figure.Clone())
{
    // Called from a constructor, this runs this class's Layout even when a derived class overrides
    // it.
    Layout(line);
}

kMultiFigWrap::kMultiFigWrap(const kMultiFigWrap& other)
    : kRepeatedWrap(other), m_pPrototype(other.m_pPrototype ? other.m_pPrototype->Clone() : nullptr)
{
    // The placed figures are copied too, since no line is at hand here to lay them out on.
    m_figures.CopyFrom(other.m_figures);
}

kMultiFigWrap::~kMultiFigWrap() = default;

void kMultiFigWrap::SerializePart(CArchive& ar)
{
    SerializeRepeatedPart(ar, m_placement, m_pPrototype, RUNTIME_CLASS(kFigure), m_nSpacing);
}

void kMultiFigWrap::ScalePrototype(double factor)
{
    if (m_pPrototype)
        m_pPrototype->Scale(factor);
}

void kMultiFigWrap::Layout(const outlineFigure& line)
{
    m_figures.DeleteAll();
    const int length = TruncateToInt(line.GetLength());
    const int along = m_placement.m_nAlong;
    // A negative spacing places a pair, each at the same distance from its own end: on a line of
    // 1000 with along 100, one at 100 and a mirrored one at 900.
    if (m_nSpacing < 0) {
        PlaceFigure(line, along, false);
        PlaceFigure(line, SaturateToInt(static_cast<long long>(length) - along), true);
    } else if (m_nSpacing == 0) {
        PlaceFigure(line, along, false);
    } else if (along < length) {
        // The repeats stop half a figure's width before the line's end; the width is
        // that of the first clone made.
        int half = 0;
        // With length 1000, along 0 and spacing 300, figures 100 wide stand at 0, 300, 600 and
        // 900, as the limit is 950. At width 200 the limit is 900 itself, so the last stands at
        // 600.
        const auto place = [&](long long distance) {
            const int width = PlaceFigure(line, static_cast<int>(distance), false);
            if (half == 0 && width > 0)
                half = width / 2;
        };
        // The first figure is placed without the half-width test, because the width is known only
        // once a clone exists.
        place(along);
        long long distance = static_cast<long long>(along) + m_nSpacing;
        // Counting starts at 1 for the figure already placed. The distance is 64-bit so that
        // adding the spacing cannot wrap, and the test against the length keeps it within int for
        // the cast.
        for (long long n = 1; distance < static_cast<long long>(length) - half && n < kMaxRepeatedCopies;
             ++n, distance += m_nSpacing)
            place(distance);
    }
    RefreshBounds();
}

int kMultiFigWrap::PlaceFigure(const outlineFigure& line, int distance, bool mirrored)
{
    if (!m_pPrototype)
        return -1;
    std::unique_ptr<kFigure> clone(m_pPrototype->Clone());
    if (!clone)
        return -1;
    // Measured before the turn, so the width runs along the line whatever the line's angle.
    const SRect before = clone->GetBounds();
    if (mirrored)
        clone->MirrorX(before.Center().x);
    // A copy of the placement keeps across and takes the new distance; the stored placement must
    // stay as it is for the other figures.
    kLnConn at(m_placement);
    at.m_nAlong = distance;
    SPoint point;
    double angle = 0.0;
    at.PlaceOnLine(point, line, angle);
    clone->MoveCentreTo(point);
    clone->RotateAboutCentre(angle);
    m_figures.AddTail(clone.release());
    return SaturateToInt(static_cast<long long>(before.right) - before.left);
}

bool kMultiFigWrap::HitTest(const SPoint& point, double tolerance) const
{
    const double margin = RepeatHitMargin(tolerance, LineWidth());
    if (!WithinGrownBounds(m_bounds, point, margin))
        return false;
    // A hollow style skips the interior test, so only points near an outline hit.
    if (!m_style.IsHollow() && m_figures.IsInside(point))
        return true;
    return m_figures.HitTest(point, margin);
}

double kMultiFigWrap::Distance(const SPoint& point) const
{
    if (!m_style.IsHollow() && m_figures.IsInside(point))
        return 0.0;
    // With a line width of 6 the allowance is 4: an outline distance of 10 gives 6, and one of 3
    // gives 0.
    const double distance = m_figures.Distance(point) - static_cast<double>(LineWidth() / 2 + 1);
    return distance < 0.0 ? 0.0 : distance;
}

kShape* kMultiFigWrap::Clone() const
{
    return new kMultiFigWrap(*this);
}

kShape* kMultiFigWrap::CloneForUngroup(const kEnvironment& environment) const
{
    std::vector<kShape*> parts;
    for (const auto& figure : m_figures.GetMembers())
        if (kShape* shape = static_cast<kShape*>(figure->WrapInShape(environment)))
            parts.push_back(shape);
    return MakeUngroupedSymbol(environment, parts, m_style);
}

void kMultiFigWrap::FlipSide()
{
    // With the centre at y 10 and across 4 the axis is y 6, which takes the centre to y 2. Placing
    // centres each clone anew, so the copies take only the mirrored form from this.
    if (m_pPrototype)
        m_pPrototype->MirrorY(
            SaturateToInt(static_cast<long long>(m_pPrototype->GetBounds().Center().y) - m_placement.m_nAcross));
    // Negated last, because the axis above is worked out from the old value.
    m_placement.m_nAcross = -m_placement.m_nAcross;
}

void kMultiFigWrap::RotatePrototype(double angle)
{
    ForwardSlot31(angle);
}

void kMultiFigWrap::ForwardSlot31(double angle)
{
    if (m_pPrototype)
        m_pPrototype->RotateAboutCentre(angle);
}

void kMultiFigWrap::ScaleBy(double factor)
{
    Scale(factor);
}

int kMultiFigWrap::GetTopInRange(int x1, int x2, int& top) const
{
    // A local takes the result so that the caller's top stays untouched when no figure is in
    // range.
    int highest = 0;
    if (!TopInRange(m_figures.GetMembers(), x1, x2, highest, [](const kFigure& figure) { return figure.GetBounds(); }))
        return 0;
    top = SaturateToInt(static_cast<long long>(highest) + LineWidth() / 2);
    return 1;
}

long long kMultiFigWrap::HeldShapeCount() const
{
    return 1 + MostCopiesOf(1, m_nSpacing);
}

// This and the hooks below leave the prototype and the placement alone, so a later Layout replaces
// their effect with positions taken from the line.
void kMultiFigWrap::TransformParts(const Matrix& matrix)
{
    m_figures.Transform(matrix);
}

void kMultiFigWrap::MoveParts(const SSize& offset)
{
    m_figures.Offset(offset);
}

void kMultiFigWrap::RotateParts(double angle, const SPoint& centre)
{
    m_figures.Rotate(angle, centre);
}

void kMultiFigWrap::FlipPartsH(int x)
{
    m_figures.MirrorX(x);
}

void kMultiFigWrap::FlipPartsV(int y)
{
    m_figures.MirrorY(y);
}

void kMultiFigWrap::DrawParts(Sdc& dc)
{
    m_figures.Draw(dc);
}

SRect kMultiFigWrap::PartsBounds() const
{
    return m_figures.GetBounds();
}

SRect kMultiFigWrap::PartsDrawBounds(Sdc& dc, bool withHandles)
{
    return m_figures.GetDrawBounds(dc, withHandles ? TRUE : FALSE);
}
