// The repeated parts of line symbols: the connection that places them, the wrapper of a
// shape and the wrapper of a figure. Their records, their layouts along a line, what the
// whole-wrapper operations do to the copies and the prototype, hits and ungrouping.
#include "tests/support/common/application/TestEnvironment.h"
#include "CmdTestSupport.h"
#include "ShapeTestSupport.h"

#include "common/figures/cfRect.h"
#include "common/figures/FigureShapeFactory.h"
#include "common/figures/olLn.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/kLnConn.h"
#include "common/model/kMultiFigWrap.h"
#include "common/model/kMultiShapeWrap.h"
#include "common/model/kSymbolServices.h"
#include "common/context/Sdc.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/RecordingBackEnd.h"
#include "platform/base/CException.h"

#include <gtest/gtest.h>
#include <numbers>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>
#include "tests/support/common/application/ScopedService.h"
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// A placed symbol that keeps the parts it was made from.
class UngroupedSymbol : public CmdTestQuad
{
public:
    // Owns the shapes handed over in MakeRSymb, in their order of arrival, so PartCentres can
    // compare them one by one and they are freed with the symbol.
    std::vector<std::unique_ptr<kShape>> parts;
};

// A symbol service for the ungrouping tests. It carries its own environment with itself registered
// in it, so passing Environment() to CloneForUngroup brings the call back to MakeRSymb below. The
// other makers return null because these tests need no result from them.
class UngroupServices : public kSymbolServices
{
public:
    // The environment gets a plain pointer to this object, so the object has to stay where it was
    // built while the environment is in use.
    UngroupServices() { m_environment.Provide<kSymbolServices>(this); }
    kEnvironment& Environment() { return m_environment; }
    kShape* MakeLabelBox(const SPoint&, int, int) override { return nullptr; }
    kShape* MakeIcon(std::vector<kShape*>&) override { return nullptr; }
    std::unique_ptr<kDrawing> LoadDrawing(kEnvironment&, const std::string&, const std::string&) override { return nullptr; }
    kShape* MakeSymbolImage(kDrawing&, const kScale&) override { return nullptr; }
    // Takes ownership of the parts and returns a new symbol that the caller owns. The tests wrap
    // that symbol in a unique_ptr, which then frees the parts too.
    kShape* MakeRSymb(std::vector<kShape*>& parts, BYTE) override
    {
        auto* symbol = new UngroupedSymbol;
        for (kShape* part : parts)
            symbol->parts.emplace_back(part);
        // The raw pointers now belong to the symbol. Emptying the caller's list keeps a second
        // owner from deleting them again.
        parts.clear();
        return symbol;
    }

private:
    TestEnvironment m_environment;
};

// Every figure becomes a quad of its bounds.
class QuadFactory : public FigureShapeFactory
{
public:
    // The factory is given to the module environment, not to a wrapper. A test therefore just
    // declares a QuadFactory before it ungroups and keeps it in scope during the call.
    QuadFactory() : m_scope(ModuleEnvironment(), this) {}
    kShape* MakeLineShape(outlineFigure* figure) override { return Adopt(reinterpret_cast<kFigure*>(figure)); }
    kShape* MakeClosedFigureShape(closedFigure* figure, WORD) override
    {
        return Adopt(reinterpret_cast<kFigure*>(figure));
    }

private:
    // Takes over the figure, reads its bounds and deletes it on return. The quad is built from the
    // bounds alone, so nothing in it refers to the dead figure, and a part's centre equals the
    // centre of the figure it came from.
    static kShape* Adopt(kFigure* figure)
    {
        std::unique_ptr<kFigure> owned(figure);
        return new CmdTestQuad(owned->GetBounds());
    }
    ScopedService<FigureShapeFactory> m_scope;
};

SPoint CentreOf(const kShape& shape)
{
    SRect bounds;
    shape.GetBounds(bounds);
    return bounds.Center();
}

// Centres come in the order of the members, so comparing with a list of points checks the order of
// the copies as well as their places.
std::vector<SPoint> CopyCentres(const kMultiShapeWrap& wrap)
{
    std::vector<SPoint> centres;
    for (const auto& copy : wrap.GetCopies().GetMembers())
        centres.push_back(CentreOf(*copy));
    return centres;
}

std::vector<SPoint> FigureCentres(const kMultiFigWrap& wrap)
{
    std::vector<SPoint> centres;
    for (const auto& figure : wrap.GetFigures().GetMembers())
        centres.push_back(figure->GetBounds().Center());
    return centres;
}

std::vector<SPoint> PartCentres(const UngroupedSymbol& symbol)
{
    std::vector<SPoint> centres;
    for (const auto& part : symbol.parts)
        centres.push_back(CentreOf(*part));
    return centres;
}

// Builds the expected centres for a line along the x axis, where the distance along the line is x
// and the offset across it is y. An empty list stands for a wrapper that placed nothing.
std::vector<SPoint> OnXAxis(std::initializer_list<int> xs, int y = 0)
{
    std::vector<SPoint> points;
    for (int x : xs)
        points.emplace_back(x, y);
    return points;
}

// The connection's record: version 1, along and across; its base value is not stored.
Bytes ConnRecord(std::int32_t along, std::int32_t across)
{
    return Bytes().u8(1).i32(along).i32(across);
}

// A 10 x 6 quad centred on the origin.
CmdTestQuad* Quad()
{
    // The rectangle is given as left, top, right, bottom with y growing upward. Unequal sides make
    // a quarter turn visible, as 10 x 6 becomes 6 x 10. The caller owns the result.
    return new CmdTestQuad(SRect(-5, 3, 5, -3));
}

} // namespace

// --- the connection ----------------------------------------------------------------------

TEST(kLnConn, RecordKeepsBothOffsetsButNotTheBaseValue)
{
    // 123456 does not fit in 16 bits and -7 needs its sign, so the round trip fails if either
    // offset is stored too narrow or unsigned.
    kLnConn conn(-7, 123456);
    // Set to something other than zero so that a stored base value would show up, either as extra
    // bytes or as a 9 in the connection read back.
    conn.m_nValue = 9;
    const std::vector<BYTE> bytes = Store(conn);
    EXPECT_EQ(bytes, ConnRecord(-7, 123456).data);
    kLnConn read;
    Load(read, bytes);
    EXPECT_EQ(read.m_nAlong, -7);
    EXPECT_EQ(read.m_nAcross, 123456);
    EXPECT_EQ(read.m_nValue, 0);
    EXPECT_EQ(Store(read), bytes);

    kConn base;
    base.m_nValue = -2;
    // The plain connection does store its value, as 16 bits: -2 becomes 0xFFFE. The line
    // connection's record leaves this part out.
    EXPECT_EQ(Store(base), Bytes().u8(1).u16(0xFFFE).data);

    kLnConn copy;
    copy.m_nValue = 5;
    // Copying takes over the offsets but leaves the target's own base value, so 5 stays and the
    // source's 9 is not taken.
    copy.Copy(conn);
    EXPECT_EQ(copy.m_nAlong, -7);
    EXPECT_EQ(copy.m_nValue, 5);
}

TEST(kLnConn, ScalingRoundsHalvesTowardZeroAndPlacesBesideTheLine)
{
    // Half of 3 is 1.5 and becomes 1, half of -3 is -1.5 and becomes -1. Rounding halves away from
    // zero would give 2 and -2.
    kLnConn conn(3, -3);
    conn.Scale(0.5);
    EXPECT_EQ(conn.m_nAlong, 1);
    EXPECT_EQ(conn.m_nAcross, -1);

    // Positive offsets lie to the left of the direction of travel.
    const olLn up(SPoint(10, 0), SPoint(10, 100));
    // The line runs upward from (10, 0), so its left is toward smaller x: 40 along gives y = 40
    // and 5 across gives x = 10 - 5 = 5. The point is both returned and written to the argument,
    // and the angle comes back as a quarter turn in radians.
    kLnConn place(40, 5);
    SPoint point;
    double angle = 0.0;
    EXPECT_EQ(place.PlaceOnLine(point, up, angle), SPoint(5, 40));
    EXPECT_EQ(point, SPoint(5, 40));
    EXPECT_NEAR(angle, std::acos(0.0), 1e-12);
}

// --- the shape wrapper ---------------------------------------------------------------------

TEST(kMultiShapeWrap, CopiesFollowTheSpacingRules)
{
    const olLn line(SPoint(0, 0), SPoint(100, 0));
    struct Case {
        int along, across, spacing;
        std::vector<SPoint> centres;
    };
    // With a positive spacing the copies start at along and step on while they stay short of the
    // end: 10, 40, 70, and then 100 is the end itself and gets no copy. A start at 100 therefore
    // gives none, while a negative start is kept: -20, 25, 70, and 115 is too far.
    const Case cases[] = {
        {10, 0, 30, OnXAxis({10, 40, 70})},
        {10, 4, 30, OnXAxis({10, 40, 70}, 4)},
        {100, 0, 30, {}},
        {-20, 0, 45, OnXAxis({-20, 25, 70})},
        // One copy at along, even beyond the end: the line's own point query decides.
        {130, 0, 0, OnXAxis({130})},
        // One at each end; along is not used.
        {30, 0, -1, OnXAxis({0, 100})},
    };
    for (const Case& c : cases) {
        // The wrapper takes the prototype by reference and the test stays its owner. Declared
        // first, it also outlives the wrapper.
        std::unique_ptr<CmdTestQuad> prototype(Quad());
        kMultiShapeWrap wrap(*prototype, line, c.along, c.across, c.spacing);
        EXPECT_EQ(CopyCentres(wrap), c.centres) << c.along << " " << c.spacing;
        SRect expected;
        // The bounds run from the first copy's left edge to the last one's right edge, which works
        // because the centres are listed from left to right. For 10, 4, 30 that is left 5, top 7,
        // right 75, bottom 1. Without copies the expected rectangle stays as default-constructed.
        if (!c.centres.empty())
            expected = SRect(c.centres.front().x - 5, c.centres.front().y + 3, c.centres.back().x + 5,
                             c.centres.back().y - 3);
        SRect bounds;
        wrap.GetBounds(bounds);
        EXPECT_EQ(bounds, expected);
    }
}

TEST(kMultiShapeWrap, CopiesTurnWithTheLineAndTheSecondEndCopyIsMirrored)
{
    // A line of length 57.98: copies at 0 and 57.
    const olLn diagonal(SPoint(0, 0), SPoint(41, 41));
    // A quad whose first corner is its top left.
    std::unique_ptr<CmdTestQuad> prototype(Quad());
    kMultiShapeWrap wrap(*prototype, diagonal, 9, 0, -1);
    ASSERT_EQ(wrap.GetCopies().GetCount(), 2u);
    const auto& first = dynamic_cast<const CmdTestQuad&>(*wrap.GetCopies().GetMembers().front());
    const auto& second = dynamic_cast<const CmdTestQuad&>(*wrap.GetCopies().GetMembers().back());
    EXPECT_EQ(CentreOf(first), SPoint(0, 0));
    // The length is cut to 57 before the copy is placed, and its coordinates are whole numbers,
    // about (40, 40). That is 56.6 from the origin, hence the tolerance of one unit.
    EXPECT_NEAR(std::hypot(CentreOf(second).x, CentreOf(second).y), 57.0, 1.0);
    // Both turned by 45 degrees; the second mirrored first, so its first corner lies on
    // the other side of its centre along the line.
    const auto along = [](const CmdTestQuad& quad) {
        // Adding the x and y offsets from the centre gives a value whose sign tells the side along
        // a 45 degree line. The corner (-5, 3) turns to about (-5.7, -1.4), a sum below zero.
        // Mirrored first it is (5, 3) and turns to about (1.4, 5.7), a sum above zero.
        const SPoint c = CentreOf(quad);
        return (quad.m_corners[0].x - c.x) + (quad.m_corners[0].y - c.y);
    };
    EXPECT_LT(along(first), 0);
    EXPECT_GT(along(second), 0);
    EXPECT_NE(first.m_corners[0].x - CentreOf(first).x, 0);
}

TEST(kMultiShapeWrap, RecordHoldsPlacementPrototypeAndSpacingButNoCopies)
{
    const olLn line(SPoint(0, 0), SPoint(100, 0));
    std::unique_ptr<ShapeTestBox> prototype(new ShapeTestBox(SRect(-5, 5, 5, -5), 77));
    kMultiShapeWrap wrap(*prototype, line, 10, -4, 30);
    wrap.SetId(6);
    const std::vector<BYTE> bytes = Store(wrap);
    // The order of the fields is the file format: shape part, placement, prototype with its class
    // name, then spacing. Changing the order or a width breaks reading of stored records.
    EXPECT_EQ(bytes, Bytes()
                         .u8(1)
                         .add(ShapeRecord(6))
                         .add(ConnRecord(10, -4))
                         .newClass("ShapeTestBox")
                         .add(BoxData(0, SRect(-5, 5, 5, -5), 77))
                         .i32(30)
                         .data);

    kMultiShapeWrap read;
    Load(read, bytes);
    // The line is not part of the record either, so a wrapper that was just read has nothing
    // placed until Layout is called with the line.
    EXPECT_TRUE(read.GetCopies().IsEmpty());
    EXPECT_EQ(read.GetSpacing(), 30);
    EXPECT_EQ(Store(read), bytes);
    // Laid out again, it has what the original had.
    read.Layout(line);
    EXPECT_EQ(CopyCentres(read), CopyCentres(wrap));

    // A record without a prototype, and every cut record, are damaged.
    kMultiShapeWrap empty;
    EXPECT_THROW(Store(empty), CArchiveException);
    // The zero word stands where the prototype's class entry would be, so the read finds no
    // object. The spacing after it is present, which shows that the missing prototype alone is
    // enough for the exception.
    EXPECT_THROW(Load(empty, Bytes().u8(1).add(ShapeRecord(6)).add(ConnRecord(0, 0)).u16(0).i32(5).data),
                 CArchiveException);
    // Cuts the record at each length from zero bytes to one short of complete. A new wrapper for
    // each length keeps a failed read from affecting the next, and the length is printed when a
    // case fails.
    for (size_t n = 0; n < bytes.size(); ++n) {
        kMultiShapeWrap cut;
        EXPECT_THROW(Load(cut, std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n))),
                     CArchiveException)
            << n;
    }
}

TEST(kMultiShapeWrap, MovesTakeTheCopiesAndLayoutStartsAgainFromThePrototype)
{
    const olLn line(SPoint(0, 0), SPoint(100, 0));
    std::unique_ptr<CmdTestQuad> prototype(Quad());
    kMultiShapeWrap wrap(*prototype, line, 10, 0, 30);
    // A move shifts the placed copies and the bounds but neither the prototype nor the placement.
    // Layout computes from those two, so the shift is lost at the next layout: 15, 45, 75 at y = 7
    // go back to 10, 40, 70 at y = 0.
    wrap.MoveBy(SSize(5, 7));
    EXPECT_EQ(CopyCentres(wrap), OnXAxis({15, 45, 75}, 7));
    SRect bounds;
    wrap.GetBounds(bounds);
    EXPECT_EQ(bounds, SRect(10, 10, 80, 4));
    EXPECT_EQ(CentreOf(*wrap.GetPrototype()), SPoint(0, 0));
    wrap.Layout(line);
    EXPECT_EQ(CopyCentres(wrap), OnXAxis({10, 40, 70}));

    // A copy keeps the copies under their ids and a prototype of its own.
    std::unique_ptr<kShape> clone(wrap.Clone());
    auto& copy = dynamic_cast<kMultiShapeWrap&>(*clone);
    EXPECT_EQ(Ids(copy.GetCopies()), Ids(wrap.GetCopies()));
    EXPECT_EQ(CopyCentres(copy), CopyCentres(wrap));
    EXPECT_NE(copy.GetPrototype(), wrap.GetPrototype());
}

TEST(kMultiShapeWrap, ScalingTakesOffsetsAndAPositiveSpacingOnly)
{
    const olLn line(SPoint(0, 0), SPoint(100, 0));
    struct Case {
        int spacing, scaled;
    };
    // Zero and -1 select a way of placing and are not distances. Multiplied by 2, -1 would become
    // -2 and no longer mean one copy at each end, so these values must come through scaling
    // unchanged.
    for (const Case& c : {Case{30, 60}, Case{0, 0}, Case{-1, -1}}) {
        std::unique_ptr<CmdTestQuad> prototype(Quad());
        kMultiShapeWrap shapes(*prototype, line, 10, -3, c.spacing);
        shapes.Scale(2.0);
        EXPECT_EQ(shapes.GetPlacement().m_nAlong, 20);
        EXPECT_EQ(shapes.GetPlacement().m_nAcross, -6);
        EXPECT_EQ(shapes.GetSpacing(), c.scaled);
        SRect prototypeBounds;
        shapes.GetPrototype()->GetBounds(prototypeBounds);
        EXPECT_EQ(prototypeBounds, SRect(-10, 6, 10, -6));

        const cfRect box(SPoint(0, 0), 20, 10, 0.0);
        kMultiFigWrap figures(box, line, 10, -3, c.spacing);
        // The figure wrapper has two scaling calls. ScaleBy is used here for the prototype,
        // offsets and spacing; the last test in this file goes through Scale, which also changes
        // the line width in the style.
        figures.ScaleBy(2.0);
        EXPECT_EQ(figures.GetPlacement().m_nAlong, 20);
        EXPECT_EQ(figures.GetPlacement().m_nAcross, -6);
        EXPECT_EQ(figures.GetSpacing(), c.scaled);
        EXPECT_EQ(figures.GetPrototype()->GetBounds(), SRect(-20, 10, 20, -10));
    }
}

TEST(kMultiShapeWrap, ThePrototypeTurnsAboutItsOwnCentre)
{
    const olLn line(SPoint(0, 0), SPoint(100, 0));
    const cfRect box(SPoint(0, 0), 20, 10, 0.0);
    kMultiFigWrap figures(box, line, 10, 0, 0);
    // A quarter turn swaps the sides: 20 x 10 becomes 10 x 20 here, and the quad's 10 x 6 becomes
    // 6 x 10 below. The centre stays at the origin in both cases.
    figures.ForwardSlot31(std::numbers::pi / 2);
    EXPECT_EQ(figures.GetPrototype()->GetBounds(), SRect(-5, 10, 5, -10));

    std::unique_ptr<CmdTestQuad> prototype(Quad());
    kMultiShapeWrap shapes(*prototype, line, 10, 0, 0);
    shapes.ForwardTransform(std::numbers::pi / 2);
    SRect turned;
    shapes.GetPrototype()->GetBounds(turned);
    EXPECT_EQ(turned, SRect(-3, 5, 3, -5));
}

TEST(kMultiShapeWrap, HitsNeedTheGrownBoundsThenACopyWithinTheToleranceGiven)
{
    const olLn line(SPoint(0, 0), SPoint(100, 0));
    std::unique_ptr<ShapeTestBox> prototype(new ShapeTestBox(SRect(-5, 5, 5, -5)));
    kMultiShapeWrap wrap(*prototype, line, 10, 0, 30); // boxes 5..15, 35..45, 65..75
    wrap.GetStyle().SetLineWidth(10);                  // margin 6
    // Adds up how often the copies were asked for a hit and sets their counters back to zero. It
    // must be called after each hit test, also where the result is dropped, or the next count
    // includes the earlier questions.
    const auto asked = [&] {
        int n = 0;
        for (const auto& copy : wrap.GetCopies().GetMembers()) {
            n += dynamic_cast<const ShapeTestBox&>(*copy).hitTests;
            dynamic_cast<const ShapeTestBox&>(*copy).hitTests = 0;
        }
        return n;
    };
    EXPECT_TRUE(wrap.HitTest(SPoint(40, 0), 1.0));
    asked();
    // Within the margin of the bounds, but 3 away from the last box: only a tolerance
    // above 3 reaches it; the wrapper's own width does not widen the copies' test.
    EXPECT_FALSE(wrap.HitTest(SPoint(78, 0), 1.0));
    // A count above zero shows that the bounds let the point through and the copies turned it
    // down. The false result alone could not tell this from a rejection by the bounds.
    EXPECT_GT(asked(), 0);
    EXPECT_TRUE(wrap.HitTest(SPoint(78, 0), 3.5));
    asked();
    // Beyond the grown bounds (75 + 6) no copy is asked.
    EXPECT_FALSE(wrap.HitTest(SPoint(82, 0), 1.0));
    EXPECT_EQ(asked(), 0);
    // The point lies 5 from the box ending at 15 and 15 from the one starting at 35; the nearer
    // one counts. The line width of 10 takes nothing off here, unlike in the figure wrapper. With
    // no copies the distance is the never-hit value.
    EXPECT_DOUBLE_EQ(wrap.Distance(SPoint(20, 0)), 5.0);
    EXPECT_EQ(kMultiShapeWrap().Distance(SPoint(0, 0)), kShape::kNeverHit);
}

TEST(kMultiShapeWrap, UngroupingGivesASymbolOfTheCopiesWithTheWrappersStyle)
{
    UngroupServices services;
    const olLn line(SPoint(0, 0), SPoint(100, 0));
    std::unique_ptr<CmdTestQuad> prototype(Quad());
    kMultiShapeWrap wrap(*prototype, line, 10, 0, 30);
    wrap.GetStyle().SetLineColor(0x0000FF);
    // The result is a new shape owned by the test, while the wrapper keeps its copies. The
    // services object is declared first and so is still there when the symbol and its parts are
    // destroyed.
    std::unique_ptr<kShape> symbol(wrap.CloneForUngroup(services.Environment()));
    auto* made = dynamic_cast<UngroupedSymbol*>(symbol.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(PartCentres(*made), OnXAxis({10, 40, 70}));
    COLORREF color = 0;
    ASSERT_TRUE(made->GetStyle().GetLineColor(color));
    EXPECT_EQ(color, 0x0000FFu);

    // Without copies there is nothing to group.
    kMultiShapeWrap none(*prototype, line, 200, 0, 30);
    // The start at 200 lies past the end at 100, so the layout made no copies. Callers must be
    // ready for a null result.
    EXPECT_EQ(none.CloneForUngroup(services.Environment()), nullptr);
}

TEST(kMultiShapeWrap, StylesReachEveryCopy)
{
    const olLn line(SPoint(0, 0), SPoint(100, 0));
    std::unique_ptr<CmdTestQuad> prototype(Quad());
    kMultiShapeWrap wrap(*prototype, line, 10, 0, 30);
    wrap.GetStyle().SetLineWidth(5);
    wrap.PushStyleToChildren();
    for (const auto& copy : wrap.GetCopies().GetMembers())
        EXPECT_EQ(copy->LineWidth(), 5u);

    // The copies take the given chain with the wrapper's own settings over it; the
    // wrapper keeps what it sets and takes the rest.
    struct Case {
        int own, copies;
    };
    // An own width of 0 means that the wrapper sets none, so the given 7 reaches the copies. With
    // 3 set, the wrapper's value wins over the given 7, in the copies and in the wrapper itself.
    for (const Case& c : {Case{0, 7}, Case{3, 3}}) {
        kStyleHead given;
        given.SetLineWidth(7);
        kMultiShapeWrap fresh(*prototype, line, 10, 0, 30);
        if (c.own)
            fresh.GetStyle().SetLineWidth(static_cast<WORD>(c.own));
        fresh.ApplyStyle(given);
        for (const auto& copy : fresh.GetCopies().GetMembers())
            EXPECT_EQ(copy->LineWidth(), static_cast<unsigned>(c.copies)) << c.own;
        EXPECT_EQ(fresh.LineWidth(), static_cast<unsigned>(c.copies));
    }
}

// --- the figure wrapper --------------------------------------------------------------------

TEST(kMultiFigWrap, RepeatsStopHalfAFigureBeforeTheEnd)
{
    const olLn line(SPoint(0, 0), SPoint(100, 0));
    struct Case {
        int width, along, spacing;
        std::vector<SPoint> centres;
    };
    // Here the width of the figure limits the repeats. A width of 20 leaves 100 - 10 = 90, so 10,
    // 40, 70 fit and 100 does not. A width of 70 leaves 100 - 35 = 65, so 70 drops out. With
    // spacing 0 the limit does not apply, and 130 is placed.
    const Case cases[] = {
        {20, 10, 30, OnXAxis({10, 40, 70})},
        {70, 10, 30, OnXAxis({10, 40})},
        {20, 100, 30, {}},
        {20, 130, 0, OnXAxis({130})},
        // One at along and one as far from the end.
        {20, 5, -1, OnXAxis({5, 95})},
    };
    for (const Case& c : cases) {
        const cfRect box(SPoint(0, 0), c.width, 10, 0.0);
        kMultiFigWrap wrap(box, line, c.along, 0, c.spacing);
        EXPECT_EQ(FigureCentres(wrap), c.centres) << c.width << " " << c.along;
    }
}

TEST(kMultiFigWrap, TheEndFigureIsMirroredAndTheLengthTruncated)
{
    const olLn diagonal(SPoint(0, 0), SPoint(41, 41)); // 57.98 long
    const olLn slanted(SPoint(0, 0), SPoint(10, 4));   // start at the left
    // The slanted line's own centre is (5, 2), yet the first figure is centred 5 along the line:
    // layout puts the figure's centre on the placement point and does not add its old position.
    // The second stands at 57 - 5 = 52, counted from the length without its fraction.
    kMultiFigWrap wrap(slanted, diagonal, 5, 0, -1);
    ASSERT_EQ(wrap.GetFigures().GetCount(), 2);
    const auto& first = dynamic_cast<const olLn&>(*wrap.GetFigures().GetMembers().front());
    const auto& second = dynamic_cast<const olLn&>(*wrap.GetFigures().GetMembers().back());
    const SPoint a = first.GetBounds().Center();
    const SPoint b = second.GetBounds().Center();
    EXPECT_NEAR(std::hypot(a.x, a.y), 5.0, 1.0);
    EXPECT_NEAR(std::hypot(b.x, b.y), 52.0, 1.0);
    // Turned by 45 degrees, the first runs up the line from its start, the mirrored one
    // back down it.
    const auto forward = [](const olLn& l) { return (l.end.x - l.start.x) + (l.end.y - l.start.y); };
    EXPECT_GT(forward(first), 0);
    EXPECT_LT(forward(second), 0);
}

TEST(kMultiFigWrap, RecordRoundTripsAndNeedsAFigure)
{
    const olLn line(SPoint(0, 0), SPoint(100, 0));
    const olLn tick(SPoint(0, -3), SPoint(0, 3));
    kMultiFigWrap wrap(tick, line, 10, 2, 25);
    wrap.SetId(3);
    const std::vector<BYTE> bytes = Store(wrap);
    // The figure's coordinates are stored as 16-bit words, so -3 appears as 0xFFFD, while the
    // offsets and the spacing take 32 bits. Reading has to use the same widths in the same order.
    EXPECT_EQ(bytes, Bytes()
                         .u8(1)
                         .add(ShapeRecord(3))
                         .add(ConnRecord(10, 2))
                         .newClass("olLn")
                         .u8(1)
                         .u8(1).u16(0).u16(0xFFFD)
                         .u8(1).u16(0).u16(3)
                         .i32(25)
                         .data);
    kMultiFigWrap read;
    Load(read, bytes);
    EXPECT_TRUE(read.GetFigures().IsEmpty());
    EXPECT_EQ(Store(read), bytes);
    read.Layout(line);
    EXPECT_EQ(FigureCentres(read), FigureCentres(wrap));

    // A shape where a figure belongs is a damaged record.
    const std::vector<BYTE> shapeInside =
        Bytes().u8(1).add(ShapeRecord(3)).add(ConnRecord(0, 0)).newClass("CmdTestQuad").u8(1).add(ShapeRecord(0)).data;
    kMultiFigWrap wrong;
    // The class in this record is a known one but not a figure, so the kind of the object has to
    // be checked and not just its presence. The wrapper is then still without a prototype, which
    // is why storing it throws as well.
    EXPECT_THROW(Load(wrong, shapeInside), CArchiveException);
    EXPECT_THROW(Store(wrong), CArchiveException);
}

TEST(kMultiFigWrap, FilledFiguresAreHitInsideHollowOnesNearTheOutline)
{
    const olLn line(SPoint(0, 0), SPoint(100, 0));
    const cfRect box(SPoint(0, 0), 20, 10, 0.0);
    kMultiFigWrap wrap(box, line, 10, 0, 30); // boxes 0..20, 30..50, 60..80
    EXPECT_TRUE(wrap.HitTest(SPoint(40, 0), 1.0));
    EXPECT_DOUBLE_EQ(wrap.Distance(SPoint(40, 0)), 0.0);
    // Without a fill only the outline counts. The centre is 5 from the nearest edge and the margin
    // takes off 1, which leaves 4, above the tolerance of 1.
    wrap.GetStyle().SetNoFill();
    EXPECT_FALSE(wrap.HitTest(SPoint(40, 0), 1.0));
    EXPECT_DOUBLE_EQ(wrap.Distance(SPoint(40, 0)), 4.0); // 5 to the outline, less 0 / 2 + 1
    // The figures are tested with the margin: the line width widens them.
    EXPECT_FALSE(wrap.HitTest(SPoint(40, 2), 1.0));
    // The point (40, 2) is 3 from the top edge. Before, the margin of 1 left 2, a miss; now the
    // margin of 4 covers it. A distance does not go below zero: at (40, 4) it is 1 - 4, reported
    // as 0. The bounds grow to 84, so a point at 85 stays outside.
    wrap.GetStyle().SetLineWidth(6); // margin 4
    EXPECT_TRUE(wrap.HitTest(SPoint(40, 2), 1.0));
    EXPECT_DOUBLE_EQ(wrap.Distance(SPoint(40, 0)), 1.0);
    EXPECT_DOUBLE_EQ(wrap.Distance(SPoint(40, 4)), 0.0);
    // Outside the grown bounds nothing hits.
    EXPECT_FALSE(wrap.HitTest(SPoint(85, 0), 1.0));
}

TEST(kMultiFigWrap, TopInRangeIsRaisedByHalfTheLineWidth)
{
    const olLn line(SPoint(0, 0), SPoint(100, 0));
    const cfRect box(SPoint(0, 0), 20, 10, 0.0);
    kMultiFigWrap figures(box, line, 10, 0, 30);
    figures.GetStyle().SetLineWidth(9);
    int top = -99;
    // The last box ends at 80, and touching the range is no overlap. With nothing in range the
    // result is 0 and the output argument keeps its old value, so callers must look at the result
    // first.
    EXPECT_EQ(figures.GetTopInRange(80, 90, top), 0);
    EXPECT_EQ(top, -99);
    EXPECT_EQ(figures.GetTopInRange(19, 31, top), 1);
    // The box's top edge is 5, and half of 9 in whole units is 4, which makes 9. The shape wrapper
    // below reports the copy's plain top, 3, although its line width is also 9.
    EXPECT_EQ(top, 9);

    std::unique_ptr<CmdTestQuad> prototype(Quad());
    kMultiShapeWrap shapes(*prototype, line, 10, 0, 30);
    shapes.GetStyle().SetLineWidth(9);
    EXPECT_EQ(shapes.GetTopInRange(15, 35, top), 0); // touching edges do not overlap
    EXPECT_EQ(shapes.GetTopInRange(14, 36, top), 1);
    EXPECT_EQ(top, 3);
}

TEST(kMultiFigWrap, FlippingSidesMirrorsThePrototypeAcrossTheLine)
{
    const olLn line(SPoint(0, 0), SPoint(100, 0));
    const cfRect box(SPoint(0, 10), 20, 4, 0.0);
    // The box already sits at y = 10 and the placement is also 10 across, yet the figure lands at
    // 10 and not 20. The placement decides the position, and the box's own centre is not added.
    kMultiFigWrap figures(box, line, 10, 10, 0);
    EXPECT_EQ(FigureCentres(figures), OnXAxis({10}, 10));
    // Changes the sign of the offset across and mirrors the prototype about the line's axis. The
    // figures move to the other side with the next Layout, so a caller has to lay out again after
    // flipping.
    figures.FlipSide();
    EXPECT_EQ(figures.GetPlacement().m_nAcross, -10);
    EXPECT_EQ(figures.GetPrototype()->GetCentre(), SPoint(0, -10));
    figures.Layout(line);
    EXPECT_EQ(FigureCentres(figures), OnXAxis({10}, -10));

    std::unique_ptr<CmdTestQuad> quad(new CmdTestQuad(SRect(-5, 13, 5, 7)));
    kMultiShapeWrap shapes(*quad, line, 10, 10, 0);
    shapes.FlipSide();
    EXPECT_EQ(shapes.GetPlacement().m_nAcross, -10);
    EXPECT_EQ(CentreOf(*shapes.GetPrototype()), SPoint(0, -10));
}

TEST(kMultiFigWrap, UngroupingWrapsEachPlacedFigure)
{
    UngroupServices services;
    // Ungrouping needs both helpers: the factory turns each placed figure into a shape, and the
    // services group those shapes into one symbol. Neither changes a centre, so the parts can be
    // checked against the layout.
    QuadFactory factory;
    const olLn line(SPoint(0, 0), SPoint(100, 0));
    const cfRect box(SPoint(0, 0), 20, 10, 0.0);
    kMultiFigWrap wrap(box, line, 10, 0, 30);
    wrap.GetStyle().SetLineWidth(4);
    std::unique_ptr<kShape> symbol(wrap.CloneForUngroup(services.Environment()));
    auto* made = dynamic_cast<UngroupedSymbol*>(symbol.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(PartCentres(*made), OnXAxis({10, 40, 70}));
    EXPECT_EQ(made->LineWidth(), 4u);
}

TEST(kSymbolServices, RepeatedPartsAreMadeByTheModelItself)
{
    // Leaves the two makers of repeated parts to the base class, so the calls below run the base
    // class's own versions.
    struct Plain : kSymbolServices {
        kShape* MakeLabelBox(const SPoint&, int, int) override { return nullptr; }
        kShape* MakeIcon(std::vector<kShape*>&) override { return nullptr; }
        std::unique_ptr<kDrawing> LoadDrawing(kEnvironment&, const std::string&, const std::string&) override { return nullptr; }
        kShape* MakeSymbolImage(kDrawing&, const kScale&) override { return nullptr; }
    } services;
    const olLn line(SPoint(0, 0), SPoint(100, 0));
    const cfRect box(SPoint(0, 0), 20, 10, 0.0);
    std::unique_ptr<kShape> figures(services.MakeMultiFigWrap(box, line, 10, 0, 30));
    ASSERT_TRUE(figures && figures->IsKindOf(RUNTIME_CLASS(kMultiFigWrap)));
    EXPECT_EQ(FigureCentres(dynamic_cast<kMultiFigWrap&>(*figures)), OnXAxis({10, 40, 70}));
    std::unique_ptr<CmdTestQuad> prototype(Quad());
    std::unique_ptr<kShape> shapes(services.MakeMultiShapeWrap(*prototype, line, 0, 0, 0));
    ASSERT_TRUE(shapes && shapes->IsKindOf(RUNTIME_CLASS(kMultiShapeWrap)));
    EXPECT_EQ(CopyCentres(dynamic_cast<kMultiShapeWrap&>(*shapes)), OnXAxis({0}));
}

// The figure wrapper's scaling, geometrically: its line width through the style chain, its
// prototype figure about the origin, the placement's offsets and a positive spacing, each
// rounded to the nearest unit; the figures placed before stay until the next layout, and
// the bounds drawn before are forgotten.
TEST(kMultiFigWrap, ScalingTakesStyleFigureOffsetsAndSpacingAndForgetsTheDrawnBounds)
{
    const olLn line(SPoint(0, 0), SPoint(200, 0));
    const cfRect box(SPoint(0, 0), 20, 12, 0.0);
    kMultiFigWrap figures(box, line, 10, -3, 7);
    figures.GetStyle().SetLineWidth(6);
    // Kept from before the scaling, to show later that the placed figures did not change with the
    // prototype.
    const SRect placed = figures.GetFigures().GetBounds();
    CDC dc;
    ASSERT_TRUE(dc.CreateRecordingDC(RecordingBackEnd::DefaultInfo()));
    Sdc sdc(&dc, kScale(kPaperInch, kWorldFoot, 10.0, 100), ModuleSettings());
    sdc.SetZoom(1.0, RECT{0, 0, 400, 300}, SPoint(100, 0));
    // Drawing comes before Scale on purpose: it gives the wrapper drawn bounds to forget. Without
    // this call the check after scaling could not catch old bounds being kept.
    figures.Draw(sdc);

    figures.Scale(1.5);
    WORD width = 0;
    ASSERT_TRUE(figures.GetStyle().GetLineWidth(width));
    EXPECT_EQ(width, 9);
    EXPECT_EQ(figures.GetPrototype()->GetBounds(), SRect(-15, 9, 15, -9));
    EXPECT_EQ(figures.GetPlacement().m_nAlong, 15);
    EXPECT_EQ(figures.GetPlacement().m_nAcross, -4); // -4.5: halves round toward zero
    EXPECT_EQ(figures.GetSpacing(), 10);              // 10.5 likewise
    EXPECT_EQ(figures.GetFigures().GetBounds(), placed);
    // Without a cached picture the bounds are those of the figures as drawn now.
    SRect bounds;
    // Asked after scaling but before the new layout, so the result must reflect the old figures
    // drawn with the new line width of 9.
    figures.GetBoundsWithHandles(bounds, sdc, false);
    EXPECT_EQ(bounds, figures.GetFigures().GetDrawBounds(sdc, FALSE));

    // Laid out again, the copies are the scaled prototype every 10 units.
    figures.Layout(line);
    ASSERT_GE(figures.GetFigures().GetCount(), 2);
    const auto& members = figures.GetFigures().GetMembers();
    const SRect first = members.front()->GetBounds();
    const SRect second = (*std::next(members.begin()))->GetBounds();
    EXPECT_EQ(first.Width(), 30);
    // The spacing is measured from figure to figure and not as a gap. Figures 30 wide that repeat
    // every 10 units overlap, and as their widths are equal the left edges are as far apart as the
    // centres.
    EXPECT_EQ(second.left - first.left, 10);
}
