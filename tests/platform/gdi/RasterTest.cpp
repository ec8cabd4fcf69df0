#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/GdiFigure.h"
#include "platform/gdi/GdiPaint.h"
#include "platform/gdi/RasterBackEnd.h"

#include "RasterTestSupport.h"

#include <QImage>
#include <QPainterPath>
#include <QRandomGenerator>
#include <cstring>
#include <numeric>
#include <string>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A raster context over its own white image.
struct Canvas
{
    explicit Canvas(int width = 100, int height = 60, QRgb background = kWhite)
        : image(width, height, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(background);
        EXPECT_TRUE(dc.CreateImageDC(&image, 96));
    }

    QRgb At(int x, int y) const { return image.pixel(x, y); }

    // The pixels along a row from x0 to x1 inclusive.
    std::vector<QRgb> Row(int y, int x0, int x1) const
    {
        std::vector<QRgb> row;
        for (int x = x0; x <= x1; ++x)
            row.push_back(At(x, y));
        return row;
    }

    // Rows and columns holding pixels darker than mid-gray.
    QRect Ink() const
    {
        QRect box;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }

    QImage image;
    CDC dc;
};

// Lengths of the runs of equal pixels along a row.
std::vector<int> Runs(const std::vector<QRgb>& pixels)
{
    std::vector<int> runs;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (i == 0 || pixels[i] != pixels[i - 1])
            runs.push_back(0);
        ++runs.back();
    }
    return runs;
}

// A raster back end over a white image of its own, for drawing the same figure two ways.
struct Surface
{
    Surface() : image(100, 60, QImage::Format_ARGB32_Premultiplied), backEnd(GdiDeviceInfo(), &image)
    {
        image.fill(kWhite);
    }
    QImage image;
    RasterBackEnd backEnd;
};

GdiPaint ClippedTo(GdiPaint paint, const QRegion& clip)
{
    paint.clipped = true;
    paint.clip = clip;
    return paint;
}

// A box of whole pixels is filled row by row, and a line is drawn without a path made
// for it: the pixels are those Qt's fill of the box's path and the line's outline path
// set, in and out of the surface, under a clip, dashed.
TEST(RasterBackEnd, BoxesAndLinesSetThePixelsOfTheirPaths)
{
    GdiPaint fill;
    fill.brush = true;
    fill.brushColor = qRgb(200, 30, 60);
    const QRegion twoParts = QRegion(5, 5, 20, 20) + QRegion(40, 30, 30, 10);
    const struct
    {
        QRect box;
        GdiPaint paint;
        bool paints;
    } boxes[] = {
        {{10, 10, 30, 20}, fill, true},
        {{10, 10, 1, 1}, fill, true},
        {{10, 10, 0, 7}, fill, false},                         // no width
        {{-5, -3, 20, 10}, fill, true},                        // over the top left corner
        {{90, 50, 30, 30}, fill, true},                        // over the bottom right corner
        {{200, 10, 5, 5}, fill, false},                        // beside the surface
        {{-1000000, -1000000, 3000000, 3000000}, fill, true},  // around it
        {{0, 0, 100, 60}, ClippedTo(fill, twoParts), true},
        {{20, 8, 30, 40}, ClippedTo(fill, QRegion(0, 0, 30, 30)), true},
    };
    for (const auto& c : boxes) {
        SCOPED_TRACE(testing::Message() << c.box.x() << "," << c.box.y() << " " << c.box.width() << "x"
                                        << c.box.height() << (c.paint.clipped ? " clipped" : ""));
        GdiFigure path;
        path.fill.addRect(QRectF(c.box));
        GdiFigure pixels = path;
        pixels.fillPixels = c.box;
        Surface byPath;
        Surface byPixels;
        byPath.backEnd.DrawFigure(path, c.paint);
        byPixels.backEnd.DrawFigure(pixels, c.paint);
        EXPECT_EQ(byPixels.image, byPath.image);
        EXPECT_EQ(byPath.image != Surface().image, c.paints);
    }

    GdiPaint pen;
    pen.pen = true;
    pen.penColor = qRgb(10, 20, 200);
    GdiPaint dashed = pen;
    dashed.penDashes = {3, 2};
    dashed.bkColor = qRgb(0, 200, 0);
    const struct
    {
        QPoint from;
        QPoint to;
        GdiPaint paint;
        bool paints;
    } lines[] = {
        {{5, 5}, {60, 40}, pen, true},
        {{60, 40}, {5, 5}, pen, true},
        {{3, 20}, {97, 20}, pen, true},
        {{50, 59}, {50, 0}, pen, true},
        {{7, 7}, {8, 8}, pen, true},
        {{7, 7}, {7, 7}, pen, false},               // no length
        {{-50, -20}, {150, 90}, pen, true},         // across the surface
        {{-2000000, 5}, {2000000, 40}, pen, true},  // from far away
        {{300, 300}, {400, 500}, pen, false},       // beside it
        {{0, 59}, {99, 0}, ClippedTo(pen, twoParts), true},
        {{2, 3}, {90, 50}, dashed, true},
        {{2, 2}, {90, 55}, ClippedTo(dashed, twoParts), true},
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(testing::Message() << c.from.x() << "," << c.from.y() << " to " << c.to.x() << ","
                                        << c.to.y());
        for (const bool opaque : {true, false}) {
            GdiPaint paint = c.paint;
            paint.opaque = opaque;
            Surface byFigure;
            Surface byLine;
            byFigure.backEnd.GdiBackEnd::DrawLine(c.from, c.to, paint);
            byLine.backEnd.DrawLine(c.from, c.to, paint);
            EXPECT_EQ(byLine.image, byFigure.image);
            EXPECT_EQ(byFigure.image != Surface().image, c.paints);
        }
    }
}

// Calls check(paint, name) for every pen (none, one pixel, dashed with the gaps opaque and
// see-through, wide), brush (none, plain, see-through, textured), operation (copy, XOR)
// and clip (none, two parts).
template <class Check>
void ForEachPaint(const Check& check)
{
    GdiPaint none;
    GdiPaint pen = none;
    pen.pen = true;
    pen.penColor = qRgb(10, 20, 200);
    GdiPaint dashed = pen;
    dashed.penDashes = {3, 2};
    dashed.bkColor = qRgb(0, 200, 0);
    GdiPaint see = dashed;
    see.opaque = false;
    GdiPaint wide = pen;
    wide.penWidth = 3;
    GdiPaint brushes[4] = {none, none, none, none};
    brushes[1].brush = true;
    brushes[1].brushColor = qRgb(200, 30, 60);
    brushes[2] = brushes[1];
    brushes[2].brushColor = qRgba(100, 15, 30, 128); // see-through
    brushes[3] = brushes[1];
    brushes[3].brushTexture = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
    brushes[3].brushTexture.fill(qRgb(1, 150, 2));
    const QRegion twoParts = QRegion(5, 5, 20, 20) + QRegion(40, 30, 30, 10);
    const struct
    {
        const char* name;
        GdiPaint paint;
    } pens[] = {{"no pen", none}, {"pen", pen}, {"dashed", dashed}, {"dashed, see-through", see}, {"wide", wide}};
    for (const auto& p : pens) {
        for (std::size_t brush = 0; brush < std::size(brushes); ++brush) {
            for (const int rop : {R2_COPYPEN, R2_XORPEN}) {
                for (const bool clipped : {false, true}) {
                    GdiPaint paint = p.paint;
                    paint.brush = brushes[brush].brush;
                    paint.brushColor = brushes[brush].brushColor;
                    paint.brushTexture = brushes[brush].brushTexture;
                    paint.rop2 = rop;
                    if (clipped)
                        paint = ClippedTo(paint, twoParts);
                    check(paint, std::string(p.name) + ", brush " + std::to_string(brush) + ", rop " +
                                     std::to_string(rop) + (clipped ? ", clipped" : ""));
                }
            }
        }
    }
}

// Draws twice on gray, through the figure and the back end's own way, and compares; the
// first box, inside the surface and the clip, must show whatever draws it.
template <class Draw>
void ExpectSameAsFigure(const Draw& draw, bool shows, const GdiPaint& paint)
{
    Surface byFigure;
    Surface byOwnWay;
    byFigure.image.fill(qRgb(90, 90, 90));
    byOwnWay.image.fill(qRgb(90, 90, 90));
    draw(byFigure.backEnd, true);
    draw(byOwnWay.backEnd, false);
    ASSERT_EQ(byOwnWay.image, byFigure.image);
    if (shows && (paint.pen || paint.brush)) {
        Surface blank;
        blank.image.fill(qRgb(90, 90, 90));
        EXPECT_NE(byOwnWay.image, blank.image);
    }
}

// The boxes of the figures drawn two ways: in, at and beyond the edges, and of one pixel.
const struct
{
    const char* name;
    QRect box; // device pixels, right and bottom edges left out
    bool pixels; // a box's fill has its pixels named
} kFigureBoxes[] = {
    {"inside", {10, 10, 30, 20}, true},
    {"one pixel", {10, 10, 1, 1}, true},
    {"one column", {10, 10, 1, 7}, true},
    {"fill not named", {12, 8, 20, 9}, false},
    {"up to the edges", {0, 0, 100, 60}, true},
    {"over the top left corner", {-5, -3, 20, 10}, true},
    {"over the bottom right corner", {90, 50, 30, 30}, true},
    {"beside the surface", {200, 10, 5, 5}, true},
    {"around it", {-1000000, -1000000, 3000000, 3000000}, true},
};

// A box drawn from its corners sets the pixels DrawFigure sets for the paths of its fill
// and outline, whatever the pen, brush, operation, clip and place.
TEST(RasterBackEnd, BoxesSetThePixelsOfTheirFigures)
{
    for (const auto& b : kFigureBoxes) {
        const QRectF fillBox(b.box.x(), b.box.y(), b.box.width() - 1, b.box.height() - 1);
        const QRectF outlineBox = fillBox.translated(0.5, 0.5);
        const QRect fillPixels = b.pixels ? QRect(b.box.x(), b.box.y(), b.box.width() - 1, b.box.height() - 1) : QRect();
        ForEachPaint([&](const GdiPaint& paint, const std::string& name) {
            SCOPED_TRACE(testing::Message() << b.name << ", " << name);
            ExpectSameAsFigure(
                [&](RasterBackEnd& backEnd, bool byFigure) {
                    if (byFigure)
                        backEnd.GdiBackEnd::DrawBox(fillBox, outlineBox, fillPixels, paint);
                    else
                        backEnd.DrawBox(fillBox, outlineBox, fillPixels, paint);
                },
                &b == &kFigureBoxes[0], paint);
        });
    }
}

// An ellipse drawn from its curves' points sets the pixels DrawFigure sets for its paths,
// whatever the pen, brush, operation, clip and place.
TEST(RasterBackEnd, EllipsesSetThePixelsOfTheirFigures)
{
    for (const auto& b : kFigureBoxes) {
        const QRectF fillBox(b.box.x(), b.box.y(), b.box.width() - 1, b.box.height() - 1);
        const QRectF outlineBox = fillBox.translated(0.5, 0.5);
        ForEachPaint([&](const GdiPaint& paint, const std::string& name) {
            SCOPED_TRACE(testing::Message() << b.name << ", " << name);
            ExpectSameAsFigure(
                [&](RasterBackEnd& backEnd, bool byFigure) {
                    if (byFigure)
                        backEnd.GdiBackEnd::DrawEllipse(fillBox, outlineBox, paint);
                    else
                        backEnd.DrawEllipse(fillBox, outlineBox, paint);
                },
                &b == &kFigureBoxes[0], paint);
        });
    }
}

// Polygons drawn from their corners set the pixels DrawFigure sets for the paths of them,
// whatever the pen, brush, operation, clip, fill rule and place: crossing edges, holes,
// repeated and closing corners, polygons shrunk to a line or a dot, over the edges and far
// away, and random ones.
TEST(RasterBackEnd, PolygonsSetThePixelsOfTheirFigures)
{
    struct Polygons
    {
        std::string name;
        std::vector<QPoint> points;
        std::vector<int> counts;
    };
    std::vector<Polygons> cases = {
        {"triangle", {{10, 10}, {40, 15}, {20, 35}}, {3}},
        {"star", {{24, 2}, {37, 40}, {3, 15}, {45, 15}, {11, 40}}, {5}},
        {"closed with repeats", {{10, 10}, {10, 10}, {50, 10}, {50, 10}, {50, 40}, {10, 10}}, {6}},
        {"ring and hole", {{5, 5}, {60, 5}, {60, 50}, {5, 50}, {20, 15}, {40, 15}, {40, 35}, {20, 35}}, {4, 4}},
        {"ring and hole the same way", {{5, 5}, {60, 5}, {60, 50}, {5, 50}, {20, 15}, {20, 35}, {40, 35}, {40, 15}},
         {4, 4}},
        {"a dot between", {{5, 5}, {30, 8}, {12, 30}, {50, 50}, {50, 50}, {60, 10}, {90, 20}, {70, 40}}, {3, 2, 3}},
        {"a dot last", {{5, 5}, {30, 8}, {12, 30}, {80, 50}, {80, 50}, {80, 50}}, {3, 3}},
        {"level line", {{5, 20}, {60, 20}}, {2}},
        {"upright line", {{30, 2}, {30, 50}}, {2}},
        {"dot", {{30, 30}, {30, 30}}, {2}},
        {"up to the edges", {{0, 0}, {100, 0}, {100, 60}, {0, 60}}, {4}},
        {"over the corner", {{-20, -10}, {40, 5}, {10, 30}}, {3}},
        {"beside the surface", {{200, 10}, {220, 10}, {210, 30}}, {3}},
        {"around it", {{-1000000, -1000000}, {3000000, -1000000}, {0, 3000000}}, {3}},
    };
    QRandomGenerator random(29);
    for (int i = 0; i < 60; ++i) {
        Polygons c{"random " + std::to_string(i), {}, {}};
        const int polygons = 1 + static_cast<int>(random.bounded(3));
        for (int k = 0; k < polygons; ++k) {
            const int count = 2 + static_cast<int>(random.bounded(7));
            for (int j = 0; j < count; ++j)
                c.points.emplace_back(random.bounded(-10, 110), random.bounded(-10, 70));
            // Now and then a corner repeated or the first again at the end.
            if (random.bounded(4) == 0)
                c.points.push_back(c.points.back());
            if (random.bounded(4) == 0)
                c.points.push_back(c.points[c.points.size() - static_cast<std::size_t>(count)]);
            c.counts.push_back(static_cast<int>(c.points.size()) -
                               std::accumulate(c.counts.begin(), c.counts.end(), 0));
        }
        cases.push_back(c);
    }
    for (const Polygons& c : cases) {
        for (const Qt::FillRule rule : {Qt::OddEvenFill, Qt::WindingFill}) {
            ForEachPaint([&](const GdiPaint& paint, const std::string& name) {
                SCOPED_TRACE(testing::Message() << c.name << ", rule " << rule << ", " << name);
                ExpectSameAsFigure(
                    [&](RasterBackEnd& backEnd, bool byFigure) {
                        if (byFigure)
                            backEnd.GdiBackEnd::DrawPolygons(c.points.data(), c.counts.data(),
                                                             static_cast<int>(c.counts.size()), rule, paint);
                        else
                            backEnd.DrawPolygons(c.points.data(), c.counts.data(), static_cast<int>(c.counts.size()),
                                                 rule, paint);
                    },
                    &c == &cases[0], paint);
            });
        }
    }
}

// The pixels a figure's extent reaches, worked out inline, are those Qt's rectangle
// arithmetic gives: extents inside, across and beyond the image, of no width or height,
// on and off whole pixels, turned inside out, and far away.
TEST(RasterBackEnd, ExtentPixelsAreQtsRectangleArithmetic)
{
    const QSize sizes[] = {{100, 60}, {1, 1}, {1920, 1080}, {0, 0}, {0, 10}};
    std::vector<QRectF> extents = {
        {10, 10, 30, 20},     {0, 0, 100, 60},    {-1, -1, 102, 62},    {-5.5, -3.25, 20, 10},
        {90.5, 50.5, 30, 30}, {200, 10, 5, 5},    {-30, 10, 28.999, 5}, {-30, 10, 29, 5},
        {10, 10, 0, 0},       {10, 10, 0, 7},     {99.75, 59.5, 0, 0},  {100, 60, 0, 0},
        {101, 61, 0, 0},      {40, 30, -20, -10}, {-1e7, -1e7, 3e7, 3e7}, {0.1, 0.1, 1919.8, 1079.9},
        {1e-300, 0, 1e-300, 1}, {-2, 5, 1e-17, 3},
    };
    QRandomGenerator random(37);
    for (int i = 0; i < 20000; ++i) {
        const double scale = i % 3 == 0 ? 1.0 : i % 3 == 1 ? 0.5 : 1.0 / 64;
        extents.emplace_back(random.bounded(-300, 2200) * scale + (i % 7 == 0 ? random.generateDouble() : 0.0),
                             random.bounded(-300, 1300) * scale,
                             random.bounded(-50, 400) * scale + (i % 5 == 0 ? random.generateDouble() : 0.0),
                             random.bounded(-50, 400) * scale);
    }
    for (const QSize& size : sizes) {
        for (const QRectF& extent : extents) {
            const QRect plain = RasterBackEnd::ExtentPixelsPlain(extent, size);
            const QRect own = RasterBackEnd::ExtentPixels(extent, size);
            ASSERT_EQ(own.isEmpty(), plain.isEmpty()) << extent.x() << "," << extent.y() << " " << extent.width()
                                                      << "x" << extent.height() << " in " << size.width() << "x"
                                                      << size.height();
            if (!plain.isEmpty()) {
                ASSERT_EQ(own, plain) << extent.x() << "," << extent.y() << " " << extent.width() << "x"
                                      << extent.height() << " in " << size.width() << "x" << size.height();
            }
        }
    }
}

// The points of an ellipse's curves are those of Qt's ellipse path, exactly.
TEST(GdiFigure, EllipseCurvesAreQtsEllipsePath)
{
    QRandomGenerator random(13);
    std::vector<QRectF> boxes;
    for (int w = 0; w <= 40; ++w)
        for (int h = 0; h <= 40; ++h)
            boxes.emplace_back(3 + w % 5 + 0.5 * (h % 2), 2 + h % 3, w, h);
    for (int i = 0; i < 2000; ++i) {
        boxes.emplace_back(random.bounded(-5000, 5000), random.bounded(-5000, 5000), random.bounded(3000),
                           random.bounded(3000));
        boxes.emplace_back(random.bounded(2e6) - 1e6, random.bounded(2e6) - 1e6, random.bounded(1e4),
                           random.bounded(1e4));
    }
    for (const QRectF& box : boxes) {
        if (box.isNull())
            continue;
        QPainterPath path;
        path.addEllipse(box);
        QPointF points[GdiFigure::kEllipsePoints];
        GdiFigure::EllipseCurves(box, points);
        ASSERT_EQ(path.elementCount(), GdiFigure::kEllipsePoints);
        for (int k = 0; k < GdiFigure::kEllipsePoints; ++k) {
            // Exactly equal, not within Qt's fuzzy comparison.
            ASSERT_EQ(path.elementAt(k).x, points[k].x()) << box.x() << "," << box.y() << " " << k;
            ASSERT_EQ(path.elementAt(k).y, points[k].y()) << box.x() << "," << box.y() << " " << k;
        }
        const QRectF control = GdiFigure::ControlBox(points, GdiFigure::kEllipsePoints);
        const QRectF qt = path.controlPointRect();
        ASSERT_EQ(control.x(), qt.x());
        ASSERT_EQ(control.y(), qt.y());
        ASSERT_EQ(control.width(), qt.width());
        ASSERT_EQ(control.height(), qt.height());
    }
}

// A whole picture drawn as one batch (one painter kept from figure to figure) comes out
// pixel for pixel as figures drawn one by one, with text, blits, clipping, raster
// operations and a copy of the picture taken half-way mixed in.
TEST(RasterDraw, BatchDrawingPaintsWhatSingleFiguresPaint)
{
    enum Step { kBox, kRound, kThreeSides, kZigzag, kText, kSelfBlit, kClip, kNoClip, kXor, kCopy };
    const Step steps[] = {kBox,  kRound, kClip, kBox,   kThreeSides, kCopy,  kRound, kText, kXor,
                          kRound, kBox,  kNoClip, kSelfBlit, kZigzag, kRound, kCopy, kBox};
    auto draw = [&](bool batched) {
        Canvas canvas(120, 80);
        CDC& dc = canvas.dc;
        QImage copy;
        if (batched)
            dc.SetBatchDrawing(true);
        int i = 0;
        for (const Step step : steps) {
            ++i;
            CPen pen;
            pen.CreatePen(i % 4 == 0 ? PS_DASH : PS_SOLID, i % 3 == 0 ? 3 : 0, RGB(20 * i, 0, 100));
            CBrush brush;
            if (i % 5 == 0)
                brush.CreateHatchBrush(HS_DIAGCROSS, RGB(0, 120, 0));
            else
                brush.CreateSolidBrush(RGB(200, 10 * i, 40));
            CPen* oldPen = dc.SelectObject(&pen);
            CBrush* oldBrush = dc.SelectObject(&brush);
            const int x = (i * 37) % 90;
            const int y = (i * 23) % 60;
            switch (step) {
            case kBox:
                dc.Rectangle(x, y, x + 30, y + 20);
                break;
            case kRound:
                dc.Ellipse(x, y, x + 25, y + 30);
                break;
            case kThreeSides: {
                const POINT corners[] = {{x, y}, {x + 40, y + 5}, {x + 10, y + 30}};
                dc.Polygon(corners, 3);
                break;
            }
            case kZigzag:
                dc.MoveTo(x, y);
                dc.LineTo(x + 20, y + 15);
                dc.LineTo(x + 40, y);
                break;
            case kText:
                dc.TextOut(x, y, "Ag", 2);
                break;
            case kSelfBlit:
                dc.BitBlt(60, 40, 40, 30, &dc, 5, 5, SRCCOPY);
                break;
            case kClip: {
                CRgn region;
                region.CreateEllipticRgn(10, 5, 100, 70);
                dc.SelectClipRgn(&region, RGN_COPY);
                break;
            }
            case kNoClip:
                dc.SelectClipRgn(nullptr, RGN_COPY);
                break;
            case kXor:
                dc.SetROP2(R2_XORPEN);
                dc.Rectangle(x, y, x + 50, y + 40);
                dc.SetROP2(R2_COPYPEN);
                break;
            case kCopy:
                copy = canvas.image;
                dc.Ellipse(x, y, x + 15, y + 15);
                EXPECT_NE(copy, canvas.image) << "the copy keeps the picture as it was";
                break;
            }
            dc.SelectObject(oldPen);
            dc.SelectObject(oldBrush);
        }
        if (batched)
            dc.SetBatchDrawing(false);
        return canvas.image;
    };
    EXPECT_EQ(draw(true), draw(false));
}

TEST(RasterDraw, DashedPenRunsAndGapsFollowTheBackgroundMode)
{
    Canvas c;
    CPen dash(PS_DASH, 0, RGB(0, 0, 0));
    c.dc.SelectObject(&dash);
    c.dc.SetBkColor(RGB(255, 0, 0));
    c.dc.MoveTo(0, 5);
    c.dc.LineTo(60, 5);
    // 18 pixels on, 6 off in the background colour, the last pixel left out.
    const std::vector<QRgb> opaque = c.Row(5, 0, 61);
    EXPECT_EQ(Runs(opaque), (std::vector<int>{18, 6, 18, 6, 12, 2}));
    EXPECT_EQ(opaque[0], kBlack);
    EXPECT_EQ(opaque[18], kRed);
    EXPECT_EQ(opaque[60], kWhite);

    c.dc.SetBkMode(TRANSPARENT);
    c.dc.MoveTo(0, 9);
    c.dc.LineTo(60, 9);
    const std::vector<QRgb> transparent = c.Row(9, 0, 59);
    EXPECT_EQ(transparent[18], kWhite);
    EXPECT_EQ(transparent[24], kBlack);

    // The pattern runs on across the corners of a polyline.
    const POINT corner[] = {{0, 20}, {10, 20}, {10, 50}};
    c.dc.Polyline(corner, 3);
    EXPECT_EQ(c.At(10, 27), kBlack); // the 18th pixel: 10 along, 7 down
    EXPECT_EQ(c.At(10, 28), kWhite);
}

TEST(RasterDraw, WidePenDrawsSolidWhateverItsStyle)
{
    Canvas c;
    CPen wide(PS_DOT, 3, RGB(0, 0, 255));
    c.dc.SelectObject(&wide);
    c.dc.MoveTo(10, 10);
    c.dc.LineTo(60, 10);
    for (int x = 12; x < 58; ++x) {
        EXPECT_EQ(c.At(x, 9), kBlue) << x;
        EXPECT_EQ(c.At(x, 11), kBlue) << x;
    }
    EXPECT_EQ(c.At(30, 8), kWhite);
    EXPECT_EQ(c.At(30, 12), kWhite);
}

TEST(RasterDraw, HatchLinesAreEightPixelsApartAndTheGapsFollowTheBackgroundMode)
{
    Canvas c(64, 64, kGreen);
    CBrush hatch;
    ASSERT_TRUE(hatch.CreateHatchBrush(HS_HORIZONTAL, RGB(0, 0, 0)));
    c.dc.SelectObject(&hatch);
    c.dc.SelectStockObject(NULL_PEN);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.Rectangle(0, 0, 33, 65);
    std::vector<int> lines;
    for (int y = 0; y < 64; ++y) {
        if (c.At(10, y) == kBlack)
            lines.push_back(y);
        else
            EXPECT_EQ(c.At(10, y), kGreen) << y; // the ground shows through
    }
    ASSERT_GE(lines.size(), 7u);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i] - lines[i - 1], 8);

    c.dc.SetBkMode(OPAQUE);
    c.dc.SetBkColor(RGB(255, 0, 0));
    c.dc.Rectangle(32, 0, 65, 65);
    EXPECT_EQ(c.At(40, lines[0]), kBlack);
    EXPECT_EQ(c.At(40, lines[0] + 1), kRed);

    // Diagonal hatches repeat every 8 pixels along a row as well.
    CBrush diagonal;
    ASSERT_TRUE(diagonal.CreateHatchBrush(HS_FDIAGONAL, RGB(0, 0, 255)));
    RECT all{0, 0, 64, 64};
    c.dc.FillRect(&all, &diagonal);
    const std::vector<QRgb> row = c.Row(20, 0, 63);
    std::vector<int> hits;
    for (int x = 0; x < 64; ++x) {
        if (row[x] == kBlue)
            hits.push_back(x);
    }
    ASSERT_EQ(hits.size(), 8u);
    EXPECT_EQ(hits[1] - hits[0], 8);
    // One row further down the line has moved one pixel right.
    EXPECT_EQ(c.At(hits[0] + 1, 21), kBlue);
}

TEST(RasterDraw, XorDrawnTwiceRestoresTheImage)
{
    Canvas c(80, 60);
    // Some picture underneath.
    CBrush blue(RGB(0, 0, 200));
    RECT band{10, 10, 50, 40};
    c.dc.FillRect(&band, &blue);
    c.dc.TextOut(5, 42, "Xor");
    const QImage before = c.image.copy();

    struct Case
    {
        const char* name;
        int rop;
        int penStyle;
        int penWidth;
    };
    const Case cases[] = {
        {"xor thin", R2_XORPEN, PS_SOLID, 0},
        {"xor dashed opaque gaps", R2_XORPEN, PS_DOT, 0},
        {"xor wide", R2_XORPEN, PS_SOLID, 5},
        {"not", R2_NOT, PS_SOLID, 0},
        {"not xor", R2_NOTXORPEN, PS_DASH, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CPen pen(k.penStyle, k.penWidth, RGB(200, 120, 40));
        CBrush hatch;
        ASSERT_TRUE(hatch.CreateHatchBrush(HS_DIAGCROSS, RGB(30, 200, 90)));
        CPen* oldPen = c.dc.SelectObject(&pen);
        CBrush* oldBrush = c.dc.SelectObject(&hatch);
        c.dc.SetROP2(k.rop);
        auto draw = [&] {
            c.dc.Rectangle(5, 5, 45, 35);
            c.dc.Ellipse(20, 15, 70, 55);
            const POINT star[] = {{40, 2}, {55, 50}, {15, 20}, {65, 20}, {25, 50}};
            c.dc.Polygon(star, 5);
            c.dc.MoveTo(0, 0);
            c.dc.LineTo(79, 59);
            c.dc.Arc(0, 0, 60, 60, 60, 30, 30, 0);
        };
        draw();
        EXPECT_NE(c.image, before);
        draw();
        EXPECT_EQ(c.image, before);
        c.dc.SetROP2(R2_COPYPEN);
        c.dc.SelectObject(oldPen);
        c.dc.SelectObject(oldBrush);
    }
}

TEST(RasterDraw, RectanglesLeaveOutTheirRightAndBottomEdges)
{
    Canvas c(20, 20);
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    CBrush blue(RGB(0, 0, 255));
    c.dc.SelectObject(&red);
    c.dc.SelectObject(&blue);
    c.dc.Rectangle(2, 2, 8, 6);
    EXPECT_EQ(c.At(2, 2), kRed);
    EXPECT_EQ(c.At(7, 5), kRed);
    EXPECT_EQ(c.At(8, 5), kWhite);
    EXPECT_EQ(c.At(7, 6), kWhite);
    EXPECT_EQ(c.At(3, 3), kBlue);
    EXPECT_EQ(c.At(6, 4), kBlue);

    // With the null pen the filled area is one pixel smaller each way.
    c.dc.SelectStockObject(NULL_PEN);
    c.dc.Rectangle(10, 10, 14, 14);
    EXPECT_EQ(c.At(10, 10), kBlue);
    EXPECT_EQ(c.At(12, 12), kBlue);
    EXPECT_EQ(c.At(13, 12), kWhite);

    // A polygon through the same corners covers its outline on every side.
    c.dc.SelectObject(&red);
    const POINT square[] = {{2, 12}, {6, 12}, {6, 16}, {2, 16}};
    c.dc.Polygon(square, 4);
    EXPECT_EQ(c.At(6, 16), kRed);
    EXPECT_EQ(c.At(4, 14), kBlue);
}

TEST(RasterDraw, InsideFramePensStayInsideTheBox)
{
    Canvas c(40, 40);
    CPen frame(PS_INSIDEFRAME, 6, RGB(0, 0, 0));
    CPen centred(PS_SOLID, 6, RGB(0, 0, 0));
    c.dc.SelectObject(&frame);
    c.dc.Rectangle(10, 10, 30, 30);
    EXPECT_EQ(c.Ink(), QRect(10, 10, 20, 20));
    Canvas d(40, 40);
    d.dc.SelectObject(&centred);
    d.dc.Rectangle(10, 10, 30, 30);
    EXPECT_TRUE(d.Ink().contains(QRect(8, 8, 23, 23)));
}

TEST(RasterDraw, ArcsFollowTheArcDirection)
{
    Canvas c(60, 60);
    // Counter-clockwise from the right to the top: the upper right quarter only.
    c.dc.Arc(10, 10, 51, 51, 60, 30, 30, 0);
    const QRect quarter = c.Ink();
    EXPECT_GE(quarter.left(), 28);
    EXPECT_LE(quarter.bottom(), 32);
    EXPECT_GE(quarter.right(), 49);
    EXPECT_LE(quarter.top(), 11);

    Canvas d(60, 60);
    d.dc.SetArcDirection(AD_CLOCKWISE);
    d.dc.Arc(10, 10, 51, 51, 60, 30, 30, 0);
    const QRect rest = d.Ink();
    EXPECT_LE(rest.left(), 11);
    EXPECT_GE(rest.bottom(), 49);
    EXPECT_EQ(d.At(45, 15), kWhite); // the upper right quarter stays empty

    // A pie closes through the centre and fills.
    Canvas e(60, 60);
    CBrush black(RGB(0, 0, 0));
    e.dc.SelectObject(&black);
    e.dc.Pie(10, 10, 51, 51, 60, 30, 30, 0);
    EXPECT_EQ(e.At(38, 22), kBlack);
    EXPECT_EQ(e.At(22, 38), kWhite);
}

TEST(RasterDraw, ClipRegionsLimitEveryPrimitive)
{
    Canvas c(40, 40);
    CBrush black(RGB(0, 0, 0));
    c.dc.SelectObject(&black);
    EXPECT_EQ(c.dc.IntersectClipRect(10, 10, 20, 20), SIMPLEREGION);
    EXPECT_EQ(c.dc.ExcludeClipRect(14, 14, 16, 16), COMPLEXREGION);
    c.dc.Rectangle(0, 0, 40, 40);
    c.dc.TextOut(0, 0, "WWWWWWWWWW");
    c.dc.MoveTo(0, 12);
    c.dc.LineTo(40, 12);
    EXPECT_EQ(c.Ink(), QRect(10, 10, 10, 10));
    EXPECT_EQ(c.At(15, 15), kWhite);
    RECT box;
    EXPECT_EQ(c.dc.GetClipBox(&box), COMPLEXREGION);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.bottom, 20);
    EXPECT_FALSE(c.dc.PtVisible(15, 15));
    EXPECT_TRUE(c.dc.PtVisible(11, 11));

    CRgn none;
    EXPECT_EQ(c.dc.SelectClipRgn(nullptr), SIMPLEREGION);
    c.dc.Rectangle(30, 30, 35, 35);
    EXPECT_EQ(c.At(32, 32), kBlack);
}

// A clip that holds the whole surface is left out for the unclipped ways; they must set the
// pixels the clipped ways set through a clip of the same reach (one of several rectangles,
// which takes the clipped ways) and the pixels of no clip at all.
TEST(RasterDraw, AClipHoldingTheWholeSurfaceDrawsAsTheClippedWays)
{
    enum Clip { kNone, kWhole, kSeveral };
    const auto draw = [](Clip clip) {
        Canvas c(120, 80);
        if (clip != kNone) {
            CRgn region;
            region.CreateRectRgn(-5, -5, 130, 90);
            if (clip == kSeveral) {
                CRgn more;
                more.CreateRectRgn(100, 70, 200, 200);
                CRgn both;
                both.CreateRectRgn(0, 0, 0, 0);
                both.CombineRgn(&region, &more, RGN_OR);
                region.CopyRgn(&both);
            }
            c.dc.SelectClipRgn(&region, RGN_COPY);
        }
        CPen thin(PS_SOLID, 0, RGB(0, 0, 200));
        CPen wide(PS_SOLID, 5, RGB(200, 0, 0));
        CPen dashed(PS_DASH, 0, RGB(0, 120, 0));
        CBrush solid(RGB(250, 200, 0));
        CBrush hatched;
        hatched.CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 0));
        c.dc.SelectObject(&thin);
        c.dc.SelectObject(&solid);
        const POINT star[] = {{10, 10}, {60, 70}, {70, 5}, {5, 50}, {110, 40}};
        c.dc.SetPolyFillMode(WINDING);
        c.dc.Polygon(star, 5);
        c.dc.Ellipse(70, 30, 118, 78);
        c.dc.Rectangle(-10, 60, 30, 100);
        c.dc.SelectObject(&hatched);
        c.dc.RoundRect(40, 2, 100, 30, 12, 12);
        c.dc.SelectObject(&wide);
        c.dc.MoveTo(0, 79);
        c.dc.LineTo(119, 0);
        c.dc.SelectObject(&dashed);
        c.dc.MoveTo(0, 20);
        c.dc.LineTo(119, 25);
        c.dc.SetBkColor(RGB(220, 220, 255));
        c.dc.SetBkMode(OPAQUE);
        c.dc.TextOut(15, 35, "Ag 12");
        RECT box{50, 50, 90, 65};
        c.dc.DrawText("Unit 7 northbound", &box, DT_CENTER | DT_WORDBREAK);
        return c.image;
    };
    const QImage none = draw(kNone);
    EXPECT_EQ(draw(kWhole), none);
    EXPECT_EQ(draw(kSeveral), none);
}

TEST(RasterDraw, TextAlignsOnItsBaselineTopAndBottom)
{
    Canvas c(200, 100);
    LOGFONT logFont;
    logFont.lfHeight = -16;
    std::strcpy(logFont.lfFaceName, "Liberation Sans");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&logFont));
    c.dc.SelectObject(&font);
    c.dc.SetBkMode(TRANSPARENT);
    TEXTMETRIC tm;
    ASSERT_TRUE(c.dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmAscent, 15); // 16 x 1854 / 2048 rounded up
    EXPECT_EQ(tm.tmDescent, 4);
    EXPECT_EQ(tm.tmHeight, 19);
    EXPECT_EQ(tm.tmInternalLeading, 3);
    EXPECT_EQ(c.dc.GetTextFace(), "Liberation Sans");

    c.dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    c.dc.TextOut(10, 40, "H");
    QRect ink = c.Ink();
    EXPECT_EQ(ink.bottom(), 39); // flat glyph bottoms sit on the baseline
    EXPECT_NEAR(ink.top(), 29, 1); // a cap height of 11 pixels
    EXPECT_LE(std::abs(ink.left() - 11), 1);
    const int capHeight = ink.height();

    Canvas top(200, 100);
    top.dc.SelectObject(&font);
    top.dc.SetTextAlign(TA_TOP | TA_LEFT);
    top.dc.TextOut(10, 20, "H");
    EXPECT_EQ(top.Ink().bottom(), 20 + tm.tmAscent - 1);
    EXPECT_EQ(top.Ink().height(), capHeight);

    Canvas bottom(200, 100);
    bottom.dc.SelectObject(&font);
    bottom.dc.SetTextAlign(TA_BOTTOM | TA_RIGHT);
    bottom.dc.TextOut(100, 60, "H");
    EXPECT_EQ(bottom.Ink().bottom(), 60 - tm.tmDescent - 1);
    EXPECT_LE(bottom.Ink().right(), 99);
    EXPECT_GE(bottom.Ink().right(), 96);

    // In opaque mode the whole cell takes the background colour.
    Canvas cell(200, 100);
    cell.dc.SelectObject(&font);
    cell.dc.SetBkColor(RGB(0, 0, 255));
    const SIZE extent = cell.dc.GetTextExtent("H");
    cell.dc.TextOut(10, 20, "H");
    EXPECT_EQ(cell.At(10, 20), kBlue);
    EXPECT_EQ(cell.At(10 + extent.cx - 1, 20 + extent.cy - 1), kBlue);
    EXPECT_EQ(cell.At(10 + extent.cx, 20), kWhite);
    EXPECT_EQ(extent.cy, tm.tmHeight);
}

TEST(RasterDraw, FontHeightsAreLogicalUnitsThroughTheMapping)
{
    // y up, 5 logical units per pixel: a 100-unit character height is 20 pixels.
    Canvas c(200, 200);
    c.dc.SetMapMode(MM_ISOTROPIC);
    c.dc.SetWindowExt(1000, 1000);
    c.dc.SetViewportExt(200, -200);
    c.dc.SetViewportOrg(0, 200);
    LOGFONT logFont;
    logFont.lfHeight = -100;
    std::strcpy(logFont.lfFaceName, "Arial");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&logFont));
    c.dc.SelectObject(&font);
    TEXTMETRIC tm;
    c.dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 100);
    // A positive height is the cell height.
    logFont.lfHeight = 100;
    CFont cellFont;
    ASSERT_TRUE(cellFont.CreateFontIndirect(&logFont));
    c.dc.SelectObject(&cellFont);
    c.dc.GetTextMetrics(&tm);
    EXPECT_NEAR(tm.tmHeight, 100, 10);
    // Extents are logical too: twice the text, twice the width.
    const SIZE one = c.dc.GetTextExtent("abcd");
    const SIZE two = c.dc.GetTextExtent("abcdabcd");
    EXPECT_NEAR(two.cx, 2 * one.cx, 10);
    EXPECT_EQ(one.cy, tm.tmHeight);
}

TEST(RasterDraw, EscapementWithLeftHandedAnglesFollowsTheYUpAxes)
{
    // Escapement -900 with CLIP_LH_ANGLES under a y-up mapping reads upward on the device.
    Canvas c(100, 200);
    c.dc.SetMapMode(MM_ANISOTROPIC);
    c.dc.SetViewportExt(1, -1);
    c.dc.SetViewportOrg(0, 200);
    LOGFONT logFont;
    logFont.lfHeight = -20;
    logFont.lfEscapement = -900;
    logFont.lfClipPrecision = CLIP_LH_ANGLES;
    std::strcpy(logFont.lfFaceName, "Arial");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&logFont));
    c.dc.SelectObject(&font);
    c.dc.SetTextAlign(TA_BASELINE);
    c.dc.TextOut(50, 20, "HHHHHH"); // device (50, 180)
    const QRect ink = c.Ink();
    EXPECT_GT(ink.height(), 3 * ink.width());
    EXPECT_LE(ink.bottom(), 180);
    EXPECT_LE(ink.right(), 50); // glyphs stand left of an upward baseline
}

TEST(RasterBlit, MemoryContextsCopyAndMaskBitmaps)
{
    Canvas screen(40, 40);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen.dc));
    CBitmap picture;
    ASSERT_TRUE(picture.CreateCompatibleBitmap(&screen.dc, 10, 10));
    CBitmap* old = memory.SelectObject(&picture);
    CBrush red(RGB(255, 0, 0));
    RECT all{0, 0, 10, 10};
    memory.FillRect(&all, &red);
    memory.SetPixel(0, 0, RGB(0, 255, 0));
    EXPECT_EQ(memory.GetPixel(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(memory.GetPixel(10, 0), CLR_INVALID);

    EXPECT_TRUE(screen.dc.BitBlt(5, 5, 10, 10, &memory, 0, 0, SRCCOPY));
    EXPECT_EQ(screen.At(5, 5), kGreen);
    EXPECT_EQ(screen.At(14, 14), kRed);
    EXPECT_EQ(screen.At(15, 15), kWhite);

    // Stretched to twice the size and mirrored by a negative width.
    EXPECT_TRUE(screen.dc.StretchBlt(39, 20, -20, 20, &memory, 0, 0, 10, 10, SRCCOPY));
    EXPECT_EQ(screen.At(38, 20), kGreen);
    EXPECT_EQ(screen.At(37, 21), kGreen);
    EXPECT_EQ(screen.At(36, 20), kRed);

    // A monochrome mask: pixels of the source's background colour become white.
    CDC maskDc;
    ASSERT_TRUE(maskDc.CreateCompatibleDC(&screen.dc));
    CBitmap mask;
    ASSERT_TRUE(mask.CreateBitmap(10, 10, 1, 1, nullptr));
    CBitmap* oldMask = maskDc.SelectObject(&mask);
    memory.SetBkColor(RGB(255, 0, 0));
    EXPECT_TRUE(maskDc.BitBlt(0, 0, 10, 10, &memory, 0, 0, SRCCOPY));
    EXPECT_EQ(maskDc.GetPixel(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(maskDc.GetPixel(0, 0), RGB(0, 0, 0));
    // Back onto colour: white takes the target's background, black its text colour.
    Canvas out(10, 10);
    out.dc.SetTextColor(RGB(0, 0, 255));
    out.dc.SetBkColor(RGB(0, 255, 0));
    EXPECT_TRUE(out.dc.BitBlt(0, 0, 10, 10, &maskDc, 0, 0, SRCCOPY));
    EXPECT_EQ(out.At(0, 0), kBlue);
    EXPECT_EQ(out.At(5, 5), kGreen);
    // SRCINVERT twice restores.
    const QImage before = out.image.copy();
    out.dc.BitBlt(0, 0, 10, 10, &memory, 0, 0, SRCINVERT);
    EXPECT_NE(out.image, before);
    out.dc.BitBlt(0, 0, 10, 10, &memory, 0, 0, SRCINVERT);
    EXPECT_EQ(out.image, before);

    maskDc.SelectObject(oldMask);
    memory.SelectObject(old);
}

TEST(RasterBlit, PatternBrushesAndInversion)
{
    Canvas c(20, 20);
    CBitmap tile;
    const unsigned char bits[] = {0x80, 0x00, 0x00, 0x00}; // 2 x 2: white, black / black, black
    ASSERT_TRUE(tile.CreateBitmap(2, 2, 1, 1, bits));
    CBrush pattern;
    ASSERT_TRUE(pattern.CreatePatternBrush(&tile));
    tile.DeleteObject(); // the brush keeps its own copy
    c.dc.SetTextColor(RGB(255, 0, 0));
    c.dc.SetBkColor(RGB(0, 0, 255));
    RECT area{0, 0, 4, 4};
    c.dc.FillRect(&area, &pattern);
    EXPECT_EQ(c.At(0, 0), kBlue);
    EXPECT_EQ(c.At(1, 0), kRed);
    EXPECT_EQ(c.At(2, 2), kBlue);
    EXPECT_EQ(c.At(4, 4), kWhite);

    RECT inverted{10, 10, 12, 12};
    c.dc.InvertRect(&inverted);
    EXPECT_EQ(c.At(10, 10), kBlack);
    EXPECT_EQ(c.At(12, 12), kWhite);
    c.dc.InvertRect(&inverted);
    EXPECT_EQ(c.At(10, 10), kWhite);
}

TEST(RasterBlit, DeviceIndependentBitmapsDrawUprightAndDamagedOnesNot)
{
    Canvas c(10, 10);
    // 2 x 2, 24 bits, bottom-up: the bottom row red, blue; the top row green, white.
    BITMAPINFO info;
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biBitCount = 24;
    const unsigned char bits[] = {0, 0, 255, 255, 0, 0, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0};
    EXPECT_EQ(c.dc.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY, sizeof(bits)), 2);
    EXPECT_EQ(c.At(0, 0), kGreen);
    EXPECT_EQ(c.At(1, 0), kWhite);
    EXPECT_EQ(c.At(0, 1), kRed);
    EXPECT_EQ(c.At(1, 1), kBlue);

    struct Case
    {
        const char* name;
        LONG width;
        LONG height;
        WORD bitCount;
        std::size_t bytes;
    };
    const Case damaged[] = {
        {"bits too short", 2, 2, 24, 15},
        {"zero width", 0, 2, 24, 16},
        {"huge", 1 << 20, 1 << 20, 24, 16},
        {"odd bit count", 2, 2, 7, 16},
    };
    for (const Case& d : damaged) {
        SCOPED_TRACE(d.name);
        BITMAPINFO bad;
        bad.bmiHeader.biWidth = d.width;
        bad.bmiHeader.biHeight = d.height;
        bad.bmiHeader.biBitCount = d.bitCount;
        EXPECT_EQ(c.dc.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, bits, &bad, DIB_RGB_COLORS, SRCCOPY, d.bytes), 0);
    }
    BITMAPINFO badSize = info;
    badSize.bmiHeader.biSize = 20;
    EXPECT_EQ(c.dc.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, bits, &badSize, DIB_RGB_COLORS, SRCCOPY, sizeof(bits)), 0);
}

TEST(RasterDraw, FarAwayCoordinatesCostNothing)
{
    Canvas c(50, 50);
    CPen dash(PS_DOT, 0, RGB(0, 0, 0));
    c.dc.SelectObject(&dash);
    c.dc.MoveTo(-2000000000, 25);
    c.dc.LineTo(2000000000, 25);
    // Dots of 3 pixels every 6 across the whole width, on the one row.
    const std::vector<int> runs = Runs(c.Row(25, 0, 49));
    EXPECT_GE(runs.size(), 8u);
    for (std::size_t i = 1; i + 1 < runs.size(); ++i)
        EXPECT_EQ(runs[i], 3);
    EXPECT_EQ(c.Ink().height(), 1);
    c.dc.Ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
    c.dc.BitBlt(0, 0, 2000000000, 2000000000, &c.dc, 0, 0, SRCCOPY);
}

} // namespace
