// The measurement point and the station line as the layers and the drawing use them:
// records, drawing of the point, the station line's points, ends, printed extent,
// transforms and copies.
#include "LayerTestSupport.h"

#include "common/foundation/GeometryHelpers.h"
#include "common/foundation/Matrix.h"
#include "common/model/kFMPt.h"
#include "common/model/kStationLn.h"
#include "platform/base/CException.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Gives the eight bytes an archive holds for a double: memcpy takes the bit pattern, then the low
// 32 bits go ahead of the high 32. For 0.5 the pattern is 0x3FE0000000000000, so the low half is 0
// and the high half 0x3FE00000.
Bytes Double(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    return Bytes().i32(static_cast<std::int32_t>(bits & 0xFFFFFFFF)).i32(static_cast<std::int32_t>(bits >> 32));
}

// A string record is one length byte and then the characters, with no terminator: "Glass" gives 5
// and five characters, "" a single 0. One byte of length limits this helper to short strings.
Bytes Text(const std::string& s)
{
    return Bytes().u8(static_cast<unsigned>(s.size())).text(s);
}

// --- measurement point ---------------------------------------------------------------

TEST(kFMPtRecord, GoldenBytesInBothPointFormsAndVersionOne)
{
    // Both coordinates fit in 16 bits, so the record ends in the short form: the flag 1, then -3
    // as 0xFFFD and 700. The two bytes before the flag are the mark and the frame.
    kFMPt near(SPoint(-3, 700), kFMPt::kMarkCross, kFMPt::kFrameSquareAndCircle);
    near.SetId(4);
    const std::vector<BYTE> bytes = Store(near);
    EXPECT_EQ(bytes, Bytes().u8(2).add(ShapeRecord(4)).u8(3).u8(3).u8(1).u16(0xFFFD).u16(700).data);
    // 100000 does not fit in 16 bits, so the flag is 0 and both coordinates take 32 bits, even the
    // -5 that would have fitted.
    kFMPt far(SPoint(100000, -5), kFMPt::kMarkDot, kFMPt::kFrameNone);
    EXPECT_EQ(Store(far), Bytes().u8(2).add(ShapeRecord(0)).u8(1).u8(0).u8(0).i32(100000).i32(-5).data);

    kFMPt read;
    Load(read, bytes);
    EXPECT_EQ(read.GetPosition(), SPoint(-3, 700));
    EXPECT_EQ(read.GetMarkStyle(), kFMPt::kMarkCross);
    EXPECT_EQ(read.GetFrameStyle(), kFMPt::kFrameSquareAndCircle);
    EXPECT_EQ(Store(read), bytes);

    // Version 1 had no styles: a plus without a frame.
    Load(read, Bytes().u8(1).add(ShapeRecord(4)).u8(1).u16(9).u16(8).data);
    EXPECT_EQ(read.GetPosition(), SPoint(9, 8));
    // The object still held a cross and a double frame from the load before, so these checks also
    // show that a version 1 record resets the styles instead of leaving the old ones.
    EXPECT_EQ(read.GetMarkStyle(), kFMPt::kMarkPlus);
    EXPECT_EQ(read.GetFrameStyle(), kFMPt::kFrameNone);

    // Cuts the record at each length from 0 to one byte short of whole. Every cut must throw
    // rather than leave a half-read point accepted, and each gets a fresh object so no earlier
    // load can hide a failure.
    for (size_t n = 0; n < bytes.size(); ++n) {
        kFMPt cut;
        EXPECT_THROW(Load(cut, std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n))),
                     CArchiveException)
            << n;
    }
}

// The steps run on one point, so each expected position builds on the last: the flip about 0 turns
// x 100 into -100, the move gives (-90, 40), and scaling by 2.5 gives (-225, 100). The bounds are
// the bare position, with no width or height.
TEST(kFMPtGeometry, ItTurnsWithNothingButMovesFlipsAndScales)
{
    kFMPt point(SPoint(100, 50), kFMPt::kMarkPlus, kFMPt::kFrameCircle);
    point.Rotate(1.0, SPoint(0, 0));
    EXPECT_EQ(point.GetPosition(), SPoint(100, 50));
    point.FlipHAbout(0);
    EXPECT_EQ(point.GetPosition(), SPoint(-100, 50));
    point.MoveBy(SSize(10, -10));
    EXPECT_EQ(point.GetPosition(), SPoint(-90, 40));
    point.Scale(2.5);
    EXPECT_EQ(point.GetPosition(), SPoint(-225, 100));
    EXPECT_EQ(point.Centre(), point.GetPosition());
    SRect bounds;
    point.GetBounds(bounds);
    EXPECT_EQ(bounds, SRect(-225, 100, -225, 100));
}

TEST(kFMPtGeometry, HitsInsideASquareOfTheToleranceOrTheLineWidth)
{
    kFMPt point(SPoint(0, 0), kFMPt::kMarkNone, kFMPt::kFrameNone);
    // A tolerance of 2.5 reaches 3 units along each axis. The corner (3, -3) is about 4.2 away and
    // hits while (4, 0) is nearer and misses, which a round hit area could not give.
    EXPECT_TRUE(point.HitTest(SPoint(3, -3), 2.5));
    EXPECT_FALSE(point.HitTest(SPoint(4, 0), 2.5));
    point.GetStyle().SetLineWidth(14); // reaches 8
    // With a tolerance of 0 the line width alone sets the reach.
    EXPECT_TRUE(point.HitTest(SPoint(8, 8), 0.0));
    EXPECT_FALSE(point.HitTest(SPoint(9, 0), 0.0));
    // Distance is measured straight to the position, 3-4-5, and ignores the wide line that counts
    // in the hit test.
    EXPECT_DOUBLE_EQ(point.Distance(SPoint(3, 4)), 5.0);
}

TEST(kFMPtGeometry, ACloneCarriesNoneOfTheStyle)
{
    kFMPt point(SPoint(7, 8), kFMPt::kMarkPlus, kFMPt::kFrameCircle);
    point.SetId(3);
    point.SetAttribute("PtZero", "1");
    point.GetStyle().SetLineColor(RGB(0, 0, 255));
    std::unique_ptr<kShape> clone(point.Clone());
    auto* copy = dynamic_cast<kFMPt*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPosition(), SPoint(7, 8));
    EXPECT_EQ(copy->GetFrameStyle(), kFMPt::kFrameCircle);
    // The mark's place and frame carry over, but the id 3 does not: the clone starts again at 0.
    EXPECT_EQ(copy->GetId(), 0);
    EXPECT_EQ(copy->GetStyle().GetNext(), nullptr);
}

using kFMPtDrawing = RecordingDrawingTest;

TEST_F(kFMPtDrawing, TheMarkerKeepsItsSizeOnTheDevice)
{
    struct Case {
        const char* name;
        int mark, frame;
        std::vector<std::string> calls;
    };
    // 5 logical units a pixel: half side 3 x ceil(15) = 45 around (100, 50).
    const Case cases[] = {
        {"plus in a circle", kFMPt::kMarkPlus, kFMPt::kFrameCircle,
         {"Ellipse(55,95,145,5)", "MoveTo(100,95)", "LineTo(100,5)", "MoveTo(55,50)", "LineTo(145,50)"}},
        {"cross in a square and a circle", kFMPt::kMarkCross, kFMPt::kFrameSquareAndCircle,
         {"Rectangle(55,95,145,5)", "Ellipse(55,95,145,5)", "MoveTo(55,95)", "LineTo(145,5)", "MoveTo(145,95)",
          "LineTo(55,5)"}},
        {"a dot", kFMPt::kMarkDot, kFMPt::kFrameNone, {"SetPixel(100,50,0x00000000)"}},
        {"nothing at all", kFMPt::kMarkNone, kFMPt::kFrameNone, {}},
        {"styles out of range", 7, 9, {}},
    };
    for (const Case& c : cases) {
        kFMPt point(SPoint(100, 50), c.mark, c.frame);
        point.Draw(sdc());
        std::vector<std::string> calls;
        // The recorder also logs calls such as pen selection, so only those that put something on
        // the device are compared, in their order.
        for (const std::string& line : Lines()) {
            for (const char* prefix : {"Ellipse(", "Rectangle(", "MoveTo(", "LineTo(", "SetPixel("}) {
                if (line.rfind(prefix, 0) == 0)
                    calls.push_back(line);
            }
        }
        // Without this the next case would also count the calls of this one.
        Recorder().Clear();
        EXPECT_EQ(calls, c.calls) << c.name;
    }
    // Zoomed in four times the marker covers a quarter of the logical units.
    kFMPt point(SPoint(100, 50), kFMPt::kMarkPlus, kFMPt::kFrameNone);
    SRect atOne, atFour;
    point.GetBoundsWithHandles(atOne, sdc(), true);
    // The first bounds have to be taken before the zoom changes, as the size follows the context's
    // current zoom: 2 x 45 = 90 units, then 2 x 12 = 24. Rounding 3.75 up to 4 makes it slightly
    // more than a quarter.
    sdc().SetZoom(4.0, kWindow, SPoint(0, 0));
    point.GetBoundsWithHandles(atFour, sdc(), false);
    EXPECT_EQ(atOne.Width(), 90);
    // 1.25 units a pixel: half side 3 x ceil(3.75) = 12.
    EXPECT_EQ(atFour.Width(), 24);
}

// --- station line --------------------------------------------------------------------

kStationLn* EastLine()
{
    // The caller owns the line. Its angle is not set here, and the tests count on it starting at
    // 0, pointing along positive x.
    auto* line = new kStationLn;
    line->m_zeroPoint = SPoint(1000, 2000);
    line->m_nForwardLength = 5500;
    line->m_nBackLength = 500;
    line->m_cForwardLetter = 'E';
    line->m_cBackLetter = 'W';
    line->m_cLeftLetter = 'N';
    line->m_cRightLetter = 'S';
    line->m_nIncrement = 100;
    return line;
}

TEST(kStationLnRecord, GoldenBytesRoundTripAndTruncations)
{
    std::unique_ptr<kStationLn> line(EastLine());
    line->SetId(6);
    line->m_dAngle = 0.5;
    line->m_dReferenceAngle = 0.25;
    line->SetPrintMarkers(true);
    // The line takes over the points given to it, so the tests never delete them.
    line->AddPoint(new kStationPt(120, -40, "1", "Skid mark"));
    line->AddPoint(new kStationPt(300, 15, "", "Glass"));
    const Bytes point1 = Bytes().newClass("kStationPt").u8(1).i32(120).i32(-40).add(Text("1")).add(Text("Skid mark"));
    // The class is met again: its index (1) with the top bit.
    const Bytes point2 = Bytes().u16(0x8001).u8(1).i32(300).i32(15).add(Text("")).add(Text("Glass"));
    // The letters are stored as forward, back, left, right. The 1 after the print flags announces
    // a 16-bit zero point, as in the measurement point; the two angles, the lengths, the increment
    // and the point count follow.
    const Bytes expected = Bytes()
                               .u8(1)
                               .add(ShapeRecord(6))
                               .text("EWNS")
                               .u8(kStationLn::kPrintMarkersFlag)
                               .u8(1)
                               .u16(1000)
                               .u16(2000)
                               .add(Double(0.5))
                               .add(Double(0.25))
                               .i32(5500)
                               .i32(500)
                               .u16(100)
                               .u16(2)
                               .add(point1)
                               .add(point2);
    const std::vector<BYTE> bytes = Store(*line);
    EXPECT_EQ(bytes, expected.data);

    kStationLn read;
    // A point already in the table must be replaced by the load, not kept: the count below is 2,
    // not 3.
    read.AddPoint(new kStationPt(1, 1, "old", ""));
    Load(read, bytes);
    ASSERT_EQ(read.Points().size(), 2u);
    EXPECT_EQ(read.Points()[1]->m_strDescription, "Glass");
    EXPECT_TRUE(read.IsPrintMarkers());
    EXPECT_FALSE(read.IsPrintLine());
    EXPECT_EQ(Store(read), bytes);

    for (size_t n = 0; n < bytes.size(); ++n) {
        kStationLn cut;
        EXPECT_THROW(Load(cut, std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n))),
                     CArchiveException)
            << n;
    }
}

TEST(kStationLnRecord, AMissingPointIsADamagedRecord)
{
    kStationLn line;
    // Only the geometry part, without version or shape record, since SerializeGeometry is called
    // directly. It promises one point, and the last 0 is the archive's tag for a null object.
    const Bytes geometry = Bytes().u8(1).u16(0).u16(0).add(Double(0)).add(Double(0)).i32(1).i32(1).u16(0).u16(1).u16(0);
    CMemFile file(geometry.data.data(), static_cast<UINT>(geometry.data.size()));
    CArchive ar(&file, CArchive::load);
    EXPECT_THROW(line.SerializeGeometry(ar), CArchiveException);
}

TEST(kStationLnPoints, LabelsAndNearestPoints)
{
    EXPECT_EQ(kStationPt(0, 0, "7", "Tyre").GetLabel(), "7 - Tyre");
    EXPECT_EQ(kStationPt(0, 0, "", "Tyre").GetLabel(), "Tyre");
    EXPECT_EQ(kStationPt(0, 0, "7", "").GetLabel(), "7");

    std::unique_ptr<kStationLn> line(EastLine());
    SPoint nearest;
    std::string text;
    // The result tells whether a point was found, not how many or which: it is 0 for an empty
    // table and 1 below with three points.
    EXPECT_EQ(line->FindNearestPoint(SPoint(0, 0), nearest, text), 0);
    // Station runs along the line and distance to its left, both from the zero point (1000, 2000).
    // At angle 0 the three points lie at (1100, 2000), (1300, 2000) and (1200, 2100), each 100
    // from (1200, 2000).
    line->AddPoint(new kStationPt(100, 0, "a", ""));
    line->AddPoint(new kStationPt(300, 0, "b", ""));
    line->AddPoint(new kStationPt(200, 100, "c", ""));
    // Equally near to all three: the first in the table wins.
    ASSERT_EQ(line->FindNearestPoint(SPoint(1200, 2000), nearest, text), 1);
    EXPECT_EQ(text, "a");
    EXPECT_EQ(nearest, SPoint(1100, 2000));
    ASSERT_EQ(line->FindNearestPoint(SPoint(1200, 2090), nearest, text), 1);
    EXPECT_EQ(text, "c");

    // Turned a quarter, a point to the left of the line lies to its west.
    line->m_dAngle = kPiOver2;
    // Station 200 now runs up from the zero point to (1000, 2200), and 100 to the left leads to
    // (900, 2200).
    line->FindNearestPoint(SPoint(900, 2200), nearest, text);
    EXPECT_EQ(text, "c");
    EXPECT_EQ(nearest, SPoint(900, 2200));
}

TEST(kStationLnGeometry, EndsThatRoundToAnAxisLieOnIt)
{
    std::unique_ptr<kStationLn> line(EastLine());
    SPoint forward, back;
    line->GetLineEnds(forward, back);
    EXPECT_EQ(forward, SPoint(6500, 2000));
    EXPECT_EQ(back, SPoint(500, 2000));
    line->m_dAngle = DegToRad(90.3);
    line->GetLineEnds(forward, back);
    // Unrounded, the forward end would lie about 29 units off, as 5500 x cos(90.3°) is roughly
    // -28.8. The end is put on the axis, so x stays exactly 1000.
    EXPECT_EQ(forward.x, 1000);
    EXPECT_EQ(back.x, 1000);
    EXPECT_NEAR(forward.y, 2000 + 5500, 1);
    line->m_dAngle = DegToRad(30.0);
    line->GetLineEnds(forward, back);
    // Each end is rounded to whole units, so the full length 5500 + 500 is only met within a small
    // tolerance.
    EXPECT_NEAR(forward.Distance(back), 6000.0, 1.5);
    EXPECT_NEAR(forward.Distance(line->m_zeroPoint), 5500.0, 1.0);

    SRect bounds;
    line->m_dAngle = 0.0;
    line->AddPoint(new kStationPt(100, 700, "", ""));
    line->GetBounds(bounds);
    // The ends span x 500 to 6500 and the point reaches y 2700; the bounds are one unit wider on
    // each side.
    EXPECT_EQ(bounds, SRect(499, 2701, 6501, 1999));
}

TEST(kStationLnGeometry, TransformsKeepStationsOnTheLine)
{
    std::unique_ptr<kStationLn> line(EastLine());
    line->AddPoint(new kStationPt(100, -30, "1", ""));
    line->Scale(1.0);
    EXPECT_EQ(line->m_nForwardLength, 5500);
    // Everything measured in units shrinks together, including each point's station and distance:
    // 100 becomes 50 and -30 becomes -15.
    line->Scale(0.5);
    EXPECT_EQ(line->m_zeroPoint, SPoint(500, 1000));
    EXPECT_EQ(line->m_nForwardLength, 2750);
    EXPECT_EQ(line->m_nBackLength, 250);
    EXPECT_EQ(line->Points()[0]->m_nStation, 50);
    EXPECT_EQ(line->Points()[0]->m_nDistance, -15);
    line->MoveBy(SSize(-500, 0));
    EXPECT_EQ(line->Centre(), SPoint(0, 1000));
    // Turning about its own centre keeps the zero point; about another point it moves.
    line->RotateAboutCentre(kPiOver2);
    EXPECT_EQ(line->m_zeroPoint, SPoint(0, 1000));
    line->Rotate(kPiOver2, SPoint(0, 0));
    // A quarter turn about the origin takes (0, 1000) to (-1000, 0), and the angle adds up to two
    // quarters.
    EXPECT_EQ(line->m_zeroPoint, SPoint(-1000, 0));
    EXPECT_NEAR(line->m_dAngle, kPi, 1e-6);
    // A whole turn comes back to 0.
    line->RotateAboutCentre(kPi);
    EXPECT_NEAR(line->m_dAngle, 0.0, 1e-6);
}

TEST(kStationLnCopies, ACopyOwnsPointsOfItsOwn)
{
    std::unique_ptr<kStationLn> line(EastLine());
    line->SetPrintLine(true);
    line->GetStyle().SetLineColor(RGB(0, 0, 255));
    line->AddPoint(new kStationPt(100, -30, "1", "a"));
    std::unique_ptr<kShape> clone(line->Clone());
    auto* copy = dynamic_cast<kStationLn*>(clone.get());
    ASSERT_NE(copy, nullptr);
    // Comparing the stored bytes checks all the recorded fields and points at once.
    EXPECT_EQ(Store(*copy), Store(*line));
    // If the copy shared its points with the original, emptying the original would take them away
    // too.
    line->RemoveAllPoints();
    ASSERT_EQ(copy->Points().size(), 1u);
    EXPECT_EQ(copy->Points()[0]->m_strDescription, "a");
    // Copying onto itself must not clear the points before they are read.
    copy->CopyFrom(*copy);
    EXPECT_EQ(copy->Points().size(), 1u);
}

using kStationLnPrinting = RecordingDrawingTest;

TEST_F(kStationLnPrinting, ThePrintedExtentHoldsOnlyWhatIsPrinted)
{
    std::unique_ptr<kStationLn> line(EastLine());
    line->AddPoint(new kStationPt(2000, 3000, "12", "Debris"));
    const SPoint pointAt(3000, 5000);
    SPoint forward, back;
    line->GetLineEnds(forward, back);

    // With neither print flag set the rectangle must come back as it was, so it starts with values
    // that an emptied or widened one would not match.
    const SRect untouched(1, 2, 3, 0);
    SRect rect = untouched;
    line->GetPrintBounds(sdc(), rect);
    EXPECT_EQ(rect, untouched);

    line->SetPrintMarkers(true);
    // Starts afresh so that nothing from the earlier call can count towards this extent.
    rect = SRect();
    line->GetPrintBounds(sdc(), rect);
    EXPECT_TRUE(rect.Contains(pointAt));
    EXPECT_FALSE(rect.Contains(forward));
    // The label sits above and to the right of the point.
    EXPECT_GT(rect.top, pointAt.y + 4);
    EXPECT_GT(rect.right, pointAt.x);

    line->SetPrintMarkers(false);
    line->SetPrintLine(true);
    rect = SRect();
    line->GetPrintBounds(sdc(), rect);
    EXPECT_FALSE(rect.Contains(pointAt));
    // The letters stand beyond both ends.
    EXPECT_LT(rect.left, back.x);
    EXPECT_GT(rect.right, forward.x);
    EXPECT_GT(rect.top, line->m_zeroPoint.y);
    EXPECT_LT(rect.bottom, line->m_zeroPoint.y);

    // On the editing display the tick unit follows the device, not the scale.
    const int printed = line->GetTickSize(sdc());
    sdc().m_bEditorWindow = TRUE;
    EXPECT_EQ(line->GetTickSize(sdc()), 25); // 5 pixels of 5 units
    EXPECT_GT(printed, 0);
}

} // namespace
