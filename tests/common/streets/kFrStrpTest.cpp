/*
 * Exercises kFrStrp as a member of a drawing: its stored bytes, hit testing, verbs and commands,
 * dropped tools and previews, creation and boundary dragging, transforms and its context menu.
 * Most tests take the fixture's stripe through Shape(), act on it with Verb, Command, Drop or
 * Step, and read the result back from the stripe's patterns or profile. Undo is checked by
 * comparing the bytes of State() taken before the action with those after Undo(), so a single
 * changed field fails the test. Creation and drag tests feed mouse events in order and count the
 * polylines that each step records.
 */
#include "ShapeInDrawingTest.h"

#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/figures/olOffsetArc.h"
#include "common/figures/olPolyArc.h"
#include "common/application/CQvDrawApp.h"
#include "tests/support/common/model/RecordingShapeDialogServices.h"
#include "tests/support/common/context/RecordingIntWindow.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/model/kToolMsgRecord.h"
#include "tests/support/common/model/RecordingDrawingChangeSink.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/streets/kFrStrp.h"
#include "common/model/kShapeSelList.h"
#include "common/styles/ksDragTracker.h"

#include "MenuOutline.h"
#include "common/application/CommandIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// A free stripe along the x axis from (0, 0) to (960, 0) (40 ft at 24 units a foot).
class kFrStrpTest : public ShapeInDrawingTest
{
protected:
    // The length of 960 matters to the tests below: they turn x positions into fractions of it, so
    // 320 is a third and 720 is 0.75.
    kShape* MakeShape() override { return new kFrStrp(new olLn(SPoint(0, 0), SPoint(960, 0))); }
    kFrStrp& Shape() { return ShapeAs<kFrStrp>(); }
};

// Pins the layout of the stored record, so a change that would keep older bytes from being read
// shows up here.
TEST_F(kFrStrpTest, RecordAndGeometryMemento)
{
    kFrStrp stripe(new olLn(SPoint(0, 0), SPoint(960, 0)));
    stripe.SetId(7);
    const Bytes figure = StoreBytes([&](CArchive& ar) { stripe.Stripe().Serialize(ar); });
    // The qualified call bypasses the virtual override, which gives the base part of the record
    // alone.
    const Bytes shape = StoreBytes([&](CArchive& ar) { static_cast<kShape&>(stripe).kShape::Serialize(ar); });
    const Bytes bytes = StoreBytes([&](CArchive& ar) { stripe.Serialize(ar); });
    // The whole record is a leading byte 1, then the kShape part, then the stripe figure.
    EXPECT_EQ(bytes, Concat({Bytes{1}, shape, figure}));
    // The base part opens with a byte 2 and the id as four bytes, hence the first five bytes for
    // id 7.
    EXPECT_EQ(Bytes(shape.begin(), shape.begin() + 5), Concat({Bytes{2}, Long(7)}));
    // The geometry memento is the figure alone, without id or style, so restoring it cannot change
    // either.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { stripe.SerializeGeometry(ar); }), figure);

    // Read back by name, written again.
    const Bytes object = StoreObject(stripe);
    // Only the base class kShape is asked for, so the concrete type has to come from the stored
    // name.
    const auto read = LoadObject<kFrStrp>(object, RUNTIME_CLASS(kShape));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetId(), 7);
    EXPECT_EQ(StoreObject(*read), object);
    // A stripe made for reading is a line of nothing with the default pattern.
    kFrStrp empty;
    EXPECT_EQ(empty.Stripe().GetStart(), SPoint(0, 0));
    EXPECT_EQ(empty.Stripe().GetEnd(), SPoint(0, 0));
    EXPECT_EQ(Types(empty.Stripe().Patterns()), std::vector<int>{1});
    EXPECT_EQ(empty.ClassCode(), 50);
    EXPECT_EQ(empty.PropertyBarId(), 7065);
    std::string hint;
    EXPECT_TRUE(empty.GetHintText(hint));
    EXPECT_EQ(hint, "To draw a stripe: click and drag to stretch the stripe, then release the mouse button.");
}

// A line reaches half its width plus one unit to each side: width 4 gives 4 / 2 + 1 = 3. Bounds,
// hits and distances all count from that reach and not from the centre line.
TEST_F(kFrStrpTest, TheLineWidthWidensBoundsAndHits)
{
    kFrStrp& stripe = Shape();
    stripe.GetStyle().SetLineWidth(4);
    SRect bounds;
    stripe.GetBounds(bounds);
    EXPECT_EQ(bounds, SRect(-3, 3, 963, -3));
    EXPECT_TRUE(stripe.HitTest(SPoint(500, 2), 1.0));
    // At y = 4 the point lies one unit beyond the reach of 3. A tolerance of 1 does not catch it,
    // while the tolerance of 4 below does.
    EXPECT_FALSE(stripe.HitTest(SPoint(500, 4), 1.0));
    EXPECT_TRUE(stripe.HitTest(SPoint(500, 4), 4.0));
    EXPECT_DOUBLE_EQ(stripe.Distance(SPoint(500, 10)), 7.0);
    // Inside the reach the distance stops at 0: 1 - 3 does not come out as -2.
    EXPECT_DOUBLE_EQ(stripe.Distance(SPoint(500, 1)), 0.0);
}

TEST_F(kFrStrpTest, PatternVerbsAreUndoableSteps)
{
    // Here a is the verb's argument, step is the undo text after "Undo ", and types lists the
    // pattern types expected along the stripe once the verb has run.
    struct Case {
        const char* verb;
        int a;
        const char* step;
        std::vector<int> types;
    };
    // Each row starts from the fixture's single pattern of type 1. A count of 0 still leaves one
    // pattern and is named a split, while a count of 1 is named a join. Both leave the types as
    // they were and are undoable steps all the same.
    const Case cases[] = {
        {"NEXTPATTERN", 0, "Next Pattern", {3}},
        {"SETNPATTERNS", 2, "Split Pattern", {1, 1}},
        {"SETNPATTERNS", 0, "Split Pattern", {1}},
        {"SETNPATTERNS", 1, "Join Patterns", {1}},
    };
    for (const Case& c : cases) {
        const Bytes before = State();
        EXPECT_TRUE(Verb(c.verb, c.a)) << c.verb << c.a;
        EXPECT_EQ(UndoText(), std::string("Undo ") + c.step) << c.verb << c.a;
        EXPECT_EQ(Types(Shape().Stripe().Patterns()), c.types) << c.verb << c.a;
        Undo();
        // This also guarantees that the next row starts from the same single pattern.
        EXPECT_EQ(State(), before) << c.verb << c.a;
    }
    // Any other verb is the shape's.
    EXPECT_TRUE(Verb("LINEWIDTH", 6));
    EXPECT_EQ(Shape().LineWidth(), 6u);
}

// Each command replaces the stripe's profile with a figure of another class, and one Undo brings
// back the former state. The chord from (0, 0) to (960, 0) has to survive the change for the first
// three kinds.
TEST_F(kFrStrpTest, SetProfileCommandsAreOneStep)
{
    struct Case {
        UINT command;
        const CRuntimeClass* kind;
    };
    const Case cases[] = {
        {32786, RUNTIME_CLASS(olLn)},
        {32787, RUNTIME_CLASS(olArc)},
        {32788, RUNTIME_CLASS(olPolyArc)},
        {32789, RUNTIME_CLASS(olOffsetArc)},
    };
    for (const Case& c : cases) {
        const Bytes before = State();
        EXPECT_TRUE(Command(c.command)) << c.command;
        EXPECT_EQ(UndoText(), "Undo Set Profile");
        const outlineFigure& profile = Shape().Stripe().GetProfile();
        EXPECT_EQ(profile.GetRuntimeClass(), c.kind) << c.command;
        if (c.command != 32789) { // an offset arc's line leaves its chord
            EXPECT_EQ(profile.GetStart(), SPoint(0, 0)) << c.command;
            EXPECT_EQ(profile.GetEnd(), SPoint(960, 0)) << c.command;
        }
        Undo();
        EXPECT_EQ(State(), before) << c.command;
    }
}

// The offset is a quarter of the chord with a ceiling of 120 units. A chord of 288 gives 288 / 4 =
// 72, under the ceiling; a chord of 960 would give 240 and is cut to 120.
TEST_F(kFrStrpTest, TheOffsetArcProfileTakesAQuarterOfTheChordUpToHalfALane)
{
    struct Case {
        int chord; // logical units, 24 a foot
        double offset;
    };
    for (const Case& c : {Case{960, 120.0}, Case{288, 72.0}}) {
        // The straight line is set directly on the figure, so the second case measures its own
        // chord of 288 and not the offset arc left by the first.
        Shape().Stripe().SetProfile(new olLn(SPoint(0, 0), SPoint(c.chord, 0)));
        ASSERT_TRUE(Command(32789));
        const auto* arc = dynamic_cast<const olOffsetArc*>(&Shape().Stripe().GetProfile());
        ASSERT_NE(arc, nullptr);
        const olOffsetArc expected(olArc(SPoint(0, 0), SPoint(c.chord, 0), 0, SPoint(0, 0)), c.offset, 1.33, 0.5);
        // Comparing stored bytes checks every stored value of the arc at once, including 1.33 and
        // 0.5, without needing an accessor for each.
        EXPECT_EQ(StoreObject(*arc), StoreObject(expected)) << c.chord;
    }
}

// A profile tool dropped on the stripe has to give the same bytes as the menu command, so the two
// routes cannot drift apart. An unknown argument or an unknown message changes nothing and reports
// false.
TEST_F(kFrStrpTest, DroppedProfileToolsAreTheMenuCommands)
{
    const Bytes start = State();
    ASSERT_TRUE(Command(32789));
    const Bytes byMenu = State();
    Undo();
    EXPECT_TRUE(Drop("SETPROFILE", "OFFSET", SPoint(480, 0)));
    EXPECT_EQ(UndoText(), "Undo Set Profile");
    EXPECT_EQ(State(), byMenu);
    Undo();
    EXPECT_EQ(State(), start);
    EXPECT_FALSE(Drop("SETPROFILE", "CURVE", SPoint(480, 0)));
    EXPECT_FALSE(Drop("OTHER", "LINE", SPoint(480, 0)));
    // A drag over is no drop.
    EXPECT_FALSE(Step([&](kShape& shape, kCmdGroup& group) {
        // The message has the same form as in a drop; only the event code differs. Step has to
        // report that nothing was done.
        kToolMsgRecord record(m_context.get(), kToolMsgRecord::kDragOver, SPoint(480, 0));
        record.m_strMessage = "SETPROFILE";
        record.m_strArgs[0] = "LINE";
        shape.OnToolMessage(record, group);
    }));
}

TEST_F(kFrStrpTest, DroppedPatternToolsSetThePatternAtThePoint)
{
    // Two patterns split the stripe evenly at x = 480, so a drop at x = 700 falls in the second.
    // The first has to keep its type 1.
    Shape().Stripe().SetPatternCount(2);
    const Bytes before = State();
    // The point is 3 units off the line, so the drop has to be projected onto the stripe to find
    // its pattern.
    EXPECT_TRUE(Drop("SETPATTERN", "DOUBLESOLID", SPoint(700, 3)));
    EXPECT_EQ(UndoText(), "Undo Set Stripe Pattern");
    EXPECT_EQ(Types(Shape().Stripe().Patterns()), (std::vector<int>{1, 3}));
    Undo();
    EXPECT_EQ(State(), before);
}

// A preview is a separate kFrStrp that shows only what the tool would change. The stripe itself
// must stay as it is, because the pointer may move on without a drop.
TEST_F(kFrStrpTest, ToolPreviews)
{
    Shape().Stripe().SetPatternCount(2);
    // A pick tolerance of 3 pixels is 15 units: previews are 22 wide.
    auto hidden = Preview("SETPATTERN", "INVISIBLE", SPoint(700, 0));
    auto* preview = dynamic_cast<kFrStrp*>(hidden.get());
    ASSERT_NE(preview, nullptr);
    // The pattern outside the point's half is blanked with type 0. The half under the point is
    // drawn as type 1 even though the tool is the invisible one, since a preview of type 0 would
    // show nothing.
    EXPECT_EQ(Types(preview->Stripe().Patterns()), (std::vector<int>{0, 1}));
    EXPECT_EQ(preview->Stripe().Patterns()[1].innerGap, 45);
    EXPECT_EQ(preview->LineWidth(), 22u);
    // The real stripe still has both its patterns.
    EXPECT_EQ(Types(Shape().Stripe().Patterns()), (std::vector<int>{1, 1}));

    auto profile = Preview("SETPROFILE", "ARC", SPoint(100, 0));
    preview = dynamic_cast<kFrStrp*>(profile.get());
    ASSERT_NE(preview, nullptr);
    // A profile applies to the whole stripe, so its preview carries one pattern even though the
    // stripe has two.
    EXPECT_EQ(Types(preview->Stripe().Patterns()), std::vector<int>{1});
    EXPECT_EQ(preview->Stripe().Patterns()[0].innerGap, 12);
    EXPECT_EQ(preview->LineWidth(), 22u);

    // A message the stripe does not handle gives no preview at all.
    EXPECT_EQ(Preview("ADDSHAPE", "", SPoint(100, 0)), nullptr);
}

TEST_F(kFrStrpTest, AcceptsItsToolsNearItsLine)
{
    struct Case {
        const char* message;
        int y;
        bool accepted;
    };
    // With a tolerance of 10 the limit is inclusive: y = 11 gives 11 - 1 = 10 and is accepted, y =
    // 12 gives 11 and is refused. ADDSHAPE is refused right on the line, so the message is checked
    // as well as the distance.
    for (const Case& c : {Case{"SETPATTERN", 10, true}, Case{"SETPROFILE", 11, true}, Case{"SETPROFILE", 12, false},
                          Case{"ADDSHAPE", 0, false}}) {
        kToolMsgRecord record(m_context.get(), kToolMsgRecord::kDragOver, SPoint(300, c.y));
        record.m_strMessage = c.message;
        // Distance less the reach of a line of width 0 (1 unit).
        EXPECT_EQ(Shape().FindToolMessageTarget(record, 10.0) != nullptr, c.accepted) << c.message << c.y;
    }
}

TEST_F(kFrStrpTest, PropertiesShowTheLinePageOnly)
{
    // The reply has to be queued first, because the dialog is opened and answered inside Command.
    // Cancelling keeps the stripe unchanged.
    m_dialogs.replies.push_back({IDCANCEL, {}, {}});
    Command(32774);
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_EQ(m_dialogs.calls[0].title, "Shape Properties");
    ASSERT_EQ(m_dialogs.calls[0].pages.size(), 1u);
    EXPECT_EQ(m_dialogs.calls[0].pages[0].dialogId, 96u);
}

// Walks CreateStep through hover, two drags and the release on a stripe that is in no drawing. The
// outline counts show the rubber band at work: the first drag draws one, the next erases the old
// and draws the new, and the release only erases.
TEST_F(kFrStrpTest, CreationRubberBandsTheStripe)
{
    // What the "Draw a Stripe" tool creates.
    auto stripe = std::make_unique<kFrStrp>(new olArc(SPoint(0, 0), SPoint(5, 0), 0, SPoint(0, 0)));

    // One mouse event and what it must yield. A result of 0 means creation goes on, and 2 comes
    // with the release that ends it.
    struct Step {
        int code;
        UINT flags;
        SPoint point;
        int result;
        int outlines; // drawn with the exclusive-or pen at this step
        UINT cursor;  // 0: none requested (the arrow stays)
    };
    const SPoint anchor(100, 100);
    // Angles are taken from the anchor. (300, 140) is about 11 degrees up and stays free, (600,
    // 105) is about 0.6 degrees and snaps, and (700, 103) is about 0.3 degrees, so the stripe ends
    // at (700, 100).
    const Step steps[] = {
        {kMouseEvent::kMove, 0, anchor, 0, 0, 97},
        {kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, SPoint(300, 140), 0, 1, 98},
        // Within 2 degrees of the horizontal: snapped onto it.
        {kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, SPoint(600, 105), 0, 2, 98},
        {kMouseEvent::kLeftUp, 0, SPoint(700, 103), 2, 1, 0},
    };
    for (const Step& s : steps) {
        // The recording and the requested cursor are both cleared before each event; otherwise the
        // counts and cursor of the previous step would be read as this one's.
        Recorder().Clear();
        m_context->ResetCursor();
        kMouseEvent event(m_context.get(), s.code, s.flags, s.point, anchor);
        EXPECT_EQ(stripe->CreateStep(event), s.result) << s.point.x;
        EXPECT_EQ(static_cast<int>(Polylines().size()), s.outlines) << s.point.x;
        if (s.outlines > 0) {
            EXPECT_FALSE(LinesStartingWith("SetROP2(7)").empty()) << s.point.x; // exclusive or
        }
        const HCURSOR cursor = m_context->GetRequestedCursor();
        EXPECT_EQ(CursorId(cursor), s.cursor ? s.cursor : UINT(IDC_ARROW)) << s.point.x;
    }
    EXPECT_EQ(stripe->Stripe().GetStart(), anchor);
    EXPECT_EQ(stripe->Stripe().GetEnd(), SPoint(700, 100));
    EXPECT_FALSE(stripe->IsCreating());
}

TEST_F(kFrStrpTest, BoundaryDragsMoveTheBoundary)
{
    Shape().Stripe().SetPatternCount(3);
    // Changes the type of the middle pattern, so that the types left at the end tell which pattern
    // was swallowed.
    Shape().Stripe().NextPattern(1, kFigureScale, m_world.Store());
    // Taken after the setup, which goes straight to the figure and records no step; Undo has to
    // come back to exactly this.
    const Bytes before = State();
    const SPoint boundary(320, 0); // a third of the way
    // The first motion is already 10 pixels off the boundary pressed: the boundary is dragged.
    kMouseEvent first(m_context.get(), kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, SPoint(371, 2), SPoint(321, 2));
    // The pointer is already 50 units past the press at x = 321. The grip must be looked up at the
    // press point, or the boundary at 320 would be missed.
    ASSERT_TRUE(Shape().BeginHandleDrag(first, *m_context));
    const ksDragTracker* tracker = Shape().GetStyle().FindDragTracker();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->m_nMode, olStrp::kGripBoundary);
    // Index 1 is the boundary where the second pattern starts.
    EXPECT_EQ(tracker->m_values[0], 1);

    // While dragging only the boundary is highlighted.
    Recorder().Clear();
    Step([&](kShape& shape, kCmdGroup& group) {
        kMouseEvent move(m_context.get(), kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, SPoint(720, 9), boundary);
        shape.DragStep(move, group);
    });
    EXPECT_EQ(Polylines().size(), 4u); // two bars, erased and drawn
    // 720 / 960 = 0.75. The figure follows the pointer during the drag, before the button is
    // released, and the 9 units across the line do not count.
    EXPECT_DOUBLE_EQ(Shape().Stripe().Patterns()[1].start, 0.75);

    // Past its neighbour at two thirds, which it swallows.
    EXPECT_TRUE(Step([&](kShape& shape, kCmdGroup& group) {
        kMouseEvent up(m_context.get(), kMouseEvent::kLeftUp, 0, SPoint(720, 9), boundary);
        shape.EndDrag(up, group);
    }));
    EXPECT_EQ(UndoText(), "Undo Drag Shape");
    // Three patterns have become two of type 1: the middle one, between the dragged boundary and
    // its neighbour, has gone.
    EXPECT_EQ(Types(Shape().Stripe().Patterns()), (std::vector<int>{1, 1}));
    EXPECT_DOUBLE_EQ(Shape().Stripe().Patterns()[1].start, 0.75);
    EXPECT_FALSE(Shape().IsDragging());
    // The earlier DragStep had already altered the figure, so Undo has to return to the state
    // before the drag and not to that of the last move.
    Undo();
    EXPECT_EQ(State(), before);
}

// Lines derived from the profile must follow every transform, and Scale also multiplies the line
// width and the gaps.
TEST_F(kFrStrpTest, MovesAndFlipsTakeTheStripeAlong)
{
    kFrStrp& stripe = Shape();
    stripe.Stripe().SetSinglePattern(kStrpPtrn(0.0, kStrpPtrn::kDoubleSolid, 40, 0, 0, 0, 0));
    stripe.MoveBy(SSize(10, 20));
    EXPECT_EQ(stripe.Stripe().LeftProfile()->GetStart(), SPoint(10, 40));
    stripe.FlipVAbout(0);
    EXPECT_EQ(stripe.Stripe().GetStart(), SPoint(10, -20));
    // The centre line is now at y = -20 and the left line at -20 + 20 = 0. Mirroring the old left
    // line would have given -40; it is on the left of the flipped stripe again.
    EXPECT_EQ(stripe.Stripe().LeftProfile()->GetStart(), SPoint(10, 0));
    stripe.GetStyle().SetLineWidth(4);
    stripe.Scale(2.0);
    EXPECT_EQ(stripe.LineWidth(), 8u);
    EXPECT_EQ(stripe.Stripe().GetStart(), SPoint(20, -40));
    EXPECT_EQ(stripe.Stripe().Patterns()[0].innerGap, 80);
    std::unique_ptr<kShape> copy(stripe.Clone());
    // The geometry does not contain the line width, which is why the copy's width is checked
    // separately.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { copy->SerializeGeometry(ar); }),
              StoreBytes([&](CArchive& ar) { stripe.SerializeGeometry(ar); }));
    EXPECT_EQ(copy->LineWidth(), 8u);
}

TEST_F(kFrStrpTest, RightClicksShowItsMenuWhateverKeysAreDown)
{
    const std::string menu = MenuResourceOutline(kFrStrp::kContextMenuId);
    ASSERT_FALSE(menu.empty());
    const SPoint onTheLine(480, 3);
    for (UINT keys : {0u, UINT(kMouseEvent::kShiftFlag), UINT(kMouseEvent::kCtrlFlag),
                      UINT(kMouseEvent::kShiftFlag | kMouseEvent::kCtrlFlag)}) {
        SCOPED_TRACE(keys);
        // Without this a menu left over from the previous key combination would satisfy the
        // checks.
        m_context->ClearPopupMenu();
        kMouseEvent event(m_context.get(), kMouseEvent::kRightUp, keys, onTheLine, onTheLine);
        m_drawing->OnMouseEvent(event);
        ASSERT_NE(m_context->GetPopupMenu(), nullptr);
        EXPECT_EQ(MenuOutline(*m_context->GetPopupMenu()), menu);
        EXPECT_EQ(m_context->GetPopupPoint(), onTheLine);
    }
    // Showing the menu must not leave an undoable step behind.
    EXPECT_EQ(m_drawing->History().GetCount(), 0);
}

// Runs the whole path from the tool command through the drawing's mouse events to a finished,
// selected stripe, then takes it back and redoes it.
TEST_F(kFrStrpTest, TheStripeToolDrawsAFreeStripeAsOneStep)
{
    kCommandEvent tool(m_context.get(), 32817);
    m_drawing->OnCommand(tool);
    kLayer* layer = m_drawing->GetCurrentLayer();
    ASSERT_NE(layer, nullptr);
    // The tool held by the layer is itself a kFrStrp.
    ASSERT_NE(dynamic_cast<kFrStrp*>(layer->GetTool()), nullptr);

    const SPoint a(100, 500), b(700, 503);
    for (const auto& [code, point] : {std::pair{kMouseEvent::kLeftDown, a}, std::pair{kMouseEvent::kMove, SPoint(400, 600)},
                                      std::pair{kMouseEvent::kMove, b}, std::pair{kMouseEvent::kLeftUp, b}}) {
        // The left button counts as held for every event but the release, where the flag is gone.
        const UINT keys = code == kMouseEvent::kLeftUp ? 0u : UINT(kMouseEvent::kLeftButtonFlag);
        kMouseEvent event(m_context.get(), code, keys, point, a);
        m_drawing->OnMouseEvent(event);
    }
    // Finishing the stripe also ends the tool, and the press, both moves and the release make one
    // history entry.
    EXPECT_EQ(layer->GetTool(), nullptr);
    EXPECT_EQ(m_drawing->History().GetCount(), 1);
    const std::vector<DWORD> selected = layer->Members().Selected();
    ASSERT_EQ(selected.size(), 1u);
    kShape* made = nullptr;
    // If the id is not found, made stays null, the cast gives null and the assertion below stops
    // the test.
    layer->Members().FindById(selected[0], made);
    auto* stripe = dynamic_cast<kFrStrp*>(made);
    ASSERT_NE(stripe, nullptr);
    EXPECT_EQ(stripe->Stripe().GetStart(), a);
    EXPECT_EQ(stripe->Stripe().GetEnd(), SPoint(700, 500)) << "snapped onto the horizontal";
    const Bytes after = State();
    Undo();
    // As before, the layer's counter too.
    kDrawing expected("Drawing", kFigureScale, ModuleEnvironment());
    kLayer* expectedLayer = expected.AddLayerByName("Layer");
    // Rebuilds the fixture's drawing from nothing, with the same names, scale and stripe, so the
    // undone state is compared with one that never held a second stripe.
    expectedLayer->AddShape(new kFrStrp(new olLn(SPoint(0, 0), SPoint(960, 0))), false);
    expected.SetCurrentLayerByName("Layer", *m_context);
    EXPECT_EQ(State(), StoreBytes([&](CArchive& ar) { expected.Serialize(ar); }));
    kCommandEvent redo(m_context.get(), kCmdIdRedo);
    m_drawing->OnCommand(redo);
    EXPECT_EQ(State(), after);
}

} // namespace
