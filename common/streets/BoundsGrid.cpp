/*
 * Sorts rectangles into a grid of cells so that neighbours and meeting pairs are found without
 * testing each against all others. The constructor builds one flat list of rectangle indices
 * grouped by cell, m_items, with m_cellStart marking where each group begins, and the queries read
 * both. Near gives candidates, which the caller must still test, while Pairs gives the pairs that
 * really meet. After a change, SamePairs on a grid of the new rectangles tells whether the old
 * pairs still stand, and PatchPairs derives the new lists from the old.
 */
#include "BoundsGrid.h"

#include "common/geometry/SPoint.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Cells per side: about the square root of the count, so that a long rectangle crossing
// the whole grid still meets few others in each cell; bounded so that a grid of many
// long diagonal rectangles stays small.
constexpr int kMaxCellsPerSide = 64;

// Edges are inclusive, so a rectangle of no width or height counts; one with swapped edges gets no
// cell and meets nothing, but keeps its index.
bool Holds(const SRect& rect)
{
    return rect.left <= rect.right && rect.bottom <= rect.top;
}

} // namespace

// A counting sort in two passes: the first counts each cell's entries, the second writes the
// indices into place. With no valid rectangle it returns before sizing the grid, the case Outside
// and Pairs test by a column count of 0.
BoundsGrid::BoundsGrid(const std::vector<SRect>& rects) : m_rects(rects)
{
    bool any = false;
    long long right = 0;
    long long top = 0;
    for (const SRect& rect : rects) {
        if (!Holds(rect))
            continue;
        if (!any) {
            m_nLeft = rect.left;
            m_nBottom = rect.bottom;
            right = rect.right;
            top = rect.top;
            any = true;
            continue;
        }
        m_nLeft = std::min<long long>(m_nLeft, rect.left);
        m_nBottom = std::min<long long>(m_nBottom, rect.bottom);
        right = std::max<long long>(right, rect.right);
        top = std::max<long long>(top, rect.top);
    }
    if (!any)
        return;
    // The far edge belongs to the span, hence the 1: left 5 and right 5 give a width of 1, never
    // 0.
    m_nWidth = right - m_nLeft + 1;
    m_nHeight = top - m_nBottom + 1;
    // 10 rectangles give a side of 4; 5000 give 71, held to 64. The span then limits it again: a
    // width of 3 makes at most 3 columns.
    const int side = std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(rects.size())))), 1,
                                kMaxCellsPerSide);
    m_nColumns = static_cast<int>(std::min<long long>(side, m_nWidth));
    m_nRows = static_cast<int>(std::min<long long>(side, m_nHeight));

    const auto eachCell = [&](const SRect& rect, auto&& visit) {
        const int c0 = Column(rect.left);
        const int c1 = Column(rect.right);
        for (int r = Row(rect.bottom), r1 = Row(rect.top); r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c)
                visit(r * m_nColumns + c);
        }
    };
    m_cellStart.assign(static_cast<size_t>(m_nColumns) * m_nRows + 1, 0);
    for (const SRect& rect : rects) {
        // Counts go one slot late so that the running sum turns them into starts: cells with 2, 0
        // and 3 entries give 0, 2, 0, 3 and then 0, 2, 2, 5.
        if (Holds(rect))
            eachCell(rect, [&](int cell) { ++m_cellStart[static_cast<size_t>(cell) + 1]; });
    }
    for (size_t i = 1; i < m_cellStart.size(); ++i)
        m_cellStart[i] += m_cellStart[i - 1];
    m_items.resize(static_cast<size_t>(m_cellStart.back()));
    // The cursors are a copy because m_cellStart must keep the starts. Rectangles go in by rising
    // index, which leaves each cell ascending; Near and Pairs rely on that.
    std::vector<int> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    for (size_t i = 0; i < rects.size(); ++i) {
        if (Holds(rects[i]))
            eachCell(rects[i], [&](int cell) { m_items[static_cast<size_t>(fill[static_cast<size_t>(cell)]++)] = int(i); });
    }
    m_seen.assign(rects.size(), 0);
}

bool BoundsGrid::Outside(const SRect& rect) const
{
    return m_nColumns == 0 || rect.right < m_nLeft || rect.left >= m_nLeft + m_nWidth || rect.top < m_nBottom ||
           rect.bottom >= m_nBottom + m_nHeight;
}

// Returns a view into m_items, which must not outlive the grid. Every rectangle holding the point
// is in the point's cell, but others in that cell may miss it.
std::span<const int> BoundsGrid::Near(const SPoint& point) const
{
    if (Outside(SRect(point.x, point.y, point.x, point.y)))
        return {};
    const size_t cell = static_cast<size_t>(Row(point.y)) * m_nColumns + Column(point.x);
    return {m_items.data() + m_cellStart[cell], m_items.data() + m_cellStart[cell + 1]};
}

// Fills out with each candidate once, in ascending order. Though const, it writes m_nStamp and
// m_seen, so one grid can't serve two of these calls at the same time.
void BoundsGrid::Near(const SRect& rect, std::vector<int>& out) const
{
    out.clear();
    if (!Holds(rect) || Outside(rect))
        return;
    const long long last = m_nLeft + m_nWidth - 1;
    const long long highest = m_nBottom + m_nHeight - 1;
    // The part beyond the grid is cut off before the lookup: on a grid from 0 to 9, a query from
    // -20 to 3 looks up 0 and 3.
    const int c0 = Column(std::max<long long>(rect.left, m_nLeft));
    const int c1 = Column(std::min<long long>(rect.right, last));
    const int r0 = Row(std::max<long long>(rect.bottom, m_nBottom));
    const int r1 = Row(std::min<long long>(rect.top, highest));
    // One cell gives its rectangles as they are: ascending, each once.
    if (c0 == c1 && r0 == r1) {
        const size_t cell = static_cast<size_t>(r0) * m_nColumns + c0;
        out.assign(m_items.begin() + m_cellStart[cell], m_items.begin() + m_cellStart[cell + 1]);
        return;
    }
    // Each query marks what it has met with its own number, which spares clearing m_seen every
    // time. When the counter wraps to 0, old marks could match again, so they are cleared.
    if (++m_nStamp == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_nStamp = 1;
    }
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const size_t cell = static_cast<size_t>(r) * m_nColumns + c;
            for (int i = m_cellStart[cell]; i < m_cellStart[cell + 1]; ++i) {
                const int item = m_items[static_cast<size_t>(i)];
                if (m_seen[static_cast<size_t>(item)] != m_nStamp) {
                    m_seen[static_cast<size_t>(item)] = m_nStamp;
                    out.push_back(item);
                }
            }
        }
    }
    std::sort(out.begin(), out.end());
}

// Lists each pair under its lower index: the partners of i, all greater than i, stand ascending in
// partners from start[i] up to start[i + 1].
void BoundsGrid::Pairs(std::vector<int>& start, std::vector<int>& partners) const
{
    // Each pair is met once: in the cell that holds the lower left corner of the two
    // rectangles' overlap, which both reach (a cell's rectangles ascending).
    start.assign(m_rects.size() + 1, 0);
    partners.clear();
    if (m_nColumns == 0 || m_nRows == 0)
        return;
    std::vector<std::pair<int, int>> met;
    met.reserve(2 * m_items.size());
    // Where each column and row begins: the least x with Column (x) >= c, the least y
    // with Row (y) >= r. Both rectangles reach the cell, so the corner lies in it or in
    // a cell below or left of it.
    std::vector<long long> columnStart(static_cast<size_t>(m_nColumns));
    // Rounded up: a width of 10 in 3 columns puts the starts 0, 4 and 7 units from the left edge.
    for (int c = 0; c < m_nColumns; ++c)
        columnStart[static_cast<size_t>(c)] = m_nLeft + (c * m_nWidth + m_nColumns - 1) / m_nColumns;
    std::vector<long long> rowStart(static_cast<size_t>(m_nRows));
    for (int r = 0; r < m_nRows; ++r)
        rowStart[static_cast<size_t>(r)] = m_nBottom + (r * m_nHeight + m_nRows - 1) / m_nRows;
    for (int r = 0; r < m_nRows; ++r) {
        const long long rowFrom = rowStart[static_cast<size_t>(r)];
        for (int c = 0; c < m_nColumns; ++c) {
            const long long columnFrom = columnStart[static_cast<size_t>(c)];
            const size_t cell = static_cast<size_t>(r) * m_nColumns + c;
            const int end = m_cellStart[cell + 1];
            for (int a = m_cellStart[cell]; a < end; ++a) {
                const int i = m_items[static_cast<size_t>(a)];
                const SRect& p = m_rects[static_cast<size_t>(i)];
                for (int b = a + 1; b < end; ++b) {
                    const int j = m_items[static_cast<size_t>(b)];
                    const SRect& q = m_rects[static_cast<size_t>(j)];
                    const int left = std::max(p.left, q.left);
                    const int bottom = std::max(p.bottom, q.bottom);
                    // With column starts 0, 4 and 7, spans 0 to 9 and 5 to 9 share columns 1 and
                    // 2. Their overlap begins at 5, which is below 7 but not below 4, so only
                    // column 1 records the pair.
                    if (left <= std::min(p.right, q.right) && bottom <= std::min(p.top, q.top) &&
                        left >= columnFrom && bottom >= rowFrom)
                        met.emplace_back(i, j);
                }
            }
        }
    }
    for (const auto& [i, j] : met)
        ++start[static_cast<size_t>(i) + 1];
    for (size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    partners.resize(met.size());
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (const auto& [i, j] : met)
        partners[static_cast<size_t>(fill[static_cast<size_t>(i)]++)] = j;
    // The cells give each rectangle's partners in nearly rising order.
    for (size_t i = 0; i + 1 < start.size(); ++i) {
        // Under two partners there is nothing to order, and with no partners at all the list
        // has no storage to point into.
        if (start[i + 1] - start[i] < 2)
            continue;
        int* first = partners.data() + start[i];
        int* last = partners.data() + start[i + 1];
        // An insertion sort: in 3, 7, 5 the 5 is lifted, the 7 moves right and the 5 takes its
        // place.
        for (int* k = first + 1; k < last; ++k) {
            const int value = *k;
            int* hole = k;
            for (; hole > first && hole[-1] > value; --hole)
                *hole = hole[-1];
            *hole = value;
        }
    }
}

// True when no pair has begun or ceased to meet. The grid must hold the new rectangles and was the
// old ones under the same indices, with changed ascending for the binary search. Pairs of two
// unchanged rectangles can't differ and aren't tested.
bool BoundsGrid::SamePairs(const std::vector<int>& changed, const std::vector<SRect>& was) const
{
    const auto meet = [](const SRect& p, const SRect& q) {
        return Holds(p) && Holds(q) && std::max(p.left, q.left) <= std::min(p.right, q.right) &&
               std::max(p.bottom, q.bottom) <= std::min(p.top, q.top);
    };
    std::vector<int> near;
    for (size_t k = 0; k < changed.size(); ++k) {
        const int c = changed[k];
        const SRect& now = m_rects[static_cast<size_t>(c)];
        const SRect& before = was[static_cast<size_t>(c)];
        // An unchanged one that met it then or meets it now shares a cell with it as it
        // stood or stands.
        for (const SRect* at : {&now, &before}) {
            Near(*at, near);
            for (const int j : near) {
                const SRect& other = m_rects[static_cast<size_t>(j)];
                if (!std::binary_search(changed.begin(), changed.end(), j) && meet(now, other) != meet(before, other))
                    return false;
            }
        }
        // Pairs of two changed rectangles are compared here, since the loop above skips them.
        for (size_t l = k + 1; l < changed.size(); ++l) {
            const size_t d = static_cast<size_t>(changed[l]);
            if (meet(now, m_rects[d]) != meet(before, was[d]))
                return false;
        }
    }
    return true;
}

// Gives the lists Pairs would give for the present rectangles, testing only pairs with a changed
// one. It needs changed ascending without repeats, and output vectors other than the last ones,
// which are still read after start and partners are reset.
void BoundsGrid::PatchPairs(const std::vector<int>& changed, const std::vector<int>& lastStart,
                            const std::vector<int>& lastPartners, std::vector<int>& start,
                            std::vector<int>& partners) const
{
    const size_t count = m_rects.size();
    std::vector<char> moved(count, 0);
    for (const int c : changed)
        moved[static_cast<size_t>(c)] = 1;
    const auto meet = [&](int i, int j) {
        const SRect& p = m_rects[static_cast<size_t>(i)];
        const SRect& q = m_rects[static_cast<size_t>(j)];
        return Holds(p) && Holds(q) && std::max(p.left, q.left) <= std::min(p.right, q.right) &&
               std::max(p.bottom, q.bottom) <= std::min(p.top, q.top);
    };
    // The partners above each changed rectangle, and the changed ones that join the list
    // of an unchanged one below them.
    std::vector<std::vector<int>> above(changed.size());
    std::vector<std::pair<int, int>> joining;
    std::vector<int> near;
    for (size_t k = 0; k < changed.size(); ++k) {
        const int c = changed[k];
        Near(m_rects[static_cast<size_t>(c)], near);
        for (const int j : near) {
            if (j == c || !meet(c, j))
                continue;
            // A lower partner that changed too is passed over, because its own turn lists this
            // pair.
            if (j > c)
                above[k].push_back(j);
            else if (!moved[static_cast<size_t>(j)])
                joining.emplace_back(j, c);
        }
    }
    std::sort(joining.begin(), joining.end());
    start.assign(count + 1, 0);
    partners.clear();
    partners.reserve(lastPartners.size() + joining.size());
    size_t next = 0;
    size_t join = 0;
    for (size_t i = 0; i < count; ++i) {
        start[i] = static_cast<int>(partners.size());
        if (moved[i]) {
            // The entries of above follow the order of changed, so taking the next one is right
            // only because i rises through the same order.
            const std::vector<int>& mine = above[next++];
            partners.insert(partners.end(), mine.begin(), mine.end());
            continue;
        }
        // The unchanged partners it had, and the changed ones that meet it now, in order.
        const int* from = lastPartners.data() + lastStart[i];
        const int* to = lastPartners.data() + lastStart[i + 1];
        // Old partners that changed are dropped and come back through joining if they still meet.
        // With 5 and 6 changed, old partners 3, 5, 8 and a joining 6 give 3, 6, 8.
        for (; from != to; ++from) {
            for (; join < joining.size() && joining[join].first == static_cast<int>(i) && joining[join].second < *from;
                 ++join)
                partners.push_back(joining[join].second);
            if (!moved[static_cast<size_t>(*from)])
                partners.push_back(*from);
        }
        for (; join < joining.size() && joining[join].first == static_cast<int>(i); ++join)
            partners.push_back(joining[join].second);
    }
    start[count] = static_cast<int>(partners.size());
}
