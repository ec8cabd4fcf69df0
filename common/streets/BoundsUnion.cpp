/*
 * Keeps the union of a changing set of rectangles without going over them all each time. Assign
 * sets the four sides in one pass, Count finds how many rectangles reach each side, and from then
 * on Add and Remove adjust sides and counts. A change that can't be followed loses a side or makes
 * the whole union stale; Known is then false until Assign runs again or, for a lost side, a new
 * rectangle reaches it.
 */
#include "BoundsUnion.h"

#include <algorithm>

// The default state is empty and counted, so Add can follow rectangles into it at once.
void BoundsUnion::Clear()
{
    *this = BoundsUnion();
}

void BoundsUnion::Assign(const std::vector<SRect>& rects)
{
    // In locals: the rectangles could alias the members, which would be written each time.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    size_t count = 0;
    bool orderMatters = false;
    for (const SRect& rect : rects) {
        if (rect.IsNull())
            continue;
        orderMatters = orderMatters || rect.left > rect.right || rect.bottom > rect.top;
        // The first rectangle gives the sides as they stand; uniting it with the zeros above would
        // stretch the union to the origin.
        if (count++ == 0) {
            left = rect.left;
            top = rect.top;
            right = rect.right;
            bottom = rect.bottom;
            continue;
        }
        left = std::min(left, rect.left);
        top = std::max(top, rect.top);
        right = std::max(right, rect.right);
        bottom = std::min(bottom, rect.bottom);
    }
    m_left = {left, 0, false};
    m_top = {top, 0, false};
    m_right = {right, 0, false};
    m_bottom = {bottom, 0, false};
    m_nCount = count;
    m_bStale = orderMatters;
    // The sides' counts are still 0, which is right only for an empty set; otherwise Count must
    // run before Add or Remove can follow.
    m_bCounted = count == 0;
}

void BoundsUnion::Count(const std::vector<SRect>& rects)
{
    size_t onLeft = 0;
    size_t onTop = 0;
    size_t onRight = 0;
    size_t onBottom = 0;
    for (const SRect& rect : rects) {
        if (rect.IsNull())
            continue;
        onLeft += rect.left == m_left.value ? 1 : 0;
        onTop += rect.top == m_top.value ? 1 : 0;
        onRight += rect.right == m_right.value ? 1 : 0;
        onBottom += rect.bottom == m_bottom.value ? 1 : 0;
    }
    m_left.count = onLeft;
    m_top.count = onTop;
    m_right.count = onRight;
    m_bottom.count = onBottom;
    m_bCounted = true;
}

void BoundsUnion::Add(Side& side, int value, bool less)
{
    // A value at or beyond the side as it was is the side, also when its last went: all
    // those left lie inside it.
    if (side.lost ? (less ? value <= side.value : value >= side.value)
                  : (less ? value < side.value : value > side.value)) {
        side = {value, 1, false};
        return;
    }
    if (!side.lost && value == side.value)
        ++side.count;
}

void BoundsUnion::Remove(Side& side, int value)
{
    // The value stays as a limit when the last goes: with a left side of 10 lost, adding 12 leaves
    // it lost, while adding 10 or 8 makes that the side with count 1.
    if (!side.lost && value == side.value && --side.count == 0)
        side.lost = true;
}

void BoundsUnion::Add(const SRect& rect)
{
    // While stale, neither the sides nor m_nCount are kept up, so only Assign or Clear can make
    // them hold again.
    if (rect.IsNull() || m_bStale)
        return;
    // Such a union can come out null, and the next rectangle then starts it afresh; and
    // one not counted cannot follow a rectangle coming or going.
    if (rect.left > rect.right || rect.bottom > rect.top || !m_bCounted) {
        m_bStale = true;
        return;
    }
    if (m_nCount++ == 0) {
        m_left = {rect.left, 1, false};
        m_top = {rect.top, 1, false};
        m_right = {rect.right, 1, false};
        m_bottom = {rect.bottom, 1, false};
        return;
    }
    Add(m_left, rect.left, true);
    Add(m_top, rect.top, false);
    Add(m_right, rect.right, false);
    Add(m_bottom, rect.bottom, true);
}

void BoundsUnion::Remove(const SRect& rect)
{
    if (rect.IsNull() || m_bStale)
        return;
    if (!m_bCounted) {
        m_bStale = true;
        return;
    }
    // The last one gone leaves a known, empty union instead of four lost sides.
    if (--m_nCount == 0) {
        Clear();
        return;
    }
    Remove(m_left, rect.left);
    Remove(m_top, rect.top);
    Remove(m_right, rect.right);
    Remove(m_bottom, rect.bottom);
}

bool BoundsUnion::Known() const
{
    return !m_bStale && !m_left.lost && !m_top.lost && !m_right.lost && !m_bottom.lost;
}

// Gives the sides as last held even when Known is false, so ask Known first.
SRect BoundsUnion::Bounds() const
{
    if (m_nCount == 0)
        return SRect();
    return SRect(m_left.value, m_top.value, m_right.value, m_bottom.value);
}
