// A measured point of a station line: its record, label, position, scaling, and the boxes
// a drawing caches for the hit test.
#include "LayerTestSupport.h"

#include "common/geometry/GeometryHelpers.h"
#include "common/model/kStationPt.h"
#include "platform/base/CException.h"

#include <gtest/gtest.h>

namespace {

class kStationPtTest : public ScaledSdcTest
{
};

TEST_F(kStationPtTest, GoldenBytesAndRoundTrip)
{
    kStationPt point(-12, 345678, "7", "Tyre \u00E9");
    const std::vector<BYTE> bytes = Store(point);
    // The description in the single-byte code page.
    EXPECT_EQ(bytes, Bytes().u8(1).i32(-12).i32(345678).u8(1).text("7").u8(6).text("Tyre \xE9").data);
    kStationPt read;
    read.m_markerBox = SRect(1, 2, 3, 0);
    Load(read, bytes);
    EXPECT_EQ(read.m_strDescription, "Tyre \u00E9");
    EXPECT_TRUE(read.m_markerBox.IsNull()) << "reading forgets the drawing's boxes";
    EXPECT_EQ(Store(read), bytes);
    for (size_t n = 0; n < bytes.size(); ++n) {
        kStationPt cut;
        EXPECT_THROW(Load(cut, std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n))),
                     CArchiveException)
            << n;
    }
}

TEST_F(kStationPtTest, LabelsPositionsAndScaling)
{
    EXPECT_EQ(kStationPt(0, 0, "7", "Tyre").GetLabel(), "7 - Tyre");
    EXPECT_EQ(kStationPt(0, 0, "", "Tyre").GetLabel(), "Tyre");
    EXPECT_EQ(kStationPt(0, 0, "7", "").GetLabel(), "7");

    kStationPt point(300, 40, "1", "");
    EXPECT_EQ(point.GetPosition(SPoint(10, 20), 0.0), SPoint(310, 60));
    // A positive distance lies to the left of the line's direction.
    EXPECT_EQ(point.GetPosition(SPoint(10, 20), kPiOver2), SPoint(-30, 320));
    point.ScaleStation(1.0);
    point.ScaleDistance(0.25);
    EXPECT_EQ(point.m_nStation, 300);
    EXPECT_EQ(point.m_nDistance, 10);
    point.ScaleStation(-0.005); // -1.5 rounds toward zero
    EXPECT_EQ(point.m_nStation, -1);
}

TEST_F(kStationPtTest, OnlyADrawnPointIsHitInItsMarkerOrLabel)
{
    kStationPt point(100, 200, "12", "Debris");
    const SPoint at(100, 200);
    EXPECT_FALSE(point.HitTest(at));
    point.Draw(sdc(), SPoint(0, 0), 0.0, 25, true);
    EXPECT_TRUE(point.HitTest(at));
    EXPECT_TRUE(point.HitTest(point.m_labelBox.Center()));
    EXPECT_FALSE(point.HitTest(SPoint(100, 170)));
    // The bounds hold both, a unit larger around the label.
    const SRect bounds = point.GetBounds(sdc(), SPoint(0, 0), 0.0, 25);
    EXPECT_TRUE(bounds.Contains(point.m_markerBox));
    EXPECT_EQ(bounds.top, point.m_labelBox.top + 1);
    point.ClearCaches();
    EXPECT_FALSE(point.HitTest(at));

    kStationPt unlabelled(100, 200, "", "Debris");
    unlabelled.Layout(sdc(), SPoint(0, 0), 0.0, 25);
    EXPECT_TRUE(unlabelled.m_labelBox.IsEmpty());
    EXPECT_EQ(unlabelled.GetBounds(sdc(), SPoint(0, 0), 0.0, 25), SRect(75, 225, 125, 175));
}

} // namespace
