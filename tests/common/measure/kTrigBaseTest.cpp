/*
 * Checks a baseline shape through its stored bytes, its print-flag verb and its drawing. The byte
 * test loads a hand-built record, stores the shape and its clone again and compares, so a change
 * in field order or width shows at once. The drawing test switches one recording device from
 * output to editor window and looks at what arrives.
 */
#include "LineShapeTestSupport.h"
#include "MeasureTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

Bytes StoreBaseline(kShape& shape)
{
    return StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
}

} // namespace

class kTrigBaseTest : public ShapeWorld
{
};

TEST_F(kTrigBaseTest, GoldenBytesAndRoundTrip)
{
    // The trailing Long is the print flag, so its 1 is what GetPrintFlag returns after the load.
    const ::Bytes record = Concat({::Bytes{1}, TrigLineRecord(4, SPoint(10, 20), SPoint(300, 20)), Long(1)});
    kTrigBase baseline;
    EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { baseline.Serialize(ar); }), 0u);
    EXPECT_EQ(baseline.GetPrintFlag(), 1);
    EXPECT_EQ(baseline.GetEndPoint(), SPoint(300, 20));
    EXPECT_EQ(StoreBaseline(baseline), record);
    std::unique_ptr<kShape> copy(baseline.Clone());
    EXPECT_EQ(StoreBaseline(*copy), record);
    // A new baseline is blue, width 0, pattern 1.
    kTrigBase fresh;
    COLORREF colour = 0;
    short pattern = 0;
    ASSERT_TRUE(fresh.GetStyle().GetLineColor(colour));
    ASSERT_TRUE(fresh.GetStyle().GetLinePattern(pattern));
    EXPECT_EQ(colour, 0xFF0000u);
    EXPECT_EQ(pattern, 1);
    EXPECT_EQ(fresh.LineWidth(), 0u);
}

TEST_F(kTrigBaseTest, PrintFlagIsOneStepOfItsLowByte)
{
    SetString(67, "Change Print Status");
    Add(new kTrigBase(SPoint(0, 0), SPoint(960, 0)));
    // 0x101 is 257, yet the flag ends as 1: just the low byte, 0x01, is taken.
    ExpectOneStep("print flag", [&] { Verb("PRINTFLAG", 0x101); }, true, "Change Print Status");
    EXPECT_EQ(Shape<kTrigBase>().GetPrintFlag(), 1);
}

// The editor shows the line with a circle of three pixels at each end; output only with
// the print flag.
TEST_F(kTrigBaseTest, EndCirclesAndPrintFlag)
{
    WorldCallSdc dc(&m_dc, kUsScale, m_world.Store());
    dc.SetZoom(1.0, kWindow, SPoint(0, 0));
    kTrigBase baseline(SPoint(0, 0), SPoint(960, 0));
    dc.m_bEditorWindow = FALSE;
    Recorder().Clear();
    baseline.Draw(dc);
    // This baseline's flag was not set, so the output pass leaves no lines; the same shape draws
    // once the editor flag is on.
    EXPECT_TRUE(Lines().empty());
    dc.m_bEditorWindow = TRUE;
    baseline.Draw(dc);
    ASSERT_EQ(dc.segments.size(), 1u);
    EXPECT_EQ(dc.segments[0].from, SPoint(0, 0));
    EXPECT_EQ(dc.segments[0].to, SPoint(960, 0));
    // 3 pixels of 5 units: circles of radius 15 about both ends.
    EXPECT_EQ(LinesStartingWith("Ellipse(").size(), 2u) << Recorder().Text();
}
