/*
 * Checks a line shape from its stored record up to the commands a user gives it. The record tests
 * compose bytes by hand for each version and expect the newest layout back, and the label tests
 * ask PlaceText where the text goes and at what angle. The remaining tests add a line to a
 * drawing, send it verbs, commands or mouse events inside ExpectOneStep, and look at the figure,
 * the label, the messages and the layer's members afterwards. LineShapeRecord, StoreLine and
 * ReadLine serve the record tests, and the label tests use the last two to set a text position.
 */
#include "ShapeWorld.h"

#include "common/application/kSettings.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/figures/olOffsetArc.h"
#include "common/figures/olPolyArc.h"
#include "common/model/kFMPt.h"
#include "common/model/kStationLn.h"
#include "common/shapes/kLnWrap.h"
#include "common/styles/ksText.h"
#include "tests/support/common/application/RecordingDialogServices.h"
#include "platform/base/CArchive.h"
#include "common/application/CommandIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the part of the record that belongs to the base shape: its own leading 2, the id and an
// empty style. The line's version byte goes before it and the figure after it.
Bytes LineShapeRecord(std::int32_t id)
{
    kStyleHead empty;
    return Concat({Bytes{2}, Long(id), StoreBytes([&](CArchive& ar) { empty.Serialize(ar); })});
}

Bytes StoreLine(kShape& shape)
{
    return StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
}

std::unique_ptr<kLnWrap> ReadLine(const Bytes& bytes)
{
    auto line = std::make_unique<kLnWrap>();
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { line->Serialize(ar); }), 0u);
    return line;
}

TEST(kLnWrapRecord, GoldenBytesOfEachVersion)
{
    olLn segment(SPoint(10, 20), SPoint(300, 20));
    // The class stands before the figure's data, since reading has to know which object to make
    // before it can fill it.
    const Bytes figure = Concat({NewClass("olLn"), Store(segment)});
    struct Case {
        const char* what;
        Bytes record;
        BYTE position;
        BYTE dimensions;
    };
    // Version 2 ends with the text position and the dimensions flag. The older records stop after
    // the figure, so reading must supply position 1 and no dimensions, and writing them back adds
    // the bytes 1 and 0.
    const Case cases[] = {
        {"version 2", Concat({Bytes{2}, LineShapeRecord(4), figure, Bytes{3, 1}}), 3, 1},
        {"version 1", Concat({Bytes{1}, LineShapeRecord(4), figure}), 1, 0},
        {"version 0", Concat({Bytes{0}, LineShapeRecord(4), figure}), 1, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<kLnWrap> line = ReadLine(c.record);
        EXPECT_EQ(line->GetTextPosition(), c.position) << c.what;
        EXPECT_EQ(line->ShowsDimensions(), c.dimensions != 0) << c.what;
        EXPECT_EQ(line->GetStartPoint(), SPoint(10, 20)) << c.what;
        EXPECT_EQ(line->PropertyBarId(), kLnWrap::kTextBarId) << c.what;
        // Every version is written back as version 2.
        const Bytes written = StoreLine(*line);
        EXPECT_EQ(written, Concat({Bytes{2}, LineShapeRecord(4), figure, Bytes{c.position, c.dimensions}})) << c.what;
        EXPECT_EQ(StoreLine(*ReadLine(written)), written) << c.what;
    }
}

TEST(kLnWrapRecord, ShapeSideBarIsNotStored)
{
    kLnWrap line(new olLn(SPoint(0, 0), SPoint(100, 0)));
    // The record has no place for the bar, so a line that was read starts with the text bar
    // whatever was set before.
    line.SetBarId(kLnWrap::kShapeBarId);
    EXPECT_EQ(ReadLine(StoreLine(line))->PropertyBarId(), kLnWrap::kTextBarId);
}

TEST(kLnWrapRecord, AFigureOtherThanAnOutlineIsDamaged)
{
    kStyleHead style;
    // The first record holds the archive's null tag where the figure belongs, the second an object
    // that is no figure. Both must throw while reading, so that no line is left with a figure it
    // cannot use.
    const Bytes cases[] = {
        Concat({Bytes{2}, LineShapeRecord(1), Word(0), Bytes{1, 0}}),
        Concat({Bytes{2}, LineShapeRecord(1), StoreObject(style), Bytes{1, 0}}),
    };
    for (const Bytes& bytes : cases) {
        kLnWrap line;
        EXPECT_THROW(LoadBytes(bytes, [&](CArchive& ar) { line.Serialize(ar); }), CArchiveException);
    }
}

// --- the label -------------------------------------------------------------------------------

class kLnWrapLabel : public ScaledSdcTest
{
};

TEST_F(kLnWrapLabel, NeverUpsideDown)
{
    struct Case {
        const char* what;
        SPoint start;
        SPoint end;
        double angle;
    };
    // Right to left has the direction pi, which is folded back to 0. Upward, pi / 2 lies just past
    // the bound and becomes about -pi / 2, while downward, 3 pi / 2 lies just past the other bound
    // and stays. These two differ by a full turn and so look the same.
    const Case cases[] = {
        {"left to right", SPoint(0, 0), SPoint(1000, 0), 0.0},
        {"right to left", SPoint(1000, 0), SPoint(0, 0), 0.0},
        // The fold's bounds are a shade inside the quarter turns: a vertical label reads
        // downward both ways.
        {"upward", SPoint(0, 0), SPoint(0, 1000), kTruePi / 2 - 3.14159265},
        {"downward", SPoint(0, 1000), SPoint(0, 0), kTruePi * 3 / 2},
    };
    for (const Case& c : cases) {
        kLnWrap line(new olLn(c.start, c.end));
        line.GetStyle().GetOrAddText(kFontRec(), 1, 1)->SetText("AB");
        SRect rect;
        // No case expects -1, so an angle that PlaceText left unset would be noticed.
        double angle = -1.0;
        ASSERT_TRUE(line.PlaceText(sdc(), rect, angle)) << c.what;
        EXPECT_NEAR(angle, c.angle, 1e-6) << c.what;
        // Between a quarter and three quarters of a turn text stands on its head. The upper bound
        // is drawn in by 1e-6 because the downward case lies right on it.
        EXPECT_FALSE(angle > kTruePi / 2 && angle < kTruePi * 3 / 2 - 1e-6) << c.what;
    }
}

TEST_F(kLnWrapLabel, PositionsRunAlongBothSides)
{
    // A horizontal line left to right: 0, 1, 2 above at start, middle, end; 3, 4, 5
    // below at end, middle, start.
    kLnWrap line(new olLn(SPoint(0, 0), SPoint(2000, 0)));
    line.GetStyle().GetOrAddText(kFontRec(), 1, 1)->SetText("AB");
    struct Case {
        BYTE position;
        int side;  // +1 above, -1 below
        int where; // 0 start, 1 middle, 2 end
    };
    const Case cases[] = {{0, 1, 0}, {1, 1, 1}, {2, 1, 2}, {3, -1, 2}, {4, -1, 1}, {5, -1, 0}};
    for (const Case& c : cases) {
        kLnWrap copy(line);
        // Step the copy to the position through its own field by reading a record.
        Bytes record = StoreLine(copy);
        // The record ends with the position and then the dimensions flag, so the position is the
        // last byte but one. A field added at the end would make this write to the wrong byte.
        record[record.size() - 2] = c.position;
        std::unique_ptr<kLnWrap> placed = ReadLine(record);
        SRect rect;
        double angle = 0.0;
        ASSERT_TRUE(placed->PlaceText(sdc(), rect, angle));
        const SPoint centre = rect.Center();
        EXPECT_EQ(centre.y > 0 ? 1 : -1, c.side) << int(c.position);
        // At either end the label's outer edge is flush with the end of the line, so its centre
        // lies half its width inwards: a label 300 wide would centre on 150 at the start and on
        // 1850 at the end.
        const int expectedX = c.where == 0 ? rect.Width() / 2 : c.where == 1 ? 1000 : 2000 - rect.Width() / 2;
        EXPECT_NEAR(centre.x, expectedX, 2) << int(c.position);
    }
}

// --- verbs, commands and hidden texts through the drawing ------------------------------------

class kLnWrapInput : public ShapeWorld
{
public:
    void SetUp() override
    {
        ShapeWorld::SetUp();
        SetString(87, "Move Text");
        SetString(227, "Dimensions");
    }
    kLnWrap& Line() { return Shape<kLnWrap>(); }
    // Members of the shape's layer of that class.
    template <class T>
    std::vector<T*> MembersOf()
    {
        // The pointers still belong to the layer and are good only until its members change.
        std::vector<T*> found;
        for (const auto& member : Layer()->Members().GetMembers())
            if (auto* t = dynamic_cast<T*>(member.get()))
                found.push_back(t);
        return found;
    }
    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const auto& m : m_messages.messages)
            texts.push_back(m.text);
        return texts;
    }
};

TEST_F(kLnWrapInput, NextTextPositionCyclesThroughSix)
{
    Add(new kLnWrap(new olLn(SPoint(0, 0), SPoint(960, 0))));
    // A new line has position 1, so the first step gives 2. After 5 the count wraps to 0, and the
    // sixth step is back at the beginning.
    for (BYTE expected : {2, 3, 4, 5, 0, 1}) {
        ExpectOneStep("position", [&] { Verb("NEXTTEXTPOSITION"); }, true, "Move Text");
        EXPECT_EQ(Line().GetTextPosition(), expected);
    }
}

TEST_F(kLnWrapInput, TextAndDimensions)
{
    Add(new kLnWrap(new olLn(SPoint(0, 0), SPoint(960, 0))));
    ExpectOneStep("text", [&] { Verb("SETTEXT", 0, "", "Skid 1"); }, true, "Set Text");
    const ksText* text = Line().GetStyle().FindText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "Skid 1");
    COLORREF background = 0;
    EXPECT_TRUE(text->GetTextBkColor(background));
    EXPECT_EQ(background, 0xFFFFFFu);
    ExpectOneStep("dimensions on", [&] { Verb("TOGGLEDIMENSIONS"); }, true, "Dimensions");
    // The length replaces the typed text: 960 units at 24 a foot are 40 feet. Switching the
    // dimensions off leaves the label empty and does not bring "Skid 1" back.
    EXPECT_EQ(Line().GetStyle().FindText()->Text(), "40'");
    ExpectOneStep("dimensions off", [&] { Verb("TOGGLEDIMENSIONS"); }, true, "Dimensions");
    EXPECT_EQ(Line().GetStyle().FindText()->Text(), "");
}

TEST_F(kLnWrapInput, HiddenTextCommandsAreUndoneWithTheLabel)
{
    struct Case {
        std::string text;
        std::vector<std::string> messages;
        std::function<void(kLnWrapInput&)> check;
    };
    // What stands before the star is the command's argument, here the name of a layer. A layer
    // that does not exist, as in "Nobody*DelLayer", brings no message, yet the text is still set
    // as a label in one step.
    const std::vector<Case> cases = {
        {"*FmPt", {}, [](kLnWrapInput& t) {
             ASSERT_EQ(t.MembersOf<kFMPt>().size(), 1u);
             EXPECT_EQ(t.MembersOf<kFMPt>()[0]->Centre(), SPoint(500, 500));
             EXPECT_EQ(t.MembersOf<kFMPt>()[0]->GetFrameStyle(), kFMPt::kFrameCircle);
         }},
        {"*StationLine", {}, [](kLnWrapInput& t) {
             ASSERT_EQ(t.MembersOf<kStationLn>().size(), 1u);
             EXPECT_EQ(t.MembersOf<kStationLn>()[0]->m_nForwardLength, 5500);
             EXPECT_EQ(t.MembersOf<kStationLn>()[0]->m_nIncrement, 100);
         }},
        {"Skids*AddLayer", {"Skids Layer added, save, close and re-open drawing"},
         [](kLnWrapInput& t) { EXPECT_NE(t.Drawing().FindLayer("Skids"), nullptr); }},
        {"Layer*DelLayer", {"Layer Layer deleted, save, close and re-open drawing"},
         [](kLnWrapInput& t) { EXPECT_EQ(t.Drawing().FindLayer("Layer"), nullptr); }},
        {"Nobody*DelLayer", {}, [](kLnWrapInput&) {}},
        {"*CvtScale", {"Scale converted, save, close and re-open drawing"},
         [](kLnWrapInput& t) {
             EXPECT_EQ(t.Drawing().GetScale().m_nPaperUnit, kPaperInch);
             EXPECT_EQ(t.Drawing().GetScale().m_nWorldUnit, kWorldFoot);
             EXPECT_EQ(t.Drawing().GetScale().m_dRatio, 1.0);
         }},
        {"?Scale", {kUsScale.Describe()}, [](kLnWrapInput&) {}},
    };
    for (const Case& c : cases) {
        // The commands add and delete layers and change the scale, so each case needs a drawing
        // that the one before has not touched.
        FreshDrawing();
        Add(new kLnWrap(new olLn(SPoint(0, 0), SPoint(960, 0))));
        m_messages.messages.clear();
        // The line lies on the layer this case deletes and goes with it, so there is no label left
        // to read afterwards.
        const bool layerGoes = c.text == "Layer*DelLayer";
        ExpectOneStep(
            c.text,
            [&] {
                Verb("SETTEXT", 0, "", c.text);
                c.check(*this);
            },
            true, "Set Text");
        EXPECT_EQ(Messages(), c.messages) << c.text;
        if (!layerGoes) {
            EXPECT_EQ(Line().GetStyle().FindText()->Text(), c.text);
        }
    }
}

// "?Settings" shows every cached setting as section and key = value, one a line, and is
// kept as the label like any other text.
TEST_F(kLnWrapInput, SettingsQueryListsTheCachedSettings)
{
    m_drawing->Environment().Settings().WriteString("Lookup", "Colour", "Red");
    Add(new kLnWrap(new olLn(SPoint(0, 0), SPoint(960, 0))));
    m_messages.messages.clear();
    ExpectOneStep("?Settings", [&] { Verb("SETTEXT", 0, "", "?Settings"); }, true, "Set Text");
    ASSERT_EQ(Messages().size(), 1u);
    // Section and key are joined with nothing between them, so "Lookup" and "Colour" show as
    // "LookupColour".
    EXPECT_NE(Messages()[0].find("LookupColour=Red\r\n"), std::string::npos) << Messages()[0];
    EXPECT_EQ(Line().GetStyle().FindText()->Text(), "?Settings");
}

// Ctrl+Shift with a right click on an end of the line opens the point dialog there: OK
// moves that end as one "Edit Point" step, Cancel records nothing.
TEST_F(kLnWrapInput, CtrlShiftRightClickOnAnEndEditsItInThePointDialog)
{
    RecordingDialogServices dialogs;
    RemakeInModuleEnvironment();
    FreshDrawing();
    Add(new kLnWrap(new olLn(SPoint(0, 0), SPoint(960, 0))));
    RecordingDialogServices::Reply ok;
    // The values are the new x and y of the point. Replies are queued in the order of the clicks:
    // the first dialog is accepted, the second cancelled.
    ok.values = {960, 480};
    dialogs.replies.push_back(ok);
    RecordingDialogServices::Reply cancel;
    cancel.result = IDCANCEL;
    dialogs.replies.push_back(cancel);
    const UINT ctrlShift = kMouseEvent::kCtrlFlag | kMouseEvent::kShiftFlag;

    ExpectOneStep("OK", [&] { Mouse(kMouseEvent::kRightUp, SPoint(960, 0), ctrlShift); }, true, "Edit Point");
    const auto* line = dynamic_cast<const olLn*>(&Line().GetFigure());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->start, SPoint(0, 0));
    EXPECT_EQ(line->end, SPoint(960, 480));
    ASSERT_EQ(dialogs.calls.size(), 1u);

    ExpectNoStep("Cancel", [&] { Mouse(kMouseEvent::kRightUp, SPoint(0, 0), ctrlShift); });
    EXPECT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(line->start, SPoint(0, 0));
    // The context and the drawing go before the environment they were made in.
    m_context.reset();
    // Both are members of the fixture and would otherwise outlive this test's local dialogs.
    m_drawing.reset();
}

TEST_F(kLnWrapInput, SetProfileMakesTheNewFigure)
{
    struct Case {
        DWORD command;
        const CRuntimeClass* made;
    };
    // Each keeps the ends; the offset arc, which shifts across, comes last.
    const Case cases[] = {
        {kCmdIdProfileMultipleArc, RUNTIME_CLASS(olPolyArc)},
        {kCmdIdProfileArc, RUNTIME_CLASS(olArc)},
        {kCmdIdProfileLine, RUNTIME_CLASS(olLn)},
        {kCmdIdProfileOffsetArc, RUNTIME_CLASS(olOffsetArc)},
    };
    // One line goes through all the cases, so each command converts the figure that the one before
    // it made.
    Add(new kLnWrap(new olLn(SPoint(0, 0), SPoint(960, 0))));
    for (const Case& c : cases) {
        ExpectOneStep(c.made->m_lpszClassName, [&] { Command(c.command); }, true, "Set Profile");
        EXPECT_EQ(Line().GetFigure().GetRuntimeClass(), c.made);
        if (c.made != RUNTIME_CLASS(olOffsetArc)) {
            EXPECT_EQ(Line().GetStartPoint(), SPoint(0, 0));
            EXPECT_EQ(Line().GetEndPoint(), SPoint(960, 0));
        }
    }
}

TEST_F(kLnWrapInput, OffsetArcTakesHalfALaneOrAQuarterOfTheLine)
{
    // "10 ft" lanes at 24 units a foot: half a lane is 5 ft.
    struct Case {
        int length;
        double offset;
    };
    // The smaller of the two wins. At 40 ft a quarter is 10 ft, so half a lane, 5 ft, is taken; at
    // 12 ft a quarter is only 3 ft and is taken instead.
    const Case cases[] = {{40 * 24, 5 * 24}, {12 * 24, 3 * 24}};
    for (const Case& c : cases) {
        Add(new kLnWrap(new olLn(SPoint(0, 0), SPoint(c.length, 0))));
        Command(kCmdIdProfileOffsetArc);
        olOffsetArc expected(olArc(SPoint(0, 0), SPoint(c.length, 0), 0, SPoint(0, 0)), c.offset, 1.33, 0.5);
        // Comparing the stored bytes checks all that the figure records at once, not just the
        // offset.
        EXPECT_EQ(StoreObject(Line().GetFigure()), StoreObject(expected)) << c.length;
    }
}

TEST_F(kLnWrapInput, DuplicateAddsAParallelLineSelected)
{
    Add(new kLnWrap(new olLn(SPoint(0, 0), SPoint(960, 0))));
    const size_t before = MembersOf<kLnWrap>().size();
    ExpectOneStep("duplicate", [&] {
        Command(kCmdIdDuplicate);
        std::vector<kLnWrap*> lines = MembersOf<kLnWrap>();
        ASSERT_EQ(lines.size(), before + 1);
        // The copy is the layer's last member and lies 250 to the left of the original. It alone
        // is selected, so a following command acts on the copy.
        EXPECT_EQ(lines.back()->GetStartPoint(), SPoint(0, 250));
        EXPECT_EQ(Layer()->Members().Selected(), std::vector<DWORD>{static_cast<DWORD>(lines.back()->GetId())});
    });
}

} // namespace
