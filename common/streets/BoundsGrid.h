#pragma once
// Rectangles sorted into the cells of one grid over all of them, so that a question about
// a point or a rectangle looks only at the rectangles whose cells it reaches instead of at
// every one. The answers are supersets: the caller still makes its exact test on each
// candidate. A rectangle goes into every cell its extent reaches, edges included, and a
// point into the one cell that holds it, so a rectangle that contains a point is always
// found in the point's cell, on a cell boundary as well.
#include "common/geometry/SRect.h"

#include <span>
#include <vector>

class SPoint;

class BoundsGrid
{
public:
    // Rectangles whose left lies right of their right (or bottom above top) hold no point
    // and are left out.
    explicit BoundsGrid(const std::vector<SRect>& rects);

    // The indices of the rectangles in the point's cell, ascending; none outside the grid.
    std::span<const int> Near(const SPoint& point) const;
    // The indices of the rectangles sharing a cell with the rectangle, ascending, each once.
    void Near(const SRect& rect, std::vector<int>& out) const;
    // Every pair of rectangles that meet (edges included): the partners j > i of each
    // rectangle i, ascending, are partners[start[i] .. start[i + 1]).
    void Pairs(std::vector<int>& start, std::vector<int>& partners) const;
    // The same pairs, worked out from those of the rectangles as they were (as many, in
    // the same places; lastStart, lastPartners) when only the rectangles at changed
    // (ascending, each once) took other extents: in time that grows with the pairs and
    // with the changed ones' neighbours, not with the cells.
    void PatchPairs(const std::vector<int>& changed, const std::vector<int>& lastStart,
                    const std::vector<int>& lastPartners, std::vector<int>& start, std::vector<int>& partners) const;

    // Whether the rectangles at changed (ascending, each once), which had the extents
    // was (by index, as many as the rectangles), meet the same ones now as then: then
    // the pairs stand as they were.
    bool SamePairs(const std::vector<int>& changed, const std::vector<SRect>& was) const;

    int Columns() const { return m_nColumns; }
    int Rows() const { return m_nRows; }

private:
    // Monotone in x, so left <= x <= right gives Column(left) <= Column(x) <= Column(right).
    int Column(long long x) const { return static_cast<int>((x - m_nLeft) * m_nColumns / m_nWidth); }
    int Row(long long y) const { return static_cast<int>((y - m_nBottom) * m_nRows / m_nHeight); }
    bool Outside(const SRect& rect) const;

    long long m_nLeft = 0;
    long long m_nBottom = 0;
    long long m_nWidth = 1;
    long long m_nHeight = 1;
    int m_nColumns = 0;
    int m_nRows = 0;
    // The cell's rectangles are m_items[m_cellStart[cell] .. m_cellStart[cell + 1]).
    std::vector<int> m_cellStart;
    std::vector<int> m_items;
    std::vector<SRect> m_rects;
    mutable std::vector<int> m_seen;
    mutable int m_nStamp = 0;
};
