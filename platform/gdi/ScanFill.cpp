#include "ScanFill.h"
#include "GdiFigure.h"
#include "PathFlattener.h"
#include <algorithm>

namespace {

constexpr qint64 kHalf = qint64(1) << 15; // half a pixel in 16.16

// Curves ending outside the image are drawn as lines by the engine, edges beyond it are
// cut: only paths within it are filled here.
bool Within(const QRectF& bounds, const QImage& target)
{
    return target.depth() == 32 && target.width() > 0 && target.height() > 0 && bounds.left() >= 0 &&
           bounds.top() >= 0 && bounds.right() <= target.width() && bounds.bottom() <= target.height();
}

// A point on the 1/64-pixel grid.
long ToGrid(double v)
{
    return qRound(v * 64);
}

} // namespace

// The path as the raster engine's outline: sub-paths of straight lines, each closed by a
// line back to its start unless it ends (about) there.
bool ScanFill::Outline(const QPainterPath& path)
{
    m_points.clear();
    m_ends.clear();
    std::size_t start = 0;
    const auto close = [&] {
        if (!m_points.empty() && m_points.back() != m_points[start])
            m_points.push_back(m_points[start]);
    };
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A last move starts nothing.
            if (i == count - 1)
                continue;
            close();
            if (!m_points.empty())
                m_ends.push_back(static_cast<int>(m_points.size()) - 1);
            start = m_points.size();
            m_points.emplace_back(e.x, e.y);
            break;
        case QPainterPath::LineToElement:
            m_points.emplace_back(e.x, e.y);
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 >= count)
                return false;
            if (!m_points.empty()) {
                // A copy: the points grow while the curve is flattened.
                const QPointF from = m_points.back();
                const QPainterPath::Element& c2 = path.elementAt(i + 1);
                const QPainterPath::Element& end = path.elementAt(i + 2);
                PathFlattener::AddCurve(m_points, from, QPointF(e.x, e.y), QPointF(c2.x, c2.y), QPointF(end.x, end.y),
                                        PathFlattener::kFillTolerance);
            }
            i += 2;
            break;
        default:
            return false;
        }
    }
    close();
    if (!m_points.empty())
        m_ends.push_back(static_cast<int>(m_points.size()) - 1);
    return true;
}

// An edge from a to b (26.6) over the rows whose centres lie between them, as the raster
// engine sets it up; false when the engine would cut it at the left or right bound.
bool ScanFill::AddEdge(Vertex a, Vertex b, int top, int bottom, qint64 left, qint64 right)
{
    int winding = 1;
    if (a.y > b.y) {
        std::swap(a, b);
        winding = -1;
    }
    const int first = std::max(top, static_cast<int>((a.y + 32) >> 6));
    const int last = std::min(bottom, static_cast<int>((b.y - 32) >> 6));
    if (first > last)
        return true;
    const qint64 start = kHalf + static_cast<qint64>(a.x) * 1024;
    if (b.x == a.x) {
        if (start < left || start > right)
            return false;
        m_edges.push_back(Edge{start, 0, first, last, winding, -1});
        return true;
    }
    const double slope = static_cast<double>(b.x - a.x) / static_cast<double>(b.y - a.y);
    const auto step = static_cast<qint64>(slope * 65536.);
    const qint64 x =
        start + static_cast<qint64>((step * ((static_cast<qint64>(first) << 16) + kHalf - static_cast<qint64>(a.y) * 1024)) >> 16);
    const qint64 end = x + step * (last - first);
    if (x <= left || end <= left || x >= right || end >= right)
        return false;
    m_edges.push_back(Edge{x, step, first, last, winding, -1});
    return true;
}

bool ScanFill::Fill(const QPainterPath& path, QRgb colour, QImage& target)
{
    const QRectF bounds = path.controlPointRect();
    if (!Within(bounds, target) || !Outline(path))
        return false;
    return FillOutline(path.fillRule(), colour, target);
}

bool ScanFill::FillCurves(const QPointF* points, int count, QRgb colour, QImage& target)
{
    if (count < 1)
        return false;
    const QRectF bounds = GdiFigure::ControlBox(points, count);
    if (!Within(bounds, target))
        return false;
    // As Outline makes it of the path.
    m_points.clear();
    m_ends.clear();
    m_points.push_back(points[0]);
    for (int i = 1; i + 2 < count; i += 3)
        PathFlattener::AddCurve(m_points, points[i - 1], points[i], points[i + 1], points[i + 2],
                                PathFlattener::kFillTolerance);
    if (m_points.back() != m_points.front())
        m_points.push_back(m_points.front());
    m_ends.push_back(static_cast<int>(m_points.size()) - 1);
    return FillOutline(Qt::OddEvenFill, colour, target);
}

bool ScanFill::FillPolygons(const QPoint* points, const int* counts, int polygons, Qt::FillRule rule,
                            QRgb colour, QImage& target)
{
    // As Outline makes it of the path: each polygon closed unless it ends at its start.
    m_points.clear();
    m_ends.clear();
    long long at = 0;
    for (int i = 0; i < polygons; ++i) {
        const std::size_t start = m_points.size();
        for (int k = 0; k < counts[i]; ++k)
            m_points.emplace_back(points[at + k]);
        at += counts[i];
        if (m_points.size() == start)
            continue;
        if (m_points.back() != m_points[start])
            m_points.push_back(m_points[start]);
        m_ends.push_back(static_cast<int>(m_points.size()) - 1);
    }
    if (m_points.empty() || !Within(GdiFigure::ControlBox(m_points.data(), static_cast<int>(m_points.size())), target))
        return false;
    return FillOutline(rule, colour, target);
}

bool ScanFill::FillOutline(Qt::FillRule rule, QRgb colour, QImage& target)
{
    const int width = target.width();
    const int height = target.height();

    m_vertices.clear();
    long minY = 0;
    long maxY = 0;
    for (const QPointF& p : m_points) {
        const Vertex v{ToGrid(p.x()), ToGrid(p.y())};
        if (m_vertices.empty() || v.y < minY)
            minY = v.y;
        if (m_vertices.empty() || v.y > maxY)
            maxY = v.y;
        m_vertices.push_back(v);
    }
    // Fewer than three points fill nothing.
    if (m_vertices.size() < 3)
        return true;
    const int top = std::max(0, static_cast<int>((minY + 32) >> 6));
    const int bottom = std::min(height - 1, static_cast<int>((maxY - 32) >> 6));
    if (top > bottom)
        return true;

    const qint64 left = 0;
    const qint64 right = static_cast<qint64>(width) << 16;
    m_edges.clear();
    int first = 0;
    for (const int last : m_ends) {
        for (int j = first; j < last; ++j) {
            if (!AddEdge(m_vertices[j], m_vertices[j + 1], top, bottom, left, right))
                return false;
        }
        first = last + 1;
    }
    if (m_edges.empty())
        return true;

    auto* const bits = reinterpret_cast<QRgb*>(target.bits());
    if (!bits)
        return false;
    const qsizetype stride = target.bytesPerLine() / qsizetype(sizeof(QRgb));
    const int mask = rule == Qt::WindingFill ? ~0 : 1;
    // The edges by the row they start on, each row's in a chain.
    m_rowFirst.assign(static_cast<std::size_t>(bottom - top + 1), -1);
    for (std::size_t i = 0; i < m_edges.size(); ++i) {
        Edge& e = m_edges[i];
        e.next = m_rowFirst[static_cast<std::size_t>(e.top - top)];
        m_rowFirst[static_cast<std::size_t>(e.top - top)] = static_cast<int>(i);
    }
    // The edges crossing the row, the first active of them.
    m_active.resize(m_edges.size());
    Edge** const active = m_active.data();
    std::size_t count = 0;
    std::size_t added = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int i = m_rowFirst[static_cast<std::size_t>(y - top)]; i >= 0; i = m_edges[static_cast<std::size_t>(i)].next) {
            active[count++] = &m_edges[static_cast<std::size_t>(i)];
            ++added;
        }
        if (count == 0) {
            if (added == m_edges.size())
                break;
            continue;
        }
        // Few edges cross a row, mostly in the order of the row before.
        for (std::size_t i = 1; i < count; ++i) {
            Edge* const e = active[i];
            std::size_t j = i;
            for (; j > 0 && e->x < active[j - 1]->x; --j)
                active[j] = active[j - 1];
            active[j] = e;
        }
        QRgb* const row = bits + y * stride;
        int x = 0;
        int winding = 0;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            Edge* const e = active[i];
            const auto at = static_cast<int>(e->x >> 16);
            if ((winding & mask) && at > x)
                std::fill_n(row + x, at - x, colour);
            x = at;
            winding += e->winding;
            if (e->bottom != y) {
                e->x += e->delta;
                active[kept++] = e;
            }
        }
        count = kept;
    }
    return true;
}
