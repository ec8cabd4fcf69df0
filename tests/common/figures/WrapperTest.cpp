// The figure wrappers: every question passed on to the figure inside, the few answers of
// their own, and the figure replaced while the wrapper stays.
#include "FigureTestSupport.h"

#include "common/application/kSettings.h"
#include "common/figures/cfWrap.h"
#include "common/figures/kIntersectColl.h"
#include "common/figures/kSingleIntersectColl.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/figures/olWrap.h"
#include "common/geometry/Matrix.h"

#include <memory>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// An outline that cannot be copied.
class Uncopyable : public olLn
{
public:
    Uncopyable() : olLn({0, 0}, {1, 1}) {}
    // A null clone stands for a copy that could not be made. SetFigureCopy then has nothing to
    // install and must keep the figure it already holds, which
    // TheHeldFigureIsReplacedOnlyByARealOne checks.
    kFigure* Clone() const override { return nullptr; }
};

// A closed figure that does not turn.
class Fixed : public closedFigure
{
public:
    explicit Fixed(const SRect& bounds) : box(bounds) {}
    SRect GetBounds() const override { return box; }
    void Offset(const SSize& size) override { box.Offset(size); }
    // Opposes the wrapper's own answer of true, so a CanRotate call that was passed on would show
    // up at once.
    bool CanRotate() const override { return false; }
    // From here on the answers are arbitrary but distinctive. None is a likely default, so when
    // the wrapper returns one it can only have come from this figure.
    double GetAngle() const override { return 0.5; }
    int GetWidth() const override { return 77; }
    SPoint GetFrameCentre() const override { return {1, 2}; }
    bool IsInside(const SPoint& p) const override { return box.Contains(p); }
    kFigure* Clone() const override { return new Fixed(box); }
    UINT GetNameId() const override { return 54; }
    UINT GetHintId() const override { return 72; }
    // Counts calls instead of acting on them, so a test can prove that the hook was not passed on.
    void ReservedHook(int, int) override { ++hooked; }

    SRect box;
    int hooked = 0;
};

class WrapperTest : public FigureTest
{
};

TEST_F(WrapperTest, AFreshOutlineWrapperHoldsTheDefaultDiagonal)
{
    const olWrap wrap;
    // The diagonal from (0, 0) to (100, 100) is 100 times the square root of 2 long, about 141.42.
    EXPECT_NEAR(wrap.GetLength(), 141.42, 0.01);
    EXPECT_EQ(wrap.GetStart(), SPoint(0, 0));
    EXPECT_EQ(wrap.GetEnd(), SPoint(100, 100));
    EXPECT_EQ(wrap.GetNameId(), 31u);
    EXPECT_EQ(wrap.GetHintId(), 68u);
    EXPECT_TRUE(wrap.IsStraight());
    EXPECT_FALSE(wrap.ReservedFlag());
}

TEST_F(WrapperTest, EveryQuestionIsAnsweredByTheFigureInside)
{
    kSettings& settings = m_world.Store();
    // The last point is the centre, so the radius is the root of 200² + 100², about 223.6. Going
    // clockwise from left to right the arc passes over the top, at y = -100 + 223.6 = 123.6. The
    // probes below at (200, 123) and (200, 124) therefore lie on or right beside the curve.
    const olArc arc({0, 0}, {400, 0}, olArc::kClockwise, {200, -100});
    olWrap wrap;
    wrap.SetFigureCopy(arc);
    // The arc lives on the stack and must not end up owned by the wrapper, so a different address
    // has to be held. The cast makes both sides pointers to the same base type.
    EXPECT_NE(&wrap.GetFigure(), static_cast<const outlineFigure*>(&arc));
    EXPECT_EQ(wrap.GetNameId(), 32u);
    EXPECT_EQ(wrap.GetBounds(), arc.GetBounds());
    EXPECT_EQ(wrap.GetMidpoint(), arc.GetMidpoint());
    EXPECT_EQ(wrap.GetLength(), arc.GetLength());
    EXPECT_EQ(wrap.PointAtDistance(100), arc.PointAtDistance(100));
    EXPECT_EQ(wrap.OffsetPerpendicular({200, 123}, 10), arc.OffsetPerpendicular({200, 123}, 10));
    // Two separate outputs, so the angle written through the wrapper is compared with the one from
    // the bare arc and not with itself.
    double a1 = 0, a2 = 0;
    EXPECT_EQ(wrap.PointAndAngleAt(50, 3, &a1), arc.PointAndAngleAt(50, 3, &a2));
    EXPECT_EQ(a1, a2);
    EXPECT_EQ(wrap.NearestPoint({10, 300}), arc.NearestPoint({10, 300}));
    EXPECT_EQ(wrap.Distance({10, 300}), arc.Distance({10, 300}));
    EXPECT_EQ(wrap.HitTest({200, 124}, 3), arc.HitTest({200, 124}, 3));
    EXPECT_EQ(wrap.DistanceAlong({200, 123}), arc.DistanceAlong({200, 123}));
    int kind = 0, index = 0;
    double angle = 0;
    EXPECT_TRUE(wrap.HitGrip(arc.GetMidpoint(), kind, index, angle));
    EXPECT_EQ(kind, 4);
    std::string d1, d2;
    wrap.Describe(d1, kFigureScale, settings);
    arc.Describe(d2, kFigureScale, settings);
    EXPECT_EQ(d1, d2);

    // A clone of the wrapper is a clone of the figure inside, not a wrapper.
    std::unique_ptr<kFigure> clone(wrap.Clone());
    EXPECT_TRUE(dynamic_cast<olArc*>(clone.get()));
    // Like the clone, the parallel copy belongs to the caller and has the type of the held figure.
    std::unique_ptr<outlineFigure> copy(wrap.ParallelCopy(20));
    EXPECT_TRUE(dynamic_cast<olArc*>(copy.get()));

    // Edits reach the figure inside; the placements go through its bounds and offset.
    wrap.MoveTopTo(1000);
    EXPECT_EQ(wrap.GetBounds().top, 1000);
    // With the arguments 2, 0, 0 the start point is the one dragged, and it lands exactly on the
    // given position.
    wrap.MoveGrip({0, 1}, 2, 0, 0);
    EXPECT_EQ(wrap.GetStart(), SPoint(0, 1));
    // Taking the ends from a line also makes the held arc straight, which the tracking output
    // below relies on: a single LineTo to the end point.
    wrap.SetEndsFrom(olLn({5, 5}, {50, 5}));
    EXPECT_TRUE(wrap.IsStraight());
    EXPECT_EQ(wrap.GetEnd(), SPoint(50, 5));

    // Drops whatever was recorded earlier, because the comparison below demands exactly one
    // LineTo.
    Recorder().Clear();
    wrap.DrawTracking(sdc());
    EXPECT_EQ(LinesStartingWith("LineTo"), std::vector<std::string>{"LineTo(50,5)"});
}

TEST_F(WrapperTest, TheHeldFigureIsReplacedOnlyByARealOne)
{
    olWrap wrap;
    // Allocated with new because SetFigure takes ownership; the test never deletes it.
    auto* arc = new olArc({0, 0}, {10, 0}, olArc::kStraight, {0, 0});
    wrap.SetFigure(arc);
    EXPECT_EQ(&wrap.GetFigure(), arc);
    wrap.SetFigure(nullptr);
    EXPECT_EQ(&wrap.GetFigure(), arc);
    wrap.SetFigure(arc); // already held: not deleted
    EXPECT_EQ(&wrap.GetFigure(), arc);
    wrap.SetFigure(&wrap); // would hold itself
    EXPECT_EQ(&wrap.GetFigure(), arc);
    // The clone is null here, so this has to end like SetFigure(nullptr): the arc stays.
    wrap.SetFigureCopy(Uncopyable());
    EXPECT_EQ(&wrap.GetFigure(), arc);
}

TEST_F(WrapperTest, AnIntersectionWithAWrapperIsOneWithTheFigureInside)
{
    olWrap wrap;
    // Centre (0, 0) and radius 100, clockwise from the left end to the right one, so this is the
    // upper half circle with its top at (0, 100). The vertical line from y = -50 to y = 500 meets
    // it there and nowhere else.
    wrap.SetFigure(new olArc({-100, 0}, {100, 0}, olArc::kClockwise, {0, 0}));
    const olLn cross({0, -50}, {0, 500});
    kSingleIntersectColl viaWrapper, direct;
    EXPECT_NE(wrap.Intersect(cross, viaWrapper, false), 0);
    EXPECT_NE(wrap.GetFigure().Intersect(cross, direct, false), 0);
    EXPECT_EQ(viaWrapper.hit, SPoint(0, 100));
    EXPECT_EQ(viaWrapper.hit, direct.hit);
    EXPECT_EQ(viaWrapper.hitPos1, direct.hitPos1);
    EXPECT_EQ(viaWrapper.hitPos2, direct.hitPos2);
    kSingleIntersectColl other;
    // Now the wrapper is the argument and not the figure asked, so the line must look through it
    // as well.
    EXPECT_NE(cross.Intersect(wrap, other, false), 0);
    EXPECT_EQ(other.hit, SPoint(0, 100));
    // The first position belongs to the figure that was asked and the second to its argument.
    // Asking the line instead of the arc therefore swaps the two.
    EXPECT_EQ(other.hitPos1, direct.hitPos2);
    EXPECT_EQ(other.hitPos2, direct.hitPos1);
}

TEST_F(WrapperTest, AClosedWrapperPassesOnAllButItsOwnAnswers)
{
    cfWrap wrap;
    // The raw pointer stays usable for checking the counter because the wrapper owns the figure
    // and keeps it until the end of the test.
    auto* inside = new Fixed(SRect(0, 10, 20, 0));
    wrap.SetFigure(inside);
    wrap.ReservedHook(1, 2);
    EXPECT_EQ(inside->hooked, 0) << "the hook stays with the wrapper";
    // True although the figure inside says false: this is one of the answers the wrapper gives
    // itself.
    EXPECT_TRUE(wrap.CanRotate());
    EXPECT_FALSE(wrap.ReservedFlag());
    EXPECT_EQ(wrap.GetNameId(), 54u);
    EXPECT_EQ(wrap.GetHintId(), 72u);
    EXPECT_EQ(wrap.GetAngle(), 0.5);
    EXPECT_EQ(wrap.GetWidth(), 77);
    EXPECT_EQ(wrap.GetFrameCentre(), SPoint(1, 2));
    EXPECT_TRUE(wrap.IsInside({5, 5}));
    // The left edge goes from 0 to 100, so the held box is offset by 100 and its right edge goes
    // from 20 to 120. The heights stay as they were.
    wrap.MoveLeftTo(100);
    EXPECT_EQ(wrap.GetBounds(), SRect(100, 10, 120, 0));
    std::unique_ptr<kFigure> clone(wrap.Clone());
    EXPECT_TRUE(dynamic_cast<Fixed*>(clone.get()));
}

TEST_F(WrapperTest, AnEmptyClosedWrapperAnswersLikeAPlainClosedFigure)
{
    kSettings& settings = m_world.Store();
    cfWrap wrap;
    // Unlike the outline wrapper, which starts with a line, this one starts with no figure. Each
    // call below therefore has to cope with a null pointer inside.
    EXPECT_EQ(wrap.GetFigure(), nullptr);
    EXPECT_EQ(wrap.GetBounds(), SRect(0, 0, 0, 0));
    EXPECT_EQ(wrap.Clone(), nullptr);
    EXPECT_EQ(wrap.WrapInShape(ModuleEnvironment()), nullptr);
    EXPECT_EQ(wrap.GetNameId(), 0u);
    EXPECT_FALSE(wrap.HitTest({0, 0}, 5));
    int kind = 0, index = 0;
    double angle = 0;
    EXPECT_FALSE(wrap.HitGrip({0, 0}, kind, index, angle));
    // The edits and the drawing have no result to compare. They pass by returning without reaching
    // for the absent figure.
    wrap.Offset(SSize(5, 5));
    wrap.Rotate(1.0, SPoint(0, 0));
    Matrix m(3, 3);
    wrap.Transform(m);
    wrap.Draw(sdc());
    kHandleList handles;
    wrap.CreateHandles(sdc(), handles);
    EXPECT_TRUE(handles.empty());
    std::string text;
    wrap.Describe(text, kFigureScale, settings);
    // Describing nothing leaves the text empty.
    EXPECT_EQ(text, "");
    EXPECT_TRUE(wrap.CanRotate());
}

} // namespace
