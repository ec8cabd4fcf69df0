/*
 * Holds a line parallel to a path: the link keeps the signed offset, and Follow rebuilds the
 * figure from the path at that offset whenever the owning symbol is laid out.
 */
#include "kLnShadow.h"
#include "common/geometry/ArchiveVersion.h"
#include <algorithm>
#include <memory>

IMPLEMENT_SERIAL(kLnShadow, kLnWrap, 1)

kLnShadow::kLnShadow(const kLnWrap& source, int offset) : m_link(0, offset)
{
    if (outlineFigure* copy = source.GetFigure().ParallelCopy(offset))
        SetFigure(copy);
    m_style.CopyFrom(source.GetStyle());
}

kLnShadow::kLnShadow(const kLnShadow& other) : kLnWrap(other), m_link(other.m_link) {}

void kLnShadow::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion);
    kLnWrap::Serialize(ar);
    m_link.Serialize(ar);
}

void kLnShadow::Scale(double factor)
{
    m_link.Scale(factor);
    kLnWrap::Scale(factor);
}

kShape* kLnShadow::Clone() const
{
    return new kLnShadow(*this);
}

kShape* kLnShadow::CloneForUngroup(const kEnvironment&) const
{
    return new kLnWrap(static_cast<const kLnWrap&>(*this));
}

void kLnShadow::Follow(const outlineFigure& path)
{
    if (outlineFigure* copy = path.ParallelCopy(m_link.m_nAcross))
        SetFigure(copy);
}

void kLnShadow::GetExtents(int& positive, int& negative) const
{
    // Half the line width is added on both sides, and zero keeps the path itself inside: offset 10
    // with width 4 gives 12 and 0, offset 1 gives 3 and -1.
    const int half = static_cast<int>(LineWidth() / 2);
    positive = std::max(m_link.m_nAcross + half, 0);
    negative = std::min(m_link.m_nAcross - half, 0);
}
