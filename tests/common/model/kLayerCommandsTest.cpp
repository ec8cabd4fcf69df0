// A layer's menu commands, keys, command states and palette tool messages, driven through
// the drawing's input hub as the editor window drives them. Every edit is one step: its
// name is checked, and undoing it gives back the drawing's record from before.
#include "tests/support/common/application/TestEnvironment.h"
#include "CmdTestSupport.h"
#include "FakeSymbolServices.h"
#include "SymbolStandIns.h"
#include "TestClasses.h"

#include "common/context/kCommandEvent.h"
#include "common/context/kKeyEvent.h"
#include "common/context/kMouseEvent.h"
#include "common/model/kDrawingCopyServices.h"
#include "common/figures/cfCrossWalk.h"
#include "common/figures/olLn.h"
#include "common/model/kFMPt.h"
#include "common/model/kStationLn.h"
#include "common/model/kStreetServices.h"
#include "common/model/kToolMsgRecord.h"
#include "platform/services/ClipboardFormats.h"
#include "platform/services/MessageSink.h"
#include "platform/services/ModifierKeys.h"
#include "common/application/CommandIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/application/ScopedService.h"

namespace {

// A quad that takes tools named "TAKE" within the tolerance, notes what reaches it and
// answers a drag-over with a marker quad.
class ToolTaker : public CmdTestQuad
{
    DECLARE_SERIAL(ToolTaker)
public:
    ToolTaker() = default;
    explicit ToolTaker(const SRect& r) : CmdTestQuad(r) {}

    // Builds a ToolTaker rather than a plain quad, so a dropped copy still logs what reaches it.
    // Corners and style are what this override carries over itself; the new object belongs to the
    // caller.
    kShape* Clone() const override
    {
        auto* copy = new ToolTaker();
        copy->m_corners = m_corners;
        copy->GetStyle().CopyFrom(m_style);
        return copy;
    }
    kShape* FindToolMessageTarget(kToolMsgRecord& record, double tolerance) override
    {
        // The tolerance widens the bounds on all sides, cut to whole units. With a tolerance of 30
        // the third quad, x 200 to 240, answers up to about x 270. A different message name gives
        // null whatever the point.
        SRect bounds;
        GetBounds(bounds);
        bounds.Inflate(static_cast<int>(tolerance), static_cast<int>(tolerance));
        return record.m_strMessage == "TAKE" && bounds.Contains(record.m_point) ? this : nullptr;
    }
    // Every query returns a newly allocated quad that this class keeps no pointer to, so the asker
    // has to take it over. Nothing is logged here, which is why a drag-over leaves no trace in the
    // log.
    kShape* QueryToolMessage(kToolMsgRecord&) override { return new CmdTestQuad(SRect(0, 1, 1, 0)); }
    void OnToolMessage(kToolMsgRecord& record, kCmdGroup&) override
    {
        // The id comes first so that a test can tell which member got the message as well as which
        // message it was.
        Log().push_back(std::to_string(GetId()) + " " + record.m_strMessage);
    }
    void OnCommand(kCommandEvent& event, kCmdGroup& group) override
    {
        // Logged before the base class acts, so the entry reflects the order of arrival even when
        // the command goes on to delete this member.
        Log().push_back(std::to_string(GetId()) + " command " + std::to_string(event.m_nId));
        CmdTestQuad::OnCommand(event, group);
    }
    // Only Delete does what it does for any shape.
    void OnKey(kKeyEvent& event, kCmdGroup& group) override
    {
        Log().push_back(std::to_string(GetId()) + " key " + std::to_string(event.m_nCode));
        // Characters and other keys end at the log entry. Tab or 'A' can thus be sent to a member
        // without the base class changing the drawing.
        if (event.m_nKind == kKeyEvent::kKeyDown && event.m_nCode == kDeleteKey)
            CmdTestQuad::OnKey(event, group);
    }
    static constexpr UINT kDeleteKey = 46;
    // The text is written for any id, even when the answer is false. That lets a test notice if
    // the layer passes on the text of a member that did not claim the command.
    bool OnUpdateCommand(UINT id, std::string& text) override
    {
        text = "own text";
        return id == kOwnCommand;
    }

    static constexpr UINT kOwnCommand = 39999;
    // One log shared by all ToolTakers, clones included, in order of arrival. It outlives a single
    // test, so Rebuild() empties it; a test that checks a later phase by itself has to clear it
    // again.
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }
};
IMPLEMENT_SERIAL(ToolTaker, CmdTestQuad, 1)
REGISTER_TEST_CLASS(ToolTaker);

// An importer that answers with a quad, or with the error it is given.
class ImportingServices : public FakeSymbolServices
{
public:
    // Notes the request before deciding the outcome, so failed imports are recorded too. A note
    // reads path, then "progress" if an environment was passed, then the resolution of the scale.
    // A non-empty failure turns into the error text and a null result.
    kShape* ImportDxf(const std::string& path, const kScale& scale, const kEnvironment* progress,
                      std::string& error) override
    {
        imports.push_back(path + (progress ? " progress " : " ") + std::to_string(scale.m_nResolution));
        if (!failure.empty()) {
            error = failure;
            return nullptr;
        }
        // A 20 by 20 quad centred on the origin, allocated anew for each import and handed to the
        // caller.
        return new CmdTestQuad(SRect(-10, 10, 10, -10));
    }
    std::vector<std::string> imports;
    std::string failure;
};

// A clipboard that offers the formats it is given.
class OfferingClipboard : public kDrawingCopyServices
{
public:
    OfferingClipboard() = default;
    HGLOBAL RenderToDib(kDrawing&, const DibRequest&) override { return nullptr; }
    bool RenderToMetafile(kDrawing&, int, int, int, HGLOBAL) override { return false; }
    void SetClipboard(std::vector<std::pair<UINT, HGLOBAL>>) override {}
    // Answers from the offered set alone, so a test changes the clipboard's state by assigning
    // that set between questions.
    bool IsClipboardFormatAvailable(UINT format) override { return offered.count(format) != 0; }
    std::set<UINT> offered;

private:
    // Given to the module's environment, which the fixture's drawing was made with.
    ScopedService<kDrawingCopyServices> m_given{ModuleEnvironment(), this};
};

// A vehicle noting every turn about its centre.
class Vehicle : public CmdTestQuad
{
public:
    explicit Vehicle(const SRect& r) : CmdTestQuad(r) {}
    kShape* Clone() const override
    {
        // Starts from an empty rectangle because the corners are overwritten on the next line. The
        // copy has to be a Vehicle too, or turning a dropped clone would go unnoticed.
        auto* copy = new Vehicle(SRect());
        copy->m_corners = m_corners;
        copy->GetStyle().CopyFrom(m_style);
        return copy;
    }
    void RotateAboutCentre(double angle) override
    {
        // The angle is noted first and the turn is then really made, so a test can check both the
        // number of turns and where the shape ends up.
        Turns().push_back(angle);
        CmdTestQuad::RotateAboutCentre(angle);
    }
    // Static because the shape that gets turned may be a clone the test holds no pointer to. The
    // list carries over between tests and cases, so it must be cleared before each expectation.
    static std::vector<double>& Turns()
    {
        static std::vector<double> turns;
        return turns;
    }
};

// Streets running along the x axis, 400 wide; a curb return's corner is its centre.
class AlongXStreets : public kStreetServices
{
public:
    AlongXStreets() = default;
    // The angle is filled in even when the answer is false. A caller that ignored the result would
    // turn the shape by it, and the street test would see that turn.
    bool GetAutoVehicleRotation(kShape&, const SPoint&, kSettings&, double& angle) override
    {
        angle = rotation;
        return turns;
    }
    bool NearestCentreLinePoint(kShape&, const SPoint& point, SPoint& nearest) override
    {
        // The centre line is y = 0, so the nearest point keeps its x: (300, 20) gives (300, 0).
        nearest = SPoint(point.x, 0);
        return true;
    }
    // Matches the fixture's street, which runs from y -200 to 200. The crosswalk test derives its
    // expected extents from this number, so the two must change together.
    int GetTotalWidth(kShape&) override { return 400; }
    bool GetCornerPoint(kShape& curbReturn, SPoint& corner) override
    {
        corner = curbReturn.Centre();
        return true;
    }
    bool turns = true;
    double rotation = 0.0;

private:
    // Given to the module's environment, which the fixture's drawing was made with.
    ScopedService<kStreetServices> m_given{ModuleEnvironment(), this};
};

// Symbol services that find the figure of a closed-figure stand-in.
class HeldFigures : public FakeSymbolServices
{
public:
    const kFigure* FigureOf(const kShape& shape) override
    {
        const auto* holder = dynamic_cast<const FigureHolder*>(&shape);
        // Shapes that hold no figure give null. The pointer is borrowed: the figure stays owned by
        // its holder and is valid only as long as that shape keeps it.
        return holder ? holder->figure.get() : nullptr;
    }
};

// The world's three quads at x 0, 100 and 200 (40 wide, y 10 to 50) take tools; a pixel is
// 5 units, the pick tolerance 15.
class kLayerCommandsTest : public CmdWorld
{
public:
    void SetUp() override
    {
        // The base has to run first, since Rebuild() uses the context it inherits and replaces the
        // inherited drawing.
        CmdWorld::SetUp();
        Rebuild();
    }
    // A fresh drawing of the three quads, the layer current.
    void Rebuild()
    {
        // The assignment destroys the previous drawing, so the context points at a dead object
        // until the next line gives it the new one. Nothing that uses the context may come between
        // the two.
        m_drawing = std::make_unique<kDrawing>("Drawing", kUsScale, ModuleEnvironment());
        m_context->SetDrawing(m_drawing.get());
        m_layerId = Populate(*m_drawing, "Layer").GetId();
        // The ids in list order. Tests name members by their index in this vector, so it must be
        // read again whenever the drawing is rebuilt.
        m_ids = Order();
        m_drawing->SetCurrentLayerByName("Layer", *m_context);
        ToolTaker::Log().clear();
        // Taken last, once the layer is filled and made current, so that a later comparison shows
        // only what the test itself did.
        m_before = RecordOf(Drawing());
    }
    // The layer of the three quads.
    static kLayer& Populate(kDrawing& drawing, const char* name)
    {
        // The fixture's drawing and the reference drawing of Untouched() are both filled here.
        // Their records are compared byte by byte, so both must get the same shapes in the same
        // order.
        kLayer* layer = drawing.AddLayerByName(name);
        // The rectangles are given as left, top, right, bottom with y pointing up, hence 50 before
        // 10.
        for (int x : {0, 100, 200})
            layer->AddShape(new ToolTaker(SRect(x, 50, x + 40, 10)), false);
        return *layer;
    }
    // The record of the untouched drawing (an undone step gives back the ids it handed
    // out with the counter).
    std::vector<BYTE> Untouched()
    {
        kDrawing drawing("Drawing", kUsScale, ModuleEnvironment());
        // Uses the layer's present name, because some tests rename it directly and that change is
        // not part of the step being undone.
        Populate(drawing, Layer()->GetName().c_str());
        // A context of its own keeps the fixture's context, and with it the drawing under test,
        // out of the making of the reference.
        kIntContext detached{ModuleEnvironment()};
        drawing.SetCurrentLayerByName(Layer()->GetName(), detached);
        return RecordOf(drawing);
    }

    void Command(DWORD id, const SPoint& point = SPoint())
    {
        kCommandEvent event(&Context(), id, "", point);
        Drawing().OnCommand(event);
    }
    void Key(UINT code, int kind = kKeyEvent::kKeyDown)
    {
        kKeyEvent event(&Context(), kind, code, 1, 0);
        Drawing().OnKey(event);
    }
    int Tool(int kind, const std::string& message, const SPoint& point, kShape* carried = nullptr)
    {
        // The record is kept in a member so that a test can read its feedback and path after the
        // call. Each call replaces it, so a drop never sees what an earlier drag-over stored in
        // its record.
        m_record = std::make_unique<kToolMsgRecord>(&Context(), kind, point);
        m_record->m_strMessage = message;
        // Passed as a plain pointer and not taken over. Tests hand in shapes that live on the
        // stack, so the layer must add a copy and not the carried shape itself.
        m_record->m_pShape = carried;
        return Drawing().OnToolMessage(*m_record);
    }
    void Select(const std::vector<int>& memberIndexes)
    {
        // Takes indexes into m_ids, not ids, and adds to what is already selected. A test that
        // needs an exact selection deselects all first.
        for (int i : memberIndexes)
            Layer()->Members().SelectById(m_ids[static_cast<size_t>(i)]);
    }
    std::vector<DWORD> Selection() const { return Layer()->Members().Selected(); }
    // Reads the name of the latest step from the menu text of the undo command. With no step to
    // undo the text is just "Undo ", which tests use to show that a command did nothing.
    std::string UndoText()
    {
        std::string text;
        Drawing().OnUpdateCommand(kCmdIdUndo, text);
        return text;
    }
    void Undo() { Command(kCmdIdUndo); }
    bool Enabled(UINT id)
    {
        std::string text;
        return Drawing().OnUpdateCommand(id, text);
    }
    // Undoing the one step gives back the record from before it.
    void ExpectUndoneWhole()
    {
        // One undo only: if the edit had been recorded as two steps, the second would leave the
        // first in place and the comparison would fail.
        Undo();
        EXPECT_EQ(RecordOf(Drawing()), Untouched());
    }

    std::vector<BYTE> m_before;
    std::unique_ptr<kToolMsgRecord> m_record;
};

// --- menu commands and keys -------------------------------------------------------------------

TEST_F(kLayerCommandsTest, LayerPropertiesAndF6OpenTheSheetWithLineInteriorAndTextPages)
{
    struct Case {
        const char* layerName;
        bool key;
        const char* title;
    };
    for (const Case& c : {Case{"Layer", false, "Layer Properties"}, Case{"Layer", true, "Layer Properties"},
                          Case{"Symbol", true, "Symbol Properties"}}) {
        SCOPED_TRACE(std::string(c.layerName) + (c.key ? " F6" : " command"));
        Layer()->SetName(c.layerName);
        // The recorded calls pile up over the loop, and the checks below look at entry 0, so each
        // case starts with an empty list.
        m_dialogs.calls.clear();
        if (c.key)
            Key(117);
        else
            Command(32783);
        // An assertion that stops the test, because the lines below index the first call.
        ASSERT_EQ(m_dialogs.calls.size(), 1u);
        EXPECT_EQ(m_dialogs.calls[0].title, c.title);
        std::vector<UINT> pages;
        for (const auto& page : m_dialogs.calls[0].pages)
            pages.push_back(page.dialogId);
        // A drawing with a "Symbol" layer also gets the annotation page, by the sheet's rule.
        std::vector<UINT> expected{96, 94, 7031};
        if (std::string(c.layerName) == "Symbol")
            expected.push_back(7046);
        EXPECT_EQ(pages, expected);
    }
}

TEST_F(kLayerCommandsTest, RotatingSeveralMembersTurnsThemAboutTheirJointCentreAsOneStep)
{
    Select({0, 2});
    Command(35787); // left 90 degrees
    EXPECT_EQ(UndoText(), "Undo Rotate Shapes");
    // The joint bounds run from x 0 to 240 and y 10 to 50: the pivot is (120, 30).
    SRect first, third;
    Quad(0).GetBounds(first);
    Quad(2).GetBounds(third);
    // A left quarter turn about (120, 30) takes (x, y) to (150 - y, x - 90). The first quad, x 0
    // to 40 and y 10 to 50, thus lands on x 100 to 140 and y -90 to -50; the third, x 200 to 240,
    // lands on y 110 to 150.
    EXPECT_EQ(first, SRect(100, -50, 140, -90));
    EXPECT_EQ(third, SRect(100, 150, 140, 110));
    Quad(1).GetBounds(first);
    EXPECT_EQ(first, SRect(100, 50, 140, 10)) << "an unselected member stays";
    ExpectUndoneWhole();
}

TEST_F(kLayerCommandsTest, OneSelectedMemberTurnsItselfAndNoneTurnsNothing)
{
    Command(35784);
    // The empty step name shows that rotating without a selection records nothing.
    EXPECT_EQ(UndoText(), "Undo ");
    Select({1});
    Command(35784);
    EXPECT_EQ(UndoText(), "Undo Rotate Shape");
    // With a single selection the layer passes the command to the member, which turns itself. That
    // is also why the step is named in the singular, while the joint turn of several members is
    // named "Rotate Shapes".
    EXPECT_EQ(ToolTaker::Log(), (std::vector<std::string>{std::to_string(m_ids[1]) + " command 35784"}));
}

TEST_F(kLayerCommandsTest, OtherCommandsAndKeysGoToTheSelectedMembers)
{
    Select({0, 2});
    Key('A', kKeyEvent::kCharacter); // in selection order
    Command(32771);                  // Delete: the last selected first
    const std::string first = std::to_string(m_ids[0]);
    const std::string third = std::to_string(m_ids[2]);
    EXPECT_EQ(ToolTaker::Log(), (std::vector<std::string>{first + " key 65", third + " key 65",
                                                           third + " command 32771", first + " command 32771"}));
    // Deleting both selected members was a single step, though the command reached them one after
    // the other: the one undo below has to bring both back.
    EXPECT_EQ(Order(), (std::vector<int>{m_ids[1]}));
    ExpectUndoneWhole();

    // With Ctrl held even Tab goes to the members.
    ToolTaker::Log().clear();
    FakeModifierKeys keys;
    keys.ctrl = true;
    // The undo above may have left members selected, and Select() only adds, so the selection is
    // emptied to make member 1 the only receiver.
    Layer()->Members().DeselectAll(Context());
    Select({1});
    Key(9);
    EXPECT_EQ(ToolTaker::Log(), (std::vector<std::string>{std::to_string(m_ids[1]) + " key 9"}));
}

TEST_F(kLayerCommandsTest, TabSelectsTheMemberAfterTheFirstSelectedOne)
{
    struct Case {
        std::vector<int> before;
        int after;
    };
    // The selection is kept in list order: the first selected is the first in the list.
    for (const Case& c : {Case{{}, 0}, Case{{0}, 1}, Case{{2, 1}, 2}, Case{{2}, 0}}) {
        // Without this the member chosen by the previous Tab would still be selected and would
        // count as the first one.
        Layer()->Members().DeselectAll(Context());
        for (int i : c.before)
            Layer()->Members().SelectById(m_ids[static_cast<size_t>(i)]);
        Key(9);
        // Tab leaves exactly one member selected. Selecting 2 and 1 gives 2, because 1 comes first
        // in the list and 2 follows it; from the last member the choice wraps round to 0, and with
        // nothing selected it starts at 0.
        EXPECT_EQ(Selection(), (std::vector<DWORD>{static_cast<DWORD>(m_ids[static_cast<size_t>(c.after)])}));
    }
    Layer()->Members().DeleteAll();
    // With an empty list there is no member to move to, and the key must leave the selection
    // empty. The ids in m_ids no longer name anything here.
    Key(9);
    EXPECT_TRUE(Selection().empty());
}

TEST_F(kLayerCommandsTest, SelectAllSelectsEveryMemberFirstToLast)
{
    Command(57642);
    EXPECT_EQ(Selection(), (std::vector<DWORD>{static_cast<DWORD>(m_ids[0]), static_cast<DWORD>(m_ids[1]),
                                               static_cast<DWORD>(m_ids[2])}));
    // The selection marks are part of the picture, so selecting has to ask the window to repaint.
    EXPECT_FALSE(m_window.invalidated.empty());
}

TEST_F(kLayerCommandsTest, GroupReplacesTheSelectionByOneSymbolOrLeavesItWhole)
{
    // A single member that stands alone becomes its own copy.
    Select({1});
    Command(32825);
    EXPECT_EQ(UndoText(), "Undo Group Shapes");
    // Still three members: the copy was added at the end and the original removed. The new id
    // checked below tells the copy from the original.
    ASSERT_EQ(Order().size(), 3u);
    EXPECT_EQ(Selection(), (std::vector<DWORD>{static_cast<DWORD>(Order().back())}));
    EXPECT_NE(Order().back(), m_ids[1]);
    ExpectUndoneWhole();

    // Two members need a placed symbol; without the symbol shapes none results, and then
    // nothing is deleted: the step does not happen and the selection stays.
    Layer()->Members().DeselectAll(Context());
    Select({0, 2});
    Command(32825);
    // The first grouping has been undone, so any name after "Undo " would have to come from this
    // second attempt.
    EXPECT_EQ(UndoText(), "Undo ");
    EXPECT_EQ(RecordOf(Drawing()), Untouched());
    EXPECT_EQ(Selection().size(), 2u);
}

TEST_F(kLayerCommandsTest, ImportAddsTheDxfSymbolOrSaysWhyNot)
{
    // Cancelled, or no path: nothing.
    Command(37002);
    // The dialog is confirmed this time but no path is queued, which is the second way to end up
    // with nothing. The first command had no reply queued and counts as cancelled.
    m_dialogs.replies.push_back({IDOK, {}, {}});
    Command(37002);
    EXPECT_EQ(RecordOf(Drawing()), m_before);
    // Both attempts did open the dialog, so the unchanged record comes from the missing answer and
    // not from a command that never ran.
    ASSERT_EQ(m_dialogs.calls.size(), 2u);
    EXPECT_EQ(m_dialogs.calls[0].title, "DXF Files (*.dxf)|*.dxf|All files (*.*)|*.*||");

    // No importer in the program yet: the import's own refusal is shown.
    m_dialogs.replies.push_back({IDOK, {}, {}});
    m_dialogs.openPaths.push_back("/tmp/plan.dxf");
    Command(37002);
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "Import: Format error reading DXF file");
    EXPECT_EQ(RecordOf(Drawing()), m_before);

    // Creating the object is enough to put it in place of the refusing importer; nothing passes it
    // on. It must stay alive until the last import of this test.
    ImportingServices importer;
    importer.failure = "No shapes found in import file";
    m_dialogs.replies.push_back({IDOK, {}, {}});
    m_dialogs.openPaths.push_back("/tmp/plan.dxf");
    Command(37002);
    // Looks at the latest message, since the refusal from the attempt before is still in the list.
    EXPECT_EQ(m_messages.messages.back().text, "No shapes found in import file");

    importer.failure.clear();
    // A member is selected beforehand so that the check below can show the imported shape
    // replacing the selection and not joining it.
    Select({0});
    m_dialogs.replies.push_back({IDOK, {}, {}});
    m_dialogs.openPaths.push_back("/tmp/plan.dxf");
    Command(37002);
    EXPECT_EQ(importer.imports.back(), "/tmp/plan.dxf progress " + std::to_string(kUsScale.m_nResolution));
    EXPECT_EQ(UndoText(), "Undo Import");
    EXPECT_EQ(Selection(), (std::vector<DWORD>{static_cast<DWORD>(Order().back())}));
    ASSERT_FALSE(m_window.posted.empty());
    // 0x0111 is WM_COMMAND: after the import the layer posts a further command to the window, with
    // its id in wParam, instead of running it inside the import step.
    EXPECT_EQ(m_window.posted.back().message, 0x0111u);
    EXPECT_EQ(m_window.posted.back().wParam, 32782u);
    ExpectUndoneWhole();
}

TEST_F(kLayerCommandsTest, EachEditIsOneStepThatUndoesWhole)
{
    // Only the import case needs it, but it has to be in place when that case runs its command.
    ImportingServices importer;
    struct Case {
        const char* what;
        std::vector<int> selected;
        // The action gets the fixture as an argument, so the table's lambdas capture nothing and
        // still reach the fixture's helpers.
        std::function<void(kLayerCommandsTest&)> act;
        const char* step;
    };
    // Where an edit opens a dialog, its answer is queued before the command, because the dialog is
    // answered while the command runs. In the drop case the carried quad is gone when the lambda
    // returns, so the later checks and the undo work on the layer's own copy.
    const Case cases[] = {
        {"layer properties", {}, [](kLayerCommandsTest& t) { t.AcceptSheetWithLineColor(0x123456); t.Command(32783); },
         "Undo Edit Style"},
        {"F6", {1}, [](kLayerCommandsTest& t) { t.AcceptSheetWithLineColor(0x654321); t.Key(117); },
         "Undo Edit Style"},
        {"rotation of two", {0, 1}, [](kLayerCommandsTest& t) { t.Command(35790); }, "Undo Rotate Shapes"},
        {"group of one", {2}, [](kLayerCommandsTest& t) { t.Command(32825); }, "Undo Group Shapes"},
        {"delete, forwarded", {0, 2}, [](kLayerCommandsTest& t) { t.Command(32771); }, "Undo Delete Shape"},
        {"Delete key, forwarded", {1}, [](kLayerCommandsTest& t) { t.Key(46); }, "Undo Delete Shape"},
        {"import", {}, [](kLayerCommandsTest& t) {
             t.m_dialogs.replies.push_back({IDOK, {}, {}});
             t.m_dialogs.openPaths.push_back("/tmp/a.dxf");
             t.Command(37002);
         }, "Undo Import"},
        {"shape drop", {1}, [](kLayerCommandsTest& t) {
             CmdTestQuad carried(SRect(0, 10, 10, 0));
             t.Tool(kToolMsgRecord::kDrop, "ADDSHAPE", SPoint(700, 700), &carried);
         }, "Undo Drop Shape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layer()->Members().DeselectAll(Context());
        Select(c.selected);
        const std::vector<BYTE> before = RecordOf(Drawing());
        c.act(*this);
        EXPECT_EQ(UndoText(), c.step);
        // Without this a command that changed nothing would pass the undo check below.
        EXPECT_NE(RecordOf(Drawing()), before);
        Undo();
        EXPECT_EQ(RecordOf(Drawing()), Untouched());
        // Each case starts from the untouched drawing.
        Rebuild();
    }
}

// --- command state ----------------------------------------------------------------------------

TEST_F(kLayerCommandsTest, CommandStatesFollowTheSelectionTheToolAndTheClipboard)
{
    OfferingClipboard clipboard;
    // Registering the same name again gives the same number on Windows, so this is the id the
    // layer gets when it looks for copied shapes.
    const UINT shapes = RegisterClipboardFormat("QVD_Shape + docVer");
    struct Case {
        const char* what;
        std::vector<int> selected;
        bool tool;
        const char* layerName;
        std::set<UINT> offered;
        UINT id;
        bool enabled;
    };
    // The table holds these rules: an active tool blocks the creation tools and the import; a
    // measurement layer refuses creation tools and pasted pictures but allows the import and
    // pasted shapes; align needs two members, shape properties exactly one. A member is asked
    // about an id of its own only when it is the single selected one.
    const Case cases[] = {
        {"creation tool", {}, false, "Layer", {}, 32776, true},
        {"creation tool with a tool", {}, true, "Layer", {}, 32776, false},
        {"creation tool on measurements", {}, false, "Field Measurements", {}, 40043, false},
        {"median tool", {}, false, "Layer", {}, 37006, true},
        {"median tool with a tool", {}, true, "Layer", {}, 37006, false},
        {"median tool on measurements", {}, false, "Field Measurements", {}, 37006, false},
        {"command button tool", {}, false, "Layer", {}, 32770, true},
        {"import", {}, false, "Field Measurements", {}, 37002, true},
        {"import with a tool", {}, true, "Layer", {}, 37002, false},
        {"front without selection", {}, false, "Layer", {}, 32772, false},
        {"flip with selection", {1}, false, "Layer", {}, 35792, true},
        {"cut with selection", {1}, false, "Layer", {}, 57635, true},
        {"shape properties, one", {1}, false, "Layer", {}, 32774, true},
        {"shape properties, two", {0, 1}, false, "Layer", {}, 32774, false},
        {"group", {0}, false, "Layer", {}, 32825, true},
        {"ungroup of no symbol", {0}, false, "Layer", {}, 32827, false},
        {"align, one", {0}, false, "Layer", {}, 32834, false},
        {"align, two", {0, 2}, false, "Layer", {}, 32837, true},
        {"paste replace", {}, false, "Layer", {8}, 32877, true},
        {"paste of shapes", {}, false, "Field Measurements", {shapes}, 57637, true},
        {"paste of a picture", {}, false, "Layer", {8}, 57637, true},
        {"paste of a picture on measurements", {}, false, "Field Measurements", {8}, 57637, false},
        {"paste of nothing", {}, false, "Layer", {}, 57637, false},
        {"select all", {}, false, "Layer", {}, 57642, true},
        {"member's own, one selected", {1}, false, "Layer", {}, ToolTaker::kOwnCommand, true},
        {"member's own, two selected", {0, 1}, false, "Layer", {}, ToolTaker::kOwnCommand, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layer()->Members().DeselectAll(Context());
        Select(c.selected);
        // The quad is handed over and never deleted here. Cases without a tool pass null, so a
        // tool from the case before does not linger.
        Layer()->SetTool(c.tool ? new CmdTestQuad(SRect(0, 1, 1, 0)) : nullptr);
        // Set in every case, since the name decides whether the layer counts as a measurement
        // layer and would otherwise stay from the previous row.
        Layer()->SetName(c.layerName);
        clipboard.offered = c.offered;
        EXPECT_EQ(Enabled(c.id), c.enabled);
    }
    Layer()->ClearTool();
    Layer()->Members().DeleteAll();
    // Select all was enabled in the table without a selection; it is the lack of members that
    // disables it.
    EXPECT_FALSE(Enabled(57642));
}

TEST_F(kLayerCommandsTest, OnlyTheSingleSelectedMembersAnswerPassesItsText)
{
    Select({1});
    std::string text;
    EXPECT_TRUE(Drawing().OnUpdateCommand(ToolTaker::kOwnCommand, text));
    EXPECT_EQ(text, "own text");
    // Emptied so that the text of the first question cannot be mistaken for an answer to the
    // second.
    text.clear();
    // The selected ToolTaker would write "own text" for this id too while answering false, so an
    // empty text proves that the layer keeps such an answer to itself.
    Drawing().OnUpdateCommand(57642, text);
    EXPECT_EQ(text, "");
}

// --- tool messages ----------------------------------------------------------------------------

TEST_F(kLayerCommandsTest, AMemberTakingTheToolShowsTheDragAndReceivesTheDrop)
{
    // The third quad ends at x 240; the tolerance of a tool is 30.
    Tool(kToolMsgRecord::kDragOver, "TAKE", SPoint(265, 30));
    EXPECT_NE(m_record->GetFeedback(), nullptr);
    // The third quad reaches x 240, so with the tolerance it takes tools up to 270: 265 is inside,
    // 275 is not.
    Tool(kToolMsgRecord::kDragOver, "TAKE", SPoint(275, 30));
    EXPECT_EQ(m_record->GetFeedback(), nullptr);
    Tool(kToolMsgRecord::kDrop, "TAKE", SPoint(265, 30));
    // One entry only: the two drag-overs were answered by a query and did not deliver the message.
    EXPECT_EQ(ToolTaker::Log(), (std::vector<std::string>{std::to_string(m_ids[2]) + " TAKE"}));
}

TEST_F(kLayerCommandsTest, AToolNoMemberTakesGoesToTheMemberUnderThePoint)
{
    // The first member is selected so that the change of selection to the member under the point
    // can be seen.
    Select({0});
    // ToolTakers accept only "TAKE", so no member claims this message. The point lies in the
    // second quad, x 100 to 140, and the layer falls back to that one.
    Tool(kToolMsgRecord::kDrop, "PTZERO", SPoint(120, 30));
    EXPECT_EQ(Selection(), (std::vector<DWORD>{static_cast<DWORD>(m_ids[1])}));
    EXPECT_EQ(ToolTaker::Log(), (std::vector<std::string>{std::to_string(m_ids[1]) + " PTZERO"}));
    // Over empty space the selection is only cleared.
    ToolTaker::Log().clear();
    Tool(kToolMsgRecord::kDrop, "PTZERO", SPoint(500, 500));
    EXPECT_TRUE(Selection().empty());
    EXPECT_TRUE(ToolTaker::Log().empty());
}

TEST_F(kLayerCommandsTest, MeasurementPointsAreMadeOnAMeasurementLayer)
{
    struct Case {
        const char* message;
        const char* attribute;
        const char* step;
        bool noFill;
    };
    // The name is what makes the difference: on a layer called "Layer" the same drop over empty
    // space only clears the selection.
    Layer()->SetName("Field Measurements");
    for (const Case& c : {Case{"PTZERO", "PtZero", "Undo Set Zero Point", true},
                          Case{"PTMARKER", "PtMarker", "Undo Set Marker Point", false}}) {
        SCOPED_TRACE(c.message);
        Tool(kToolMsgRecord::kDrop, c.message, SPoint(500, 500));
        EXPECT_EQ(UndoText(), c.step);
        kShape* point = nullptr;
        Layer()->Members().FindById(Order().back(), point);
        // Stops the test if the id was not found or names another class, since the checks below
        // use the pointer.
        ASSERT_TRUE(point && point->IsKindOf(RUNTIME_CLASS(kFMPt)));
        EXPECT_EQ(point->GetAttribute(c.attribute), "1");
        COLORREF line = 0;
        EXPECT_TRUE(point->GetStyle().GetLineColor(line));
        // A COLORREF has its blue part in the highest of its three colour bytes, so this is pure
        // blue.
        EXPECT_EQ(line, 0xFF0000u);
        EXPECT_EQ(point->Centre(), SPoint(500, 500));
        EXPECT_EQ(Selection(), (std::vector<DWORD>{static_cast<DWORD>(point->GetId())}));
        Undo();
        // Compares the ids alone, and also makes sure the second case starts without the first
        // point.
        EXPECT_EQ(Order(), m_ids);
    }
}

TEST_F(kLayerCommandsTest, ADroppedShapeIsAddedCentredOnThePointAsOneStep)
{
    // 20 wide and 40 high, far from the target. Centred on (500, -300) it must come out as x 490
    // to 510 and y -320 to -280.
    ToolTaker carried(SRect(1000, 1040, 1020, 1000));
    carried.SetAttribute("AlignToStreet", "TRUE"); // no streets layer: not turned
    Select({0});
    Tool(kToolMsgRecord::kDrop, "ADDSHAPE", SPoint(500, -300), &carried);
    EXPECT_EQ(UndoText(), "Undo Drop Shape");
    kShape* dropped = nullptr;
    Layer()->Members().FindById(Order().back(), dropped);
    ASSERT_NE(dropped, nullptr);
    SRect bounds;
    dropped->GetBounds(bounds);
    EXPECT_EQ(bounds, SRect(490, -280, 510, -320));
    EXPECT_EQ(Selection(), (std::vector<DWORD>{static_cast<DWORD>(dropped->GetId())}));
    ExpectUndoneWhole();

    // Nothing carried, nothing dropped.
    Tool(kToolMsgRecord::kDrop, "ADDSHAPE", SPoint(500, -300));
    EXPECT_EQ(RecordOf(Drawing()), Untouched());
}

// --- drops near streets -----------------------------------------------------------------------

// The drawing also has its "Streets" layer with one street from x -1000 to 1000, y -200 to
// 200, of line width 10.
class kLayerCommandsStreetTest : public kLayerCommandsTest
{
public:
    void SetUp() override
    {
        kLayerCommandsTest::SetUp();
        // Added after the base has taken m_before, and Untouched() does not build this layer
        // either. Whole-record comparisons therefore do not fit this fixture, and its tests check
        // the dropped shape instead.
        kLayer* streets = Drawing().AddLayerByName("Streets");
        auto* street = new Street(SRect(-1000, 200, 1000, -200));
        street->GetStyle().SetLineWidth(10);
        // The path to the street is the layer's id followed by the street's id. A drag-over near
        // the street is expected to leave exactly this path in its record.
        m_streetPath = {static_cast<DWORD>(streets->GetId()), static_cast<DWORD>(streets->AddShape(street, false))};
        Vehicle::Turns().clear();
    }
    // Gives the last member of the layer, so it is meant for use right after a drop. Without one
    // it would return the third quad; the pointer is not checked for null.
    kShape& Dropped()
    {
        kShape* dropped = nullptr;
        Layer()->Members().FindById(Order().back(), dropped);
        return *dropped;
    }

    AlongXStreets m_streets;
    kIndexPath m_streetPath;
};

TEST_F(kLayerCommandsStreetTest, AShapeAskingToBeAlignedTakesTheStreetsDirection)
{
    struct Case {
        const char* align;
        SPoint at;
        bool turns;
        std::vector<double> expected;
        bool pathStored;
    };
    // Upper and lower case both count as a yes, while "Yes" does not. In the second row the
    // service declines to give a direction: the path is still stored but nothing turns. In the
    // third row y 500 is well off the street, so neither happens.
    const Case cases[] = {
        {"TRUE", SPoint(300, 20), true, {0.7}, true},
        {"true", SPoint(300, 20), false, {}, true},
        {"TRUE", SPoint(300, 500), true, {}, false},
        {"Yes", SPoint(300, 20), true, {}, false},
    };
    m_streets.rotation = 0.7;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.align) + (c.turns ? " turning" : ""));
        Vehicle::Turns().clear();
        m_streets.turns = c.turns;
        Vehicle carried(SRect(0, 20, 40, 0));
        carried.SetAttribute("AlignToStreet", c.align);
        Tool(kToolMsgRecord::kDragOver, "ADDSHAPE", c.at, &carried);
        // Read before the drop below, because that call replaces the record.
        EXPECT_EQ(m_record->GetPath(), c.pathStored ? m_streetPath : kIndexPath());
        Tool(kToolMsgRecord::kDrop, "ADDSHAPE", c.at, &carried);
        EXPECT_EQ(UndoText(), "Undo Drop Shape");
        // Covers both messages since the list was cleared: a single entry of 0.7 means the drop
        // turned the shape once and the drag-over did not turn it.
        EXPECT_EQ(Vehicle::Turns(), c.expected);
        // The turn is about the shape's own centre, so it must not move the shape away from the
        // drop point.
        EXPECT_EQ(Dropped().Centre(), c.at);
        Undo();
    }
}

TEST_F(kLayerCommandsStreetTest, ACrosswalkSpansTheStreetCentredOnItsCentreLine)
{
    HeldFigures figures;
    m_streets.rotation = 0.5;
    ClosedShape carried(new cfCrossWalk(olLn(SPoint(0, -50), SPoint(0, 50)), 30, 50, 50, 50, 50));
    carried.SetAttribute("AlignToStreet", "True");
    Tool(kToolMsgRecord::kDrop, "ADDSHAPE", SPoint(300, 20), &carried);
    // A cast to a reference throws if the dropped shape is of another class, which fails the test
    // here instead of further down.
    auto& dropped = dynamic_cast<ClosedShape&>(Dropped());
    const auto& crosswalk = dynamic_cast<const cfCrossWalk&>(*dropped.figure);
    const olLn& centre = crosswalk.GetCentreLine();
    // The drop was at (300, 20), yet the walk is centred on the street's centre line at y 0, not
    // on the point.
    EXPECT_EQ(Midpoint(centre.GetStart(), centre.GetEnd()), SPoint(300, 0));
    // Half of the street's width less its line width toward every end.
    EXPECT_EQ(crosswalk.GetExtents(), (std::array<int, 4>{195, 195, 195, 195}));
    // The band width keeps its value from the carried figure; it is the four extents that are
    // fitted, from 50 to (400 - 10) / 2 = 195.
    EXPECT_EQ(crosswalk.GetBandWidth(), 30);
    // 0.5 + pi/2 lies between pi/2 and 3pi/2: the walk turns half a turn further.
    ASSERT_EQ(dropped.transforms.size(), 1u);
    Matrix expected;
    // The angle is 0.5 + 1.5708 + 3.1416 = 5.2124, still below a full turn of 6.2832. The matrix
    // elements are compared with a small margin because they come from floating-point sines and
    // cosines.
    expected.SetRotation(NormalizeAngle(0.5 + kPiOver2 + kPi, 0.0087266465), dropped.Centre());
    for (UINT row = 0; row < 3; ++row)
        for (UINT col = 0; col < 3; ++col)
            EXPECT_NEAR(dropped.transforms[0].At(row, col), expected.At(row, col), 1e-9);
}

TEST_F(kLayerCommandsStreetTest, ADroppedStationLineTakesThePrintSettingsAndSnapsToACurbReturnCorner)
{
    kSettings& settings = Drawing().Environment().Settings();
    // Written before the drop, since the settings are applied as the line is added. No value is
    // written for the markers, and the check below expects them off.
    settings.WriteInt("StationLine", "PrtLine", 1);
    settings.WriteInt("StationLine", "Increment", 50);
    kStationLn carried;
    carried.m_nForwardLength = 1000;
    carried.m_nBackLength = 200;
    Tool(kToolMsgRecord::kDrop, "ADDSHAPE", SPoint(300, 20), &carried);
    auto& plain = dynamic_cast<kStationLn&>(Dropped());
    EXPECT_TRUE(plain.IsPrintLine());
    EXPECT_FALSE(plain.IsPrintMarkers());
    EXPECT_EQ(plain.m_nIncrement, 50);
    // Where the line ends up without a corner nearby. The cases below place their corners relative
    // to this centre, so they do not depend on how a station line's centre follows from its
    // lengths.
    const SPoint centre = plain.Centre();
    Undo();

    // A pixel is 5 units: a corner 2 pixels away takes the line, one 4 pixels away not.
    struct Case {
        SSize corner;
        bool snaps;
    };
    for (const Case& c : {Case{SSize(10, -10), true}, Case{SSize(20, 0), false}}) {
        kLayer* streets = Drawing().FindLayer("Streets");
        SPoint corner = centre;
        corner += c.corner;
        const int id = streets->AddShape(new CurbReturn(SRect(corner, 2, 2)), false);
        Tool(kToolMsgRecord::kDrop, "ADDSHAPE", SPoint(300, 20), &carried);
        // Close enough, the line's centre moves exactly onto the corner; too far, it lands where
        // the plain drop put it.
        EXPECT_EQ(Dropped().Centre(), c.snaps ? corner : centre);
        Undo();
        int position = 0;
        // The curb return was added to the layer directly and not through a command, so the undo
        // does not take it away. RemoveShape() hands it back to be deleted here; left in place,
        // the first corner would still attract the line in the second case.
        delete streets->RemoveShape(id, position);
    }
}

} // namespace
