/*
 * Tests the wrapper that turns a closed figure into a drawing shape: its stored record, its bounds
 * and hit testing, and its editing through verbs, menu commands, mouse drags and dialogs. Record
 * tests build the expected bytes by hand, read them back and write them again. Editing tests add a
 * shape to a test drawing, trigger one action, and check both the number and name of the undo
 * steps and the figure that results. Many edits replace the figure by one of another class, so the
 * tests fetch it again from the shape after each step.
 */
#include "ShapeWorld.h"

#include "common/figures/cfCrossWalk.h"
#include "common/figures/cfEllip.h"
#include "common/figures/cfMedian.h"
#include "common/figures/cfPolyg.h"
#include "common/figures/cfRect.h"
#include "common/figures/cfRndRect.h"
#include "common/figures/cfSq.h"
#include "common/figures/olLn.h"
#include "common/shapes/kCfTxt.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kCmdBtn.h"
#include "platform/base/CArchive.h"
#include "platform/services/CMenu.h"
#include "common/application/CommandIds.h"
#include "tests/support/common/application/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

// The shape record of a shape with that id and an empty style chain.
Bytes PlainShapeRecord(std::int32_t id)
{
    // The style chain is stored from an empty head instead of being spelled out as bytes, so the
    // expected record follows the chain's own format.
    kStyleHead empty;
    return Concat({Bytes{2}, Long(id), StoreBytes([&](CArchive& ar) { empty.Serialize(ar); })});
}

Bytes StoreShape(kShape& shape)
{
    return StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
}

// Reads a closed-figure shape record; the bytes must be used up.
std::unique_ptr<kCfWrap> ReadClosedShape(const Bytes& bytes)
{
    auto shape = std::make_unique<kCfWrap>();
    // A remainder of 0 catches a reader that stops early, which a check of the shape's fields
    // alone would miss.
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { shape->Serialize(ar); }), 0u);
    return shape;
}

cfCrossWalk* NewCrosswalk()
{
    // The caller gets a bare pointer and must pass it on to a kCfWrap, which takes it over.
    return new cfCrossWalk(olLn(SPoint(0, 0), SPoint(480, 0)), 96, 0, 0, 0, 0);
}

cfMedian* NewMedian()
{
    return new cfMedian(olLn(SPoint(0, 0), SPoint(480, 0)), 48, 48, 0, 0, 0, 0);
}

TEST(kCfWrapRecord, GoldenBytesAndRoundTrip)
{
    cfRect rect(SRect(0, 100, 200, 0));
    // The shape gets a clone because it keeps the figure it is given; the local rectangle stays
    // behind to produce the expected bytes.
    kCfWrap shape(static_cast<closedFigure*>(rect.Clone()), kCfWrap::kShapeBarId);
    shape.SetId(7);
    // The figure is stored as an object: first the tag that introduces its class, then its own
    // data. The reader needs that tag to create the right kind of figure.
    const Bytes expected = Concat({Bytes{1}, PlainShapeRecord(7), NewClass("cfRect"), Store(rect)});
    const Bytes written = StoreShape(shape);
    EXPECT_EQ(written, expected);
    std::unique_ptr<kCfWrap> read = ReadClosedShape(written);
    EXPECT_EQ(read->GetId(), 7);
    EXPECT_NE(dynamic_cast<cfRect*>(read->GetFigure()), nullptr);
    EXPECT_EQ(StoreShape(*read), written);
}

// The bar id is not kept in the record; reading derives it from the kind of figure. A rectangle
// saved with its text bar comes back with the shape bar, and a median saved with the text bar
// comes back with the median bar.
TEST(kCfWrapRecord, BarIdsAfterReading)
{
    struct Case {
        const char* what;
        closedFigure* figure;
        WORD barBeforeSaving;
        WORD barAfterReading;
    };
    const Case cases[] = {
        {"rectangle", new cfRect(SRect(0, 10, 10, 0)), kCfWrap::kShapeBarId, kCfWrap::kShapeBarId},
        {"rectangle on its text side", new cfRect(SRect(0, 10, 10, 0)), kCfWrap::kTextBarId, kCfWrap::kShapeBarId},
        {"crosswalk", NewCrosswalk(), kCfWrap::kShapeBarId, kCfWrap::kCrosswalkBarId},
        {"median", NewMedian(), kCfWrap::kTextBarId, kCfWrap::kMedianBarId},
    };
    for (const Case& c : cases) {
        // The figures in the table are bare pointers, and each is handed to one shape here, so the
        // table can be walked only once.
        kCfWrap shape(c.figure, c.barBeforeSaving);
        EXPECT_EQ(ReadClosedShape(StoreShape(shape))->PropertyBarId(), c.barAfterReading) << c.what;
    }
}

TEST(kCfWrapRecord, NullOrWrongKindOfFigureIsDamaged)
{
    // A line is a valid stored object but not a closed figure, so the reader must check the kind
    // after loading. The other two records hold a null object and nothing at all after the shape
    // part; these too must end in an archive exception.
    olLn line(SPoint(0, 0), SPoint(10, 10));
    const Bytes cases[] = {
        Concat({Bytes{1}, PlainShapeRecord(1), Word(0)}),
        Concat({Bytes{1}, PlainShapeRecord(1), StoreObject(line)}),
        Concat({Bytes{1}, PlainShapeRecord(1)}),
    };
    for (const Bytes& bytes : cases) {
        kCfWrap shape;
        EXPECT_THROW(LoadBytes(bytes, [&](CArchive& ar) { shape.Serialize(ar); }), CArchiveException);
    }
}

// --- geometry and drawing ------------------------------------------------------------------

TEST(kCfWrapGeometry, BoundsGrowByHalfTheStrokeAndTheRotationGripFollowsTheFrame)
{
    kCfWrap shape(new cfRect(SPoint(100, 50), 200, 100, 0.0), kCfWrap::kShapeBarId);
    shape.GetStyle().SetLineWidth(6);
    SRect bounds;
    shape.GetBounds(bounds);
    // The rectangle covers 0 to 200 by 0 to 100. A line of 6 adds 3 on each side, and one more
    // unit is added beyond that, giving -4 to 204 and -4 to 104.
    EXPECT_EQ(bounds, SRect(-4, 104, 204, -4));

    ScreenAt96Dpi screen;
    CDC dc;
    ASSERT_TRUE(dc.CreateRecordingDC(RecordingBackEnd::DefaultInfo()));
    Sdc sdc(&dc, kUsScale, ModuleSettings());
    sdc.SetZoom(1.0, RECT{0, 0, 960, 960}, SPoint(0, 0));
    const double pixel = sdc.m_dLogUnitsPerPixel;
    const SPoint unturned = shape.GetRotateGripPoint(sdc);
    // The grip lies 15 pixels to the right of the frame's right edge, at mid-height. The distance
    // is fixed in pixels, so it is converted to logical units and rounded up together with the
    // half width of 100.
    EXPECT_EQ(unturned, SPoint(100 + static_cast<int>(std::ceil(100 + pixel * 15)), 50));
    shape.Rotate(kTruePi / 2, SPoint(100, 50));
    const SPoint turned = shape.GetRotateGripPoint(sdc);
    EXPECT_NEAR(turned.x, 100, 1);
    // A quarter turn about the centre carries the horizontal distance over to y. Both coordinates
    // may be off by one, since points are rounded to whole units.
    EXPECT_NEAR(turned.y, 50 + unturned.x - 100, 1);
}

// A shape with no fill, border or text shows nothing to aim at, so its whole inside counts as a
// hit. Once it has a text the inside lets the click through again, while the edge is hit in both
// cases.
TEST(kCfWrapGeometry, HollowShapeWithoutBorderOrTextIsHitInside)
{
    struct Case {
        const char* what;
        bool text;
        bool hitInside;
    };
    const Case cases[] = {{"no text", false, true}, {"with a text", true, false}};
    for (const Case& c : cases) {
        kCfWrap shape(SRect(0, 1000, 1000, 0));
        shape.GetStyle().SetNoFill();
        shape.GetStyle().SetLineColor(kNoColor);
        if (c.text)
            shape.GetStyle().GetOrAddText(kFontRec(), 1, 1)->SetText("x");
        EXPECT_EQ(shape.HitTest(SPoint(500, 500), 3.0), c.hitInside) << c.what;
        EXPECT_TRUE(shape.HitTest(SPoint(1000, 500), 3.0)) << c.what;
    }
}

// --- verbs, commands and the menu through the drawing ---------------------------------------

class kCfWrapInput : public ShapeWorld
{
protected:
    kCfWrap& Closed() { return Shape<kCfWrap>(); }
};

// The verb changes the class of the figure: cfSq becomes cfRndRect at radius 20, and radius 0
// makes it a cfRect, not a cfSq again. The width of 200 survives both changes.
TEST_F(kCfWrapInput, CornersTurnASquareRoundThenPlain)
{
    Add(new kCfWrap(new cfSq(SPoint(500, 500), 200, 0.0), kCfWrap::kShapeBarId));
    ExpectOneStep("rounded", [&] { Verb("RECTCORNER", 20); }, true, "Set Profile");
    auto* rounded = dynamic_cast<cfRndRect*>(Closed().GetFigure());
    ASSERT_NE(rounded, nullptr);
    EXPECT_EQ(rounded->GetRadius(), 20);
    EXPECT_EQ(rounded->GetWidth(), 200);
    ExpectOneStep("plain", [&] { Verb("RECTCORNER", 0); }, true, "Set Profile");
    EXPECT_EQ(Closed().GetFigure()->GetRuntimeClass(), RUNTIME_CLASS(cfRect));
    EXPECT_EQ(Closed().GetFigure()->GetWidth(), 200);
    // A figure that already has plain corners must not leave an empty step in the history.
    ExpectNoStep("no corners on a plain rectangle", [&] { Verb("RECTCORNER", 0); });
}

TEST_F(kCfWrapInput, CrosswalkWidthIsAtLeastOneFoot)
{
    // One foot is 24 units at this scale.
    struct Case {
        int asked;
        int set;
    };
    // A request below the minimum is raised to it: 5 becomes 24. The second case asks for the 24
    // that is already set and still counts as a step; 40 is above the minimum and is taken as it
    // is.
    const Case cases[] = {{5, 24}, {24, 24}, {40, 40}};
    Add(new kCfWrap(NewCrosswalk(), kCfWrap::kShapeBarId));
    for (const Case& c : cases) {
        ExpectOneStep("width " + std::to_string(c.asked), [&] { Verb("CWWIDTHCHANGE", c.asked); }, false,
                      "Set Profile");
        EXPECT_EQ(dynamic_cast<cfCrossWalk&>(*Closed().GetFigure()).GetBandWidth(), c.set) << c.asked;
    }
    // The style is read before the verb, and only a change is asked for, so the test does not
    // depend on which style comes next.
    const int style = dynamic_cast<cfCrossWalk&>(*Closed().GetFigure()).GetStyle();
    ExpectOneStep("style", [&] { Verb("CHANGECROSSWALKSTYLE"); }, true, "Change Crosswalk Style");
    EXPECT_NE(dynamic_cast<cfCrossWalk&>(*Closed().GetFigure()).GetStyle(), style);
}

TEST_F(kCfWrapInput, MedianWidthsReadAsLengths)
{
    Add(new kCfWrap(NewMedian(), kCfWrap::kMedianBarId));
    // The verb gets the new text and then the old one. At 24 units to the foot, 12 feet 6 inches
    // is 12.5 * 24 = 300, and the 3 feet of side B below are 72.
    ExpectOneStep("feet and inches", [&] { Verb("MEDIANWIDTH1CHANGE", 0, "12' 6\"", "2'"); }, true, "Set Profile");
    EXPECT_EQ(dynamic_cast<cfMedian&>(*Closed().GetFigure()).GetWidthA(), 300);
    ExpectOneStep("side B", [&] { Verb("MEDIANWIDTH2CHANGE", 0, "3 FT", "2'"); }, true, "Set Profile");
    EXPECT_EQ(dynamic_cast<cfMedian&>(*Closed().GetFigure()).GetWidthB(), 72);
    // The two texts are compared without regard to case before any length is read. Side A is still
    // 300 units wide here, so a comparison of widths would have found a change to 72 and made a
    // step.
    ExpectNoStep("same text in another case", [&] { Verb("MEDIANWIDTH1CHANGE", 0, "3 FT", "3 ft"); });
    // A text that cannot be read as a length leaves the median as it was, with no step.
    ExpectNoStep("no length", [&] { Verb("MEDIANWIDTH1CHANGE", 0, "WIDE", "3 ft"); });
}

TEST_F(kCfWrapInput, ConvertToMakesTheOtherFigure)
{
    struct Case {
        DWORD command;
        const CRuntimeClass* made;
    };
    // The order matters, because each command converts what the one before it made: the rectangle
    // becomes an ellipse, then a square, then a rectangle again. Every command thus meets a figure
    // of another class and has something to do.
    const Case cases[] = {
        {kCmdIdToEllipse, RUNTIME_CLASS(cfEllip)},
        {kCmdIdToSquare, RUNTIME_CLASS(cfSq)},
        {kCmdIdToRectangle, RUNTIME_CLASS(cfRect)},
    };
    Add(new kCfWrap(SRect(100, 300, 500, 100)));
    for (const Case& c : cases) {
        ExpectOneStep(c.made->m_lpszClassName, [&] { Command(c.command); }, true, "Set Profile");
        EXPECT_EQ(Closed().GetFigure()->GetRuntimeClass(), c.made);
    }
}

TEST_F(kCfWrapInput, RightClickOnAPolygonGripOffersItsEdits)
{
    SPointArray corners;
    for (const SPoint& p : {SPoint(0, 0), SPoint(600, 0), SPoint(600, 600), SPoint(0, 600)})
        corners.Add(p);
    Add(new kCfWrap(new cfPolyg(corners), kCfWrap::kShapeBarId));
    struct Case {
        const char* what;
        SPoint at;
        std::vector<std::string> added;
    };
    // The vertex (600, 0) is a corner and (300, 0) the middle of the bottom side, so the items
    // depend on which grip is under the pointer. Inside the polygon there is no grip and none of
    // the three items appears.
    const Case cases[] = {
        {"vertex", SPoint(600, 0), {"Edit Vertex", "Merge Segments"}},
        {"side", SPoint(300, 0), {"Split Segment"}},
        {"inside", SPoint(300, 300), {}},
    };
    for (const Case& c : cases) {
        Mouse(kMouseEvent::kRightUp, c.at);
        CMenu* menu = Context().GetPopupMenu();
        ASSERT_NE(menu, nullptr) << c.what;
        CMenu* popup = menu->GetSubMenu(0);
        std::vector<std::string> added;
        // Only the three polygon commands are collected, in menu order, so other items may come
        // and go without breaking the test.
        for (int i = 0; i < popup->GetMenuItemCount(); ++i)
            if (popup->GetMenuItemID(i) == kCmdIdEditVertex ||
                popup->GetMenuItemID(i) == kCmdIdMergeSegments ||
                popup->GetMenuItemID(i) == kCmdIdSplitSegment)
                added.push_back(popup->GetMenuString(i));
        EXPECT_EQ(added, c.added) << c.what;
        EXPECT_EQ(popup->GetMenuString(0), "Properties...") << c.what;
        // The context keeps the menu until it is cleared; a menu left from the previous case would
        // satisfy the null check of the next one.
        Context().ClearPopupMenu();
    }
    ExpectOneStep("split", [&] { CommandAt(kCmdIdSplitSegment, SPoint(300, 0)); }, true, "Split Segment");
    // The square has four sides; splitting one of them in two makes five pieces.
    EXPECT_EQ(dynamic_cast<cfPolyg&>(*Closed().GetFigure()).GetPieceCount(), 5);
}

TEST_F(kCfWrapInput, RotationGripTurnsTheFrameAsOneDrag)
{
    Add(new kCfWrap(new cfRect(SPoint(500, 500), 200, 100, 0.0), kCfWrap::kShapeBarId));
    // The handles must be shown before the drag, which starts from one of them.
    Closed().ShowHandles(*m_sdc);
    const SPoint grip = Closed().GetRotateGripPoint(*m_sdc);
    ExpectOneStep(
        "turn a quarter",
        [&] {
            kMouseEvent down(m_context.get(), kMouseEvent::kLeftDown, 1, grip, grip);
            // The drag is begun on the shape directly, and the move and the release then go
            // through the drawing's normal mouse path. The release ends the drag, so the whole
            // gesture must come out as a single step.
            ASSERT_TRUE(Closed().BeginHandleDrag(down, *m_context));
            // The grip starts to the right of the centre (500, 500), and (500, 900) is straight
            // above it, so the frame turns by a quarter.
            Mouse(kMouseEvent::kMove, SPoint(500, 900), kMouseEvent::kLeftButtonFlag);
            Mouse(kMouseEvent::kLeftUp, SPoint(500, 900));
        },
        true, "Drag Shape");
    // The remainder removes whole turns, so an angle stored as a quarter turn plus or minus a full
    // one passes too.
    EXPECT_NEAR(std::remainder(Closed().GetFigure()->GetAngle() - kTruePi / 2, kTurn), 0.0, 1e-6);
}

} // namespace

namespace {

TEST_F(kCfWrapInput, PropertiesOfEachKindOpenTheirSheet)
{
    struct Case {
        const char* what;
        // A factory and not a ready shape, because the drawing takes over what it is given and a
        // shape is needed only when its case runs.
        std::function<kShape*()> make;
        std::string title;
        std::vector<UINT> pages;
        std::string step;
    };
    // The three kinds share the same page ids, but the text box puts 7031 first and has its own
    // title and step name. The order of the ids is part of the check.
    const std::vector<Case> cases = {
        {"closed shape", [] { return new kCfWrap(SRect(0, 100, 100, 0)); }, "Shape Properties", {96, 94, 7031},
         "Edit Shape"},
        {"text box", [] { return new kCfTxt(SRect(0, 100, 100, 0)); }, "Text Properties", {7031, 96, 94},
         "Edit Style"},
        {"button", [] { return new kCmdBtn(SRect(0, 100, 100, 0)); }, "Shape Properties", {96, 94, 7031},
         "Edit Shape"},
    };
    for (const Case& c : cases) {
        // A new drawing for each case leaves the command with a single shape to act on.
        FreshDrawing();
        Add(c.make());
        // The answer is queued before the command, which opens the sheet and waits for it. The new
        // line colour gives the step a real change to record.
        AcceptSheetWithLineColor(0x00FF00);
        ExpectOneStep(c.what, [&] { Command(kCmdIdProperties); }, true, c.step);
        ASSERT_FALSE(m_dialogs.calls.empty()) << c.what;
        EXPECT_EQ(m_dialogs.calls.back().title, c.title) << c.what;
        std::vector<UINT> pages;
        for (const auto& page : m_dialogs.calls.back().pages)
            pages.push_back(page.dialogId);
        EXPECT_EQ(pages, c.pages) << c.what;
    }
}

TEST_F(kCfWrapInput, DoubleClickEditsTheText)
{
    Add(new kCfWrap(SRect(0, 100, 200, 0)));
    // The callback stands in for the user's typing while the dialog is open. It looks the shape up
    // when it runs and creates the text if the shape has none, as is the case here.
    m_dialogs.replies.push_back(
        {IDOK, {}, [this] { Closed().GetStyle().GetOrAddText(kFontRec(), 1, 1)->SetText("Island"); }});
    ExpectOneStep("double click", [&] { Mouse(kMouseEvent::kDoubleClick, SPoint(100, 50)); }, true, "Edit Text");
    EXPECT_EQ(Closed().GetText(), "Island");
}

} // namespace
