// What every figure inherits: the defaults of the root, the placements through Offset,
// creation drags of outlines and closed figures, wrapping in shapes through the installed
// factory, the closed-figure frame queries and conversions, and dash pieces.
#include "FigureTestSupport.h"

#include "common/application/kSettings.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/figures/closedFigure.h"
#include "common/figures/FigureShapeFactory.h"
#include "common/figures/kIntersectColl.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/styles/ksDrawTracker.h"
#include "platform/base/CRuntimeClass.h"
#include "tests/support/common/context/RecordingIntWindow.h"

#include <memory>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/application/ScopedService.h"

namespace {

// A figure that knows only its bounds and how to move.
class BoxFigure : public kFigure
{
public:
    explicit BoxFigure(const SRect& bounds) : box(bounds) {}
    SRect GetBounds() const override { return box; }
    // Counts the calls, so a test can tell a single move from two moves that end in the same
    // place.
    void Offset(const SSize& size) override
    {
        box.Offset(size);
        ++offsets;
    }
    // Only notes its arguments and leaves the box unturned; the tests check what the base class
    // passes in.
    void Rotate(double angle, const SPoint& pivot) override
    {
        turned = angle;
        turnedAbout = pivot;
    }
    // Appends to the text instead of replacing it, so being called twice would show as "boxbox".
    void Describe(std::string& text, const kScale&, kSettings&) const override { text += "box"; }
    void Draw(Sdc&) override { ++draws; }

    SRect box;
    int offsets = 0;
    int draws = 0;
    double turned = 0;
    SPoint turnedAbout;
};

// The sides are 3 units long so that the rounding of the centre shows. The centre of (0, 3, 3, 0)
// is (1, 1), so moving it to (100, 100) is an offset of 99 both ways and gives (99, 102, 102, 99).
// The edge placements keep the size: the top going from 3 to 50 takes the bottom from 0 to 47.
TEST(FigureDefaults, PlacementsMoveByOneOffsetEach)
{
    const struct {
        const char* name;
        std::function<void(kFigure&)> place;
        SRect expected;
    } cases[] = {
        {"centre", [](kFigure& f) { f.MoveCentreTo({100, 100}); }, SRect(99, 102, 102, 99)},
        {"top", [](kFigure& f) { f.MoveTopTo(50); }, SRect(0, 50, 3, 47)},
        {"bottom", [](kFigure& f) { f.MoveBottomTo(-10); }, SRect(0, -7, 3, -10)},
        {"left", [](kFigure& f) { f.MoveLeftTo(-20); }, SRect(-20, 3, -17, 0)},
        {"right", [](kFigure& f) { f.MoveRightTo(20); }, SRect(17, 3, 20, 0)},
    };
    for (const auto& c : cases) {
        // A new box for each case, so that the count of offsets starts from zero.
        BoxFigure box(SRect(0, 3, 3, 0));
        c.place(box);
        EXPECT_EQ(box.box, c.expected) << c.name;
        EXPECT_EQ(box.offsets, 1) << c.name;
    }
    // The centre halves toward zero; a turn about the centre goes about it.
    BoxFigure box(SRect(0, 3, 3, 0));
    EXPECT_EQ(box.GetCentre(), SPoint(1, 1));
    box.RotateAboutCentre(0.5);
    EXPECT_EQ(box.turned, 0.5);
    EXPECT_EQ(box.turnedAbout, SPoint(1, 1));
    // A move wider than the coordinate range is clamped to the widest one.
    BoxFigure far(SRect(-2000000000, 10, -1999999990, 0));
    // The move would need 4000000000 units, more than a 32-bit int holds. Clamped to 2147483647,
    // it leaves the left edge at 147483647, short of the place asked for.
    far.MoveLeftTo(2000000000);
    EXPECT_EQ(far.box.left, -2000000000 + 2147483647);
}

TEST(FigureDefaults, TheRootAnswersEmptyValues)
{
    ServicesWorld world;
    kSettings& settings = world.Store();
    kFigure figure;
    ksDrawTracker tracker;
    // The event carries no context, so the root has to answer without looking for one.
    kMouseEvent event(nullptr, kMouseEvent::kMove, 0, {}, {});
    EXPECT_EQ(figure.TrackMouse(event, tracker), 1);
    EXPECT_EQ(figure.GetNameId(), 0u);
    EXPECT_EQ(figure.GetHintId(), 0u);
    EXPECT_EQ(figure.GetBounds(), SRect(0, 0, 0, 0));
    EXPECT_EQ(figure.Clone(), nullptr);
    EXPECT_EQ(figure.WrapInShape(ModuleEnvironment()), nullptr);
    EXPECT_EQ(figure.GetCursor(), nullptr);
    // A point on the empty bounds with a wide tolerance is still no hit, although Distance answers
    // 0; a Distance of 0 from the root therefore does not mean that the figure was hit.
    EXPECT_FALSE(figure.HitTest({0, 0}, 100.0));
    EXPECT_EQ(figure.Distance({5, 5}), 0.0);
    // Values that no hit would be expected to leave behind, so the check of kind below shows that
    // a miss does not write to it.
    int kind = -1, index = -1;
    double angle = 0;
    EXPECT_FALSE(figure.HitGrip({0, 0}, kind, index, angle));
    EXPECT_EQ(kind, -1);

    outlineFigure outline;
    EXPECT_EQ(outline.GetStart(), SPoint(0, 0));
    EXPECT_EQ(outline.GetLength(), 0.0);
    EXPECT_EQ(outline.ParallelCopy(5), nullptr);
    EXPECT_EQ(outline.ReservedLink(), nullptr);
    olLn other({0, 0}, {10, 0});
    kIntersectColl collector;
    // The collector is passed empty and the answer is 0 even though the other figure is a real
    // line.
    EXPECT_EQ(outline.Intersect(other, collector, false), 0);

    closedFigure closed;
    EXPECT_TRUE(closed.CanRotate());
    EXPECT_FALSE(closed.ReservedFlag());

    // Descriptions while a grip or the last piece is dragged are the plain one.
    BoxFigure box(SRect(0, 1, 1, 0));
    // BoxFigure overrides Describe alone, so the "box" in both texts shows that the two other
    // descriptions fall back to it.
    std::string grip, last;
    box.DescribeGrip(grip, kFigureScale, settings, 2, 0);
    box.DescribeLastPiece(last, kFigureScale, settings);
    EXPECT_EQ(grip, "box");
    EXPECT_EQ(last, "box");
}

class DrawDefaults : public FigureTest
{
};

TEST_F(DrawDefaults, ConstructionOutlineAndTrackingDrawTheFigure)
{
    BoxFigure box(SRect(0, 1, 1, 0));
    box.DrawConstruction(sdc());
    box.DrawOutline(sdc());
    box.DrawTracking(sdc());
    // One Draw from each of the three calls; a default that drew twice, or not at all, would
    // change the sum.
    EXPECT_EQ(box.draws, 3);
    EXPECT_EQ(box.GetDrawBounds(sdc(), TRUE), box.GetBounds());
}

// --- closed figures --------------------------------------------------------------------

// A closed figure set from the corners of a drag, drawn as its bounds.
class DragBox : public closedFigure
{
public:
    DragBox() = default;
    explicit DragBox(const SRect& bounds) : box(bounds) {}
    SRect GetBounds() const override { return box; }
    // Takes the corners in either order: a drag from (10, 20) to (100, 50) gives left 10, top 50,
    // right 100, bottom 20, with top the larger y.
    void SetFromDrag(const SPoint& a, const SPoint& b) override { box = SRect(a, b); }
    void Draw(Sdc& dc) override { dc.Rectangle(box); }
    // Returns a new object that the caller has to delete. Wrapping in a shape depends on it, since
    // the factory is handed a copy.
    kFigure* Clone() const override { return new DragBox(box); }

    SRect box;
};

class ClosedFigureTest : public FigureTest
{
protected:
    std::vector<std::string> Rectangles() { return LinesStartingWith("Rectangle("); }
    // Has to match the recorder's own line character for character: left, top, right, bottom, with
    // commas and no spaces.
    std::string RectangleOf(const SRect& r)
    {
        return "Rectangle(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
               "," + std::to_string(r.bottom) + ")";
    }
    // 7 is the value of R2_XORPEN, the mode in which drawing the same band twice restores what was
    // under it.
    int ExclusiveOrSelections() { return static_cast<int>(LinesStartingWith("SetROP2(7)").size()); }
};

// Follows one drag through two moves and the button-up. The first move draws a band, the second
// draws the old band again to erase it and then the new one, and the button-up only erases. One
// tracker serves all three events, and the recorder is cleared between them so that each check
// sees the lines of a single event.
TEST_F(ClosedFigureTest, ACreationDragDrawsAndErasesItsBandExclusiveOr)
{
    RecordingIntWindow window;
    kIntContext context(ModuleEnvironment(), &window, &sdc());
    DragBox box;
    ksDrawTracker tracker;

    // The first point is where the mouse is now, the second where the drag began; the second stays
    // at (10, 20) throughout the drag.
    kMouseEvent first(&context, kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, {100, 50}, {10, 20});
    EXPECT_EQ(box.TrackMouse(first, tracker), 0);
    EXPECT_TRUE(window.capture);
    EXPECT_EQ(box.box, SRect(10, 50, 100, 20));
    EXPECT_EQ(Rectangles(), std::vector<std::string>{RectangleOf(SRect(10, 50, 100, 20))});
    EXPECT_EQ(ExclusiveOrSelections(), 1);
    // The context is as it was before the call.
    EXPECT_EQ(m_dc.GetROP2(), R2_COPYPEN);

    Recorder().Clear();
    kMouseEvent second(&context, kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, {200, 80}, {10, 20});
    EXPECT_EQ(box.TrackMouse(second, tracker), 0);
    // The old band must come first and with exactly its old corners, or it would not be erased.
    EXPECT_EQ(Rectangles(), (std::vector<std::string>{RectangleOf(SRect(10, 50, 100, 20)),
                                                      RectangleOf(SRect(10, 80, 200, 20))}));

    Recorder().Clear();
    // Released at (210, 90), away from the last move at (200, 80). The band erased is therefore
    // the one last drawn, while the figure takes the point of the release.
    kMouseEvent up(&context, kMouseEvent::kLeftUp, 0, {210, 90}, {10, 20});
    // 2 reports that the figure is finished; the moves before answered 0 to go on.
    EXPECT_EQ(box.TrackMouse(up, tracker), 2);
    EXPECT_EQ(Rectangles(), std::vector<std::string>{RectangleOf(SRect(10, 80, 200, 20))});
    EXPECT_EQ(box.box, SRect(10, 90, 210, 20));
    EXPECT_FALSE(window.capture);
    EXPECT_EQ(m_dc.GetROP2(), R2_COPYPEN);

    // A button-up without a drag finishes without drawing; other events go on.
    DragBox untouched(SRect(1, 2, 3, 0));
    // With a tracker that has seen no move, the button-up has no band to erase and must leave the
    // bounds as they were.
    ksDrawTracker fresh;
    Recorder().Clear();
    EXPECT_EQ(untouched.TrackMouse(up, fresh), 2);
    EXPECT_EQ(untouched.box, SRect(1, 2, 3, 0));
    kMouseEvent click(&context, kMouseEvent::kLeftDown, 1, {5, 5}, {5, 5});
    EXPECT_EQ(untouched.TrackMouse(click, fresh), 0);
    EXPECT_TRUE(Rectangles().empty());
}

// Window and drawing context are both null here, so capture and band have to be skipped while the
// corners are still taken over.
TEST_F(ClosedFigureTest, ADragWithoutADrawingContextStillSetsTheFigure)
{
    kIntContext context(ModuleEnvironment(), nullptr, nullptr);
    DragBox box;
    ksDrawTracker tracker;
    kMouseEvent move(&context, kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, {30, 40}, {0, 0});
    EXPECT_EQ(box.TrackMouse(move, tracker), 0);
    EXPECT_EQ(box.box, SRect(0, 40, 30, 0));
}

// The rectangle family is made elsewhere; a frame that answers from its bounds stands in.
class Frame : public closedFigure
{
public:
    Frame(const SRect& bounds, std::string kindName) : box(bounds), kind(std::move(kindName)) {}
    SRect GetBounds() const override { return box; }
    // A value that DragBox does not give, since its angle is 0.0. An angle of 0.25 can therefore
    // only have come through the frame.
    double GetAngle() const override { return 0.25; }
    int GetWidth() const override { return box.Width(); }
    SPoint GetFrameCentre() const override { return box.Center(); }
    // The three conversions keep the bounds and change only the kind, which shows afterwards which
    // of them was called.
    closedFigure* ToSquare() const override { return new Frame(box, "square"); }
    closedFigure* ToCircle() const override { return new Frame(box, "circle"); }
    closedFigure* ToEllipse() const override { return new Frame(box, "ellipse"); }

    SRect box;
    std::string kind;
};

// A box whose rectangle of the bounds is the stand-in frame.
class FramedBox : public DragBox
{
public:
    using DragBox::DragBox;

protected:
    closedFigure* MakeBoundsRectangle() const override { return new Frame(GetBounds(), "rectangle"); }
};

// ToRect gives the frame itself, of kind "rectangle"; the other conversions ask that frame to
// convert itself, so their kind names the function that was reached on it.
TEST(ClosedFigureFrames, ConversionsAndFrameQueriesGoThroughARectangleOfTheBounds)
{
    const FramedBox box(SRect(-10, 30, 50, -6));
    const struct {
        const char* name;
        closedFigure* (closedFigure::*convert)() const;
        const char* kind;
    } conversions[] = {
        {"rectangle", &closedFigure::ToRect, "rectangle"},
        {"square", &closedFigure::ToSquare, "square"},
        {"circle", &closedFigure::ToCircle, "circle"},
        {"ellipse", &closedFigure::ToEllipse, "ellipse"},
    };
    for (const auto& c : conversions) {
        // The call goes through a pointer to a virtual member, so an override would still be
        // chosen. The inner parentheses are needed because a call binds tighter than the .*
        // operator.
        std::unique_ptr<closedFigure> converted((box.*c.convert)());
        auto* frame = dynamic_cast<Frame*>(converted.get());
        ASSERT_TRUE(frame) << c.name;
        EXPECT_EQ(frame->kind, c.kind);
        EXPECT_EQ(frame->box, box.box) << c.name;
    }
    EXPECT_EQ(box.GetAngle(), 0.25);
    EXPECT_EQ(box.GetWidth(), 60);
    // The middle of the bounds: (-10 + 50) / 2 = 20 and (30 - 6) / 2 = 12.
    EXPECT_EQ(box.GetFrameCentre(), SPoint(20, 12));
}

TEST(ClosedFigureFrames, WithoutAFrameOfItsOwnTheRectangleFigureIsMadeByName)
{
    const DragBox box(SRect(-10, 30, 50, -6));
    std::unique_ptr<closedFigure> rect(box.ToRect());
    // Which branch runs depends on whether the program holds a class registered under this name.
    // The width and centre after the branches must be the same either way.
    if (CRuntimeClass::FromName("cfRect")) {
        ASSERT_TRUE(rect);
        EXPECT_STREQ(rect->GetRuntimeClass()->m_lpszClassName, "cfRect");
        EXPECT_EQ(rect->GetBounds(), box.box);
        EXPECT_EQ(box.GetAngle(), 0.0);
    } else {
        // No rectangle figure at all: no conversions, and the bounds answer.
        EXPECT_EQ(rect, nullptr);
        EXPECT_EQ(box.ToCircle(), nullptr);
        EXPECT_EQ(box.GetAngle(), 0.0);
    }
    EXPECT_EQ(box.GetWidth(), 60);
    EXPECT_EQ(box.GetFrameCentre(), SPoint(20, 12));
}

// --- wrapping in shapes ------------------------------------------------------------------

// Takes the figures it is given and answers with a token that stands for a shape.
class RecordingShapeFactory : public FigureShapeFactory
{
public:

    CObject* MakeLineShape(outlineFigure* figure) override
    {
        // The raw pointer goes straight into a unique_ptr, so the factory owns each figure it is
        // given and deletes it when it is destroyed itself.
        lines.emplace_back(figure);
        return Token();
    }
    CObject* MakeClosedFigureShape(closedFigure* figure, WORD propertyBarId) override
    {
        closed.emplace_back(figure);
        barIds.push_back(propertyBarId);
        return Token();
    }
    // An address to compare, not an object: the result must never be dereferenced or deleted. Each
    // factory has its own, so a token also tells which factory answered.
    CObject* Token() { return reinterpret_cast<CObject*>(&m_token); }

    std::vector<std::unique_ptr<outlineFigure>> lines;
    std::vector<std::unique_ptr<closedFigure>> closed;
    std::vector<WORD> barIds;

private:
    char m_token = 0;
};

TEST(WrapInShape, OutlinesBecomeLineShapesAndClosedFiguresClosedFigureShapes)
{
    const olArc arc({0, 0}, {100, 0}, olArc::kClockwise, {50, 0});
    const DragBox box(SRect(0, 5, 5, 0));
    kEnvironment environment;
    {
        // The factory is declared before the service that refers to it and so is destroyed after
        // it. At the end of the block the environment has no factory again, which the checks below
        // rely on.
        RecordingShapeFactory factory;
        ScopedService<FigureShapeFactory> given(environment, &factory);
        EXPECT_EQ(arc.WrapInShape(environment), factory.Token());
        ASSERT_EQ(factory.lines.size(), 1u);
        auto* copy = dynamic_cast<olArc*>(factory.lines[0].get());
        ASSERT_TRUE(copy);
        // The original is a const local, while the factory deletes what it is given, so it has to
        // receive a copy.
        EXPECT_NE(copy, &arc);
        EXPECT_EQ(copy->centre, arc.centre);

        EXPECT_EQ(box.WrapInShape(environment), factory.Token());
        ASSERT_EQ(factory.closed.size(), 1u);
        // DragBox sets no bar id of its own, so this is the one the closed-figure base passes on.
        EXPECT_EQ(factory.barIds, std::vector<WORD>{7068});
        EXPECT_EQ(factory.closed[0]->GetBounds(), box.box);

        // Nothing to copy, nothing to wrap.
        EXPECT_EQ(outlineFigure().WrapInShape(environment), nullptr);
        EXPECT_EQ(factory.lines.size(), 1u);
    }
    // Without a factory no shape can be made, and the copy is not leaked.
    EXPECT_EQ(environment.Find<FigureShapeFactory>(), nullptr);
    EXPECT_EQ(arc.WrapInShape(environment), nullptr);
    EXPECT_EQ(box.WrapInShape(environment), nullptr);
}

// Each environment's figures become the shapes of its own factory: a figure wrapped in
// one never reaches the other's.
TEST(WrapInShape, EachEnvironmentWrapsWithItsOwnFactory)
{
    const olArc arc({0, 0}, {100, 0}, olArc::kClockwise, {50, 0});
    const DragBox box(SRect(0, 5, 5, 0));
    kEnvironment first;
    kEnvironment second;
    first.Provide<FigureShapeFactory>(std::make_unique<RecordingShapeFactory>());
    second.Provide<FigureShapeFactory>(std::make_unique<RecordingShapeFactory>());
    // The cast is valid because the line above provided exactly this class; it is needed to reach
    // the recorded lists.
    auto& firstFactory = static_cast<RecordingShapeFactory&>(*first.Find<FigureShapeFactory>());
    auto& secondFactory = static_cast<RecordingShapeFactory&>(*second.Find<FigureShapeFactory>());
    // If both environments held the same factory, the tokens below would be equal and prove
    // nothing.
    ASSERT_NE(&firstFactory, &secondFactory);

    EXPECT_EQ(arc.WrapInShape(first), firstFactory.Token());
    EXPECT_EQ(box.WrapInShape(second), secondFactory.Token());
    EXPECT_EQ(box.WrapInShape(second), secondFactory.Token());
    EXPECT_EQ(firstFactory.lines.size(), 1u);
    EXPECT_TRUE(firstFactory.closed.empty());
    EXPECT_TRUE(secondFactory.lines.empty());
    EXPECT_EQ(secondFactory.closed.size(), 2u);
    // An environment over another answers with the base's until it is given its own.
    kEnvironment over(&first);
    EXPECT_EQ(box.WrapInShape(over), firstFactory.Token());
    EXPECT_EQ(firstFactory.closed.size(), 1u);
}

// --- dash pieces ---------------------------------------------------------------------------

using Pieces = std::vector<std::pair<int, int>>;

// Reduces each piece to the x of its two ends. The lines tested run along x from 0, so these equal
// the distances along the line.
Pieces XRanges(const kPointCacheList& list)
{
    Pieces out;
    for (const auto& piece : list)
        out.emplace_back(piece->points.GetFirst().x, piece->points.GetLast().x);
    return out;
}

// Dash 3 and gap 2 from 0 to 10 give 0-3 and 5-8, and the next dash would start at the end. Up to
// 7 the second dash is cut to 5-7. A first dash of 1 is followed by the usual gap, so the next
// starts at 3. With a minimum rest of 2 up to 11, the one unit left at 10 is dropped instead of
// becoming a dash.
TEST(DashPieces, DashesAndGapsAlternateUntilTheRestIsUsedUp)
{
    const olLn line({0, 0}, {1000, 0});
    const struct {
        const char* name;
        double start, end, dash, gap, firstDash, firstGap, minimumRest;
        Pieces expected;
    } cases[] = {
        {"plain", 0, 10, 3, 2, 0, 0, 0, {{0, 3}, {5, 8}}},
        {"last dash cut at the end", 0, 7, 3, 2, 0, 0, 0, {{0, 3}, {5, 7}}},
        {"first gap", 0, 20, 3, 2, 0, 4, 0, {{4, 7}, {9, 12}, {14, 17}, {19, 20}}},
        {"first dash", 0, 12, 3, 2, 1, 0, 0, {{0, 1}, {3, 6}, {8, 11}}},
        {"first dash wins over first gap", 0, 6, 3, 2, 2, 5, 0, {{0, 2}, {4, 6}}},
        {"minimum rest", 0, 11, 3, 2, 0, 0, 2, {{0, 3}, {5, 8}}},
        {"from a start", 100, 110, 3, 2, 0, 0, 0, {{100, 103}, {105, 108}}},
        {"nothing left", 10, 10, 3, 2, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        kPointCacheList list;
        line.AddDashPieces(list, 1.0, c.start, c.end, c.dash, c.gap, c.firstDash, c.firstGap, c.minimumRest);
        EXPECT_EQ(XRanges(list), c.expected) << c.name;
    }
}

// Dash and gap together advance by 0, 0 and -2 units, so a walk that simply added them would never
// reach 1000. That the call returns at all is half the test; the limit allows one piece or none.
TEST(DashPieces, LengthsThatMakeNoHeadwayEndTheWalk)
{
    const olLn line({0, 0}, {1000, 0});
    const struct {
        const char* name;
        double dash, gap;
        size_t most;
    } cases[] = {{"no dash, no gap", 0, 0, 1}, {"gap undoing the dash", 5, -5, 1}, {"negative dash", -3, 1, 1}};
    for (const auto& c : cases) {
        kPointCacheList list;
        line.AddDashPieces(list, 1.0, 0, 1000, c.dash, c.gap, 0, 0, 0);
        EXPECT_LE(list.size(), c.most) << c.name;
    }
}

TEST(DashPieces, DoubleStripesCutTheSameDashesFromBothSides)
{
    const olLn centre({0, 0}, {100, 0});
    // The copies lie at y = 5 and y = -5, which is how the loops at the end tell the two lists
    // apart.
    std::unique_ptr<outlineFigure> left(centre.ParallelCopy(5));
    std::unique_ptr<outlineFigure> right(centre.ParallelCopy(-5));
    kPointCacheList first, second;
    centre.AddDoubleDashPieces(first, second, *left, *right, 5, 1.0, 0, 100, 30, 20, 0, 0, 0);
    // Dash 30 and gap 20 over 100 units: 0-30 and 50-80, and the next would start at the end.
    // Comparing both lists with this also ensures that the loops below have pieces to look at.
    const Pieces expected{{0, 30}, {50, 80}};
    EXPECT_EQ(XRanges(first), expected);
    EXPECT_EQ(XRanges(second), expected);
    for (const auto& piece : first)
        EXPECT_EQ(piece->points.GetFirst().y, 5);
    for (const auto& piece : second)
        EXPECT_EQ(piece->points.GetLast().y, -5);
}

} // namespace
