/*
 * Checks street regions, which are bands held as a centre line plus a width, through kSCRgn and
 * the classes derived from it. Regions are placed at an offset from a reference line and then
 * stored, measured, transformed, cloned, drawn and asked for a tool preview. Expected byte records
 * are put together by hand and compared with what the archive writes, so these tests pin the
 * storage layout. Drawing is judged from the calls that sdc() records and Lines() returns.
 */
#include "StripeTestSupport.h"

#include "common/context/kIntContext.h"
#include "common/figures/FigureShapeFactory.h"
#include "common/figures/olLn.h"
#include "common/figures/olWrap.h"
#include "common/model/kToolMsgRecord.h"
#include "common/streets/kFrStrp.h"
#include "common/streets/kSCDiv.h"
#include "common/streets/kSCLane.h"
#include "common/streets/kSCRgn.h"
#include "common/streets/kSCShldr.h"
#include "common/styles/kStyleHead.h"
#include "tests/support/common/context/RecordingIntWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/application/ScopedService.h"

namespace {

class kSCRgnTest : public StripeDrawingTest
{
};

// Serializes a fresh kStyleHead instead of spelling out its bytes, so the expected records follow
// that class's own layout.
Bytes EmptyChain()
{
    kStyleHead head;
    return StoreBytes([&](CArchive& ar) { head.Serialize(ar); });
}

// The centre line as a region stores it: the figure by reference.
Bytes CentreLineRecord(const SPoint& a, const SPoint& b)
{
    // Coordinates are cut to 16 bits here, so test points must stay within -32768 to 32767.
    return Concat({NewClass("olLn"), Bytes{1}, Point16(std::int16_t(a.x), std::int16_t(a.y)),
                   Point16(std::int16_t(b.x), std::int16_t(b.y))});
}

TEST_F(kSCRgnTest, RecordsOfEveryKindRoundTrip)
{
    struct Case {
        const char* name;
        std::function<kSCRgn*()> make;
        Bytes versions; // the class's own, then its bases' down to the shape's
        Bytes tail;     // after the width
        int barId;
        const char* typeName;
    };
    // A plain kSCRgn writes {1, 2}, and each derived class puts its own 1 in front of that. The
    // tail carries the kind given to the constructor, 1 for the lane and 2 for the divider; the
    // other two classes write nothing after the width.
    const Case cases[] = {
        {"kSCLane", [] { return new kSCLane(120, 1); }, {1, 1, 2}, {1}, 7061, "Lane"},
        {"kSCShldr", [] { return new kSCShldr(48); }, {1, 1, 2}, {}, 7062, ""},
        {"kSCDiv", [] { return new kSCDiv(96, kSCDiv::kTwoWayLeftTurn); }, {1, 1, 2}, {2}, 7063, "Divider"},
        {"kSCRgn", [] { return new kSCRgn(30); }, {1, 2}, {}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kSCRgn> region(c.make());
        region->SetId(4);
        region->Place(olLn(SPoint(0, 0), SPoint(1000, 0)), 60);
        // Placing at offset 60 moves the line from y = 0 to y = 60. The record holds only that
        // moved line, neither the reference line nor the offset.
        const Bytes record = Concat({c.versions, Long(4), EmptyChain(), CentreLineRecord(SPoint(0, 60), SPoint(1000, 60)),
                                     Long(region->GetWidth()), c.tail});
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { region->Serialize(ar); }), record);
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { region->SerializeGeometry(ar); }),
                  CentreLineRecord(SPoint(0, 60), SPoint(1000, 60)));
        EXPECT_EQ(region->PropertyBarId(), c.barId);
        EXPECT_EQ(region->TypeName(), c.typeName);
        EXPECT_TRUE(region->IsStreetComponent());

        // By name, back to the same class and the same bytes; any version byte reads alike.
        const Bytes object = StoreObject(*region);
        for (const BYTE version : {BYTE(1), BYTE(9)}) {
            Bytes changed = object;
            // The byte right after the class tag is the class's own version. An object read with 9
            // there must still store as the original bytes, so the version read is not carried
            // over.
            changed[NewClass(c.name).size()] = version;
            const auto read = LoadObject<kSCRgn>(changed, RUNTIME_CLASS(kShape));
            ASSERT_NE(read, nullptr);
            EXPECT_STREQ(read->GetRuntimeClass()->m_lpszClassName, c.name);
            EXPECT_EQ(StoreObject(*read), object);
        }
    }
}

TEST_F(kSCRgnTest, ARegionMadeForReadingHoldsItsUnplacedLine)
{
    kSCRgn region;
    EXPECT_EQ(region.GetWidth(), 0);
    EXPECT_EQ(region.GetId(), 0);
    EXPECT_EQ(region.CentreLine().GetStart(), SPoint(0, 0));
    EXPECT_EQ(region.CentreLine().GetEnd(), SPoint(100, 100));
    SRect bounds;
    region.GetBounds(bounds);
    // The arguments are left, top, right, bottom with y growing upwards, so the top is 100 and the
    // bottom 0.
    EXPECT_EQ(bounds, SRect(0, 100, 100, 0));
}

TEST_F(kSCRgnTest, TheWholeBandIsHitAndAtDistanceZero)
{
    kSCLane lane(120, 0);
    lane.Place(olLn(SPoint(0, 0), SPoint(1000, 0)), 0);
    // The band reaches 60 to each side, half of 120. The tolerance counts from the centre line and
    // is not added to the band: a point 61 away misses with tolerance 10, although 60 + 10 would
    // cover it, and hits with 62.
    EXPECT_TRUE(lane.HitTest(SPoint(500, 55), 10.0));
    EXPECT_FALSE(lane.HitTest(SPoint(500, 61), 10.0));
    EXPECT_TRUE(lane.HitTest(SPoint(500, 61), 62.0));
    for (const int y : {0, 30, -59, 60})
        EXPECT_EQ(lane.Distance(SPoint(500, y)), 0.0) << y;
    // 100 from the centre line less the half width of 60 leaves 40.
    EXPECT_DOUBLE_EQ(lane.Distance(SPoint(500, -100)), 40.0);
}

TEST_F(kSCRgnTest, ScalingRoundsTheWidthHalfTowardZero)
{
    // The odd width 101 produces exact halves: 50.5 becomes 50 and 151.5 becomes 151, while 101 x
    // 1.51 = 152.51 rounds up to 153. An ordinary round-half-up would give 51 and 152.
    const struct {
        double factor;
        int width;
    } cases[] = {{0.5, 50}, {1.5, 151}, {1.51, 153}};
    for (const auto& c : cases) {
        kSCShldr band(101);
        band.Place(olLn(SPoint(0, 0), SPoint(100, 0)), 0);
        band.Scale(c.factor);
        EXPECT_EQ(band.GetWidth(), c.width) << c.factor;
        EXPECT_EQ(band.CentreLine().GetEnd(), SPoint(RoundToInt(100 * c.factor), 0));
    }
}

TEST_F(kSCRgnTest, GeometryGoesToTheCentreLine)
{
    kSCDiv divider(40, kSCDiv::kPainted);
    divider.Place(olLn(SPoint(0, 0), SPoint(100, 0)), -20);
    // The start begins at (0, -20). The move makes it (10, -15), the horizontal flip (-10, -15),
    // the vertical flip (-10, 15), and half a turn about the origin brings it back to (10, -15).
    // Each check builds on the step before, so the order matters.
    divider.MoveBy(SSize(10, 5));
    EXPECT_EQ(divider.CentreLine().GetStart(), SPoint(10, -15));
    divider.FlipHAbout(0);
    EXPECT_EQ(divider.CentreLine().GetStart(), SPoint(-10, -15));
    divider.FlipVAbout(0);
    EXPECT_EQ(divider.CentreLine().GetStart(), SPoint(-10, 15));
    divider.Rotate(kTruePi, SPoint(0, 0));
    EXPECT_EQ(divider.CentreLine().GetStart(), SPoint(10, -15));
    // The width is never part of the bounds.
    SRect bounds;
    divider.GetBounds(bounds);
    EXPECT_EQ(bounds.top - bounds.bottom, 0);
    // Nothing is drawn in the drawing pass.
    divider.Draw(sdc());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(kSCRgnTest, ClonesKeepWidthKindAndStyleWithIdZero)
{
    kSCLane lane(120, 1);
    lane.SetId(9);
    // Set before cloning, so that the copy's line width of 7 can only come from the lane's style.
    lane.GetStyle().SetLineWidth(7);
    lane.Place(olLn(SPoint(0, 0), SPoint(500, 0)), 100);
    std::unique_ptr<kShape> copy(lane.Clone());
    auto* cloned = dynamic_cast<kSCLane*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetId(), 0);
    EXPECT_EQ(cloned->GetWidth(), 120);
    EXPECT_TRUE(cloned->IsBikeLane());
    EXPECT_EQ(cloned->LineWidth(), 7u);
    EXPECT_EQ(cloned->CentreLine().GetStart(), SPoint(0, 100));

    kSCDiv divider(50, kSCDiv::kRaisedDepressed);
    std::unique_ptr<kShape> dividerCopy(divider.Clone());
    ASSERT_NE(dynamic_cast<kSCDiv*>(dividerCopy.get()), nullptr);
    EXPECT_EQ(dynamic_cast<kSCDiv&>(*dividerCopy).DividerType(), kSCDiv::kRaisedDepressed);
    EXPECT_NE(dynamic_cast<kSCShldr*>(std::unique_ptr<kShape>(kSCShldr(5).Clone()).get()), nullptr);
    // The base class gives null from Clone, so code that copies through a kSCRgn pointer has to
    // allow for it.
    EXPECT_EQ(kSCRgn(10).Clone(), nullptr);
}

TEST_F(kSCRgnTest, TheWidthMenusAreNamedSetWidth)
{
    // The handled commands run from 32858 to 32869 inclusive; the ids on either side test both
    // ends of the range. An id that is not handled must leave the caller's text as it was.
    const struct {
        UINT id;
        bool handled;
    } cases[] = {{32857, false}, {32858, true}, {32864, true}, {32869, true}, {32870, false}};
    kSCLane lane(120, 0);
    for (const auto& c : cases) {
        std::string text = "unchanged";
        EXPECT_EQ(lane.OnUpdateCommand(c.id, text), c.handled) << c.id;
        EXPECT_EQ(text, c.handled ? "Set Width" : "unchanged") << c.id;
    }
}

TEST_F(kSCRgnTest, TheDividerKindsAreNamed)
{
    // Kinds 0 to 3 have names. Values past the end, here 4 and 5, give an empty string.
    const char* names[] = {"None", "Raised/Depressed", "2-Way Left Turn Lane", "Painted", "", ""};
    for (int kind = 0; kind < 6; ++kind)
        EXPECT_EQ(kSCDiv::KindName(kind), names[kind]) << kind;
}

TEST_F(kSCRgnTest, TheSelectedBandShowsANinePixelLine)
{
    kSCLane lane(120, 0);
    lane.Place(olLn(SPoint(0, 0), SPoint(1000, 0)), 0);
    lane.DrawOverlay(sdc());
    // 5 logical units a pixel: the line is drawn with a pen 45 units wide, which is 9 pixels.
    const std::vector<std::string>& lines = Lines();
    const auto line = std::find(lines.begin(), lines.end(), "MoveTo(0,0)");
    ASSERT_NE(line, lines.end());
    std::string pen;
    // Each pen selection before the MoveTo overwrites the last one, so what remains is the pen in
    // force when the line is drawn.
    for (auto it = lines.begin(); it != line; ++it) {
        if (it->rfind("SelectObject(pen", 0) == 0)
            pen = *it;
    }
    int style = -1;
    int width = -1;
    ASSERT_EQ(std::sscanf(pen.c_str(), "SelectObject(pen %d %d", &style, &width), 2);
    EXPECT_EQ(width, 45);
    EXPECT_EQ(*(line + 1), "LineTo(1000,0)");
}

// A line shape made by the test: a free stripe over the figure.
class StripeLineFactory : public FigureShapeFactory
{
public:
    CObject* MakeLineShape(outlineFigure* figure) override { return new kFrStrp(figure); }
    CObject* MakeClosedFigureShape(closedFigure*, WORD) override { return nullptr; }
};

TEST_F(kSCRgnTest, TheToolPreviewIsALineOverTheCentreLine)
{
    kSCLane lane(120, 0);
    lane.Place(olLn(SPoint(0, 0), SPoint(1000, 0)), 60);
    RecordingIntWindow window;
    kIntContext context(ModuleEnvironment(), &window, &sdc());
    kToolMsgRecord record(&context, kToolMsgRecord::kDragOver, SPoint(10, 60));
    record.m_strMessage = "SETPATTERN";

    StripeLineFactory factory;
    std::unique_ptr<kShape> preview;
    {
        // The factory is registered only inside this block. The second query then runs with a null
        // factory, so the same record gives first a preview and then null.
        ScopedService<FigureShapeFactory> given(ModuleEnvironment(), &factory);
        preview.reset(lane.QueryToolMessage(record));
    }
    ScopedService<FigureShapeFactory> noFactory(ModuleEnvironment(), nullptr);
    std::unique_ptr<kShape> none(lane.QueryToolMessage(record));

    ASSERT_NE(preview, nullptr);
    // Two pick tolerances of 3 pixels at 5 units a pixel.
    EXPECT_EQ(preview->LineWidth(), 30u);
    EXPECT_EQ(dynamic_cast<kFrStrp&>(*preview).Stripe().GetStart(), SPoint(0, 60));
    EXPECT_EQ(none, nullptr);
}

} // namespace
