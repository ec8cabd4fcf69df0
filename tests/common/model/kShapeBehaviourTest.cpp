// What a plain shape does with input: the named verbs, the menu commands, the keys and
// typed text, the right button, creation and dragging, each as an undoable step; and the
// symbol services (icons, rings of alternate symbols, bitmap thumbnails).
#include "BehaviourTestSupport.h"
#include "common/application/kEnvironment.h"
#include "FakeSymbolServices.h"

#include "common/application/VirtualKeys.h"
#include "common/application/kTemplateLists.h"
#include "common/model/kCmdAddShape.h"
#include "common/model/kCmdDrag.h"
#include "common/model/kCmdEditStyle.h"
#include "common/model/kCmdRotate.h"
#include "common/model/kCmdTransform.h"
#include "common/model/kSymbolServices.h"
#include "common/styles/ksAnnot.h"
#include "platform/gdi/BITMAPINFO.h"
#include "platform/gdi/CBrush.h"
#include "platform/services/ModifierKeys.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace {

// Radians per degree, cut to nine decimals. EXPECT_DOUBLE_EQ allows only a few units in the last
// place, so the expected angles must be built from this same figure: pi/180 in full precision
// differs by about 5e-10 and would not compare equal.
constexpr double kDegree = 0.017453293;

// Offers two ways to reach a shape. StepOn, CommandOn and KeyOn call a handler directly and return
// the commands it collected without running them, while Verb goes through the drawing, which runs
// the step and puts it in the history. A test picks the first to look at commands and the second
// to look at their effect.
class ShapeBehaviour : public HubWorld
{
public:
    // A fresh step whose path stack names the member, filled by the handler.
    std::unique_ptr<kCmdGroup> StepOn(int memberIndex, const std::function<void(kShape&, kCmdGroup&)>& handler)
    {
        // The group is not run here. A test that wants the effect has to call Do itself; until
        // then the shape and the history stay as they were.
        auto group = std::make_unique<kCmdGroup>(*m_drawing);
        for (DWORD id : PathOf(memberIndex))
            group->PushPath(id);
        // The path must be on the stack before the handler runs, because the commands it adds take
        // their path from there, as the menu test checks with GetPath.
        handler(Quad(memberIndex), *group);
        return group;
    }
    std::unique_ptr<kCmdGroup> CommandOn(int memberIndex, DWORD id)
    {
        return StepOn(memberIndex, [&](kShape& shape, kCmdGroup& group) {
            kCommandEvent event(m_context.get(), id);
            shape.OnCommand(event, group);
        });
    }
    std::unique_ptr<kCmdGroup> KeyOn(int memberIndex, UINT code, UINT repeat = 1, int kind = kKeyEvent::kKeyDown)
    {
        return StepOn(memberIndex, [&](kShape& shape, kCmdGroup& group) {
            kKeyEvent event(m_context.get(), kind, code, repeat, 0);
            shape.OnKey(event, group);
        });
    }
    // Gives the runtime class name, so that a table can state the expected command as plain text.
    // The index is not checked, so a test first makes sure that the group holds a command.
    static std::string KindOf(const kCmdGroup& group, int index = 0)
    {
        return group.GetCommand(index)->GetRuntimeClass()->m_lpszClassName;
    }
    // The verb on the first quad through the drawing, as a property bar sends it.
    int Verb(const std::string& verb, std::function<void(kCmdRecord&)> fill = {})
    {
        // Without a fill function the record carries the verb and nothing else, which is how the
        // FONT verb is tried without its font. The result is 1 when a step was made and 0 when the
        // verb was not taken.
        kCmdRecord record(m_context.get(), verb);
        if (fill)
            fill(record);
        return m_drawing->ExecuteOnPath(record, PathOf(0));
    }
    // Looks at the shape's own style chain only. It is null for a shape without a text style, even
    // when its layer has one.
    const ksText* TextOf(int memberIndex) { return Quad(memberIndex).GetStyle().FindText(); }

    // Setting ctrl here makes the same key codes count as Ctrl combinations. The fixture is built
    // anew for each test, so the flag does not carry over to the next one.
    FakeModifierKeys m_keys;
};

// --- named verbs -----------------------------------------------------------------------

struct VerbCase {
    // Ends up in the name of the generated test, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* label;
    const char* verb;
    std::function<void(kCmdRecord&)> fill;
    const char* undoName;
    // Runs after the verb and before the undo, on the first quad.
    std::function<void(kShape&)> check;
};

// Serves both as the font sent and as the font expected, so the two cannot drift apart.
kFontRec BoldTimes()
{
    kFontRec font;
    font.lfWeight = 700;
    std::strcpy(font.lfFaceName, "Times New Roman");
    return font;
}

// Colours are COLORREF values with red in the low byte: 0x0000FF is red and 0xFF00FF is magenta.
// The checks start their variables at values that differ from the expected ones where they can, so
// a getter that writes nothing is noticed.
const VerbCase kVerbCases[] = {
    {"LineColor", "LINECOLOR", [](kCmdRecord& r) { r.m_nValue1 = 0x0000FF; }, "Set Color",
     [](kShape& s) {
         COLORREF c = 0;
         EXPECT_TRUE(s.GetStyle().GetLineColor(c));
         EXPECT_EQ(c, 0x0000FFu);
     }},
    {"LinePattern", "LINEPATTERN", [](kCmdRecord& r) { r.m_nValue1 = 3; }, "Set Pattern",
     [](kShape& s) {
         short p = 0;
         EXPECT_TRUE(s.GetStyle().GetLinePattern(p));
         EXPECT_EQ(p, 3);
     }},
    {"FillColor", "FILLCOLOR",
     [](kCmdRecord& r) {
         r.m_nValue1 = 0x00FF00;
         r.m_nValue2 = 1;
     },
     "Set Interior Color",
     [](kShape& s) {
         COLORREF c = 0;
         WORD p = 0;
         EXPECT_TRUE(s.GetStyle().GetFillColor(c));
         EXPECT_TRUE(s.GetStyle().GetFillPattern(p));
         EXPECT_EQ(c, 0x00FF00u);
         EXPECT_EQ(p, 1);
         EXPECT_FALSE(s.GetStyle().IsHollow());
     }},
    {"NoFillWhateverThePattern", "FILLCOLOR",
     [](kCmdRecord& r) {
         // A colour of -1 asks for no fill and wins over the pattern in the second value, which is
         // the same 1 that gives a visible fill in the case above.
         r.m_nValue1 = -1;
         r.m_nValue2 = 1;
     },
     "Set Interior Color", [](kShape& s) { EXPECT_TRUE(s.GetStyle().IsHollow()); }},
    {"LineWidth", "LINEWIDTH", [](kCmdRecord& r) { r.m_nValue1 = 7; }, "Set Width",
     [](kShape& s) {
         WORD w = 0;
         EXPECT_TRUE(s.GetStyle().GetLineWidth(w));
         EXPECT_EQ(w, 7);
     }},
    {"FontTakesLowBytesOfTheAlignments", "FONT",
     [](kCmdRecord& r) {
         // Only the low byte counts: 0x302 gives the horizontal alignment 2 and 0x101 the vertical
         // alignment 1. The set high bytes would show up if the whole value were stored or
         // range-checked.
         r.m_nValue1 = 0x302;
         r.m_nValue2 = 0x101;
         r.m_font = BoldTimes();
     },
     "Set Font",
     [](kShape& s) {
         const ksText* t = s.GetStyle().FindText();
         kFontRec f;
         BYTE h = 0, v = 0;
         // The null test comes first in the chain, so a missing text style ends the check instead
         // of being dereferenced.
         ASSERT_TRUE(t && t->GetFont(f) && t->GetHAlign(h) && t->GetVAlign(v));
         EXPECT_TRUE(f == BoldTimes());
         EXPECT_EQ(h, 2);
         EXPECT_EQ(v, 1);
     }},
    {"SetText", "SETTEXT", [](kCmdRecord& r) { r.m_strArg2 = "Skid 41 ft"; }, "Set Text",
     [](kShape& s) { EXPECT_EQ(s.GetText(), "Skid 41 ft"); }},
    {"AlignHorizontally", "TEXTALIGN",
     [](kCmdRecord& r) {
         r.m_strArg1 = "HORZ";
         r.m_nValue1 = 2;
     },
     "Aign Text",
     [](kShape& s) {
         BYTE h = 0;
         EXPECT_TRUE(s.GetStyle().FindText()->GetHAlign(h));
         EXPECT_EQ(h, 2);
     }},
    {"AlignVertically", "TEXTALIGN",
     [](kCmdRecord& r) {
         r.m_strArg1 = "VERT";
         r.m_nValue1 = 1;
     },
     "Aign Text",
     [](kShape& s) {
         BYTE v = 0;
         EXPECT_TRUE(s.GetStyle().FindText()->GetVAlign(v));
         EXPECT_EQ(v, 1);
     }},
    {"TextConstraints", "TEXTCONSTRAINTS", [](kCmdRecord& r) { r.m_nValue1 = 0; }, "Set Text Constraints",
     [](kShape& s) { EXPECT_EQ(s.GetStyle().FindText()->GetConstraints(), 0); }},
    {"TextColor", "TEXTCOLOR", [](kCmdRecord& r) { r.m_nValue1 = 0xFF00FF; }, "Set Color",
     [](kShape& s) {
         COLORREF c = 0;
         EXPECT_TRUE(s.GetStyle().FindText()->GetTextColor(c));
         EXPECT_EQ(c, 0xFF00FFu);
     }},
};

// GoogleTest finds this overload by the argument's namespace and prints the label when a case
// fails; without it the message would show the raw bytes of the struct.
void PrintTo(const VerbCase& c, std::ostream* os)
{
    *os << c.label;
}

class NamedVerbs : public ShapeBehaviour, public ::testing::WithParamInterface<VerbCase>
{
};

TEST_P(NamedVerbs, ChangeTheChainAsOneNamedStepThatUndoRestoresToTheByte)
{
    const VerbCase& c = GetParam();
    // The text cases dereference FindText without a check, so the shape needs a text style before
    // any verb is sent. This also makes the case start from a record that already holds text.
    GiveText(Quad(0), -240, "Skid");
    const std::vector<BYTE> before = RecordOf(Drawing());

    EXPECT_EQ(Verb(c.verb, c.fill), 1);
    c.check(Quad(0));
    EXPECT_EQ(UndoText(), std::string("Undo ") + c.undoName);
    // Some verbs change several values, such as FONT with its font and two alignments, yet a
    // single undo has to take them all back.
    EXPECT_EQ(History().GetCount(), 1);
    const std::vector<BYTE> after = RecordOf(Drawing());

    // Whole serialized drawings are compared, not just the changed attribute, so a leftover style
    // entry or a stray change elsewhere would fail here too.
    Undo();
    EXPECT_EQ(RecordOf(Drawing()), before);
    Redo();
    EXPECT_EQ(RecordOf(Drawing()), after);
}

INSTANTIATE_TEST_SUITE_P(Table, NamedVerbs, ::testing::ValuesIn(kVerbCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ShapeBehaviour, AlignmentWithAnotherFirstTextStillRecordsAStepThatChangesNothing)
{
    GiveText(Quad(0), -240, "Skid");
    const std::vector<BYTE> before = RecordOf(Drawing());
    EXPECT_EQ(Verb("TEXTALIGN",
                   [](kCmdRecord& r) {
                       // Neither HORZ nor VERT, so no alignment is written, although the verb
                       // still counts as handled and returns 1.
                       r.m_strArg1 = "DIAG";
                       r.m_nValue1 = 2;
                   }),
              1);
    EXPECT_EQ(UndoText(), "Undo Aign Text");
    EXPECT_EQ(RecordOf(Drawing()), before);
}

TEST_F(ShapeBehaviour, VerbsWithoutMeaningMakeNoStep)
{
    const std::vector<BYTE> before = RecordOf(Drawing());
    EXPECT_EQ(Verb("NEXTPATTERN"), 0);
    EXPECT_EQ(Verb("linecolor"), 0) << "verbs are compared with case";
    EXPECT_EQ(Verb("FONT"), 0) << "a font verb without its font record";
    EXPECT_EQ(History().GetCount(), 0);
    EXPECT_EQ(RecordOf(Drawing()), before);
}

TEST_F(ShapeBehaviour, TextWithoutATextStyleTakesTheFontAndAlignmentsInEffectAtItsPath)
{
    kFontRec courier;
    std::strcpy(courier.lfFaceName, "Courier New");
    courier.lfHeight = -300;
    // The style goes on the layer, not on the shape. The new text can therefore get Courier only
    // by looking up the styles in effect along the path.
    Layer()->GetStyle().SetTextStyle(courier, Sdc::kAlignRight, Sdc::kAlignBottom, 0, kNoColor, 3);
    ASSERT_EQ(TextOf(0), nullptr);

    EXPECT_EQ(Verb("SETTEXT", [](kCmdRecord& r) { r.m_strArg2 = "Curb"; }), 1);

    const ksText* text = TextOf(0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "Curb");
    EXPECT_TRUE(text->Font() == courier);
    // The undo has to remove the text style that the verb created, not merely empty its text.
    Undo();
    EXPECT_EQ(TextOf(0), nullptr);
}

TEST_F(ShapeBehaviour, AnEmptyPathAppliesTheVerbToTheDrawingsOwnChain)
{
    const std::vector<BYTE> before = RecordOf(Drawing());
    // The path passed below names no layer and no shape, so the colour lands on the drawing itself
    // and no member's chain is involved.
    kCmdRecord record(m_context.get(), "LINECOLOR");
    record.m_nValue1 = 0x123456;
    EXPECT_EQ(Drawing().ExecuteOnPath(record, {}), 1);
    COLORREF colour = 0;
    EXPECT_TRUE(Drawing().GetStyle().GetLineColor(colour));
    EXPECT_EQ(colour, 0x123456u);
    Undo();
    EXPECT_EQ(RecordOf(Drawing()), before);
}

// --- menu commands ---------------------------------------------------------------------

struct MenuCase {
    DWORD id;
    const char* kind; // empty: no command
    const char* name;
};

// Several ids may lead to one command, as 32771 and 57635 both delete. The four offsets and the
// two flips share a command class and differ here only by name; the tests further down check how
// far and which way they go.
const MenuCase kMenuCases[] = {
    {32771, "kCmdDelete", "Delete Shape"},
    {57635, "kCmdDelete", "Delete Shape"},
    {32772, "kCmdBringToFront", "Bring to Front"},
    {32773, "kCmdSendToBack", "Send to Back"},
    {32774, "kCmdEditStyle", "Edit Style"},
    {32793, "kCmdEditText", "Edit Text"},
    {32834, "kCmdOffset", "Align Left"},
    {32835, "kCmdOffset", "Align Right"},
    {32836, "kCmdOffset", "Align Top"},
    {32837, "kCmdOffset", "Align Bottom"},
    {35784, "kCmdRotate", "Rotate Shape"},
    {35790, "kCmdRotate", "Rotate Shape"},
    {35791, "kCmdTransform", "Flip Horizontal"},
    {35792, "kCmdTransform", "Flip Vertical"},
    {57637, "", ""}, // a member already in its layer does not add itself again
    {32775, "", ""},
};

TEST_F(ShapeBehaviour, MenuCommandsMakeTheirCommandsUnderTheirNames)
{
    // The alignments and flips work from the bounds of the selection and add no command when
    // nothing is selected, so the table needs a selected shape.
    Select(0);
    for (const MenuCase& c : kMenuCases) {
        SCOPED_TRACE(c.id);
        // Every id gets a fresh group, so the count, name and path seen below belong to that id
        // alone.
        auto group = CommandOn(0, c.id);
        if (!*c.kind) {
            EXPECT_EQ(group->GetCommandCount(), 0);
            continue;
        }
        ASSERT_EQ(group->GetCommandCount(), 1);
        EXPECT_EQ(KindOf(*group), c.kind);
        EXPECT_EQ(group->GetName(), c.name);
        EXPECT_EQ(group->GetCommand(0)->GetPath(), PathOf(0));
    }
}

TEST_F(ShapeBehaviour, PropertiesAndTheRightButtonOpenTheSheetWithTheirPageOrders)
{
    auto menu = CommandOn(0, 32774);
    auto* sheet = dynamic_cast<kCmdEditStyle*>(menu->GetCommand(0));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Shape Properties");
    // The vectors are compared in order. The same three pages come up with 94 first from the menu
    // and with 96 first from the right button, and that difference is the point of this test.
    EXPECT_EQ(sheet->GetPageIds(), (std::vector<UINT>{94, 96, 7031}));

    // Only the release of the right button opens the sheet. The move, the left button events and
    // the double click must leave the group empty.
    for (int code : {kMouseEvent::kMove, kMouseEvent::kLeftDown, kMouseEvent::kLeftUp, kMouseEvent::kDoubleClick,
                     kMouseEvent::kRightUp}) {
        auto group = StepOn(0, [&](kShape& shape, kCmdGroup& g) {
            kMouseEvent event(m_context.get(), code, 0, SPoint(20, 30), SPoint(20, 30));
            shape.OnMouseEvent(event, g);
        });
        if (code != kMouseEvent::kRightUp) {
            EXPECT_EQ(group->GetCommandCount(), 0) << code;
            continue;
        }
        auto* right = dynamic_cast<kCmdEditStyle*>(group->GetCommand(0));
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(right->GetTitle(), "Shape Properties");
        EXPECT_EQ(right->GetPageIds(), (std::vector<UINT>{96, 94, 7031}));
        EXPECT_EQ(right->GetName(), "Edit Style");
    }
}

TEST_F(ShapeBehaviour, RotateCommandsTurnByTheirDegreesAboutTheSelectionsCentre)
{
    const std::pair<DWORD, int> degrees[] = {{35784, 180}, {35785, 10}, {35786, 45}, {35787, 90},
                                             {35788, -10}, {35789, -45}, {35790, -90}};
    Select(0);
    for (const auto& [id, deg] : degrees) {
        auto group = CommandOn(0, id);
        auto* rotate = dynamic_cast<kCmdRotate*>(group->GetCommand(0));
        ASSERT_NE(rotate, nullptr);
        EXPECT_DOUBLE_EQ(rotate->GetAngle(), deg * kDegree) << id;
        EXPECT_EQ(rotate->GetCentre(), Quad(0).Centre()) << "the only selected shape turns about its own centre";
    }
    // Selecting adds to what is already selected, so quads 0 and 2 now span x 0 to 240 and y 10 to
    // 50. The command is sent to quad 0 but turns about the middle of both: (120, 30).
    Select(2);
    auto group = CommandOn(0, 35787);
    EXPECT_EQ(dynamic_cast<kCmdRotate*>(group->GetCommand(0))->GetCentre(), SPoint(120, 30));
}

TEST_F(ShapeBehaviour, AlignmentsMoveOntoTheSelectionsEdge)
{
    Quad(2).MoveBy(SSize(0, 30)); // (200, 80) to (240, 40)
    Select(0);
    Select(2);
    // Y grows upwards. With quad 2 raised, the selection spans x 0 to 240 and y 10 to 80, while
    // quad 0 spans x 0 to 40 and y 10 to 50. That gives 240 - 40 = 200 to the right edge, 80 - 50
    // = 30 to the top, and zero for the left and bottom edges it already touches.
    const std::pair<DWORD, SSize> offsets[] = {
        {32834, SSize(0, 0)}, {32835, SSize(200, 0)}, {32836, SSize(0, 30)}, {32837, SSize(0, 0)}};
    for (const auto& [id, offset] : offsets) {
        auto group = CommandOn(0, id);
        ASSERT_EQ(group->GetCommandCount(), 1) << "a zero offset is still a step";
        EXPECT_EQ(dynamic_cast<kCmdOffset*>(group->GetCommand(0))->GetOffset(), offset) << id;
    }
    // An empty selection has no edge or centre line to work from, so the commands must be left out
    // rather than built from empty bounds.
    Layer()->Members().DeselectAll(Context());
    for (DWORD id : {32834u, 32835u, 35791u, 35792u})
        EXPECT_EQ(CommandOn(0, id)->GetCommandCount(), 0) << "nothing selected: " << id;
}

TEST_F(ShapeBehaviour, FlipsMirrorEverySelectedShapeAboutTheSelectionsCentreLines)
{
    Select(0);
    Select(2);
    // These are copies, since the flips below change the corners in place.
    const auto corners0 = Quad(0).m_corners;
    const auto corners2 = Quad(2).m_corners;
    EXPECT_EQ(Command(35791), 0);
    // The selection's centre line is x = 120, so a corner goes to 2 * 120 - x: one at 0 lands on
    // 240. The command is sent once, yet both selected quads are mirrored.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Quad(0).m_corners[i], SPoint(240 - corners0[i].x, corners0[i].y));
        EXPECT_EQ(Quad(2).m_corners[i], SPoint(240 - corners2[i].x, corners2[i].y));
    }
    EXPECT_EQ(UndoText(), "Undo Flip Horizontal");
    // The first flip leaves the selection's bounds as they were, so the second works about y = 30.
    // A corner at (0, 50) has gone to (240, 50) and now goes to (240, 10), which is why the
    // expected point is mirrored in both directions.
    Command(35792);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Quad(0).m_corners[i], SPoint(240 - corners0[i].x, 60 - corners0[i].y));
}

TEST_F(ShapeBehaviour, FlipVerticalOfAShapeWithoutWidthStillMirrorsUpsideDown)
{
    // Left and right are both 300, so the bounds have height but no width. Treating them as empty
    // would lose the flip. About the middle y = 50, the corner at 90 goes to 10 and the one at 10
    // to 90.
    auto* line = new CmdTestQuad(SRect(300, 90, 300, 10));
    const int id = Layer()->AddShape(line, true);
    // The path is put together by hand, layer first and then shape, because the line is not one of
    // the fixture's quads.
    auto group = std::make_unique<kCmdGroup>(*m_drawing);
    group->PushPath(static_cast<DWORD>(m_layerId));
    group->PushPath(static_cast<DWORD>(id));
    kCommandEvent event(m_context.get(), 35792);
    line->OnCommand(event, *group);
    ASSERT_EQ(group->Do(Context()), 1);
    EXPECT_EQ(line->m_corners[0], SPoint(300, 10));
    EXPECT_EQ(line->m_corners[1], SPoint(300, 90));
}

TEST_F(ShapeBehaviour, APastedShapeAddsItselfSelectedBesideTheSelection)
{
    Select(1);
    // The shape is not yet in the layer, which makes the same command id add it here while it
    // gives nothing in the menu table. Once the step has run, the layer's member list holds this
    // very object, so the test does not delete it.
    auto* pasted = new CmdTestQuad(SRect(500, 50, 540, 10));
    auto group = std::make_unique<kCmdGroup>(*m_drawing);
    group->PushPath(static_cast<DWORD>(m_layerId));
    kCommandEvent event(m_context.get(), 57637);
    RouteCommand(*pasted, event, *group); // the layer routes it as member 0
    ASSERT_EQ(group->GetCommandCount(), 1);
    EXPECT_EQ(KindOf(*group), "kCmdAddShape");
    EXPECT_EQ(group->GetName(), "");
    // The shape's id is asked for only after this call, when the step has put it into the layer.
    ASSERT_EQ(group->Do(Context()), 1);
    EXPECT_EQ(Layer()->Members().GetMembers().back().get(), pasted);
    EXPECT_TRUE(Layer()->Members().IsSelected(pasted->GetId()));
    // A pasted shape joins the existing selection, unlike a newly drawn one, which replaces it.
    EXPECT_TRUE(Layer()->Members().IsSelected(m_ids[1]));
}

// --- keys ------------------------------------------------------------------------------

TEST_F(ShapeBehaviour, ArrowKeysStepByWholePixelsTimesTheRepeatCount)
{
    // A fractional scale shows where the rounding happens. One pixel is 2.3 units and is taken up
    // to 3 first; three repeats then make 9. Rounding the product 6.9 instead would give 7.
    m_sdc->m_dLogUnitsPerPixel = 2.3;
    const std::pair<UINT, SSize> steps[] = {
        {VK_LEFT, SSize(-9, 0)}, {VK_RIGHT, SSize(9, 0)}, {VK_UP, SSize(0, 9)}, {VK_DOWN, SSize(0, -9)}};
    for (const auto& [key, offset] : steps) {
        auto group = KeyOn(0, key, 3);
        ASSERT_EQ(group->GetCommandCount(), 1);
        EXPECT_EQ(group->GetName(), "Move Shape");
        EXPECT_EQ(dynamic_cast<kCmdOffset*>(group->GetCommand(0))->GetOffset(), offset) << key;
    }
    auto erase = KeyOn(0, VK_DELETE);
    EXPECT_EQ(KindOf(*erase), "kCmdDelete");
    EXPECT_EQ(erase->GetName(), "Delete Shape");
    EXPECT_EQ(KeyOn(0, VK_HOME)->GetCommandCount(), 0);
}

TEST_F(ShapeBehaviour, CtrlArrowsTurnByTwoDegreesAboutTheShapesCentre)
{
    m_keys.ctrl = true;
    // The left arrow turns by a positive angle and the right arrow by a negative one. The centre
    // is that of quad 0 itself.
    for (const auto& [key, deg] : {std::pair{VK_LEFT, 2.0}, std::pair{VK_RIGHT, -2.0}}) {
        auto group = KeyOn(0, key);
        auto* rotate = dynamic_cast<kCmdRotate*>(group->GetCommand(0));
        ASSERT_NE(rotate, nullptr);
        EXPECT_DOUBLE_EQ(rotate->GetAngle(), deg * kDegree);
        EXPECT_EQ(rotate->GetCentre(), SPoint(20, 30));
        EXPECT_EQ(rotate->GetName(), "Rotate Shape");
    }
    EXPECT_EQ(KeyOn(0, VK_DELETE)->GetCommandCount(), 0) << "Ctrl+Delete is no key of a shape";
}

TEST_F(ShapeBehaviour, CtrlLettersToggleTheFontAndAlignTheTextAsSteps)
{
    m_keys.ctrl = true;
    kFontRec bold;
    bold.lfWeight = 700;
    // Starts out bold, so the first Ctrl+B has to take the weight down to 400 and the second back
    // up to 700. The vertical alignment 1 set here is the value expected at the end.
    Quad(0).GetStyle().SetTextStyle(bold, 1, 1, 0, kNoColor, 3);
    Select(0);

    Key('B');
    kFontRec font;
    TextOf(0)->GetFont(font);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(UndoText(), "Undo Set Font");
    Key('B');
    Key('I');
    Key('U');
    // All three attributes are read together, so a toggle that reset the other two would be
    // caught.
    TextOf(0)->GetFont(font);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfUnderline, 1);
    Key('I');
    TextOf(0)->GetFont(font);
    EXPECT_EQ(font.lfItalic, 0);

    for (const auto& [key, align] : {std::pair{'L', 0}, std::pair{'E', 1}, std::pair{'R', 2}}) {
        Key(static_cast<UINT>(key));
        // Starts at 9, which is none of the expected alignments, so a getter that writes nothing
        // cannot pass.
        BYTE h = 9;
        TextOf(0)->GetHAlign(h);
        EXPECT_EQ(h, align) << key;
        EXPECT_EQ(UndoText(), "Undo Aign Text");
    }
    BYTE v = 9;
    TextOf(0)->GetVAlign(v);
    EXPECT_EQ(v, 1) << "the effective vertical alignment travels with the font";
}

TEST_F(ShapeBehaviour, F5GivesTheNextLabelOfTheShapesClass)
{
    kTemplateLists lists{kEnvironment::Module().Settings()};
    lists.SetNotifyNames("Class=Vehicle;Name1=V1;Name2=V2");
    // The context gets the address of a local object, so the lists must stay alive for as long as
    // F5 keys are sent.
    m_context->SetTemplateLists(&lists);
    Select(0);
    Key(VK_F5);
    EXPECT_EQ(History().GetCount(), 0) << "no class, no label";

    Quad(0).SetAttribute("Class", "Vehicle");
    // After the last name the labels start again: the third press goes from V2 back to V1.
    for (const char* expected : {"V1", "V2", "V1"}) {
        Key(VK_F5);
        EXPECT_EQ(Quad(0).GetText(), expected);
    }
    EXPECT_EQ(UndoText(), "Undo Set Text");
    // The lists name no labels for this class, so the key must leave the text alone and add
    // nothing to undo.
    Quad(0).SetAttribute("Class", "Tree");
    const int steps = History().GetCount();
    Key(VK_F5);
    EXPECT_EQ(History().GetCount(), steps) << "a class without names";
}

struct TypingCase {
    const char* label;
    std::optional<std::string> text; // none: no text style
    // Set as the SymbolText attribute unless empty. When the shape's text equals it, typing must
    // leave the text alone; an empty one does not block, even though an empty text would equal it.
    std::string symbolText;
    // A character code, not UTF-8 bytes: 0xE9 is stored as C3 A9. The value 0xD800 is half of a
    // surrogate pair and stands for no character on its own, so nothing is sent.
    UINT character;
    std::optional<std::string> result; // none: nothing is sent
};

// The literals are split after \x9F because a hex escape takes in every hex digit that follows,
// and the letter e is one. In that case the text ends in e and a combining accent of two bytes;
// Backspace removes the accent as one code point and keeps the e, rather than cutting off a single
// byte.
const TypingCase kTypingCases[] = {
    {"Appends", std::string("AB"), "", 'C', std::string("ABC")},
    {"BackspaceRemovesTheLast", std::string("AB"), "", VK_BACK, std::string("A")},
    {"BackspaceRemovesAWholeCharacter", std::string("Stra\xC3\x9F" "e\xCC\x81"), "", VK_BACK,
     std::string("Stra\xC3\x9F" "e")},
    {"BackspaceOnEmptySendsNothing", std::nullopt, "", VK_BACK, std::nullopt},
    {"FirstCharacterMakesTheText", std::nullopt, "", 0xE9, std::string("\xC3\xA9")},
    {"SymbolTextIsKept", std::string("SYM"), "SYM", 'x', std::nullopt},
    {"EmptySymbolTextDoesNotBlock", std::nullopt, "", ' ', std::string(" ")},
    {"NoCharacterValueSendsNothing", std::string("A"), "", 0xD800, std::nullopt},
};

void PrintTo(const TypingCase& c, std::ostream* os)
{
    *os << c.label;
}

class Typing : public ShapeBehaviour, public ::testing::WithParamInterface<TypingCase>
{
};

TEST_P(Typing, EditsTheTextOnlyWhenItChanges)
{
    const TypingCase& c = GetParam();
    // A case without text leaves the shape with no text style at all, which differs from a style
    // with an empty text.
    if (c.text)
        GiveText(Quad(0), -240, *c.text);
    if (!c.symbolText.empty())
        Quad(0).SetAttribute("SymbolText", c.symbolText);
    Select(0);
    const std::vector<BYTE> before = RecordOf(Drawing());
    Key(c.character, 1, kKeyEvent::kCharacter);
    // When nothing changes, the history must stay empty too, or undo would appear to do nothing.
    if (!c.result) {
        EXPECT_EQ(History().GetCount(), 0);
        EXPECT_EQ(RecordOf(Drawing()), before);
        return;
    }
    EXPECT_EQ(Quad(0).GetText(), *c.result);
    EXPECT_EQ(UndoText(), "Undo Set Text");
}

INSTANTIATE_TEST_SUITE_P(Table, Typing, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.label); });

// --- creation and dragging ---------------------------------------------------------------

TEST_F(ShapeBehaviour, CreationSmallerThanTenDevicePixelsBothWaysIsDropped)
{
    // The sizes below depend on this scale: 45 units are 9 pixels and 50 units are 10. The
    // assertion stops the test if the fixture's scale ever changes, since the limit would then
    // fall elsewhere.
    ASSERT_DOUBLE_EQ(m_sdc->m_dLogUnitsPerPixel, 5.0);
    auto group = std::make_unique<kCmdGroup>(*m_drawing);
    group->PushPath(static_cast<DWORD>(m_layerId));
    // Can live on the stack because a dropped shape is not put into any command.
    CmdTestQuad tiny(SRect(1000, 1045, 1045, 1000)); // 9 x 9 pixels
    EXPECT_FALSE(tiny.FinishCreate(Context(), *group));
    EXPECT_EQ(group->GetCommandCount(), 0);

    Select(1);
    // One side of ten pixels is enough. The shape is two pixels high and still kept, since only a
    // shape that is under the limit both ways is dropped. It is made with new because the layer
    // holds it once the step has run.
    auto* flat = new CmdTestQuad(SRect(1000, 1010, 1050, 1000)); // 10 x 2 pixels
    ASSERT_TRUE(flat->FinishCreate(Context(), *group));
    EXPECT_EQ(group->GetPathStack(), LayerPath()) << "the placeholder is popped again";
    ASSERT_EQ(group->GetCommandCount(), 1);
    EXPECT_EQ(KindOf(*group), "kCmdAddShape");
    // The shape has no id of its own before the step runs, so 0 stands in its place in the path.
    EXPECT_EQ(group->GetCommand(0)->GetPath(), (kIndexPath{static_cast<DWORD>(m_layerId), 0}));
    ASSERT_EQ(group->Do(Context()), 1);
    EXPECT_NE(flat->GetId(), 0);
    EXPECT_EQ(Layer()->Members().Selected(), (kShapeSelList::Selection{static_cast<DWORD>(flat->GetId())}))
        << "the new shape alone is selected";
}

TEST_F(ShapeBehaviour, ADragOfDownMovesAndUpIsOneStepThatUndoRestores)
{
    Select(0);
    const std::vector<BYTE> before = RecordOf(Drawing());
    // Events go in through the drawing here, so the routing to the shape and the recording of the
    // step are covered as well. The second point stays at the press position while the first one
    // moves.
    auto mouse = [&](int code, SPoint point) {
        kMouseEvent event(m_context.get(), code, 0, point, SPoint(20, 30));
        Drawing().OnMouseEvent(event);
    };
    mouse(kMouseEvent::kLeftDown, SPoint(20, 30));
    EXPECT_TRUE(Quad(0).IsDragging());
    mouse(kMouseEvent::kMove, SPoint(50, 30));
    mouse(kMouseEvent::kMove, SPoint(70, 40));
    EXPECT_EQ(History().GetCount(), 0) << "down and moves make no step";
    mouse(kMouseEvent::kLeftUp, SPoint(70, 40));

    EXPECT_FALSE(Quad(0).IsDragging());
    // The offset is measured from the press position: (70, 40) - (20, 30) = (50, 10), which takes
    // the corner from (0, 50) to (50, 60). Adding up the two moves as offsets of 30 and 50 would
    // give 80 in x.
    EXPECT_EQ(Quad(0).m_corners[0], SPoint(50, 60));
    EXPECT_EQ(History().GetCount(), 1);
    EXPECT_EQ(UndoText(), "Undo Drag Shape");
    const std::vector<BYTE> after = RecordOf(Drawing());
    Undo();
    EXPECT_EQ(RecordOf(Drawing()), before);
    Redo();
    EXPECT_EQ(RecordOf(Drawing()), after);
}

TEST_F(ShapeBehaviour, EndingADragThatNeverStartedAddsNothing)
{
    // No press came first, so the shape is not being dragged when it is told to end.
    auto group = StepOn(0, [&](kShape& shape, kCmdGroup& g) {
        kMouseEvent event(m_context.get(), kMouseEvent::kLeftUp, 0, SPoint(1, 1), SPoint(1, 1));
        shape.EndDrag(event, g);
    });
    EXPECT_EQ(group->GetCommandCount(), 0);
}

TEST_F(ShapeBehaviour, CancellingTheTextEditorChangesNothingEvenForAnInvisibleEmptyBox)
{
    // A white line and no fill make the box invisible. This is the state that OK repairs further
    // down and that Cancel has to leave untouched.
    Quad(0).GetStyle().SetLineColor(0xFFFFFF);
    Quad(0).GetStyle().SetNoFill();
    Select(0);
    const std::vector<BYTE> before = RecordOf(Drawing());
    // The callback recolours the shape while the dialog is open, and the reply is then Cancel. The
    // record can match only if the cancelled edit also takes back what was changed in the
    // meantime.
    m_dialogs.replies.push_back({IDCANCEL, {}, [this] { Quad(0).GetStyle().SetLineColor(0x0000FF); }});
    Command(32793);
    EXPECT_EQ(RecordOf(Drawing()), before);
    EXPECT_EQ(History().GetCount(), 0);

    m_dialogs.replies.push_back({IDOK, {}, {}});
    Command(32793);
    // Both variables start at 1 because the expected colour and width are 0.
    COLORREF colour = 1;
    WORD width = 1;
    EXPECT_TRUE(Quad(0).GetStyle().GetLineColor(colour));
    EXPECT_TRUE(Quad(0).GetStyle().GetLineWidth(width));
    EXPECT_EQ(colour, 0u) << "after OK an empty box without line or fill gets a black line";
    EXPECT_EQ(width, 0);
    EXPECT_EQ(UndoText(), "Undo Edit Text");
}

// --- symbol services -------------------------------------------------------------------

TEST_F(ShapeBehaviour, AnIconIsTheShapeCentredWithTopAtZeroAboveItsLabelBox)
{
    CmdTestQuad shape(SRect(1000, 1080, 1060, 1000)); // 60 wide, 80 high
    shape.SetAttributeText("Class=Vehicle");
    shape.SetAttribute("Label", "Sedan");
    ksText nameStyle;
    // An environment without symbol services cannot supply the icon or its label box, and the
    // result is null rather than half an icon.
    const kEnvironment bare;
    EXPECT_EQ(shape.MakeIcon(bare, SSize(70, 20), nameStyle), nullptr) << "without the symbol services";

    FakeSymbolServices services;
    std::unique_ptr<kShape> icon(shape.MakeIcon(services.Environment(), SSize(70, 20), nameStyle));
    auto* fake = dynamic_cast<FakeIcon*>(icon.get());
    ASSERT_NE(fake, nullptr);
    ASSERT_EQ(fake->parts.size(), 2u);
    SRect clone;
    fake->parts[0]->GetBounds(clone);
    // The shape's 60 units of width are centred on x = 0, giving -30 to 30. Its top sits at 0, and
    // as y grows upwards its 80 units of height reach down to -80.
    EXPECT_EQ(clone, SRect(-30, 0, 30, -80));
    ASSERT_EQ(services.labels.size(), 1u);
    // The centre lies below the shape's bottom at -80 by half the label height, 10, and a gap of
    // 1, which makes -91.
    EXPECT_EQ(services.labels[0].centre, SPoint(0, -80 - 10 - 1));
    EXPECT_EQ(services.labels[0].width, 70);
    EXPECT_EQ(services.labels[0].height, 20);

    const kStyleHead& label = fake->parts[1]->GetStyle();
    // The label box shows its text alone: no line, no fill and no text background. Starting from
    // 0, which is black, makes sure that kNoColor was really written.
    COLORREF line = 0;
    EXPECT_TRUE(label.GetLineColor(line));
    EXPECT_EQ(line, kNoColor);
    EXPECT_TRUE(label.IsHollow());
    const ksText* text = label.FindText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "Sedan");
    BYTE h = 0, v = 9;
    EXPECT_TRUE(text->GetHAlign(h));
    EXPECT_TRUE(text->GetVAlign(v));
    EXPECT_EQ(h, 1);
    EXPECT_EQ(v, 0);
    COLORREF background = 0;
    EXPECT_TRUE(text->GetTextBkColor(background));
    EXPECT_EQ(background, kNoColor);
    EXPECT_EQ(text->GetMargin(), 0);
    EXPECT_EQ(text->GetConstraints(), 1);
    EXPECT_TRUE(text->Font() == kFontRec());
    EXPECT_EQ(icon->GetAttributeText(), shape.GetAttributeText());

    CmdTestQuad plain(SRect(0, 10, 10, 0));
    kFontRec courier;
    std::strcpy(courier.lfFaceName, "Courier New");
    // The font and horizontal alignment of the label follow the name style handed in: Courier and
    // 2 here, against the default font and 1 for the first icon.
    ksText styled(courier, 2, 2, 0, kNoColor, 3);
    std::unique_ptr<kShape> second(plain.MakeIcon(services.Environment(), SSize(10, 10), styled));
    const ksText* secondText = dynamic_cast<FakeIcon&>(*second).parts[1]->GetStyle().FindText();
    EXPECT_TRUE(secondText->Font() == courier);
    EXPECT_TRUE(secondText->GetHAlign(h));
    EXPECT_EQ(h, 2);
    EXPECT_EQ(second->GetAttributeText(), "") << "no attribute text to pass on";
}

class AlternateSymbols : public ShapeBehaviour
{
public:
    void SetUp() override
    {
        // The base fixture is set up first, as the profile is then reloaded over the world it
        // provides.
        ShapeBehaviour::SetUp();
        m_world.ReloadProfile("[Symbolics]\nSysFldr=" + m_dir.Path() + "\nSymbFldr=Symbols\n");
        std::filesystem::create_directories(m_dir.Path() + "/Symbols");
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before any ring is read. The empty key 4 ends the Cars ring: it has three
        // members, and Hidden under key 5 is never reached.
        std::ofstream(m_dir.Path() + "/Symbols/Rings.ini")
            << "[Cars]\n1=&SysFldr\\cars.qvd\\Sedan\n2=&SysFldr\\cars.qvd\\Coupe\n3=&SysFldr\\trucks.qvd\\Truck\n"
               "4=\n5=&SysFldr\\cars.qvd\\Hidden\n"
               "[Loose]\n1=NoFolder\n";
        // Names the section of Rings.ini from which the alternates are taken.
        m_shape.SetAttribute("Ring", "Cars");
    }
    std::string Next(int step)
    {
        // The source shape is not changed by a step, so repeated calls start again from the member
        // that its Source attribute names.
        std::unique_ptr<kShape> symbol(
            m_shape.NextAlternateSymbol(m_services.Environment(), kScale(kPaperInch, kWorldFoot, 20.0, 48), step));
        return symbol ? symbol->GetAttribute("Made") : "none";
    }

    TempDir m_dir;
    FakeSymbolServices m_services;
    CmdTestQuad m_shape{SRect(0, 10, 10, 0)};
};

TEST_F(AlternateSymbols, StepThroughTheRingFromTheMemberTheSourceNames)
{
    m_shape.SetAttribute("Source", "Bicycle");
    EXPECT_EQ(Next(2), "Sedan from cars.qvd") << "no member of the ring: the first member";
    // The source may give a file and a symbol or, as further down, the symbol alone. Coupe is at
    // index 1 of three: one step on gives index 2, Truck; one back gives index 0, Sedan; two on
    // gives 3, which wraps to 0.
    m_shape.SetAttribute("Source", "cars.qvd\\coupe");
    EXPECT_EQ(Next(1), "Truck from trucks.qvd");
    EXPECT_EQ(Next(-1), "Sedan from cars.qvd");
    EXPECT_EQ(Next(2), "Sedan from cars.qvd") << "round past the end; the ring ends at the first empty key";
    m_shape.SetAttribute("Source", "Sedan");
    EXPECT_EQ(Next(-1), "Truck from trucks.qvd") << "a step back from the first goes round to the last";
    // Compared in any case, loaded as written: a file system may tell case apart.
    EXPECT_EQ(m_services.loads.back(), m_dir.Path() + "\\trucks.qvd|Truck");
    EXPECT_EQ(m_services.scales.back(), 48);
    EXPECT_EQ(m_services.scales[m_services.scales.size() - 2], 48) << "the drawing takes the target scale";
}

TEST_F(AlternateSymbols, AnythingMissingGivesNoSymbol)
{
    m_services.failLoads = true;
    EXPECT_EQ(Next(1), "none");
    m_services.failLoads = false;
    m_shape.SetAttribute("Ring", "Loose");
    EXPECT_EQ(Next(1), "none") << "a member without a backslash";
    m_shape.SetAttribute("Ring", "Boats");
    EXPECT_EQ(Next(1), "none");
    m_shape.SetAttribute("Ring", "");
    EXPECT_EQ(Next(1), "none");
    // Only the first attempt, the one made to fail, got as far as loading. The malformed member,
    // the unknown ring and the empty ring name all stop before the services are asked.
    EXPECT_EQ(m_services.loads.size(), 1u);
}

// A rectangle filled red with a black border.
class RedBox : public CmdTestQuad
{
public:
    using CmdTestQuad::CmdTestQuad;
    // Fills the whole bounds with one solid colour, so that a pixel well inside the shape has a
    // known value whatever the scaling does at its edges.
    void Draw(Sdc& dc) override
    {
        SRect b;
        GetBounds(b);
        CBrush red(RGB(255, 0, 0));
        dc.FillRect(b, &red);
    }
};

TEST_F(ShapeBehaviour, AThumbnailIsAPackedBitmapOfTheShapeInsideItsBorder)
{
    RedBox box(SRect(0, 100, 200, 0));
    // Asks for 41 by 21 pixels with a margin of 5, a white background and a blue border. The
    // returned handle belongs to the caller, who frees it below.
    HGLOBAL block = box.RenderToDib(kUsScale, m_world.Store(), SSize(41, 21), 5, RGB(255, 255, 255), RGB(0, 0, 255));
    ASSERT_NE(block, nullptr);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof(header));
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 41);
    EXPECT_EQ(header.biHeight, 21);
    EXPECT_EQ(header.biPlanes, 1);
    // Stops here if the depth differs, because the row length and pixel positions below assume
    // three bytes per pixel and no colour table between header and pixels.
    ASSERT_EQ(header.biBitCount, 24) << "a screen of more than 8 bits";
    const size_t row = 124; // 41 x 3 bytes padded to 4
    ASSERT_EQ(GlobalSize(block), 40 + row * 21);
    auto pixel = [&](int x, int y) { // y from the top
        // A positive height means that the rows are stored bottom up, so the top row y = 0 is
        // stored row 20. Within a pixel the bytes run blue, green, red, hence the reversed
        // indexes.
        const BYTE* p = bytes + 40 + row * static_cast<size_t>(20 - y) + 3 * static_cast<size_t>(x);
        return RGB(p[2], p[1], p[0]);
    };
    for (int x = 0; x < 41; ++x) {
        EXPECT_EQ(pixel(x, 0), RGB(0, 0, 255));
        EXPECT_EQ(pixel(x, 20), RGB(0, 0, 255));
    }
    EXPECT_EQ(pixel(0, 10), RGB(0, 0, 255));
    EXPECT_EQ(pixel(40, 10), RGB(0, 0, 255));
    EXPECT_EQ(pixel(20, 10), RGB(255, 0, 0)) << "the shape fills the middle";
    // Column 3 lies inside the one-pixel border but within the five-pixel margin, so neither blue
    // nor red may show here.
    EXPECT_EQ(pixel(3, 10), RGB(255, 255, 255)) << "the margin keeps the background";
    EXPECT_EQ(pixel(20, 3), RGB(255, 255, 255));
    GlobalUnlock(block);
    GlobalFree(block);

    EXPECT_EQ(box.RenderToDib(kUsScale, m_world.Store(), SSize(0, 11), 2, 0, 0), nullptr);
    // At three bytes per pixel this would take 3 * 2^40 bytes. The size must not wrap round to a
    // small number on the way, as a block that is too short would then be allocated and returned.
    EXPECT_EQ(box.RenderToDib(kUsScale, m_world.Store(), SSize(1 << 20, 1 << 20), 2, 0, 0), nullptr) << "too large to allocate";
}

} // namespace
