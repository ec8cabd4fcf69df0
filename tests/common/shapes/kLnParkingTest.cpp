/*
 * Checks kLnParking, a row of stall lines laid out along a figure: first its stored bytes, then
 * its layout and drawing, then the verbs and menu that reach it through a drawing, and last the
 * tool that creates it by a drag. The helpers put a row on the x axis from the origin, so expected
 * points follow from the stall width and length alone. The record holds the width, length,
 * rotation and style but not the stalls, so tests look at Stalls() again after a row is read,
 * cloned, transformed or changed. The layout tests draw into a recorder and compare its segments
 * with that list.
 */
#include "LineShapeTestSupport.h"
#include "ShapeWorld.h"
#include "ToolDragWorld.h"
#include "common/application/kEnvironment.h"

#include "common/figures/olArc.h"
#include "common/shapes/kLnParking.h"
#include "platform/base/CArchive.h"
#include "platform/services/CMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// 24 logical units a foot.
constexpr int kFoot = 24;
// Both sizes are also what a row made by the tool must start with, as the drag test checks.
constexpr int kStallWidth = 204;  // 8.5 ft
constexpr int kStallLength = 432; // 18 ft

// Takes the base class so that a Clone() result can be stored the same way as the row it came
// from.
Bytes StoreRow(kShape& row)
{
    return StoreBytes([&](CArchive& ar) { row.Serialize(ar); });
}

// With the line on the x axis, the foot of stall i is at x = i * width, and a square stall ends at
// y = stallLength.
kLnParking RowOf(int length, int width = kStallWidth, int stallLength = kStallLength)
{
    return kLnParking(SPoint(0, 0), SPoint(length, 0), olArc::kStraight, SPoint(0, 0), width, stallLength);
}

// Builds the expected record in stored order; changing the order here changes the format under
// test. The rotation comes as raw bytes so that a test can also pass a value no valid row would
// hold.
Bytes RowRecord(const Bytes& figure, std::int32_t width, std::int32_t length, const Bytes& rotation, BYTE style)
{
    kStyleHead empty;
    const Bytes shape = Concat({Bytes{2}, Long(2), StoreBytes([&](CArchive& ar) { empty.Serialize(ar); })});
    return Concat({Bytes{1}, Bytes{2}, shape, figure, Bytes{1, 0}, Long(width), Long(length), rotation, Bytes{style}});
}

} // namespace

class kLnParkingRecord : public ScaledSdcTest
{
};

TEST_F(kLnParkingRecord, GoldenBytesAndRoundTrip)
{
    olArc arc(SPoint(0, 0), SPoint(714, 0), olArc::kStraight, SPoint(0, 0));
    const Bytes figure = Concat({NewClass("olArc"), Store(arc)});
    const Bytes square{0x18, 0x2D, 0x44, 0x54, 0xFB, 0x21, 0xF9, 0x3F};
    // The figure is 714 long, three and a half stall widths, so reading must lay out feet at 0,
    // 204, 408 and 612: four stalls, although none are in the record.
    const Bytes record = RowRecord(figure, kStallWidth, kStallLength, square, 2);
    kLnParking row;
    EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { row.Serialize(ar); }), 0u);
    EXPECT_EQ(row.StallWidth(), kStallWidth);
    EXPECT_EQ(row.StallLength(), kStallLength);
    EXPECT_EQ(row.StallRotation(), kLnParking::kSquare);
    EXPECT_EQ(row.StallStyle(), 2);
    EXPECT_EQ(row.Stalls().size(), 4u) << "laid out after reading";
    EXPECT_EQ(StoreRow(row), record);
    std::unique_ptr<kShape> copy(row.Clone());
    EXPECT_EQ(StoreRow(*copy), record);
    EXPECT_EQ(dynamic_cast<kLnParking&>(*copy).Stalls().size(), 4u);
}

// A rotation that is no number is a damaged record; a tiny width lays out no more than
// ten thousand stalls.
TEST_F(kLnParkingRecord, DamagedAndHostileRows)
{
    olArc arc(SPoint(0, 0), SPoint(2000000, 0), olArc::kStraight, SPoint(0, 0));
    const Bytes figure = Concat({NewClass("olArc"), Store(arc)});
    // NaN and infinity have to be refused on reading, before a layout is computed from them.
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        kLnParking row;
        EXPECT_THROW(LoadBytes(RowRecord(figure, 100, 100, Double(bad), 0), [&](CArchive& ar) { row.Serialize(ar); }),
                     CArchiveException)
            << bad;
    }
    kLnParking row;
    // Width 1 on a line of 2000000 would put feet at 0 to 2000000, over two million stalls, so the
    // count has to stop at kMaxStalls.
    EXPECT_EQ(LoadBytes(RowRecord(figure, 1, 100, Double(1.0), 0), [&](CArchive& ar) { row.Serialize(ar); }), 0u);
    EXPECT_EQ(row.Stalls().size(), static_cast<size_t>(kLnParking::kMaxStalls));
}

// --- layout and drawing ------------------------------------------------------------------

class kLnParkingLayout : public SdcTest
{
protected:
    void SetUp() override
    {
        SdcTest::SetUp();
        m_calls = std::make_unique<WorldCallSdc>(&m_dc, kUsScale, m_world.Store());
        m_calls->SetZoom(1.0, kWindow, SPoint(0, 0));
    }
    // The recorder was given the address of m_dc, so it is released while that device still
    // exists.
    void TearDown() override { m_calls.reset(); }
    std::unique_ptr<WorldCallSdc> m_calls;
};

TEST_F(kLnParkingLayout, StallsStandAtEveryWidthThatFits)
{
    struct Case {
        const char* what;
        int length;
        int width;
        size_t stalls;
    };
    // A stall stands at both ends of a width, so n whole widths give n + 1 stalls: 714 / 204 gives
    // 3 + 1. A line shorter than one width gets none rather than one, and width 0 must give an
    // empty row, not a division by zero.
    const Case cases[] = {
        {"3.5 widths", kStallWidth * 7 / 2, kStallWidth, 4},
        {"one width", kStallWidth, kStallWidth, 2},
        {"shorter than a width", kStallWidth - 1, kStallWidth, 0},
        {"width 0", 2000, 0, 0},
    };
    for (const Case& c : cases) {
        kLnParking row = RowOf(c.length, c.width);
        ASSERT_EQ(row.Stalls().size(), c.stalls) << c.what;
        for (size_t i = 0; i < row.Stalls().size(); ++i) {
            const olLn& stall = row.Stalls()[i];
            EXPECT_EQ(stall.start, SPoint(static_cast<int>(i) * c.width, 0)) << c.what;
            // Square, on the left of the line's direction, as long as a stall.
            EXPECT_EQ(stall.end, SPoint(static_cast<int>(i) * c.width, kStallLength)) << c.what;
        }
        // The recorder accumulates calls, so it is emptied before each case to keep the counts
        // below exact.
        m_calls->Forget();
        row.Draw(*m_calls);
        ASSERT_EQ(m_calls->arcs.size(), 1u) << c.what;
        // The part of the line past the last foot is not drawn: for 714 it ends at 612. Without
        // stalls there is no last foot and the line keeps its full length; the test on c.stalls
        // also keeps back() off an empty list.
        const SPoint lineEnd = c.stalls ? row.Stalls().back().start : SPoint(c.length, 0);
        EXPECT_EQ(m_calls->arcs[0].from, SPoint(0, 0)) << c.what;
        EXPECT_EQ(m_calls->arcs[0].to, lineEnd) << c.what << ": the line up to the last stall's foot";
        // The stall lines, then the line itself.
        ASSERT_EQ(m_calls->segments.size(), c.stalls + 1) << c.what;
        for (size_t i = 0; i < c.stalls; ++i)
            EXPECT_EQ(m_calls->segments[i].to, row.Stalls()[i].end) << c.what;
    }
}

TEST_F(kLnParkingLayout, EndMarksAreHalfAFootWithACrossBar)
{
    kLnParking row = RowOf(kStallLength * 2);
    // Two steps lead from the starting style to the end marks. The first also swaps width and
    // length, so the row of 864 has feet 432 apart: three stalls, hence seven segments.
    for (int i = 0; i < 2; ++i) {
        kCmdRecord record(nullptr, "NEXTSTALLSTYLE");
        kEnvironment environment;
        kCmdGroup group(environment);
        row.ExecuteCommand(record, group);
    }
    ASSERT_EQ(row.StallStyle(), kLnParking::kStyleEndMarks);
    row.Draw(*m_calls);
    ASSERT_FALSE(row.Stalls().empty());
    ASSERT_EQ(m_calls->segments.size(), 2 * row.Stalls().size() + 1) << "and the line";
    // Segments come in pairs per stall: a mark of 12 units that finishes at the stall's end, then
    // a bar of 24 centred on that end. The line itself comes last.
    for (size_t i = 0; i < row.Stalls().size(); ++i) {
        const SPoint end = row.Stalls()[i].end;
        const auto& mark = m_calls->segments[2 * i];
        const auto& bar = m_calls->segments[2 * i + 1];
        EXPECT_EQ(mark.to, end);
        EXPECT_NEAR(mark.from.Distance(mark.to), kFoot / 2, 1.0);
        EXPECT_NEAR(bar.from.Distance(bar.to), kFoot, 1.0);
        EXPECT_EQ(Midpoint(bar.from, bar.to), end);
    }
}

// A mirror leaves every stall at the mirror image of where it stood, which puts the
// stalls on the other side of the mirrored line's direction; a rotation keeps the side.
TEST_F(kLnParkingLayout, MirrorsMoveTheStallsAcross)
{
    kLnParking row = RowOf(1000);
    const std::vector<olLn> before = row.Stalls();
    // Looks at the first stall only, which is enough because the stalls of a row share one
    // rotation. The row must not be empty.
    const auto stallsLeft = [](const kLnParking& r) {
        return IsStrictlyLeft(r.GetStartPoint(), r.GetEndPoint(), r.Stalls().front().end);
    };
    ASSERT_TRUE(stallsLeft(row));
    struct Case {
        const char* what;
        Matrix matrix;
        bool mirror;
    };
    // About x = 300 the line runs from 600 to -400 and the stalls still point up, now on its
    // right. About y = -50 the line keeps its direction and the stalls point down, again on its
    // right.
    const Case cases[] = {
        {"mirror about x = 300", kShape::MirrorMatrix(SPoint(300, 0), SPoint(300, 10)), true},
        {"mirror about y = -50", kShape::MirrorMatrix(SPoint(0, -50), SPoint(10, -50)), true},
    };
    for (const Case& c : cases) {
        kLnParking turned = RowOf(1000);
        turned.Transform(c.matrix);
        EXPECT_NE(stallsLeft(turned), stallsLeft(row)) << c.what;
        ASSERT_EQ(turned.Stalls().size(), before.size()) << c.what;
        for (const olLn& stall : before) {
            SPoint image = stall.end;
            image.Transform(c.matrix);
            bool found = false;
            // The whole list is searched, so the order of the stalls after a mirror is left open.
            // The 1.5 allows an error of one unit in both x and y, about 1.41.
            for (const olLn& moved : turned.Stalls())
                found = found || moved.end.Distance(image) <= 1.5;
            EXPECT_TRUE(found) << c.what;
        }
    }
    kLnParking flipped = RowOf(1000);
    flipped.FlipHAbout(300);
    EXPECT_FALSE(stallsLeft(flipped)) << "FlipH";
    kLnParking rotated = RowOf(1000);
    rotated.Rotate(1.0, SPoint(0, 0));
    EXPECT_TRUE(stallsLeft(rotated)) << "a rotation keeps the side";
}

TEST_F(kLnParkingLayout, DescriptionShowsTheDeviationFromSquare)
{
    struct Case {
        double degrees;
        const char* text;
    };
    // The text gives the distance to the nearer of 90 and 270 degrees: 200 is 70 from 270, and 180
    // is 90 from both. A rotation of zero or below gives no text at all.
    const Case cases[] = {
        {90, ""}, {60, ", Stall Rotation: 30\xC2\xB0"}, {120, ", Stall Rotation: 30\xC2\xB0"},
        {180, ", Stall Rotation: 90\xC2\xB0"}, {270, ""}, {200, ", Stall Rotation: 70\xC2\xB0"},
        {300, ", Stall Rotation: 30\xC2\xB0"}, {0, ""}, {-30, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kLnParking::RotationText(c.degrees * kTruePi / 180.0), c.text) << c.degrees;
}

TEST_F(kLnParkingLayout, StallsAreHitAndMeasured)
{
    kLnParking row = RowOf(kStallWidth * 3);
    // This point lies on the second stall, 10 short of its end. The miss below is midway between
    // two stalls, 102 from either, so the space between stalls does not count as part of the
    // shape.
    const SPoint onStall(kStallWidth, kStallLength - 10);
    EXPECT_TRUE(row.HitTest(onStall, 3.0));
    EXPECT_NEAR(row.Distance(onStall), 0.0, 0.5);
    EXPECT_FALSE(row.HitTest(SPoint(kStallWidth / 2, kStallLength / 2), 3.0));
    SRect bounds;
    row.GetBounds(bounds);
    for (const olLn& stall : row.Stalls())
        EXPECT_TRUE(bounds.Contains(stall.end));
}

// --- through the drawing -----------------------------------------------------------------

class kLnParkingInput : public ShapeWorld
{
};

TEST_F(kLnParkingInput, StallVerbsAreOneSetProfileStepEach)
{
    Add(new kLnParking(RowOf(kStallWidth * 4)));
    // The verbs run on one row, so each entry starts from the one before. Entering style 1 swaps
    // width and length, style 2 keeps them swapped, and the return to 0 swaps them back.
    const struct {
        int style;
        int width;
        int length;
    } expected[] = {{1, kStallLength, kStallWidth}, {2, kStallLength, kStallWidth}, {0, kStallWidth, kStallLength}};
    for (const auto& e : expected) {
        ExpectOneStep("next style", [&] { Verb("NEXTSTALLSTYLE"); }, true, "Set Profile");
        EXPECT_EQ(Shape<kLnParking>().StallStyle(), e.style);
        EXPECT_EQ(Shape<kLnParking>().StallWidth(), e.width);
        EXPECT_EQ(Shape<kLnParking>().StallLength(), e.length);
    }
    // A width of 5 is raised to one foot, 24 units, and still counts as a step.
    ExpectOneStep("width below a foot", [&] { Verb("STALLWIDTHCHANGE", 5); }, true, "Set Profile");
    EXPECT_EQ(Shape<kLnParking>().StallWidth(), kFoot);
    ExpectOneStep("length", [&] { Verb("STALLLENGTHCHANGE", 300); }, true, "Set Profile");
    EXPECT_EQ(Shape<kLnParking>().StallLength(), 300);
    EXPECT_EQ(Shape<kLnParking>().Stalls().front().end, SPoint(0, 300));
}

TEST_F(kLnParkingInput, RightClickShowsItsOwnMenu)
{
    Add(new kLnParking(RowOf(kStallWidth * 4)));
    for (const UINT keys : {0u, static_cast<UINT>(kMouseEvent::kCtrlFlag | kMouseEvent::kShiftFlag)}) {
        // Cleared for each key state, so a menu left by the previous pass cannot satisfy the
        // checks.
        m_context->ClearPopupMenu();
        Mouse(kMouseEvent::kRightUp, SPoint(10, 0), keys);
        CMenu* menu = m_context->GetPopupMenu();
        ASSERT_NE(menu, nullptr) << keys;
        CMenu* items = menu->GetSubMenu(0);
        ASSERT_NE(items, nullptr);
        EXPECT_EQ(items->GetMenuItemID(0), 32774u);
        EXPECT_EQ(items->GetMenuString(items->GetMenuItemCount() - 1), "&Paste");
        for (int i = 0; i < items->GetMenuItemCount(); ++i)
            EXPECT_NE(items->GetMenuString(i), "Set &Profile") << "the profile commands are a line's";
    }
}

class kLnParkingTool : public ToolDragWorld
{
};

// The tool draws a row by a drag; the rotation grip turns the stalls towards the pointer,
// one step.
TEST_F(kLnParkingTool, CreatesARowAndTurnsItsStalls)
{
    CreateByDrag(40022, SPoint(-900, -300), SPoint(900, -300));
    kLnParking* row = Member<kLnParking>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->StallWidth(), kStallWidth);
    EXPECT_EQ(row->StallLength(), kStallLength);
    // The drag is 1800 long; 1800 / 204 holds 8 whole widths, so 9 stalls.
    EXPECT_EQ(row->Stalls().size(), 9u);
    // The grip stands one stall length out from the middle of the line, here (0, 132).
    const SPoint grip = row->RotateGripPoint();
    EXPECT_EQ(grip, SPoint(0, -300 + kStallLength));
    // Turned towards a point up and to the right: the stalls lean that way.
    const SPoint toward(400, 100);
    Layer()->Members().SelectById(row->GetId());
    ExpectOneStep("rotate", [&] {
        Press(grip);
        Drag(SPoint(grip.x + 50, grip.y));
        Drag(toward);
        Release(toward);
    });
    // Fetched again after the step instead of relying on the earlier pointer. Seen from the line's
    // middle (0, -300), the release point is 400 right and 400 up, so the rotation is 45 degrees,
    // which is also 45 away from square.
    row = Member<kLnParking>();
    EXPECT_NEAR(row->StallRotation(), std::atan2(400.0, 400.0), 0.01);
    EXPECT_EQ(kLnParking::RotationText(row->StallRotation()), ", Stall Rotation: 45\xC2\xB0");
}
