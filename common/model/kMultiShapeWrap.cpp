/*
 * Repeats a prototype shape along a line; the copies are full shapes, so style and property
 * changes have to be passed on to them. Layout rebuilds the copies from the prototype, the
 * placement and the spacing. Styles go to the placed copies but not to the prototype, so fresh
 * copies need the style applied again, whereas a property is set on both and survives a new
 * layout. The part hooks at the end work on the placed copies alone.
 */
#include "kMultiShapeWrap.h"
#include "RepeatedPart.h"
#include "kSymbolServices.h"
#include "common/figures/outlineFigure.h"
#include "common/geometry/TruncateToInt.h"
#include <vector>

IMPLEMENT_SERIAL(kMultiShapeWrap, kShape, 1)

kMultiShapeWrap::kMultiShapeWrap() = default;

kMultiShapeWrap::kMultiShapeWrap(const kShape& shape, const outlineFigure& line, int along, int across, int spacing)
    : kRepeatedWrap(along, across, spacing), m_pPrototype(shape.Clone())
{
    Layout(line);
}

kMultiShapeWrap::kMultiShapeWrap(const kMultiShapeWrap& other)
    : kRepeatedWrap(other), m_pPrototype(other.m_pPrototype ? other.m_pPrototype->Clone() : nullptr)
{
    // The copies are taken over as placed, because a copy constructor has no line to lay them out
    // on.
    m_copies.CopyFrom(other.m_copies);
}

kMultiShapeWrap::~kMultiShapeWrap() = default;

void kMultiShapeWrap::SerializePart(CArchive& ar)
{
    SerializeRepeatedPart(ar, m_placement, m_pPrototype, RUNTIME_CLASS(kShape), m_nSpacing);
}

void kMultiShapeWrap::ScalePrototype(double factor)
{
    if (m_pPrototype)
        m_pPrototype->Scale(factor);
}

void kMultiShapeWrap::Layout(const outlineFigure& line)
{
    // Emptied first, so that laying out again replaces the old copies instead of adding to them.
    m_copies.DeleteAll();
    const int length = TruncateToInt(line.GetLength());
    // The end copies stand at 0 and at the full length; the placement's along plays no part here,
    // though its across still moves them sideways.
    if (m_nSpacing < 0) {
        PlaceCopy(line, 0, false);
        PlaceCopy(line, length, true);
    } else if (m_nSpacing == 0) {
        PlaceCopy(line, m_placement.m_nAlong, false);
    } else {
        // A heavy prototype (a nested symbol) gets fewer copies: the copies together
        // hold no more shapes than one shape may.
        const long long most = MostCopiesOf(m_pPrototype ? m_pPrototype->HeldShapeCount() : 1, m_nSpacing);
        // With length 1000, along 100 and spacing 300 the copies stand at 100, 400 and 700, unless
        // the cap stops them sooner; 1000 is not below the length. The 64-bit distance cannot wrap
        // while stepping.
        long long distance = m_placement.m_nAlong;
        for (long long n = 0; distance < length && n < most; ++n, distance += m_nSpacing)
            PlaceCopy(line, static_cast<int>(distance), false);
    }
    RefreshBounds();
}

void kMultiShapeWrap::PlaceCopy(const outlineFigure& line, int distance, bool mirrored)
{
    if (!m_pPrototype)
        return;
    std::unique_ptr<kShape> copy(m_pPrototype->Clone());
    if (!copy)
        return;
    // Flipped before it is turned, so the flip works in the prototype's own axes; after the turn
    // it would no longer mirror along the line.
    if (mirrored)
        copy->FlipH();
    // Only the distance is replaced, so each copy keeps the placement's across.
    kLnConn at(m_placement);
    at.m_nAlong = distance;
    SPoint point;
    double angle = 0.0;
    at.PlaceOnLine(point, line, angle);
    copy->MoveCentreTo(point);
    copy->RotateAboutCentre(angle);
    // The list takes over the copy here; until then the smart pointer frees it if a step throws.
    m_copies.AddTail(copy.release());
}

void kMultiShapeWrap::PushStyleToChildren()
{
    m_copies.ApplyStyleAll(m_style);
    RefreshBounds();
}

void kMultiShapeWrap::ApplyStyle(const kStyleHead& chain)
{
    // The wrapper takes what it leaves unset from the chain first, so that its own
    // settings laid over the chain cannot replace a width the chain sets by an unset one.
    m_style.MergeFrom(chain);
    // The caller's chain is const, so the combined style for the copies is built in a copy of it.
    kStyleHead inherited(chain);
    m_style.AppendTo(inherited);
    m_copies.ApplyStyleAll(inherited);
    ForgetDrawnBounds();
}

int kMultiShapeWrap::SetProperty(const std::string& name, const std::string& value)
{
    // The results are combined bit by bit, so a use reported by the wrapper, the prototype or a
    // copy shows in the answer.
    int used = kShape::SetProperty(name, value);
    if (m_pPrototype)
        used |= m_pPrototype->SetProperty(name, value);
    used |= m_copies.SetPropertyAll(name, value);
    ForgetDrawnBounds();
    return used;
}

bool kMultiShapeWrap::HitTest(const SPoint& point, double tolerance) const
{
    // The grown bounds only rule points out early; a hit still needs one of the copies to report
    // it.
    if (!WithinGrownBounds(m_bounds, point, RepeatHitMargin(tolerance, LineWidth())))
        return false;
    return m_copies.HitTestAny(point, tolerance);
}

double kMultiShapeWrap::Distance(const SPoint& point) const
{
    return m_copies.MinDistance(point);
}

kShape* kMultiShapeWrap::Clone() const
{
    return new kMultiShapeWrap(*this);
}

kShape* kMultiShapeWrap::CloneForUngroup(const kEnvironment& environment) const
{
    std::vector<kShape*> parts;
    // The copies are cloned so that this wrapper keeps its own; a clone that comes back null is
    // left out.
    for (const auto& copy : m_copies.GetMembers())
        if (kShape* clone = copy->Clone())
            parts.push_back(clone);
    return MakeUngroupedSymbol(environment, parts, m_style);
}

void kMultiShapeWrap::FlipSide()
{
    if (m_pPrototype) {
        SRect bounds;
        m_pPrototype->GetBounds(bounds);
        // With across 0 the axis passes through the prototype's centre and it flips in place. The
        // old across is needed here, so the sign changes afterwards.
        m_pPrototype->FlipVAbout(SaturateToInt(static_cast<long long>(bounds.Center().y) - m_placement.m_nAcross));
    }
    m_placement.m_nAcross = -m_placement.m_nAcross;
}

void kMultiShapeWrap::RotatePrototype(double angle)
{
    ForwardTransform(angle);
}

void kMultiShapeWrap::ForwardTransform(double angle)
{
    if (m_pPrototype)
        m_pPrototype->RotateAboutCentre(angle);
}

int kMultiShapeWrap::GetTopInRange(int x1, int x2, int& top) const
{
    // The copies' bounds are used as they are, with no line width added.
    return TopInRange(m_copies.GetMembers(), x1, x2, top, [](const kShape& copy) {
        SRect bounds;
        copy.GetBounds(bounds);
        return bounds;
    }) ? 1 : 0;
}

long long kMultiShapeWrap::HeldShapeCount() const
{
    // A prototype holding 3 shapes with at most 10 copies counts 1 + 3 * 11 = 34: the wrapper, the
    // prototype and the copies. Capping at one above the limit keeps the product small while a
    // prototype over the limit still counts as over it.
    const long long each = m_pPrototype ? m_pPrototype->HeldShapeCount() : 1;
    const long long copies = MostCopiesOf(each, m_nSpacing);
    // Both factors are bounded, the product by far less than overflows.
    return 1 + std::min(each, kMaxHeldShapes + 1) * (1 + copies);
}

// This and the hooks below change only what is placed now; the next Layout starts again from the
// unchanged prototype.
void kMultiShapeWrap::TransformParts(const Matrix& matrix)
{
    m_copies.TransformAll(matrix);
}

void kMultiShapeWrap::MoveParts(const SSize& offset)
{
    m_copies.MoveAll(offset);
}

void kMultiShapeWrap::RotateParts(double angle, const SPoint& centre)
{
    m_copies.RotateAll(angle, centre);
}

void kMultiShapeWrap::FlipPartsH(int x)
{
    m_copies.FlipHAboutAll(x);
}

void kMultiShapeWrap::FlipPartsV(int y)
{
    m_copies.FlipVAboutAll(y);
}

void kMultiShapeWrap::DrawParts(Sdc& dc)
{
    m_copies.DrawAll(dc);
}

SRect kMultiShapeWrap::PartsBounds() const
{
    return m_copies.GetBounds();
}

SRect kMultiShapeWrap::PartsDrawBounds(Sdc& dc, bool withHandles)
{
    return m_copies.GetBoundsEx(dc, withHandles);
}
