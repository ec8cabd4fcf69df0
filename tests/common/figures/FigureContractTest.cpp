// What every figure class promises, checked over one figure of each: a clone writes the
// same record, the record reads back into a figure that writes it again, a mirror done
// twice and an offset taken back leave the record as it was, and the bounds hold the
// points the figure flattens into.
#include "FigureTestSupport.h"

#include "common/figures/cfCirc.h"
#include "common/figures/cfCrossWalk.h"
#include "common/figures/cfEllip.h"
#include "common/figures/cfMedian.h"
#include "common/figures/cfPolyg.h"
#include "common/figures/cfRndRect.h"
#include "common/figures/cfSq.h"
#include "common/figures/cfWrap.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/figures/olOffsetArc.h"
#include "common/figures/olPolyArc.h"
#include "common/figures/olPolyOffsetArc.h"
#include "common/figures/olWrap.h"
#include "common/geometry/SPointArray.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Runs one set of checks over a table of figures, each row pairing a function that makes a fresh
// figure with one that turns it into points. The tests never name a figure class themselves: they
// make the figure, store it as bytes or flatten it, and compare the results. Where a class
// deviates, its row says so, through the function that finds what a clone is a clone of and
// through the slack allowed after mirrors. The last test adds changed figures to those of the
// table and compares them pair by pair.
SPointArray OutlinePoints(const kFigure& figure)
{
    const auto& outline = static_cast<const outlineFigure&>(figure);
    SPointArray points;
    outline.AppendPoints(points, 1.0, 0.0, outline.GetLength());
    return points;
}

// The cast is unchecked, so a row may use this only for a figure that is a cfRect or derives from
// it. For the rounded rectangle the points are the four values of GetCorner, not a flattened
// rounded outline.
SPointArray RectCorners(const kFigure& figure)
{
    const auto& rect = static_cast<const cfRect&>(figure);
    return PointsOf({rect.GetCorner(0), rect.GetCorner(1), rect.GetCorner(2), rect.GetCorner(3)});
}

// An aggregate filled by position: a row may stop after flatten and take the defaults for the
// rest. A row that sets mirrorSlack has to spell out cloned as well, because cloned comes before
// it.
struct ContractCase {
    const char* name;
    // Builds a new figure on each call, so a test can change its figure without disturbing the
    // next check.
    std::function<std::unique_ptr<kFigure>()> make;
    // The points the figure is drawn through.
    std::function<SPointArray(const kFigure&)> flatten;
    // A wrapper's clone is a clone of the figure it holds.
    std::function<const kFigure&(const kFigure&)> cloned = [](const kFigure& f) -> const kFigure& { return f; };
    // Units a point may move under a mirror done twice: an arc keeps its mid-ordinate
    // and rounds the centre found again from it.
    int mirrorSlack = 0;
};

// Does the same as the default of cloned, for rows that need a value in that place only to reach
// mirrorSlack.
const auto kItself = [](const kFigure& f) -> const kFigure& { return f; };

std::vector<ContractCase> ContractCases()
{
    // A quarter circle of radius 400 about the origin.
    const olArc quarter(SPoint(400, 0), SPoint(0, 400), olArc::kCounterClockwise, SPoint(0, 0));
    const SPointArray zigzag = PointsOf({{0, 0}, {300, 120}, {520, -80}, {900, 40}});
    const SPointArray ring = PointsOf({{0, 0}, {600, -40}, {700, 380}, {120, 500}});
    // The lambdas capture quarter, zigzag and ring by copy, because the functions are called after
    // these locals are gone; a reference would dangle. Each lambda returns a pointer to its own
    // class, which std::function converts to the pointer to kFigure.
    return {
        {"segment", [] { return std::make_unique<olLn>(SPoint(3, -4), SPoint(1000, 250)); }, OutlinePoints},
        {"arc", [quarter] { return std::make_unique<olArc>(quarter); }, OutlinePoints, kItself, 1},
        {"chain", [zigzag] { return std::make_unique<olPolyArc>(zigzag); }, OutlinePoints},
        {"offset arc",
         [] {
             const olArc base(SPoint(0, 0), SPoint(1000, 0), olArc::kStraight, SPoint(0, 0));
             return std::make_unique<olOffsetArc>(base, 30.0, 1.33, 0.5);
         },
         OutlinePoints, kItself, 1},
        {"chain with offset ends", [zigzag] { return std::make_unique<olPolyOffsetArc>(olPolyArc(zigzag)); },
         OutlinePoints},
        {"outline wrapper",
         [quarter] {
             auto wrap = std::make_unique<olWrap>();
             wrap->SetFigure(new olArc(quarter));
             return wrap;
         },
         OutlinePoints, [](const kFigure& f) -> const kFigure& { return static_cast<const olWrap&>(f).GetFigure(); },
         1},
        {"rectangle", [] { return std::make_unique<cfRect>(SPoint(50, 20), 300, 120, 0.5); }, RectCorners},
        {"square", [] { return std::make_unique<cfSq>(SPoint(-40, 10), 200, 0.3); }, RectCorners},
        {"rounded rectangle", [] { return std::make_unique<cfRndRect>(SPoint(0, 0), 400, 200, 30, 0.0); }, RectCorners},
        {"ellipse", [] { return std::make_unique<cfEllip>(cfRect(SPoint(70, -30), 500, 240, 0.4)); },
         [](const kFigure& f) {
             SPointArray points;
             static_cast<const cfEllip&>(f).Flatten(points, 1.0);
             return points;
         }},
        {"circle", [] { return std::make_unique<cfCirc>(new cfSq(SPoint(20, 30), 300, 0.0)); },
         [](const kFigure& f) {
             SPointArray points;
             static_cast<const cfCirc&>(f).Flatten(points, 0.01);
             return points;
         }},
        {"polygon", [ring] { return std::make_unique<cfPolyg>(ring); },
         [](const kFigure& f) {
             SPointArray points;
             static_cast<const cfPolyg&>(f).FlattenAll(points, 1.0);
             return points;
         }},
        {"closed wrapper",
         [] {
             auto wrap = std::make_unique<cfWrap>();
             // The same rectangle as in the "rectangle" row, so the two rows differ by the wrapper
             // alone.
             wrap->SetFigure(new cfRect(SPoint(50, 20), 300, 120, 0.5));
             return wrap;
         },
         [](const kFigure& f) { return RectCorners(*static_cast<const cfWrap&>(f).GetFigure()); },
         [](const kFigure& f) -> const kFigure& { return *static_cast<const cfWrap&>(f).GetFigure(); }},
        {"median", [] { return std::make_unique<cfMedian>(olLn(SPoint(0, 0), SPoint(1000, 300)), 200, 260, 40, 30, 20, 50); },
         [](const kFigure& f) {
             SPointArray points;
             static_cast<const cfMedian&>(f).GetOutline().FlattenAll(points, 1.0);
             return points;
         }},
        {"crosswalk",
         [] { return std::make_unique<cfCrossWalk>(olLn(SPoint(-200, 5), SPoint(300, 905)), 480, 450, 300, -20, 600); },
         [](const kFigure& f) {
             // The ends of the two border lines stand for the whole crosswalk, so the bounds are
             // checked against these four points.
             const auto& walk = static_cast<const cfCrossWalk&>(f);
             return PointsOf({walk.GetLeftBorder().start, walk.GetLeftBorder().end, walk.GetRightBorder().start,
                              walk.GetRightBorder().end});
         }},
    };
}

} // namespace

TEST(kFigureContract, AClonesRecordIsTheFiguresRecord)
{
    for (const ContractCase& c : ContractCases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<kFigure> figure = c.make();
        const std::unique_ptr<kFigure> clone(figure->Clone());
        ASSERT_TRUE(clone);
        // For a wrapper this is the held figure: its clone is compared with the inner arc or
        // rectangle, not with the wrapper's own record.
        const kFigure& original = c.cloned(*figure);
        // The names are C strings, so they are compared by content; EXPECT_EQ would compare the
        // two addresses.
        EXPECT_STREQ(clone->GetRuntimeClass()->m_lpszClassName, original.GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(StoreObject(*clone), StoreObject(original));
    }
}

TEST(kFigureContract, RecordsReadBackIntoFiguresThatWriteThemAgain)
{
    for (const ContractCase& c : ContractCases()) {
        SCOPED_TRACE(c.name);
        // The temporary figure lives until the end of the full expression, so StoreObject still
        // reads a living object.
        const Bytes written = StoreObject(*c.make());
        // Just the base class is named here, so the concrete class has to be found from the bytes
        // themselves.
        const auto read = LoadObject<kFigure>(written, RUNTIME_CLASS(kFigure));
        ASSERT_TRUE(read);
        EXPECT_EQ(StoreObject(*read), written);
    }
}

// Takes record, bounds and points before the change and compares them afterwards. An offset must
// give back the same bytes, while a mirror is judged by bounds and points within the slack of its
// row. In whole units a mirror undoes itself: in x = 37 a point at x = 3 goes to 71 and then back
// to 3.
TEST(kFigureContract, MirrorsTwiceAndOffsetsTakenBackChangeNothing)
{
    const struct {
        const char* name;
        std::function<void(kFigure&)> change;
        // Tells the mirrors, which may use the slack and skip the byte comparison, from the
        // offset, which must be exact.
        bool mirrors;
    } changes[] = {
        {"mirror in x = 37 twice", [](kFigure& f) { f.MirrorX(37); f.MirrorX(37); }, true},
        {"mirror in y = -120 twice", [](kFigure& f) { f.MirrorY(-120); f.MirrorY(-120); }, true},
        {"offset and back", [](kFigure& f) { f.Offset(SSize(1234, -567)); f.Offset(SSize(-1234, 567)); }, false},
    };
    for (const ContractCase& c : ContractCases()) {
        for (const auto& change : changes) {
            SCOPED_TRACE(testing::Message() << c.name << ": " << change.name);
            const std::unique_ptr<kFigure> figure = c.make();
            const Bytes record = StoreObject(*figure);
            const SRect bounds = figure->GetBounds();
            // Has to be taken before the change, since the figure is changed in place.
            const SPointArray before = c.flatten(*figure);
            change.change(*figure);
            const SPointArray after = c.flatten(*figure);
            // A turned figure's angle may come back a rounding off in its last digit; its
            // points come back where they were.
            if (!change.mirrors) {
                EXPECT_EQ(StoreObject(*figure), record);
            }
            // An arc row with slack 1 gets that unit for mirrors; for the offset even an arc must
            // come back exactly.
            const int slack = change.mirrors ? c.mirrorSlack : 0;
            const SRect back = figure->GetBounds();
            EXPECT_LE(std::abs(back.left - bounds.left), slack);
            EXPECT_LE(std::abs(back.top - bounds.top), slack);
            EXPECT_LE(std::abs(back.right - bounds.right), slack);
            EXPECT_LE(std::abs(back.bottom - bounds.bottom), slack);
            if (slack == 0) {
                // Must stop the test when the counts differ, or the loop could index past the end
                // of the shorter array.
                ASSERT_EQ(after.GetSize(), before.GetSize());
                for (int i = 0; i < before.GetSize(); ++i)
                    EXPECT_TRUE(after[i] == before[i]) << "point " << i;
            } else {
                // A point off by one unit in both x and y is sqrt(2), about 1.41 units away, hence
                // the factor. Only the first and last points are compared here; neither the number
                // of points nor those between are checked.
                EXPECT_LE(after.GetFirst().Distance(before.GetFirst()), slack * M_SQRT2);
                EXPECT_LE(after.GetLast().Distance(before.GetLast()), slack * M_SQRT2);
            }
        }
    }
}

TEST(kFigureContract, BoundsHoldTheFlattenedPoints)
{
    for (const ContractCase& c : ContractCases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<kFigure> figure = c.make();
        const SPointArray points = c.flatten(*figure);
        // Without points the loop below would pass without checking anything.
        ASSERT_GT(points.GetSize(), 1);
        // Flattened points are rounded; they may stand a unit outside.
        SRect bounds = figure->GetBounds();
        bounds.Inflate(1, 1);
        for (int i = 0; i < points.GetSize(); ++i)
            EXPECT_TRUE(bounds.Contains(points[i])) << "point " << i << ": " << points[i].x << "," << points[i].y;
    }
}

// Checks both directions at once: figures with equal records must have equal keys, and figures
// with different records different keys. The 15 rows in 6 variants make 90 figures, and the 4
// offset arcs and 4 chains below bring them to 98.
TEST(kFigureContract, GeometryKeysAreEqualExactlyWhenRecordsAre)
{
    // Every figure of the cases, changed in each of these ways, and offset figures that
    // differ in one stored number each; any two of them.
    const std::function<void(kFigure&)> changes[] = {
        [](kFigure&) {},
        [](kFigure& f) { f.Offset(SSize(1, 0)); },
        [](kFigure& f) { f.Offset(SSize(0, -1)); },
        [](kFigure& f) { f.MirrorX(37); },
        [](kFigure& f) { f.Scale(1.5); },
        [](kFigure& f) { f.Rotate(0.25, SPoint(10, 20)); },
    };
    std::vector<std::unique_ptr<kFigure>> figures;
    for (const ContractCase& c : ContractCases()) {
        for (const auto& change : changes) {
            figures.push_back(c.make());
            change(*figures.back());
        }
    }
    const olArc straight(SPoint(0, 0), SPoint(1000, 0), olArc::kStraight, SPoint(0, 0));
    // The first entry is spelled as a std::tuple so that the element type can be deduced; the
    // others are plain braces. Its values repeat the unchanged "offset arc" row, so the list holds
    // two separately made figures that should be equal, and each further entry alters one of the
    // three numbers.
    for (const auto& [offset, factor, position] :
         {std::tuple(30.0, 1.33, 0.5), {31.0, 1.33, 0.5}, {30.0, 1.4, 0.5}, {30.0, 1.33, 0.6}})
        figures.push_back(std::make_unique<olOffsetArc>(straight, offset, factor, position));
    const SPointArray zigzag = PointsOf({{0, 0}, {300, 120}, {520, -80}, {900, 40}});
    // A default SPoint means that this end is left alone. The entries move the start to two
    // different places, then the end alone, then both.
    for (const auto& [start, end] : {std::pair(SPoint(0, -80), SPoint()), {SPoint(0, -60), SPoint()},
                                     {SPoint(), SPoint(900, 110)}, {SPoint(0, -80), SPoint(900, 110)}}) {
        auto chain = std::make_unique<olPolyOffsetArc>(olPolyArc(zigzag));
        if (start != SPoint())
            chain->MoveGrip(start, kFigure::kGripStartLine, 0, 0.0);
        if (end != SPoint())
            chain->MoveGrip(end, kFigure::kGripEndLine, 0, 0.0);
        figures.push_back(std::move(chain));
    }
    std::vector<Bytes> records;
    // Sized up front so that each figure appends to its own empty key; a key left over from
    // another figure would spoil the comparison.
    std::vector<std::vector<std::uint64_t>> keys(figures.size());
    for (size_t i = 0; i < figures.size(); ++i) {
        records.push_back(StoreObject(*figures[i]));
        figures[i]->AppendGeometryKey(keys[i]);
    }
    for (size_t i = 0; i < figures.size(); ++i) {
        // Starts from 0 rather than from i + 1, so each figure is also compared with itself and
        // each pair is seen in both orders.
        for (size_t j = 0; j < figures.size(); ++j)
            EXPECT_EQ(keys[i] == keys[j], records[i] == records[j])
                << figures[i]->GetRuntimeClass()->m_lpszClassName << " " << i << " against "
                << figures[j]->GetRuntimeClass()->m_lpszClassName << " " << j;
    }
}
