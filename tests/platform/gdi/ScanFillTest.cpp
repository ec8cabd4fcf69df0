#include "platform/gdi/PathFlattener.h"
#include "platform/gdi/ScanFill.h"
#include "RasterTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr QRgb kFillInk = 0xFF2060A0;

QImage Blank(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kPaper);
    return image;
}

// What Qt's painter sets for the path: aliased, no pen, the opaque brush.
QImage PainterFilled(const QPainterPath& path, const QSize& size)
{
    QImage image = Blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kFillInk));
    painter.drawPath(path);
    return image;
}

struct Family
{
    const char* name;
    std::function<std::vector<QPainterPath>()> paths;
};

std::vector<QPainterPath> Ellipses()
{
    // Every size up to 40 pixels at whole corners, as a context's ellipses come, and a few
    // off the grid.
    std::vector<QPainterPath> paths;
    for (int w = 0; w <= 40; ++w) {
        for (int h = 0; h <= 40; ++h) {
            QPainterPath path;
            path.addEllipse(QRectF(3 + w % 3, 2 + h % 2, w, h));
            paths.push_back(path);
        }
    }
    for (double offset : {0.25, 0.5, 0.7, 1.0 / 3}) {
        QPainterPath path;
        path.addEllipse(QRectF(5 + offset, 4 + offset / 2, 33.5 - offset, 21 + offset));
        paths.push_back(path);
    }
    return paths;
}

std::vector<QPainterPath> RoundedShapes()
{
    std::vector<QPainterPath> paths;
    for (int r = 0; r <= 12; ++r) {
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(2, 3, 40 - r, 30 + r / 2), r, r * 0.7);
        paths.push_back(rounded);
        // A pie and a chord through arcs of the box.
        QPainterPath pie;
        pie.moveTo(22, 20);
        pie.arcTo(QRectF(2, 2, 40, 36), 15 * r, 40 + 25 * r);
        pie.closeSubpath();
        paths.push_back(pie);
        QPainterPath chord;
        chord.arcMoveTo(QRectF(4, 3, 37, 33), 30 * r);
        chord.arcTo(QRectF(4, 3, 37, 33), 30 * r, 300 - 20 * r);
        chord.closeSubpath();
        paths.push_back(chord);
    }
    return paths;
}

std::vector<QPainterPath> Polygons()
{
    // Crossing edges and holes under both fill rules, level and upright edges, sub-paths
    // left open.
    std::vector<QPainterPath> paths;
    for (Qt::FillRule rule : {Qt::OddEvenFill, Qt::WindingFill}) {
        QPainterPath star;
        star.moveTo(24, 2);
        star.lineTo(37, 40);
        star.lineTo(3, 15);
        star.lineTo(45, 15);
        star.lineTo(11, 40);
        star.setFillRule(rule);
        paths.push_back(star);
        QPainterPath rings;
        rings.addEllipse(QRectF(2, 2, 40, 38));
        rings.addEllipse(QRectF(10, 9, 20, 19));
        rings.addRect(QRectF(15.5, 1.25, 10, 30));
        rings.setFillRule(rule);
        paths.push_back(rings);
        QPainterPath open;
        open.moveTo(5, 5);
        open.lineTo(40, 8);
        open.lineTo(20, 38);
        open.moveTo(30, 30);
        open.lineTo(44, 30);
        open.lineTo(44, 40);
        open.moveTo(1, 1);
        open.setFillRule(rule);
        paths.push_back(open);
    }
    return paths;
}

std::vector<QPainterPath> RandomCurves()
{
    QRandomGenerator random(26);
    std::vector<QPainterPath> paths;
    const auto point = [&random] { return QPointF(1 + random.bounded(44.0), 1 + random.bounded(40.0)); };
    for (int i = 0; i < 300; ++i) {
        QPainterPath path;
        path.moveTo(point());
        for (int k = random.bounded(1, 4); k > 0; --k) {
            if (random.bounded(3) == 0)
                path.lineTo(point());
            else
                path.cubicTo(point(), point(), point());
        }
        path.setFillRule(i % 2 ? Qt::WindingFill : Qt::OddEvenFill);
        paths.push_back(path);
    }
    return paths;
}

// Qt's own fill of each path and the scan's set the same pixels.
TEST(ScanFill, SetsThePixelsQtsFillSets)
{
    const QSize size(48, 44);
    const Family families[] = {
        {"ellipses", Ellipses},
        {"rounded boxes, pies and chords", RoundedShapes},
        {"polygons", Polygons},
        {"random curves", RandomCurves},
    };
    ScanFill scan;
    for (const Family& family : families) {
        int index = 0;
        for (const QPainterPath& path : family.paths()) {
            QImage image = Blank(size);
            ASSERT_TRUE(scan.Fill(path, kFillInk, image)) << family.name << " " << index;
            ASSERT_EQ(image, PainterFilled(path, size)) << family.name << " " << index;
            ++index;
        }
    }
}

// Paths reaching the image's edges, where Qt cuts them, are left to Qt, and nothing is
// drawn for them.
TEST(ScanFill, LeavesPathsAtTheEdgesToQt)
{
    const QSize size(40, 30);
    const QRectF boxes[] = {
        QRectF(-1, 5, 20, 10), QRectF(25, 5, 15.5, 10), QRectF(5, -0.5, 10, 10), QRectF(5, 25, 10, 5.25),
        QRectF(-1e9, -1e9, 2e9, 2e9),
    };
    ScanFill scan;
    for (const QRectF& box : boxes) {
        QPainterPath path;
        path.addEllipse(box);
        QImage image = Blank(size);
        EXPECT_FALSE(scan.Fill(path, kFillInk, image));
        EXPECT_EQ(image, Blank(size));
    }
    // Within the image up to its last row and column.
    QPainterPath whole;
    whole.addEllipse(QRectF(0, 0, 40, 30));
    QImage image = Blank(size);
    if (scan.Fill(whole, kFillInk, image)) {
        EXPECT_EQ(image, PainterFilled(whole, size));
    }
}

// The flattening is Qt's: a path turned into polygons by Qt gives the very points.
TEST(PathFlattener, GivesQtsPointsForCurves)
{
    QRandomGenerator random(106);
    for (int i = 0; i < 200; ++i) {
        const double scale = i < 100 ? 50 : 3000;
        QPointF p[4];
        for (QPointF& point : p)
            point = QPointF(random.bounded(scale), random.bounded(scale));
        QPainterPath path(p[0]);
        path.cubicTo(p[1], p[2], p[3]);
        std::vector<QPointF> points{p[0]};
        PathFlattener::AddCurve(points, p[0], p[1], p[2], p[3], PathFlattener::kPolygonTolerance);
        const QPolygonF qt = path.toSubpathPolygons().value(0);
        ASSERT_EQ(points.size(), static_cast<std::size_t>(qt.size())) << i;
        for (qsizetype k = 0; k < qt.size(); ++k) {
            // Exactly equal, not within Qt's fuzzy comparison.
            EXPECT_EQ(points[static_cast<std::size_t>(k)].x(), qt[k].x()) << i << " " << k;
            EXPECT_EQ(points[static_cast<std::size_t>(k)].y(), qt[k].y()) << i << " " << k;
        }
    }
}

// The scalar flattening (what a processor without SSE2 runs) gives the vector code's
// points bit for bit: short, long, degenerate and far-off curves at both tolerances.
TEST(PathFlattener, ScalarTwinGivesTheVectorPoints)
{
    QRandomGenerator random(67);
    const double scales[] = {0.5, 2, 50, 3000, 1e6};
    for (int i = 0; i < 4000; ++i) {
        const double scale = scales[i % 5];
        const QPointF origin(random.bounded(2e4) - 1e4, random.bounded(2e4) - 1e4);
        QPointF p[4];
        for (QPointF& point : p)
            point = origin + QPointF(random.bounded(2 * scale) - scale, random.bounded(2 * scale) - scale);
        // Some with coinciding points: a straight chord, a loop, a point.
        if (i % 7 == 1)
            p[3] = p[0];
        if (i % 11 == 2)
            p[1] = p[2] = p[0];
        if (i % 13 == 3)
            p[1] = p[2] = p[3] = p[0];
        const double tolerance = i % 2 ? PathFlattener::kFillTolerance : PathFlattener::kPolygonTolerance;
        std::vector<QPointF> vector{p[0]};
        std::vector<QPointF> scalar{p[0]};
        PathFlattener::AddCurve(vector, p[0], p[1], p[2], p[3], tolerance);
        PathFlattener::AddCurveScalar(scalar, p[0], p[1], p[2], p[3], tolerance);
        ASSERT_EQ(vector.size(), scalar.size()) << i;
        for (std::size_t k = 0; k < vector.size(); ++k) {
            ASSERT_EQ(vector[k].x(), scalar[k].x()) << i << " " << k;
            ASSERT_EQ(vector[k].y(), scalar[k].y()) << i << " " << k;
        }
    }
}

} // namespace
