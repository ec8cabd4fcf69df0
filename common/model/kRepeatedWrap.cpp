/*
 * Carries out the operations shared by wrappers that repeat a prototype, and leaves the work on
 * the parts to the subclass hooks. After a hook has changed the parts, the kept bounds are
 * measured again, or shifted for a plain move. The drawn bounds are a cache: Draw fills it,
 * GetBoundsWithHandles uses it, and changes clear it.
 */
#include "kRepeatedWrap.h"
#include "RepeatedPart.h"
#include "ScopedStyle.h"
#include "common/geometry/ArchiveVersion.h"

kRepeatedWrap::kRepeatedWrap() = default;

kRepeatedWrap::kRepeatedWrap(int along, int across, int spacing) : m_placement(along, across), m_nSpacing(spacing) {}

// The shape base cannot be copied, so it starts fresh with id 0 and the style is copied by hand
// below.
kRepeatedWrap::kRepeatedWrap(const kRepeatedWrap& other)
    : kShape(), m_placement(other.m_placement), m_nSpacing(other.m_nSpacing), m_bounds(other.m_bounds),
      m_drawnBounds(other.m_drawnBounds)
{
    m_style.CopyFrom(other.m_style);
}

kRepeatedWrap::~kRepeatedWrap() = default;

void kRepeatedWrap::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion);
    kShape::Serialize(ar);
    SerializePart(ar);
    if (ar.IsLoading())
        m_drawnBounds = SRect();
}

void kRepeatedWrap::SerializeGeometry(CArchive&) {}

void kRepeatedWrap::RefreshBounds()
{
    m_bounds = PartsBounds();
    m_drawnBounds = SRect();
}

void kRepeatedWrap::Transform(const Matrix& matrix)
{
    TransformParts(matrix);
    RefreshBounds();
}

void kRepeatedWrap::MoveBy(const SSize& offset)
{
    MoveParts(offset);
    m_bounds.Offset(offset);
    // A null rectangle means "not drawn yet". Moved by (100, 0) it would become (100, 0, 100, 0)
    // and pass for a measured one.
    if (!m_drawnBounds.IsNull())
        m_drawnBounds.Offset(offset);
}

void kRepeatedWrap::Rotate(double angle, const SPoint& centre)
{
    RotateParts(angle, centre);
    RefreshBounds();
}

void kRepeatedWrap::FlipHAbout(int x)
{
    FlipPartsH(x);
    RefreshBounds();
}

void kRepeatedWrap::FlipVAbout(int y)
{
    FlipPartsV(y);
    RefreshBounds();
}

void kRepeatedWrap::Scale(double factor)
{
    // m_bounds and the placed parts keep their old size here until the next layout.
    m_style.Scale(factor);
    ScalePrototype(factor);
    m_placement.Scale(factor);
    m_nSpacing = ScaledSpacing(m_nSpacing, factor);
    m_drawnBounds = SRect();
}

void kRepeatedWrap::Draw(Sdc& dc)
{
    ScopedStyle scope(dc, m_style);
    DrawParts(dc);
    // Measured while the scope is still open, so the wrapper's style applies to the measuring as
    // well.
    m_drawnBounds = PartsDrawBounds(dc, false);
}

void kRepeatedWrap::DiscardCaches()
{
    kShape::DiscardCaches();
    m_drawnBounds = SRect();
}

void kRepeatedWrap::GetBounds(SRect& bounds) const
{
    bounds = m_bounds;
}

void kRepeatedWrap::GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles)
{
    if (withHandles || m_drawnBounds.IsNull())
        bounds = PartsDrawBounds(dc, withHandles);
    else
        bounds = m_drawnBounds;
}
