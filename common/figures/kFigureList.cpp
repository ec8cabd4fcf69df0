/*
 * Applies one call to a whole group of owned figures. Transforms and drawing run through the
 * members in insertion order, so later figures are drawn over earlier ones; bounds are joined, and
 * the hit tests stop at the first member that answers yes. The list's unique pointers delete the
 * figures when members are cleared, replaced or destroyed with the list.
 */
#include "kFigureList.h"

#include "kFigure.h"

#include <algorithm>

namespace {

// The union of the non-empty rectangles the members give.
template <class Members, class BoundsOf>
SRect UnionOfBounds(const Members& members, BoundsOf boundsOf)
{
    SRect result(0, 0, 0, 0);
    bool any = false;
    for (const auto& figure : members) {
        const SRect bounds = boundsOf(*figure);
        // Skipping these keeps a figure with the default (0, 0, 0, 0) bounds from affecting the
        // union.
        if (bounds.IsEmpty())
            continue;
        // The first rectangle replaces the zero start value, which is not part of the union.
        if (any)
            result.Union(bounds);
        else
            result = bounds;
        any = true;
    }
    return result;
}

} // namespace

kFigureList::kFigureList() = default;

kFigureList::~kFigureList() = default;

void kFigureList::AddTail(kFigure* figure)
{
    // The same pointer must not be added twice, or it would be deleted twice.
    if (figure)
        m_members.emplace_back(figure);
}

void kFigureList::DeleteAll()
{
    m_members.clear();
}

void kFigureList::CopyFrom(const kFigureList& other)
{
    if (this == &other)
        return;
    // The clones are gathered apart, so the current members survive if a Clone throws; they are
    // deleted when the new list moves in.
    Members copies;
    for (const auto& figure : other.m_members)
        if (kFigure* clone = figure->Clone())
            copies.emplace_back(clone);
    m_members = std::move(copies);
}

void kFigureList::Transform(const Matrix& matrix)
{
    for (auto& figure : m_members)
        figure->Transform(matrix);
}

void kFigureList::Offset(const SSize& size)
{
    for (auto& figure : m_members)
        figure->Offset(size);
}

void kFigureList::Rotate(double angle, const SPoint& pivot)
{
    for (auto& figure : m_members)
        figure->Rotate(angle, pivot);
}

void kFigureList::MirrorX(int x)
{
    for (auto& figure : m_members)
        figure->MirrorX(x);
}

void kFigureList::MirrorY(int y)
{
    for (auto& figure : m_members)
        figure->MirrorY(y);
}

void kFigureList::Draw(Sdc& dc)
{
    for (auto& figure : m_members)
        figure->Draw(dc);
}

SRect kFigureList::GetBounds() const
{
    return UnionOfBounds(m_members, [](const kFigure& figure) { return figure.GetBounds(); });
}

SRect kFigureList::GetDrawBounds(Sdc& dc, BOOL recompute) const
{
    return UnionOfBounds(m_members, [&](const kFigure& figure) { return figure.GetDrawBounds(dc, recompute); });
}

bool kFigureList::IsInside(const SPoint& point) const
{
    return std::any_of(m_members.begin(), m_members.end(),
                       [&](const auto& figure) { return figure->IsInside(point); });
}

bool kFigureList::HitTest(const SPoint& point, double tolerance) const
{
    return std::any_of(m_members.begin(), m_members.end(),
                       [&](const auto& figure) { return figure->HitTest(point, tolerance); });
}

double kFigureList::Distance(const SPoint& point) const
{
    // Also the upper limit of the result; members at 12.5 and 3.0 bring it down to 3.0.
    double nearest = 2147483647.0;
    for (const auto& figure : m_members)
        nearest = std::min(nearest, figure->Distance(point));
    return nearest;
}
