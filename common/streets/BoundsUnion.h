#pragma once
// The union of rectangles as kShapeList::GetBounds unites them (those that are not null),
// kept while rectangles come and go: each side counts the rectangles that reach it, so
// that one going leaves the union known unless it was the last on a side and none has
// reached that side or beyond since. Then (or after a rectangle whose left lies right of
// its right, or bottom above top, whose union depends on the order) the caller unites
// them all again.
#include "common/geometry/SRect.h"

#include <cstddef>
#include <vector>

class BoundsUnion
{
public:
    void Clear();
    // Holds those rectangles alone, in one pass over them; they are counted on a side
    // only when Count is asked.
    void Assign(const std::vector<SRect>& rects);
    // Counts the rectangles held, which are those, on each side.
    void Count(const std::vector<SRect>& rects);
    bool Counted() const { return m_bCounted; }
    // Both keep the union known only where it is counted.
    void Add(const SRect& rect);
    void Remove(const SRect& rect);
    // The union is known: Bounds gives it.
    bool Known() const;
    // The null rectangle when no rectangle that is not null is held.
    SRect Bounds() const;

private:
    // One side: its value, how many reach it, and whether the last of those went.
    struct Side {
        int value = 0;
        size_t count = 0;
        bool lost = false;
    };
    // less: the side lies toward smaller values (left, bottom).
    static void Add(Side& side, int value, bool less);
    static void Remove(Side& side, int value);

    Side m_left;
    Side m_top;
    Side m_right;
    Side m_bottom;
    size_t m_nCount = 0;
    bool m_bCounted = true;
    // Not known until united again.
    bool m_bStale = false;
};
