/*
 * Tests kSCInt, the area between two lines across a street: its record, constructors, hit testing,
 * comparison and drawing. Areas are built from kBreakLine values, which supply the edges and the
 * curb return ids, or from bare points at a street's end. SameBreaks compares the ids, while Holds
 * compares an area with a complete record taken earlier by GetRecord. The last test builds areas
 * in real streets and checks which street operations carry them along.
 */
#include "IntersectionTestSupport.h"

#include "common/context/kFontRec.h"
#include "common/streets/kBreakLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

class kSCIntTest : public StripeDrawingTest
{
protected:
    // An area across a street along x between the lines x = 100 and x = 300, from
    // y = 50 down to y = -50.
    static kSCInt Between(int first, int second, std::int32_t id = 7)
    {
        // The arguments move only the points; the positions 100 and 300 stay the same. With the
        // default id the four curb return ids are 7, 8, 9 and 0.
        const kBreakLine one(100, SPoint(first, 50), SPoint(first, -50), id, id + 1, 0, 1);
        const kBreakLine two(300, SPoint(second, 50), SPoint(second, -50), id + 2, 0, 1, 3);
        return kSCInt(one, two, kSCInt::kKindBetween);
    }
};

TEST_F(kSCIntTest, RecordGoldenBytesAndRoundTrips)
{
    kSCInt area = Between(100, 300);
    // Hiding is the default, so the flag is switched off to show that it is really stored and read
    // back.
    area.SetHideInteriorStripes(false);
    const Bytes shape = StoreBytes([&](CArchive& ar) { static_cast<kShape&>(area).kShape::Serialize(ar); });
    const Bytes line1 = Concat({Bytes{1}, Point16(100, 50), Point16(100, -50)});
    const Bytes line2 = Concat({Bytes{1}, Point16(300, 50), Point16(300, -50)});
    // The order is a leading byte 1, the kShape part, the four curb return ids, the kind (3 for
    // between), the hide flag and the two lines. Each line is a byte 1 followed by its two points
    // in 16-bit coordinates.
    const Bytes expected =
        Concat({Bytes{1}, shape, Long(7), Long(8), Long(9), Long(0), Bytes{3}, Bytes{0}, line1, line2});
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { area.Serialize(ar); }), expected);

    const Bytes bytes = StoreObject(area);
    auto copy = LoadObject<kSCInt>(bytes, RUNTIME_CLASS(kSCInt));
    ASSERT_TRUE(copy);
    EXPECT_EQ(StoreObject(*copy), bytes);
    EXPECT_EQ(copy->Kind(), kSCInt::kKindBetween);
    EXPECT_FALSE(copy->HidesInteriorStripes());
    EXPECT_TRUE(copy->SameBreaks(area));

    // The geometry memento is the two lines.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { area.SerializeGeometry(ar); }), Concat({line1, line2}));
    // Starts with its lines elsewhere, so the edge at x = 300 can only have come from the memento.
    kSCInt moved = Between(0, 10);
    EXPECT_EQ(LoadBytes(Concat({line1, line2}), [&](CArchive& ar) { moved.SerializeGeometry(ar); }), 0u);
    EXPECT_EQ(moved.SecondEdge().start, SPoint(300, 50));

    // Made for reading: ids 0, kind 0, hiding, both lines (0, 0)-(100, 0).
    kSCInt blank;
    EXPECT_EQ(blank.Kind(), 0);
    EXPECT_TRUE(blank.HidesInteriorStripes());
    EXPECT_EQ(blank.FirstEdge().end, SPoint(100, 0));
    EXPECT_EQ(blank.PropertyBarId(), 7064);
    EXPECT_EQ(blank.GetWidth(), 0);
}

TEST_F(kSCIntTest, TheFourConstructorsTakeTheirBreaks)
{
    const kBreakLine line(100, SPoint(100, 50), SPoint(100, -50), 4, 5, 1, 1);
    // The edge at the street's start is given as two bare points and has no curb returns, so its
    // ids are 0 and 0. The other edge takes 4 and 5 from the line.
    const kSCInt start(SPoint(0, 50), SPoint(0, -50), line, kSCInt::kKindStart);
    EXPECT_EQ(start.FirstCurbReturnIds(), (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(start.SecondCurbReturnIds(), (std::array<std::int32_t, 2>{4, 5}));
    EXPECT_EQ(start.FirstEdge().start, SPoint(0, 50));
    EXPECT_EQ(start.SecondEdge().end, SPoint(100, -50));
    // The mirror image: the line is now the first edge, and the bare end of the street gets the
    // zeros.
    const kSCInt end(line, SPoint(900, 50), SPoint(900, -50), kSCInt::kKindEnd);
    EXPECT_EQ(end.FirstCurbReturnIds(), (std::array<std::int32_t, 2>{4, 5}));
    EXPECT_EQ(end.SecondCurbReturnIds(), (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(end.SecondEdge().start, SPoint(900, 50));
    EXPECT_EQ(end.Kind(), kSCInt::kKindEnd);
    for (const kSCInt* area : {&start, &end})
        EXPECT_TRUE(area->HidesInteriorStripes());
}

// Inside the quadrilateral is a hit whatever the tolerance, outside never; the distance
// is the nearer line's.
TEST_F(kSCIntTest, HitsInsideTheQuadrilateralOnly)
{
    const kSCInt area = Between(100, 300);
    for (double tolerance : {0.0, 5.0, 1000.0}) {
        EXPECT_TRUE(area.HitTest(SPoint(200, 0), tolerance));
        EXPECT_TRUE(area.HitTest(SPoint(101, 49), tolerance));
        EXPECT_FALSE(area.HitTest(SPoint(99, 0), tolerance));
        EXPECT_FALSE(area.HitTest(SPoint(200, 51), tolerance));
        EXPECT_FALSE(area.HitTest(SPoint(301, 0), tolerance));
    }
    // An inside point is a hit but still has a distance: x = 150 is 50 from the line at 100, and x
    // = 200 is 100 from both. Distance therefore cannot be used to tell inside from outside.
    EXPECT_DOUBLE_EQ(area.Distance(SPoint(150, 0)), 50.0);
    EXPECT_DOUBLE_EQ(area.Distance(SPoint(200, 10)), 100.0);
    EXPECT_DOUBLE_EQ(area.Distance(SPoint(310, 0)), 10.0);
    SRect bounds;
    area.GetBounds(bounds);
    EXPECT_EQ(bounds, SRect(SPoint(100, 50), SPoint(300, -50)));
}

TEST_F(kSCIntTest, SameBreaksComparesTheFourIdsOnly)
{
    const kSCInt area = Between(100, 300);
    // The lines lie elsewhere, but the ids are the same, so the breaks count as the same.
    EXPECT_TRUE(area.SameBreaks(Between(-500, 900)));
    EXPECT_FALSE(area.SameBreaks(Between(100, 300, 8)));
    const kBreakLine one(100, SPoint(100, 50), SPoint(100, -50), 7, 8, 0, 1);
    // Alters one id at a time, so a comparison that skipped any of the four would be noticed.
    for (int which = 0; which < 4; ++which) {
        std::int32_t ids[4] = {7, 8, 9, 0};
        ids[which] += 100;
        const kBreakLine a(100, SPoint(100, 50), SPoint(100, -50), ids[0], ids[1], 0, 1);
        const kBreakLine b(300, SPoint(300, 50), SPoint(300, -50), ids[2], ids[3], 1, 3);
        EXPECT_FALSE(area.SameBreaks(kSCInt(a, b, kSCInt::kKindBetween))) << which;
    }
    // Nothing copies an area.
    EXPECT_EQ(area.Clone(), nullptr);
}

// Holds answers as taking the record and comparing it does, whatever field changed.
TEST_F(kSCIntTest, HoldsAnswersAsTheRecordCompared)
{
    const kBreakLine one(100, SPoint(100, 50), SPoint(100, -50), 7, 8, 0, 1);
    const kBreakLine two(300, SPoint(300, 50), SPoint(300, -50), 9, 0, 1, 3);
    using Area = std::unique_ptr<kSCInt>;
    // Each change receives the owning pointer by reference, because lines, curb returns and kind
    // are changed here by building a new area in place of the old one.
    const std::pair<std::string, std::function<void(Area&)>> changes[] = {
        {"nothing", [](Area&) {}},
        {"id", [](Area& area) { area->SetId(6); }},
        {"hide", [](Area& area) { area->SetHideInteriorStripes(false); }},
        {"moved", [](Area& area) { area->MoveBy(SSize(0, 1)); }},
        {"second line",
         [&](Area& area) {
             area = std::make_unique<kSCInt>(one, kBreakLine(300, SPoint(301, 50), SPoint(300, -50), 9, 0, 1, 3),
                                             kSCInt::kKindBetween);
         }},
        {"a curb return",
         [&](Area& area) {
             area = std::make_unique<kSCInt>(one, kBreakLine(300, SPoint(300, 50), SPoint(300, -50), 9, 4, 1, 3),
                                             kSCInt::kKindBetween);
         }},
        {"kind", [&](Area& area) { area = std::make_unique<kSCInt>(one, two, kSCInt::kKindEnd); }},
        {"line width", [](Area& area) { area->GetStyle().SetLineWidth(3); }},
        {"fill", [](Area& area) { area->GetStyle().SetNoFill(); }},
        {"preset", [](Area& area) { area->GetStyle().SetPresetStyle(2); }},
        {"a chain", [](Area& area) { area->GetStyle().GetOrAddText(kFontRec(), 0, 0); }},
    };
    for (const auto& [what, change] : changes) {
        Area area = std::make_unique<kSCInt>(one, two, kSCInt::kKindBetween);
        area->SetId(5);
        kSCInt::Record recorded;
        ASSERT_TRUE(area->GetRecord(recorded)) << what;
        change(area);
        // A rebuilt area has lost the id 5 and would differ for that reason alone. Setting it
        // again leaves only the change under test, and the "id" row keeps its 6.
        area->SetId(what == "id" ? 6 : 5);
        kSCInt::Record now;
        // If no record can be taken, the area counts as different, and the values in now are not
        // looked at.
        const bool same = area->GetRecord(now) && now == recorded;
        EXPECT_EQ(area->Holds(recorded), same) << what;
        // Only the unchanged area may match; without this check, Holds and the record comparison
        // could both overlook the same field.
        EXPECT_EQ(what == "nothing", same) << what;
    }
}

// The area moves with transforms and draws only its two lines, in the overlay.
TEST_F(kSCIntTest, GeometryAndDrawing)
{
    // Traced through the steps: (100, 50) moves to (110, 70), doubles to (220, 140) and turns by
    // half a circle to (-220, -140). The end of the second edge goes from (300, -50) to (310, -30)
    // and then (620, -60).
    kSCInt area = Between(100, 300);
    area.MoveBy(SSize(10, 20));
    EXPECT_EQ(area.FirstEdge().start, SPoint(110, 70));
    area.Scale(2.0);
    EXPECT_EQ(area.SecondEdge().end, SPoint(620, -60));
    area.Rotate(kTruePi, SPoint(0, 0));
    EXPECT_EQ(area.FirstEdge().start, SPoint(-220, -140));
    // Draw on its own must leave no line; the two edges appear only with DrawOverlay.
    area.Draw(sdc());
    EXPECT_TRUE(Polylines().empty());
    area.DrawOverlay(sdc());
    EXPECT_EQ(Polylines().size(), 2u);
}

// A copied street carries no areas; rotating a street turns its areas, the transforms
// and flips that lay the street out again leave them.
class kSCIntInStreetTest : public CrossingStreetsTest
{
};

TEST_F(kSCIntInStreetTest, StreetsCarryTheirAreasOnlyThroughRotation)
{
    FourCorners();
    std::vector<kCrbRet*> corners = MembersOf<kCrbRet>(m_layer->Members());
    // Areas come from the streets and the curb returns between them, so the corners have to exist
    // before this call.
    m_a->RebuildIntersectionAreas({m_a, m_b}, corners, kFigureScale, m_settings.Store());
    ASSERT_EQ(Areas(*m_a).size(), 1u);
    const kStrt copy(*m_a);
    EXPECT_TRUE(Areas(copy).empty());
    EXPECT_EQ(Areas(*m_a).size(), 1u);

    // Copied by value, to compare with the edge after the flips and the shift.
    const SPoint start = Areas(*m_a)[0]->FirstEdge().start;
    m_a->FlipHAbout(0);
    m_a->FlipVAbout(0);
    Matrix shift;
    // A 3 by 3 matrix, so that it can hold the translation by 50 as well.
    shift.SetSize(3, 3);
    shift.SetTranslation(SPoint(50, 0));
    m_a->Transform(shift);
    EXPECT_EQ(Areas(*m_a)[0]->FirstEdge().start, start);
    m_a->Rotate(kTruePi / 2, SPoint(0, 0));
    // A quarter turn about the origin takes (x, y) to (-y, x).
    EXPECT_EQ(Areas(*m_a)[0]->FirstEdge().start, SPoint(-start.y, start.x));
}

} // namespace
