// The layer: taking members in with the layer's defaults, drawing order and passes, the
// tool images, queries of the drawing, the icon grid, the metafile split, copies and the
// record.
#include "ServicesWorld.h"
#include "LayerTestSupport.h"

#include "common/application/kSettings.h"
#include "common/model/kStationLn.h"
#include "common/model/kStreetsLayer.h"
#include "platform/base/CRuntimeClass.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksDrawTracker.h"
#include "common/styles/ksFill.h"
#include "common/styles/ksHandleCache.h"
#include "common/styles/ksLn.h"
#include "common/styles/ksText.h"
#include "platform/base/CException.h"
#include "platform/base/RuntimeClassRegistry.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A station line that tells which of its passes ran.
class PassCountingStationLn : public kStationLn
{
public:
    // Counts instead of calling the base, so the station line puts no strokes of its own into the
    // recording and those of the other member can be judged alone.
    void DrawPass4(Sdc&) override { ++outputPasses; }
    int outputPasses = 0;
};

// --- members -------------------------------------------------------------------------

TEST(kLayerMembers, EveryWayInMergesTheLayersDefaults)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*add)(kLayer&, kShape*);
    };
    const Case cases[] = {
        {"AddShape", [](kLayer& l, kShape* s) { l.AddShape(s, false); }},
        {"AddShapeFirst", [](kLayer& l, kShape* s) { l.AddShapeFirst(s, false); }},
        {"InsertShape",
         [](kLayer& l, kShape* s) {
             // InsertShape keeps the id a shape already has, where the Add calls hand one out.
             // Three inserts therefore need three different ids: with 0, 1 and 2 members held they
             // become 40, 41 and 42.
             s->SetId(40 + static_cast<int>(l.Members().GetCount()));
             EXPECT_TRUE(l.InsertShape(s, 0));
         }},
    };
    for (const Case& c : cases) {
        kLayer layer("L");
        // The defaults have to be in place before the members arrive, since the merge happens on
        // adding and nothing here pushes the style down later.
        layer.GetStyle().SetLineWidth(9);
        layer.GetStyle().SetFill(RGB(0, 255, 0), ksFill::kPatternSolid);
        auto* plain = Box();
        auto* ownWidth = Box();
        ownWidth->GetStyle().SetLineWidth(2);
        // A member marked "IPFC" takes the layer's fill colour and keeps its pattern.
        auto* takesFill = Box();
        takesFill->GetStyle().SetFill(RGB(0, 0, 255), 3);
        takesFill->SetAttribute("IPFC", "1");
        c.add(layer, plain);
        c.add(layer, ownWidth);
        c.add(layer, takesFill);
        EXPECT_EQ(plain->LineWidth(), 9u) << c.name;
        EXPECT_EQ(ownWidth->LineWidth(), 2u) << c.name;
        COLORREF fill = 0;
        WORD pattern = 0;
        // Stops the test if either half of the fill is missing, because the comparisons below mean
        // something only for values that were really read.
        ASSERT_TRUE(takesFill->GetStyle().GetFillColor(fill) && takesFill->GetStyle().GetFillPattern(pattern));
        EXPECT_EQ(fill, RGB(0, 255, 0)) << c.name;
        EXPECT_EQ(pattern, 3) << c.name;
    }
}

TEST(kLayerMembers, AddingSelectsOnlyWhenAskedAndFirstGoesUnderTheOthers)
{
    kLayer layer("L");
    EXPECT_EQ(layer.AddShape(Box(), false), 1);
    EXPECT_EQ(layer.AddShape(Box(), true), 2);
    EXPECT_EQ(layer.Members().Selected(), kShapeSelList::Selection{2});
    // Ids count up in the order of adding, not of place: the third shape goes to the front of the
    // list and still becomes 3. Its selection joins that of member 2 instead of replacing it.
    EXPECT_EQ(layer.AddShapeFirst(Box(), true), 3);
    EXPECT_EQ(Ids(layer.Members()), (std::vector<int>{3, 1, 2}));
    // The selection follows the drawing order.
    EXPECT_EQ(layer.Members().Selected(), (kShapeSelList::Selection{3, 2}));
    // A shape whose id the layer holds already stays the caller's.
    ShapeTestBox duplicate(SRect(0, 1, 1, 0));
    // This box lives on the stack, while the members are heap objects the layer owns. Refusing id
    // 1 must therefore leave ownership alone too; a layer that kept the box would later delete a
    // local variable.
    duplicate.SetId(1);
    EXPECT_FALSE(layer.InsertShape(&duplicate, 0));
    EXPECT_EQ(layer.Members().GetCount(), 3u);
}

TEST(kLayerMembers, RemovingReportsTheFollowingMemberAndLeavesTheSelection)
{
    kLayer layer("L");
    for (int i = 0; i < 3; ++i)
        layer.AddShape(Box(10 * i), true);
    // Starts at a value the call is not expected to give, so the 3 checked below must come from
    // it. That 3 is the id of the member that followed, not an index: the removed shape stood at
    // index 1.
    int position = -1;
    std::unique_ptr<kShape> removed(layer.RemoveShape(2, position));
    ASSERT_TRUE(removed);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(layer.Members().Selected(), (kShapeSelList::Selection{1, 3}));
    // Put back where it was, it is drawn between its neighbours again, under its id.
    EXPECT_TRUE(layer.InsertShape(removed.release(), position));
    EXPECT_EQ(Ids(layer.Members()), (std::vector<int>{1, 2, 3}));
    std::unique_ptr<kShape> detached(layer.DetachShape(3));
    // Member 2 was selected before its removal and came back unselected, otherwise it would be
    // listed here beside 1.
    EXPECT_EQ(layer.Members().Selected(), kShapeSelList::Selection{1});
    // An id the layer no longer holds gives null, so a caller can tell that there is nothing to
    // take over.
    EXPECT_EQ(layer.DetachShape(3), nullptr);
}

// --- drawing -------------------------------------------------------------------------

using kLayerDrawing = RecordingDrawingTest;

TEST_F(kLayerDrawing, MembersAreDrawnInListOrderAndBringingToFrontDrawsLast)
{
    kLayer layer("L");
    for (int x : {10, 20, 30})
        layer.AddShape(new StrokeShape(x), false);
    layer.Draw(sdc());
    // Strokes() hands over what was recorded since it was last called, so each drawing call in
    // these tests is judged by itself.
    EXPECT_EQ(StrokeXs(Strokes()), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(layer.BringToFront(1), 2);
    layer.Draw(sdc());
    EXPECT_EQ(StrokeXs(Strokes()), (std::vector<int>{20, 30, 10}));
    // Only members whose bounds meet the clip rectangle are drawn.
    EXPECT_EQ(layer.DrawIfVisible(sdc(), SRect(15, 100, 25, -100)), 1);
    // The clip runs from x 15 to 25, which leaves out the strokes at 10 and 30. Rectangles are
    // given as left, top, right, bottom with y growing upward, hence the top of 100 and the bottom
    // of -100.
    EXPECT_EQ(StrokeXs(Strokes()), std::vector<int>{20});
    EXPECT_EQ(layer.DrawIfVisible(sdc(), SRect(500, 100, 600, -100)), 0);
    // The picture of copied shapes: the ids' order, and a missing id is skipped.
    EXPECT_EQ(layer.DrawMembers(sdc(), {3, 2}), 1);
    EXPECT_EQ(StrokeXs(Strokes()), (std::vector<int>{30, 20}));
    // The result tells whether all the ids were found, not whether something was drawn: 9 is
    // missing, so it is 0 although member 1 is still drawn.
    EXPECT_EQ(layer.DrawMembers(sdc(), {9, 1}), 0);
    EXPECT_EQ(StrokeXs(Strokes()), std::vector<int>{10});
}

TEST_F(kLayerDrawing, MembersDrawUnderTheLayersStyleWhereTheirOwnIsSilent)
{
    kLayer layer("L");
    layer.GetStyle().SetLineColor(RGB(0, 0, 255));
    auto* silent = new StrokeShape(10);
    // Empties the member's own style, so the blue expected below can have no other source than the
    // layer.
    silent->GetStyle().Reset();
    layer.AddShape(silent, false);
    layer.AddShape(new StrokeShape(20, RGB(0, 255, 0)), false);
    layer.Draw(sdc());
    const std::vector<DrawnStroke> strokes = Strokes();
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].color, RGB(0, 0, 255));
    EXPECT_EQ(strokes[1].color, RGB(0, 255, 0));
}

TEST_F(kLayerDrawing, ADraggedMemberShowsOnlyAsItsExclusiveOrDragImage)
{
    kLayer layer("L");
    layer.AddShape(new StrokeShape(10), true);
    auto* dragged = new StrokeShape(20);
    layer.AddShape(dragged, true);
    // The tracker in the member's style is what marks it as dragged. The plain Draw then passes it
    // over, though it is still a selected member of the layer.
    dragged->GetStyle().AddDragTracker(*dragged, SRect(), ksDragTracker::kModeMove, SPoint(20, 5));

    layer.Draw(sdc());
    EXPECT_EQ(StrokeXs(Strokes()), std::vector<int>{10});

    InvalidationLog context;
    context.SetSdc(&sdc());
    layer.DrawToolPreview(context, 2);
    const std::vector<DrawnStroke> image = Strokes();
    ASSERT_EQ(image.size(), 1u);
    EXPECT_EQ(image[0].x, 20);
    // The height tells the image kinds apart: a drag image lies at kDragY, an overlay at
    // kOverlayY, each plus 10.
    EXPECT_EQ(image[0].y, StrokeShape::kDragY + 10);
    // Exclusive-or drawing undoes itself when repeated, so a drag image can be taken away without
    // redrawing what lies beneath it.
    EXPECT_EQ(image[0].rop, R2_XORPEN);
}

TEST_F(kLayerDrawing, ToolPreviewCodesRemoveHandlesAndDrawThePreviewBeforeTheTool)
{
    kLayer layer("L");
    auto* member = new StrokeShape(10);
    layer.AddShape(member, false);
    InvalidationLog context;
    context.SetSdc(&sdc());

    member->ShowHandles(sdc());
    // Without this the later checks for null would pass even if no handles had ever been made.
    ASSERT_NE(member->GetStyle().FindHandleCache(), nullptr);
    layer.SetTool(new StrokeShape(70));
    // Code 0 takes the handles away and draws nothing although a tool is set; code 1 below takes
    // them away and draws the tool.
    layer.DrawToolPreview(context, 0);
    EXPECT_EQ(member->GetStyle().FindHandleCache(), nullptr);
    EXPECT_TRUE(Strokes().empty());

    // The handles have to be made anew, since the call with code 0 has just removed them.
    member->ShowHandles(sdc());
    layer.DrawToolPreview(context, 1);
    EXPECT_EQ(member->GetStyle().FindHandleCache(), nullptr);
    std::vector<DrawnStroke> image = Strokes();
    ASSERT_EQ(image.size(), 1u);
    EXPECT_EQ(image[0].x, 70);
    EXPECT_EQ(image[0].rop, R2_XORPEN);

    layer.SetPreview(new StrokeShape(80));
    layer.DrawToolPreview(context, 2);
    // The tool at 70 is still set, yet it does not show: while there is a preview, the preview
    // stands in for it.
    EXPECT_EQ(StrokeXs(Strokes()), std::vector<int>{80});
    layer.DrawToolPreview(context, 3);
    EXPECT_TRUE(Strokes().empty());
}

TEST_F(kLayerDrawing, TheOverlayShowsTheSelectionWithItsHandles)
{
    kLayer layer("L");
    auto* selected = new StrokeShape(10);
    layer.AddShape(selected, false);
    layer.AddShape(new StrokeShape(20), false);
    layer.DrawOverlay(sdc());
    EXPECT_TRUE(Strokes().empty());

    layer.Members().SelectById(1);
    layer.DrawOverlay(sdc());
    const std::vector<DrawnStroke> overlay = Strokes();
    ASSERT_EQ(overlay.size(), 1u);
    EXPECT_EQ(overlay[0], (DrawnStroke{10, StrokeShape::kOverlayY + 10, RGB(255, 0, 0), R2_COPYPEN}));
    EXPECT_NE(selected->GetStyle().FindHandleCache(), nullptr);
    // The mapping is back on world units afterwards.
    EXPECT_EQ(sdc().LogicalToDeviceX(0), 480);

    // Clipped, only overlays meeting the clip are drawn, but every selected member gets
    // its handles, a dragged one too.
    auto* dragged = new StrokeShape(30);
    layer.AddShape(dragged, true);
    dragged->GetStyle().AddDragTracker(*dragged, SRect(), ksDragTracker::kModeMove, SPoint(30, 5));
    // Taken off so that the handles found after the next call must come from that call and not
    // from the overlay drawn earlier.
    selected->RemoveHandles();
    // The result is 1 although no stroke is recorded, so unlike that of DrawIfVisible it cannot be
    // read as a sign that something met the clip.
    EXPECT_EQ(layer.DrawOverlayIfVisible(sdc(), SRect(500, 100, 600, -100)), 1);
    EXPECT_TRUE(Strokes().empty());
    EXPECT_NE(selected->GetStyle().FindHandleCache(), nullptr);
    EXPECT_NE(dragged->GetStyle().FindHandleCache(), nullptr);
    layer.DrawOverlayIfVisible(sdc(), SRect(0, 100, 100, -100));
    // The clip from x 0 to 100 covers the dragged member at 30 as well, but its overlay stays out
    // while the drag lasts.
    EXPECT_EQ(StrokeXs(Strokes()), std::vector<int>{10});
}

// --- queries -------------------------------------------------------------------------

TEST(kLayerQueries, AddIdToNeedsExactlyOneSelectedMember)
{
    kLayer layer("L");
    layer.SetId(4);
    layer.AddShape(Box(), true);
    layer.AddShape(Box(), true);
    kIndexPath path{9};
    EXPECT_FALSE(layer.AddIdTo(path));
    // A refused call must leave the path as it was, because the caller may go on using it.
    EXPECT_EQ(path, kIndexPath{9});
    layer.Members().DeleteAll();
    // This member gets id 3: deleting members 1 and 2 does not set the counter back, so their ids
    // are not handed out again.
    layer.AddShape(Box(), true);
    EXPECT_TRUE(layer.AddIdTo(path));
    // The layer appends its own id 4 and then that of the selected member, behind what the path
    // already held.
    EXPECT_EQ(path, (kIndexPath{9, 4, 3}));
}

TEST(kLayerQueries, PathsWalkIntoMembersAndHooksSelectThem)
{
    kLayer layer("L");
    layer.SetId(2);
    layer.AddShape(Box(), false);
    layer.AddShape(Box(), false);
    const kIndexPath path{2, 2};
    // The second argument is how far the path has been walked. At 2 of 2 nothing is left and the
    // layer itself is the answer; at 1 the remaining entry, path[1] = 2, names a member.
    EXPECT_EQ(layer.FindByPath(path, 2, 2), &layer);
    kShape* member = nullptr;
    layer.Members().FindById(2, member);
    EXPECT_EQ(layer.FindByPath(path, 1, 2), member);
    EXPECT_EQ(layer.FindByPath(kIndexPath{2, 7}, 1, 2), nullptr);

    InvalidationLog context;
    layer.PathHook(path, 0, 1, &context);
    EXPECT_EQ(layer.Members().Selected(), kShapeSelList::Selection{2});
    // The hook also reports the change to the context, as a single invalidated rectangle.
    EXPECT_EQ(context.rects.size(), 1u);
}

TEST(kLayerQueries, ActiveToolCodeIsTheToolsClassCodeOrLassoZoom)
{
    kLayer layer("L");
    int code = -1;
    EXPECT_EQ(layer.GetActiveToolCode(code), 0);
    layer.SetTool(new kStationLn);
    EXPECT_EQ(layer.GetActiveToolCode(code), 1);
    EXPECT_EQ(code, kStationLn::kClassCode);
    // The attribute outranks the class: the tool is the same station line whose own class code was
    // reported just before.
    layer.GetTool()->SetAttribute("LassoZoom", "1");
    layer.GetActiveToolCode(code);
    EXPECT_EQ(code, kLayer::kLassoZoomToolCode);
    layer.ClearTool();
    EXPECT_EQ(layer.GetTool(), nullptr);
}

TEST(kLayerQueries, DescriptionComesFromTheTrackingToolThePreviewOrTheOneSelectedMember)
{
    class Described : public kShape
    {
    public:
        explicit Described(std::string t) : text(std::move(t)) {}
        int AppendDescription(std::ostream& out, kIntContext*, const kScale&, kSettings&) override
        {
            out << text;
            return 1;
        }
        std::string text;
    };
    ServicesWorld world;
    kSettings& settings = world.Store();
    // Joins the result and the text into one string, so "0:" proves both that the layer reported
    // nothing and that it wrote nothing.
    const auto describe = [&settings](kLayer& layer) {
        std::ostringstream out;
        const int result = layer.AppendDescription(out, nullptr, kScale(), settings);
        return std::to_string(result) + ":" + out.str();
    };
    kLayer layer("L");
    layer.AddShape(new Described("member"), true);
    EXPECT_EQ(describe(layer), "1:member");
    layer.AddShape(new Described("other"), true);
    EXPECT_EQ(describe(layer), "0:");
    // Two members are still selected, which by itself gives no description; the preview is asked
    // before the selection.
    layer.SetPreview(new Described("preview"));
    EXPECT_EQ(describe(layer), "1:preview");
    // A tool speaks only once its draw tracker holds a value.
    auto* tool = new Described("tool");
    layer.SetTool(tool);
    // A tool shuts out the preview even when it has nothing to say: the answer is empty and does
    // not fall back to "preview".
    EXPECT_EQ(describe(layer), "0:");
    tool->GetStyle().GetOrAddDrawTracker()->m_nValue = 1;
    EXPECT_EQ(describe(layer), "1:tool");
}

TEST(kLayerQueries, AnEmptyLayerIsNeverHitAndHasNullBounds)
{
    kLayer layer("L");
    // Filled with other values first, so a null rectangle afterwards shows that GetBounds really
    // reset it.
    SRect bounds(1, 2, 3, 4);
    layer.GetBounds(bounds);
    EXPECT_TRUE(bounds.IsNull());
    EXPECT_EQ(layer.Distance(SPoint(0, 0)), kShape::kNeverHit);
    // Even a huge tolerance must not turn the "never hit" distance of an empty layer into a hit.
    EXPECT_FALSE(layer.HitTest(SPoint(0, 0), 1e9));
    layer.AddShape(Box(100), false);
    layer.AddShape(Box(-50), false);
    layer.GetBounds(bounds);
    // The boxes span x 100 to 110 and -50 to -40, both y 0 to 10; the bounds are their union.
    EXPECT_EQ(bounds, SRect(-50, 10, 110, 0));
    EXPECT_TRUE(layer.HitTest(SPoint(105, 5), 0.5));
    // The distance is to the nearest member: x 0 lies 40 from the right edge of the box ending at
    // -40 and 100 from the other box.
    EXPECT_DOUBLE_EQ(layer.Distance(SPoint(0, 5)), 40.0);
}

TEST(kLayerQueries, NearestStationPointOverEveryStationLineTheEarlierOnATie)
{
    kLayer layer(kLayer::kFieldMeasurementsName);
    // Not a station line, so the search has to pass over it.
    layer.AddShape(Box(), false);
    for (int station : {100, 300, -100}) {
        auto* line = new kStationLn;
        line->AddPoint(new kStationPt(station, 0, std::to_string(station), ""));
        layer.AddShape(line, false);
    }
    SPoint nearest;
    std::string text;
    // The points at 100 and -100 are equally far from the origin; the one added first wins.
    ASSERT_TRUE(layer.FindNearestStationPoint(SPoint(0, 0), nearest, text));
    EXPECT_EQ(nearest, SPoint(100, 0));
    EXPECT_EQ(text, "100");
    // From 250 the point at 300 is 50 away and the one at 100 is 150 away, so this answer comes
    // from the second line.
    ASSERT_TRUE(layer.FindNearestStationPoint(SPoint(250, 0), nearest, text));
    EXPECT_EQ(text, "300");
    kLayer empty("L");
    EXPECT_FALSE(empty.FindNearestStationPoint(SPoint(0, 0), nearest, text));
}

TEST(kLayerQueries, SymbolTextOnlyFromTheSymbolLayer)
{
    for (const char* name : {"Symbol", "Symbols"}) {
        kLayer layer(name);
        std::string text;
        EXPECT_EQ(layer.GetSymbolText(text), 0) << name;
        layer.SetAttribute("Class", "Car");
        // Both conditions are needed: "Symbol" gave 0 until it had a class, and "Symbols" gives 0
        // even with one, so the name has to match as a whole.
        EXPECT_EQ(layer.GetSymbolText(text), std::string(name) == "Symbol" ? 1 : 0) << name;
    }
}

TEST(kLayerQueries, MembersCentredOnAShapeLeaveTheShapeItselfOut)
{
    kLayer layer("L");
    auto* target = new ShapeTestBox(SRect(0, 100, 100, 0));
    layer.AddShape(target, false);
    layer.AddShape(new ShapeTestBox(SRect(40, 60, 60, 40)), false);
    layer.AddShape(new ShapeTestBox(SRect(140, 60, 160, 40)), false);
    std::vector<kShape*> centred;
    // Centred three units right of the shape: only a tolerance above that reaches it.
    layer.AddShape(new ShapeTestBox(SRect(98, 60, 108, 40)), false);
    // A member counts when its centre lies within the target's bounds widened by the tolerance.
    // The target spans 0 to 100, so at 0 only the centre (50, 50) qualifies; at 5 the limit is 105
    // and the centre at x 103 joins, while the one at 150 stays out.
    layer.CollectMembersCentredOn(*target, 0.0, centred);
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_EQ(centred[0]->GetId(), 2);
    layer.CollectMembersCentredOn(*target, 5.0, centred);
    ASSERT_EQ(centred.size(), 3u) << "appended to what the list held";
    // Member 2 appears a second time: the call does not look for entries already in the list, so a
    // caller who wants a fresh result must clear it.
    EXPECT_EQ(centred[1]->GetId(), 2);
    EXPECT_EQ(centred[2]->GetId(), 4);
}

// --- the measurement layer -----------------------------------------------------------

TEST_F(kLayerDrawing, TheMeasurementLayerPrintsAndMeasuresOnlyItsStationLines)
{
    for (const char* name : {kLayer::kFieldMeasurementsName, "Field measurements"}) {
        kLayer layer(name);
        // Placed far to the right so that it shows clearly in the extent whether this member was
        // counted.
        layer.AddShape(new StrokeShape(10000), false);
        auto* line = new PassCountingStationLn;
        line->m_nForwardLength = 500;
        line->SetPrintLine(true);
        layer.AddShape(line, false);
        // The expectations below follow the layer's own answer, so one body covers both names.
        const bool measurement = layer.IsFieldMeasurements();

        layer.DrawPass4(sdc());
        EXPECT_EQ(line->outputPasses, 1) << name;
        EXPECT_EQ(StrokeXs(Strokes()), measurement ? std::vector<int>{} : std::vector<int>{10000}) << name;

        SRect extent;
        layer.AddExtentTo(sdc(), false, extent);
        SRect printed;
        line->GetPrintBounds(sdc(), printed);
        if (measurement) {
            EXPECT_EQ(extent, printed) << name;
        } else {
            // On an ordinary layer the stroke at 10000 counts too and pushes the right edge to
            // 10001.
            EXPECT_EQ(extent.right, 10001) << name;
        }
    }
}

TEST_F(kLayerDrawing, ExtentsUniteIntoTheRectangleAndAnEmptyLayerAddsNothing)
{
    kLayer layer("L");
    SRect rect(-5, 5, 5, -5);
    layer.AddExtentTo(sdc(), false, rect);
    EXPECT_EQ(rect, SRect(-5, 5, 5, -5));
    layer.AddShape(Box(100), false);
    layer.AddExtentTo(sdc(), false, rect);
    // Each side takes the outer value of (-5, 5, 5, -5) and the box (100, 10, 110, 0): left and
    // bottom from the rectangle, top and right from the box.
    EXPECT_EQ(rect, SRect(-5, 10, 110, -5));
    // A null rectangle counts as empty, not as a point at the origin; otherwise the left side
    // would come out as 0 instead of 100.
    SRect null;
    layer.AddExtentTo(sdc(), false, null);
    EXPECT_EQ(null, SRect(100, 10, 110, 0));
}

// --- styles and geometry -------------------------------------------------------------

TEST(kLayerStyles, ChildrenTakeTheChainsTheLayerLeavesUnsaid)
{
    kLayer layer("L");
    auto* member = Box();
    layer.AddShape(member, false);
    // Set after the member was added, so the merge on adding cannot supply the width and the push
    // has to.
    layer.GetStyle().SetLineWidth(6);
    layer.PushStyleToChildren();
    EXPECT_EQ(member->LineWidth(), 6u);

    kLayer bare("B");
    auto* other = Box();
    bare.AddShape(other, false);
    kStyleHead chain;
    chain.SetLineWidth(3);
    chain.SetNoFill();
    // The layer has no width or fill of its own here, so it takes both from the chain and its
    // member gets them as well.
    bare.ApplyStyle(chain);
    EXPECT_EQ(bare.LineWidth(), 3u);
    EXPECT_TRUE(bare.GetStyle().IsHollow());
    EXPECT_EQ(other->LineWidth(), 3u);
    EXPECT_TRUE(other->GetStyle().IsHollow());
}

TEST(kLayerStyles, ScaleScalesTheLayersOwnChainAndEveryMember)
{
    kLayer layer("L");
    layer.GetStyle().SetLineWidth(10);
    auto* line = new kStationLn;
    line->m_nForwardLength = 100;
    layer.AddShape(line, false);
    // Widths and lengths are whole numbers, and the factor is chosen to give exact ones: 10
    // becomes 25 and 100 becomes 250.
    layer.Scale(2.5);
    EXPECT_EQ(layer.LineWidth(), 25u);
    EXPECT_EQ(line->m_nForwardLength, 250);
}

TEST(kLayerGrid, IconsFillRowsFromTheLastMemberDownward)
{
    kLayer layer("Icons");
    std::vector<ShapeTestBox*> boxes;
    for (int i = 0; i < 4; ++i) {
        boxes.push_back(Box(1000 * i));
        layer.AddShape(boxes.back(), false);
    }
    // Two columns, cells 100 wide and 50 high, counted from the last member. Box 0 is the fourth
    // placed, so column 1 and row 1: its centre is at 100 + 50 = 150 and its top at -50 - 3 = -53.
    layer.LayoutIconGrid(2, 100, 50);
    const SPoint expected[] = {{150, -53}, {50, -53}, {150, -3}, {50, -3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes[i]->m_rect.Center().x, expected[i].x) << i;
        EXPECT_EQ(boxes[i]->m_rect.top, expected[i].y) << i;
    }
}

// --- copies --------------------------------------------------------------------------

TEST(kLayerCopies, AssignCopiesNameMembersAndStyleButNoSelectionPreviewOrTool)
{
    kLayer source("Source");
    source.GetStyle().SetLineWidth(4);
    source.AddShape(Box(0, 11), true);
    source.AddShape(Box(20, 22), true);
    // Detaching passes ownership to the caller, hence the delete. It also leaves a gap in the ids,
    // so a copy that renumbered its members would show 1 instead of 2.
    delete source.DetachShape(1);
    source.SetPreview(Box());
    source.SetTool(Box());

    kLayer target("Target");
    // The target starts with a preview and a tool of its own, so the null checks show that these
    // are dropped and not merely left uncopied.
    target.SetPreview(Box());
    target.SetTool(Box());
    target.Assign(source);
    EXPECT_EQ(target.GetName(), "Source");
    EXPECT_EQ(Ids(target.Members()), std::vector<int>{2});
    EXPECT_EQ(static_cast<ShapeTestBox*>(target.Members().GetFirst())->m_value, 22);
    EXPECT_TRUE(target.Members().Selected().empty());
    EXPECT_EQ(target.LineWidth(), 4u);
    EXPECT_EQ(target.GetPreview(), nullptr);
    EXPECT_EQ(target.GetTool(), nullptr);
    // New members continue after the copied ids.
    EXPECT_EQ(target.AddShape(Box(), false), 3);

    std::unique_ptr<kShape> clone(source.Clone());
    ASSERT_TRUE(clone && clone->AsLayer());
    EXPECT_EQ(Ids(clone->AsLayer()->Members()), std::vector<int>{2});
    // Assigning a layer to itself must not clear the members before they are copied; both are
    // still there afterwards.
    target.Assign(target);
    EXPECT_EQ(Ids(target.Members()), (std::vector<int>{2, 3}));
}

// --- records -------------------------------------------------------------------------

// Layer version 1, the shape part, the member list (selection list 1, map list 2, plain
// list 1 with its object list and next id), then the name.
Bytes LayerRecord(std::int32_t id, const Bytes& objects, std::int32_t nextId, const std::string& name)
{
    // The name's length is written as a single byte, so this helper suits short names only; an
    // archive writes long strings with a wider length.
    return Bytes()
        .u8(1)
        .add(ShapeRecord(id))
        .u8(1)
        .u8(2)
        .u8(1)
        .add(objects)
        .i32(nextId)
        .u8(static_cast<unsigned>(name.size()))
        .text(name);
}

TEST(kLayerRecord, GoldenBytesAndRoundTrip)
{
    kLayer layer("Symbols");
    layer.SetId(2);
    layer.AddShape(Box(0, 5), false);
    layer.AddShape(Box(20, 6), true);
    delete layer.DetachShape(1);
    layer.SetPreview(Box());
    layer.SetTool(Box());
    // One object, preceded by its class name because it is the first of its class in the archive.
    // The detached box, the preview and the tool leave no trace in the bytes.
    const Bytes objects = Bytes().u16(1).newClass("ShapeTestBox").add(BoxData(2, SRect(20, 10, 30, 0), 6));
    const std::vector<BYTE> bytes = Store(layer);
    EXPECT_EQ(bytes, LayerRecord(2, objects, 2, "Symbols").data);

    kLayer read;
    Load(read, bytes);
    EXPECT_EQ(read.GetName(), "Symbols");
    EXPECT_EQ(Ids(read.Members()), std::vector<int>{2});
    EXPECT_TRUE(read.Members().Selected().empty());
    EXPECT_EQ(read.GetPreview(), nullptr);
    EXPECT_EQ(read.GetTool(), nullptr);
    // The stored number is the last id handed out, not the next free one: with member 2 the
    // highest it is 2, and the next shape added would become 3.
    EXPECT_EQ(read.Members().GetNextId(), 2);
    EXPECT_EQ(Store(read), bytes);
}

TEST(kLayerRecord, GeometryIsTheMemberListAlone)
{
    kLayer layer("L");
    layer.AddShape(Box(0, 5), false);
    CMemFile file;
    {
        // The archive buffers its output and flushes it when destroyed, so the inner block must
        // end before the file's bytes are compared.
        CArchive ar(&file, CArchive::store);
        layer.SerializeGeometry(ar);
    }
    // Compared with a whole layer record, the version byte and shape part in front and the name at
    // the end are absent.
    const Bytes expected =
        Bytes().u8(1).u8(2).u8(1).u16(1).newClass("ShapeTestBox").add(BoxData(1, SRect(0, 10, 10, 0), 5)).i32(1);
    EXPECT_EQ(file.Bytes(), expected.data);
}

// The streets layer as a reader makes it: by its class name, which the streets register.
std::unique_ptr<kLayer> StreetsLayerByName()
{
    const CRuntimeClass* cls = CRuntimeClass::FromName("kStrtLayer");
    EXPECT_NE(cls, nullptr);
    // EXPECT_NE does not end the function, so a missing class must still be handled here; callers
    // then assert on the null they get.
    return std::unique_ptr<kLayer>(cls ? dynamic_cast<kLayer*>(cls->CreateObject()) : nullptr);
}

TEST(kLayerRecord, StreetsLayerWrapsTheLayerRecordAndClonesThroughIt)
{
    std::unique_ptr<kLayer> made = StreetsLayerByName();
    ASSERT_TRUE(made);
    kLayer& layer = *made;
    layer.SetName("Streets");
    layer.AddShape(Box(0, 9), false);
    const std::vector<BYTE> bytes = Store(layer);
    const Bytes objects = Bytes().u16(1).newClass("ShapeTestBox").add(BoxData(1, SRect(0, 10, 10, 0), 9));
    // The streets layer puts one version byte of its own before the ordinary record. The id is 0
    // because none was set.
    EXPECT_EQ(bytes, Bytes().u8(1).add(LayerRecord(0, objects, 1, "Streets")).data);

    std::unique_ptr<kShape> clone(layer.Clone());
    // The clone has to be a streets layer again; a plain layer would lose the leading byte and be
    // read back as another class.
    ASSERT_NE(kStreetsLayer::Of(clone.get()), nullptr);
    EXPECT_EQ(Store(static_cast<kLayer&>(*clone)), bytes);
}

TEST(kLayerRecord, EveryTruncationFailsCleanly)
{
    std::unique_ptr<kLayer> made = StreetsLayerByName();
    ASSERT_TRUE(made);
    kLayer& layer = *made;
    layer.SetName("Streets");
    layer.GetStyle().SetLineColor(RGB(1, 2, 3));
    layer.AddShape(Box(0, 9), false);
    // The station line with its point and the line colour set above give the record more kinds of
    // data, so the cuts fall inside style, shapes and strings too.
    auto* line = new kStationLn;
    line->AddPoint(new kStationPt(5, 6, "1", "skid"));
    layer.AddShape(line, false);
    const std::vector<BYTE> bytes = Store(layer);
    // Runs over the proper prefixes, from no bytes at all to one byte short; the full record is
    // left out because it loads.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // A new layer for each cut, since a failed load may leave the object partly filled.
        std::unique_ptr<kLayer> read = StreetsLayerByName();
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(Load(*read, cut), CArchiveException) << n;
    }
}

} // namespace
