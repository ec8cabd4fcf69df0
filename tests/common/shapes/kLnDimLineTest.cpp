#include "ShapeWorld.h"

#include "common/figures/olLn.h"
#include "common/shapes/kLnDimLine.h"
#include "platform/base/CArchive.h"
#include "platform/gdi/GdiDefs.h"
#include "tests/support/common/application/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>

namespace {

// The line and arrows on a white sheet, and the (smoothed) text.
bool BlueOnWhite(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 80 && qGreen(c) < 80;
}

bool DarkOnWhite(QRgb c)
{
    return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110;
}

Bytes StoreDimLine(kShape& line)
{
    return StoreBytes([&](CArchive& ar) { line.Serialize(ar); });
}

// A white sheet of a raster device at a resolution, shown at a number of logical units a
// device pixel (the US scale: 24 units a foot).
class RasterSheet
{
public:
    RasterSheet(int dpi, double unitsPerPixel, bool editing) : image(400, 300, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
        dc.CreateImageDC(&image, dpi);
        sdc = std::make_unique<Sdc>(&dc, kUsScale, ModuleSettings());
        // At zoom 1 a pixel of a device spans 480 / dpi logical units.
        sdc->SetZoom(480.0 / dpi / unitsPerPixel, RECT{0, 0, 400, 300}, SPoint(0, 0));
        sdc->m_bEditorWindow = editing ? TRUE : FALSE;
    }
    ~RasterSheet() { sdc.reset(); }
    QImage Snapshot()
    {
        dc.SetBatchDrawing(false);
        return image.copy();
    }
    // Rows of the pixels of such a colour: {first, last}, or {-1, -1} when none.
    std::pair<int, int> RowsOf(bool (*colour)(QRgb))
    {
        const QImage shot = Snapshot();
        int first = -1;
        int last = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (colour(shot.pixel(x, y))) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
        return {first, last};
    }

    QImage image;
    CDC dc;
    std::unique_ptr<Sdc> sdc;
};

} // namespace

class kLnDimLineTest : public ScaledSdcTest
{
};

TEST_F(kLnDimLineTest, GoldenBytesAndRoundTrip)
{
    olLn segment(SPoint(10, 20), SPoint(300, 20));
    kStyleHead empty;
    const Bytes shape = Concat({Bytes{2}, Long(5), StoreBytes([&](CArchive& ar) { empty.Serialize(ar); })});
    const Bytes record = Concat({Bytes{1}, Bytes{2}, shape, NewClass("olLn"), Store(segment), Bytes{1, 0}});
    kLnDimLine line;
    EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { line.Serialize(ar); }), 0u);
    EXPECT_EQ(line.GetEndPoint(), SPoint(300, 20));
    EXPECT_EQ(StoreDimLine(line), record);
    std::unique_ptr<kShape> copy(line.Clone());
    EXPECT_EQ(StoreDimLine(*copy), record);
}

// Ends 12 device pixels apart draw nothing, 12.1 the whole picture; drawn twice it is gone.
TEST_F(kLnDimLineTest, ShortLinesDrawNothingAndTwiceErases)
{
    struct Case {
        const char* what;
        int length; // logical units at 10 a pixel
        bool drawn;
    };
    const Case cases[] = {{"12 px", 120, false}, {"12.1 px", 121, true}, {"long", 1500, true}};
    for (const Case& c : cases) {
        RasterSheet sheet(96, 10.0, true);
        const QImage white = sheet.Snapshot();
        kLnDimLine line(new olLn(SPoint(-c.length / 2, 0), SPoint(c.length - c.length / 2, 0)));
        line.Draw(*sheet.sdc);
        const QImage once = sheet.Snapshot();
        EXPECT_EQ(once != white, c.drawn) << c.what;
        if (c.drawn) {
            EXPECT_GE(sheet.RowsOf(BlueOnWhite).first, 0) << c.what << ": a blue line and arrows";
            EXPECT_GE(sheet.RowsOf(DarkOnWhite).first, 0) << c.what << ": the length in black";
        }
        line.Draw(*sheet.sdc);
        EXPECT_EQ(sheet.Snapshot(), white) << c.what << ": exclusive-or twice";
    }
}

// The length sits above a line drawn left to right and below one drawn right to left;
// the shape's label plays no part.
TEST_F(kLnDimLineTest, TextSitsOnTheLeftOfTheDirection)
{
    struct Case {
        const char* what;
        SPoint start;
        SPoint end;
        bool above;
    };
    const Case cases[] = {
        {"left to right", SPoint(-1500, 0), SPoint(1500, 0), true},
        {"right to left", SPoint(1500, 0), SPoint(-1500, 0), false},
    };
    for (const Case& c : cases) {
        RasterSheet sheet(96, 10.0, true);
        kLnDimLine line(new olLn(c.start, c.end));
        line.Draw(*sheet.sdc);
        const auto blue = sheet.RowsOf(BlueOnWhite);
        const auto black = sheet.RowsOf(DarkOnWhite);
        ASSERT_GE(black.first, 0) << c.what;
        const int lineRow = 150;
        EXPECT_LE(blue.first, lineRow) << c.what;
        EXPECT_GE(blue.second, lineRow) << c.what;
        if (c.above)
            EXPECT_LT(black.second, lineRow) << c.what;
        else
            EXPECT_GT(black.first, lineRow) << c.what;

        const QImage unlabelled = sheet.Snapshot();
        RasterSheet labelled(96, 10.0, true);
        kLnDimLine withLabel(new olLn(c.start, c.end));
        GiveText(withLabel, 200, "Skid");
        withLabel.Draw(*labelled.sdc);
        EXPECT_EQ(labelled.Snapshot(), unlabelled) << c.what << ": a label is stored, not drawn";
        EXPECT_NE(StoreDimLine(withLabel), StoreDimLine(line));
    }
}

// Away from the editing display the pixel sizes grow with the device: a 600-dpi page shows
// the picture at screen size.
TEST_F(kLnDimLineTest, PixelSizesFollowTheDevicesResolution)
{
    struct Case {
        const char* what;
        bool editing;
        int length; // logical units, 1 a device pixel
        bool drawn;
    };
    const Case cases[] = {
        {"screen pixels on the editing display", true, 20, true},
        {"70 device pixels at 600 dpi are 11 screen pixels", false, 70, false},
        {"80 device pixels at 600 dpi are 13 screen pixels", false, 80, true},
    };
    for (const Case& c : cases) {
        RasterSheet sheet(600, 1.0, c.editing);
        const QImage white = sheet.Snapshot();
        kLnDimLine line(new olLn(SPoint(-c.length / 2, 0), SPoint(c.length - c.length / 2, 0)));
        line.Draw(*sheet.sdc);
        EXPECT_EQ(sheet.Snapshot() != white, c.drawn) << c.what;
    }
}

// A vector device has no exclusive-or: the same picture is drawn straight.
TEST_F(kLnDimLineTest, VectorDevicesGetThePictureDrawn)
{
    CDC vector;
    GdiDeviceInfo info = RecordingBackEnd::DefaultInfo();
    info.rasterOps = false;
    ASSERT_TRUE(vector.CreateRecordingDC(info));
    Sdc dc(&vector, kUsScale, ModuleSettings());
    dc.SetZoom(1.0, kWindow, SPoint(0, 0));
    dc.m_bEditorWindow = TRUE;
    kLnDimLine line(new olLn(SPoint(-1000, 0), SPoint(1000, 0)));
    vector.GetRecorder()->Clear();
    line.Draw(dc);
    const std::string calls = vector.GetRecorder()->Text();
    EXPECT_EQ(calls.find("Blt"), std::string::npos) << calls;
    EXPECT_NE(calls.find("DrawText(\"" + kUsScale.FormatLengthForUser(2000, m_world.Store())), std::string::npos) << calls;
    EXPECT_NE(calls.find("Polygon("), std::string::npos) << calls;
    EXPECT_NE(calls.find("LineTo("), std::string::npos) << calls;
}
