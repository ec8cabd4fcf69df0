// The commands one by one: Do, Undo and Redo of every kind against the drawing's record,
// the path lookups, failure without a target, merging of moves, and the rules of the
// kinds that run dialogs.
#include "CmdTestSupport.h"
#include "common/application/kEnvironment.h"

#include "common/application/kTemplateLists.h"
#include "common/model/CBorderStylePage.h"
#include "common/model/kCmdAddShape.h"
#include "common/model/kChangeSet.h"
#include "common/model/kCmdBringToFront.h"
#include "common/model/kCmdDelete.h"
#include "common/model/kCmdDrag.h"
#include "common/model/kCmdEditShape.h"
#include "common/model/kCmdEditStyle.h"
#include "common/model/kCmdEditText.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdGlobalTextAdjust.h"
#include "common/model/kCmdMorphPosition.h"
#include "common/model/kCmdMorphShape.h"
#include "common/model/kCmdOffset.h"
#include "common/model/kCmdRecalcStreets.h"
#include "common/model/kCmdRotate.h"
#include "common/model/kCmdSelectShape.h"
#include "common/model/kCmdSelectTemplate.h"
#include "common/model/kTemplateLoader.h"
#include "common/model/kCmdSendToBack.h"
#include "common/model/kCmdSettingsChange.h"
#include "platform/profile/AppProfile.h"
#include "common/model/kCmdTransform.h"
#include "tests/support/TempDir.h"
#include "TestClasses.h"
#include "common/application/CommandIds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <numbers>
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/application/ScopedService.h"

// Gives the quad its run-time class with schema 1, which lets an archive create quads by class
// name when a drawing is read back, as Adjusted does. The macro defines members of CmdTestQuad, so
// it has to stand outside the unnamed namespace below.
IMPLEMENT_SERIAL(CmdTestQuad, kShape, 1)
REGISTER_TEST_CLASS(CmdTestQuad);

namespace {

// The height whose scaling by .833333333 and back by 1.2 does not come back (261 twips
// to 217 to 260).
constexpr int kLossyHeight = -261;

// A world with text on two quads and a streets layer, in which every kind can run.
class CmdKindWorld : public CmdWorld
{
public:
    void SetUp() override
    {
        // The base has to run first: it makes the drawing and the quads used here. Quad 0 gets the
        // height that scaling cannot bring back, so a text undo that merely scales the other way
        // is caught.
        CmdWorld::SetUp();
        GiveText(Quad(0), kLossyHeight, "North");
        GiveText(Quad(2), -240, "South");
        m_streets = m_drawing->AddLayerByName(kLayer::kStreetsName);
    }
    kLayer* m_streets = nullptr;
};

// One kind as its creator makes it. make runs after the state before the edit was
// taken, so a creator may change the shape first (as the drag and morph creators do).
// givesOut, when set, is what the edit leaves behind on purpose in the record read back
// from before (an id handed out is never handed out again).
struct KindCase {
    // Serves twice: it is the end of the test's name, so it may hold only letters, digits and
    // underscores, and "kCmd" plus this name must be the run-time class name of the command.
    const char* name;
    // Takes the fixture as an argument because the list of kinds is built once, while each test
    // has a world of its own. The edit it makes must be one that really alters the state, unless
    // changes is false.
    std::function<std::unique_ptr<kCmd>(CmdKindWorld&)> make;
    std::function<void(kDrawing&)> givesOut = {};
    // False for a kind whose Do succeeds but has nothing to alter in this world, as with the
    // re-cut of a streets layer that holds no streets.
    bool changes = true;
};

// Found by GoogleTest through the argument's namespace. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

// Works out an expected record: reads the bytes into a drawing of its own, applies the adjustment
// there and records the result. The live drawing stays untouched, so this can run before the
// command is made.
std::vector<BYTE> Adjusted(const std::vector<BYTE>& bytes, const std::function<void(kDrawing&)>& adjust)
{
    kDrawing copy{ModuleEnvironment()};
    // The file reads from the vector's own buffer and makes no copy, so bytes has to stay alive
    // and unchanged until Serialize is through.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive in(&file, CArchive::load);
    copy.Serialize(in);
    adjust(copy);
    return RecordOf(copy);
}

const std::vector<KindCase>& Kinds()
{
    // Built on the first call and then shared by every test of the suite. The creators capture
    // nothing, so no case can carry state from one test into the next.
    static const std::vector<KindCase> kinds = {
        {"Delete", [](CmdKindWorld& w) { return std::make_unique<kCmdDelete>(&w.Drawing(), w.PathOf(1), "Delete Shape"); }},
        {"Offset",
         [](CmdKindWorld& w) { return std::make_unique<kCmdOffset>(&w.Drawing(), w.PathOf(0), SSize(5, -3), "Move Shape"); }},
        {"Rotate",
         [](CmdKindWorld& w) {
             return std::make_unique<kCmdRotate>(&w.Drawing(), w.PathOf(1), 0.5, SPoint(3, 4), "Rotate Shape");
         }},
        {"Transform",
         [](CmdKindWorld& w) {
             return std::make_unique<kCmdTransform>(&w.Drawing(), w.PathOf(2),
                                                    kShape::MirrorMatrix(SPoint(0, 0), SPoint(10, 5)), "Flip Horizontal");
         }},
        {"Drag",
         [](CmdKindWorld& w) {
             // The memento is taken before the move, since the command is made when the shape
             // already stands at its new place. The first Do thus finds the edit made, and only
             // this handle knows the way back. It is not freed here: it goes to the command.
             HGLOBAL before = w.Quad(0).SaveGeometry();
             w.Quad(0).MoveBy(SSize(7, 7));
             return std::make_unique<kCmdDrag>(&w.Drawing(), w.PathOf(0), before, "Drag Shape");
         }},
        {"MorphPosition",
         [](CmdKindWorld& w) {
             HGLOBAL before = w.Quad(2).SaveGeometry();
             // Moves one corner only, so the quad changes its form; putting back a plain offset
             // would not undo this.
             w.Quad(2).m_corners[1] = SPoint(-30, -30);
             return std::make_unique<kCmdMorphPosition>(&w.Drawing(), w.PathOf(2), before, "Edit Point");
         }},
        {"MorphShape",
         [](CmdKindWorld& w) {
             // SaveState instead of SaveGeometry, because the edit touches the line colour as well
             // as the position, and the undo has to bring back both.
             HGLOBAL before = w.Quad(1).SaveState();
             w.Quad(1).GetStyle().SetLineColor(RGB(1, 2, 3));
             w.Quad(1).MoveBy(SSize(0, 9));
             return std::make_unique<kCmdMorphShape>(&w.Drawing(), w.PathOf(1), before, "Set Color");
         }},
        {"GlobalTextAdjust",
         [](CmdKindWorld& w) {
             // The empty path makes the whole drawing the target. Decreasing takes quad 0 from 261
             // to 217, and 217 x 1.2 gives 260, so the undo passes only if it restores the old
             // heights from what was saved.
             return std::make_unique<kCmdGlobalTextAdjust>(&w.Drawing(), kIndexPath{}, kCmdIdDecreaseText,
                                                           "Decrease Text Height");
         }},
        {"AddShape",
         [](CmdKindWorld& w) {
             // The last entry of the path is a 0 that holds the place of the id. The id is not
             // known until the layer takes the shape in.
             kIndexPath path = w.LayerPath();
             path.push_back(0);
             // A redo does not select again: the selection of a first Do is covered apart.
             return std::make_unique<kCmdAddShape>(&w.Drawing(), path, new CmdTestQuad(SRect(500, 60, 540, 20)), 0, 1,
                                                   "");
         },
         [](kDrawing& d) {
             // Adding a quad to the copy and removing it again uses up one id and leaves no shape.
             // That is the state which undoing the add leaves: the shape is gone, but the id
             // counter has moved on.
             kLayer* layer = d.FindLayer("Layer");
             int position = 0;
             delete layer->RemoveShape(layer->AddShape(new CmdTestQuad(SRect()), false), position);
         }},
        {"BringToFront",
         [](CmdKindWorld& w) { return std::make_unique<kCmdBringToFront>(&w.Drawing(), w.PathOf(0), "Bring to Front"); }},
        {"SendToBack",
         [](CmdKindWorld& w) { return std::make_unique<kCmdSendToBack>(&w.Drawing(), w.PathOf(2), "Send to Back"); }},
        {"SettingsChange",
         [](CmdKindWorld& w) {
             // The settings are written before the command exists, so the snapshot has to come
             // first. It is moved into the command, which needs it for the undo.
             kSettings& settings = w.Drawing().Environment().Settings();
             auto before = settings.Snapshot();
             settings.WriteInt("Visual", "GrayInactiveLayers", 0);
             settings.WriteString("Test", "Probe", "after");
             return std::make_unique<kCmdSettingsChange>(&w.Drawing(), kIndexPath{}, std::move(before),
                                                         "Settings Change");
         }},
        {"EditStyle",
         [](CmdKindWorld& w) {
             // Queues one accepted sheet. The redo has to work from what the first Do kept, since
             // the test allows no second dialog.
             w.AcceptSheetWithLineColor(RGB(9, 9, 9));
             return std::make_unique<kCmdEditStyle>(&w.Drawing(), w.PathOf(1), "Shape Properties",
                                                    std::vector<UINT>{96, 94, 7031}, "Edit Style");
         }},
        {"EditShape",
         [](CmdKindWorld& w) {
             w.AcceptSheetWithLineColor(RGB(8, 8, 8));
             return std::make_unique<kCmdEditShape>(&w.Drawing(), w.PathOf(0), "Shape Properties",
                                                    std::vector<UINT>{96, 94, 7031}, "Edit Shape");
         }},
        {"RecalcStreets",
         [](CmdKindWorld& w) {
             // The path names the streets layer, which is empty here, so the re-cut succeeds and
             // the record stays equal.
             return std::make_unique<kCmdRecalcStreets>(&w.Drawing(), kIndexPath{DWORD(w.m_streets->GetId())});
         },
         nullptr, false},
        {"SelectShape",
         [](CmdKindWorld& w) { return std::make_unique<kCmdSelectShape>(&w.Drawing(), w.PathOf(1)); }},
        {"EditText",
         [](CmdKindWorld& w) {
             // The callback plays the user while the dialog is open and changes the text of the
             // quad in the drawing itself, not of a preview. The undo therefore needs a state
             // taken before the dialog opened.
             w.m_dialogs.replies.push_back({IDOK, {}, [&w] { w.Quad(0).GetStyle().FindText()->SetText("West"); }});
             return std::make_unique<kCmdEditText>(&w.Drawing(), w.PathOf(0), "Edit Text");
         }},
        {"SelectTemplate",
         [](CmdKindWorld& w) {
             // OK without a template name and without a turn: the command has to find a drawing to
             // start from by itself.
             w.m_shell.newDrawingReplies.push_back({IDOK, "", 0});
             return std::make_unique<kCmdSelectTemplate>(&w.Drawing(), kIndexPath{}, "Select Template");
         }},
    };
    return kinds;
}

// Joins the world with the parameter, so each TEST_P below runs once for every kind, in a fresh
// world.
class CmdKinds : public CmdKindWorld, public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(CmdKinds, UndoGivesBackTheRecordFromBeforeAndRedoTheOneFromAfter)
{
    const KindCase& kind = GetParam();
    // Taken before make, because some creators edit the shape while making the command. A state
    // taken later would already hold half of the edit.
    const DrawingState before = StateOf(Drawing());
    DrawingState undone = before;
    // Only the bytes of the record are adjusted; the other parts of the state must come back
    // exactly as they were.
    if (kind.givesOut)
        undone.bytes = Adjusted(before.bytes, kind.givesOut);

    std::unique_ptr<kCmd> cmd = kind.make(*this);
    ASSERT_EQ(cmd->Do(Context()), 1);
    const DrawingState after = StateOf(Drawing());
    EXPECT_EQ(after != before, kind.changes);

    // Twice round: mementos are read, never used up.
    for (int round = 0; round < 2; ++round) {
        cmd->Undo(Context());
        EXPECT_EQ(StateOf(Drawing()), undone) << "undo, round " << round;
        // Do is also the redo: there is no separate call for it. The command has to tell its first
        // run from later ones, and must answer 1 each time.
        ASSERT_EQ(cmd->Do(Context()), 1);
        EXPECT_EQ(StateOf(Drawing()), after) << "redo, round " << round;
    }
    // A redo never asks the user again.
    EXPECT_LE(m_dialogs.calls.size(), 1u);
    // At most one, not exactly one, as most kinds show no dialog. A second call would mean that a
    // redo asked again.
    EXPECT_LE(m_shell.newDrawingDialogs.size(), 1u);
}

// In a step the set the step staged is replayed: the record comes back whole, ids handed
// out and counters included, and no kind changes what it did not stage.
TEST_P(CmdKinds, InAStepUndoAndRedoGiveBackTheWholeRecord)
{
    const KindCase& kind = GetParam();
    // Switched on before the command is made, so that the whole edit runs under the check that
    // TakeUnstaged reports on at the end.
    kChangeSet::SetChecked(true);
    const DrawingState before = StateOf(Drawing());
    std::unique_ptr<kCmd> command = kind.make(*this);
    // A re-cut runs only after a step's commands (the streets' tests cover it).
    if (command->IsRecalculation()) {
        // The switch is static and would stay on for the tests that follow. GTEST_SKIP returns at
        // once, so it has to be reset before that line.
        kChangeSet::SetChecked(false);
        GTEST_SKIP();
    }
    kCmdGroup group(Drawing());
    // The group takes over the command, hence the release; keeping the pointer in both would
    // delete it twice.
    group.AddCommand(command.release());
    ASSERT_EQ(group.Do(Context()), 1);
    const DrawingState after = StateOf(Drawing());
    for (int round = 0; round < 2; ++round) {
        group.Undo(Context());
        // Compared with the plain state from before, without givesOut: in a step even the id
        // counter goes back, which a command undone on its own does not do.
        EXPECT_EQ(StateOf(Drawing()), before) << "undo, round " << round;
        ASSERT_EQ(group.Do(Context()), 1);
        EXPECT_EQ(StateOf(Drawing()), after) << "redo, round " << round;
    }
    // An entry here would name something that was changed without being staged, and which the step
    // could therefore not replay.
    EXPECT_EQ(kChangeSet::TakeUnstaged(), std::vector<std::string>());
    kChangeSet::SetChecked(false);
}

// The last argument takes the test name from the case, so a failure names its kind, for example
// "Delete", and not just an index.
INSTANTIATE_TEST_SUITE_P(EveryKind, CmdKinds, ::testing::ValuesIn(Kinds()),
                         [](const auto& info) { return std::string(info.param.name); });

// The command is made but never run. The class name is put together from the case: "kCmd" +
// "Delete" must equal the name in the run-time class of kCmdDelete. A kind without run-time
// information of its own would report the name of its base class.
TEST_P(CmdKinds, IsNamedByItsRunTimeClassAndIsNeverStored)
{
    std::unique_ptr<kCmd> cmd = GetParam().make(*this);
    EXPECT_EQ(std::string("kCmd") + GetParam().name, cmd->GetRuntimeClass()->m_lpszClassName);
    EXPECT_TRUE(cmd->IsKindOf(RUNTIME_CLASS(kCmd)));
    // In MFC a class is serializable only if it was declared with a schema number. Commands hold
    // mementos that are of use in the running program only, so none may have one.
    EXPECT_FALSE(cmd->IsSerializable());
}

// --- lookups ---------------------------------------------------------------------------

TEST_F(CmdKindWorld, LookupsFindTheShapeAgainAfterTheDrawingWasReplaced)
{
    kCmd cmd(&Drawing(), PathOf(1), "Name");
    EXPECT_EQ(cmd.FindTarget(), &Quad(1));
    // The path has two entries, layer and shape, so the parent of the target and the first entry
    // are the same layer.
    EXPECT_EQ(cmd.FindParent(), Layer());
    EXPECT_EQ(cmd.FindFirst(), Layer());
    EXPECT_EQ(cmd.GetLastId(), DWORD(m_ids[1]));

    // Every shape object is made anew; the path still names the same shape.
    HGLOBAL image = Drawing().SaveState();
    // The command keeps ids and no pointers, which is why it survives this call. The image stays
    // with the caller, who frees it afterwards.
    ASSERT_TRUE(Drawing().RestoreState(image));
    GlobalFree(image);
    kShape* again = cmd.FindTarget();
    ASSERT_NE(again, nullptr);
    // Quad(1) is looked up anew here as well. Comparing with a pointer from before the restore
    // would be wrong, as that object no longer exists.
    EXPECT_EQ(again, &Quad(1));
    EXPECT_EQ(again->GetId(), m_ids[1]);

    // With an empty path the drawing itself is the target. It has no parent and no first entry,
    // and its last id is 0. The base class does nothing and merges with nothing, so a kind has to
    // override Do to have an effect.
    kCmd onDrawing(&Drawing(), {}, "");
    EXPECT_EQ(onDrawing.FindTarget(), &Drawing());
    EXPECT_EQ(onDrawing.FindParent(), nullptr);
    EXPECT_EQ(onDrawing.FindFirst(), nullptr);
    EXPECT_EQ(onDrawing.GetLastId(), 0u);
    EXPECT_EQ(onDrawing.Do(Context()), 0);
    EXPECT_EQ(onDrawing.CanMerge(cmd), 0);
}

TEST_F(CmdKindWorld, RepaintingAShapeInvalidatesItsAreaWithHandlesGrownBy28Pixels)
{
    kCmd cmd(&Drawing(), PathOf(0), "");
    // Drops the requests made during setup, so that exactly one is left to look at.
    m_window.invalidated.clear();
    cmd.InvalidateShape(Quad(0), Context());
    ASSERT_EQ(m_window.invalidated.size(), 1u);
    SRect world;
    Quad(0).GetBoundsWithHandles(world, *m_sdc, true);
    SRect device = world;
    // The expected area is converted to device units first and grown by 28 afterwards, so the
    // margin stays the same number of pixels at every zoom.
    m_sdc->LPtoDPRect(device);
    const RECT& r = m_window.invalidated[0].rect;
    // The conversion may swap the sides of the rectangle, while the invalidated one is ordered.
    // Hence the min and max: a left of 100 and a right of 40 must give 12 and 128.
    EXPECT_EQ(std::min(device.left, device.right) - 28, r.left);
    EXPECT_EQ(std::max(device.left, device.right) + 28, r.right);
    EXPECT_TRUE(m_window.invalidated[0].erase);
}

// --- failure without a target ------------------------------------------------------------

TEST_F(CmdKindWorld, EveryKindThatNeedsATargetFailsWithoutOneAndChangesNothing)
{
    const DWORD layer = DWORD(Layer()->GetId());
    // The layer exists and the shape does not, so the lookup gets past its first step and fails at
    // the second.
    const kIndexPath gone{layer, 999};
    kDrawing* d = &Drawing();
    // Each maker returns a new command that the loop takes over. Beside missing shapes the list
    // holds targets of the wrong sort, such as a shape for the text heights or a plain layer for
    // the streets, which must fail in the same way.
    const std::vector<std::pair<const char*, std::function<kCmd*()>>> makers = {
        {"Delete", [&] { return new kCmdDelete(d, gone, ""); }},
        {"Offset", [&] { return new kCmdOffset(d, gone, SSize(1, 0), ""); }},
        {"Rotate", [&] { return new kCmdRotate(d, gone, 1.0, SPoint(), ""); }},
        {"Transform", [&] { return new kCmdTransform(d, gone, kShape::MirrorMatrix(SPoint(), SPoint(0, 1)), ""); }},
        {"Drag", [&] { return new kCmdDrag(d, gone, Quad(0).SaveGeometry(), ""); }},
        {"MorphPosition", [&] { return new kCmdMorphPosition(d, gone, Quad(0).SaveGeometry(), ""); }},
        {"MorphShape", [&] { return new kCmdMorphShape(d, gone, Quad(0).SaveState(), ""); }},
        {"GlobalTextAdjust on a shape", [&] { return new kCmdGlobalTextAdjust(d, PathOf(0), 40047, ""); }},
        {"AddShape into no layer", [&] { return new kCmdAddShape(d, {999, 0}, new CmdTestQuad(SRect()), 1, 1, ""); }},
        {"AddShape into a shape", [&] { return new kCmdAddShape(d, {layer, DWORD(m_ids[0]), 0}, new CmdTestQuad(SRect()), 1, 1, ""); }},
        {"BringToFront", [&] { return new kCmdBringToFront(d, {999, 1}, ""); }},
        {"SendToBack", [&] { return new kCmdSendToBack(d, {999, 1}, ""); }},
        {"EditStyle", [&] { return new kCmdEditStyle(d, gone, "T", {94}, ""); }},
        {"EditShape", [&] { return new kCmdEditShape(d, gone, "T", {94}, ""); }},
        {"EditText on a layer", [&] { return new kCmdEditText(d, LayerPath(), ""); }},
        {"EditText", [&] { return new kCmdEditText(d, gone, ""); }},
        {"RecalcStreets on a plain layer", [&] { return new kCmdRecalcStreets(d, LayerPath()); }},
        {"SelectTemplate without a drawing", [&] { return new kCmdSelectTemplate(nullptr, {}, ""); }},
    };
    const DrawingState before = StateOf(Drawing());
    for (const auto& [name, make] : makers) {
        std::unique_ptr<kCmd> cmd(make());
        EXPECT_EQ(cmd->Do(Context()), 0) << name;
        // Undo is called although Do failed. With nothing done there is nothing to take back, and
        // the state must not change. The drag and morph kinds do hold a memento here, but have no
        // shape to apply it to.
        cmd->Undo(Context());
        EXPECT_EQ(StateOf(Drawing()), before) << name;
    }
    // The kinds with dialogs have to look for their target before they ask the user.
    EXPECT_TRUE(m_dialogs.calls.empty());
}

// --- moves -------------------------------------------------------------------------------

TEST_F(CmdKindWorld, MovesMergeOnlyForOneShapeAlongOneAxisTheSameWay)
{
    struct Case {
        const char* name;
        SSize older;
        SSize newer;
        // The older move is always one of quad 0, so any other number here makes it a pair of two
        // shapes.
        int newerMember;
        bool merges;
    };
    // Two moves merge when both run along the same single axis with the same sign: 5 and 3 become
    // 8, -2 and -7 become -9. A diagonal move has no single axis, and a move of zero has no
    // direction, so neither merges even with its like.
    const Case cases[] = {
        {"right, right", {5, 0}, {3, 0}, 0, true},
        {"down, down", {0, -2}, {0, -7}, 0, true},
        {"right, left", {5, 0}, {-3, 0}, 0, false},
        {"right, up", {5, 0}, {0, 5}, 0, false},
        {"diagonal", {5, 5}, {5, 5}, 0, false},
        {"still, right", {0, 0}, {3, 0}, 0, false},
        {"another shape", {5, 0}, {3, 0}, 1, false},
    };
    for (const Case& c : cases) {
        // Neither command is run. Merging adds the stored offsets and does not touch the drawing.
        kCmdOffset older(&Drawing(), PathOf(0), c.older, "Move Shape");
        kCmdOffset newer(&Drawing(), PathOf(c.newerMember), c.newer, "Move Shape");
        EXPECT_EQ(older.CanMerge(newer), c.merges ? 1 : 0) << c.name;
        // Called even where CanMerge said no: Merge has to check for itself and leave the older
        // offset alone.
        older.Merge(newer);
        const SSize expected = c.merges ? SSize(c.older.dx + c.newer.dx, c.older.dy + c.newer.dy) : c.older;
        EXPECT_EQ(older.GetOffset().dx, expected.dx) << c.name;
        EXPECT_EQ(older.GetOffset().dy, expected.dy) << c.name;
    }
    kCmdOffset move(&Drawing(), PathOf(0), SSize(1, 0), "");
    // Asked both ways round, since each kind answers for itself. The target is the same, so only
    // the kind can be the reason for the refusal.
    kCmdDelete other(&Drawing(), PathOf(0), "");
    EXPECT_EQ(move.CanMerge(other), 0);
    EXPECT_EQ(other.CanMerge(move), 0);
}

// --- adding ------------------------------------------------------------------------------

TEST_F(CmdKindWorld, AnAddedShapeKeepsItsIdAndPlaceThroughUndoAndRedo)
{
    // Set on the drawing and not on the new quad, so the hollow style found below can only have
    // come down the chain.
    Drawing().GetStyle().SetNoFill();
    // Selects another shape first, to show that the add replaces the selection and does not extend
    // it.
    Layer()->Members().SelectById(m_ids[0]);
    kIndexPath path = LayerPath();
    path.push_back(0);
    kCmdAddShape add(&Drawing(), path, new CmdTestQuad(SRect(500, 60, 540, 20)), 1, 1, "");
    ASSERT_EQ(add.Do(Context()), 1);
    // The shape belongs to the layer now, and the command lets go of it. After an undo the command
    // holds it again, so at each moment just one of the two owns it.
    EXPECT_EQ(add.GetShape(), nullptr);
    // Do has put the real id in the place of the 0 at the end of the path.
    const int id = static_cast<int>(add.GetLastId());
    EXPECT_NE(id, 0);
    EXPECT_EQ(Order().back(), id);
    EXPECT_EQ(Layer()->Members().Selected(), (std::vector<DWORD>{DWORD(id)}));
    kShape* added = add.FindTarget();
    ASSERT_NE(added, nullptr);
    // What the shape leaves unset comes from the drawing's chain.
    EXPECT_TRUE(added->GetStyle().IsHollow());

    // Something added later names it by its path; undo and redo keep that path valid.
    kCmdOffset later(&Drawing(), add.GetPath(), SSize(10, 0), "");
    // The path was copied after the first Do and so holds the real id. If a redo gave out a new
    // id, the later move would no longer find its shape.
    add.Undo(Context());
    EXPECT_NE(add.GetShape(), nullptr);
    EXPECT_EQ(Order(), m_ids);
    ASSERT_EQ(add.Do(Context()), 1);
    EXPECT_EQ(Order().back(), id);
    EXPECT_EQ(later.Do(Context()), 1);
}

TEST_F(CmdKindWorld, AddingWithoutSelectingLeavesTheSelection)
{
    Layer()->Members().SelectById(m_ids[1]);
    // With both flags 0 the quad is added, but the selection made before must stay as it is.
    kCmdAddShape add(&Drawing(), {DWORD(Layer()->GetId()), 0}, new CmdTestQuad(SRect(0, 5, 5, 0)), 0, 0, "Import");
    ASSERT_EQ(add.Do(Context()), 1);
    EXPECT_EQ(Layer()->Members().Selected(), (std::vector<DWORD>{DWORD(m_ids[1])}));
}

// --- text heights ------------------------------------------------------------------------

TEST_F(CmdKindWorld, TextHeightsScaleByTheFactorsAndUndoRestoresThemExactly)
{
    // Selected only to see at the end of the test that the selection survives an undo which
    // restores the record.
    Layer()->Members().SelectById(m_ids[2]);
    kCmdGlobalTextAdjust larger(&Drawing(), {}, kCmdIdIncreaseText, "Increase Text Height");
    ASSERT_EQ(larger.Do(Context()), 1);
    // 240 x 1.2 = 288, and 288 x .833333333 brings back 240, so quad 2 alone would not show an
    // undo that merely scales.
    EXPECT_EQ(TextHeight(Quad(2)), -288);
    kCmdGlobalTextAdjust smaller(&Drawing(), {}, kCmdIdDecreaseText, "Decrease Text Height");
    ASSERT_EQ(smaller.Do(Context()), 1);
    EXPECT_EQ(TextHeight(Quad(2)), -240);
    EXPECT_EQ(TextHeight(Quad(0)), -261); // 261 x 1.2 = 313.2, 313 x .833333333 = 260.8

    // Undone in reverse order: the first undo leads back to the enlarged heights, the second to
    // the original ones.
    smaller.Undo(Context());
    larger.Undo(Context());
    EXPECT_EQ(TextHeight(Quad(0)), kLossyHeight);

    // Scaling back by the other factor would leave 260 after 217.
    kCmdGlobalTextAdjust alone(&Drawing(), {}, kCmdIdDecreaseText, "Decrease Text Height");
    ASSERT_EQ(alone.Do(Context()), 1);
    // 261 x .833333333 is just below 217.5, which gives 217.
    EXPECT_EQ(TextHeight(Quad(0)), -217);
    alone.Undo(Context());
    EXPECT_EQ(TextHeight(Quad(0)), kLossyHeight);
    // The selection outlives the restored record.
    EXPECT_TRUE(Layer()->Members().IsSelected(m_ids[2]));
}

// --- the property sheet ------------------------------------------------------------------

TEST_F(CmdKindWorld, CancellingTheSheetLeavesTheShapeAsItWas)
{
    const DrawingState before = StateOf(Drawing());
    // The callback changes the preview while the sheet is open. As the quad itself is never
    // touched, cancelling has nothing to put back.
    m_dialogs.replies.push_back({IDCANCEL, {}, [this] { PreviewObject()->GetStyle().SetLineColor(RGB(5, 5, 5)); }});
    kCmdEditStyle edit(&Drawing(), PathOf(0), "Shape Properties", {96, 94, 7031}, "Edit Style");
    // 0 tells the caller that nothing was done, just as for a missing target.
    EXPECT_EQ(edit.Do(Context()), 0);
    EXPECT_EQ(StateOf(Drawing()), before);
}

TEST_F(CmdKindWorld, TheSheetEditsAPreviewOfTheDrawingTheLayerOrTheShape)
{
    // A zoom other than 1, so that a page which was not given the zoom of the screen shows up.
    m_sdc->SetTextZoom(1.5, TRUE);
    const std::string shapeTitle = "Shape Properties";
    struct Case {
        const char* name;
        kIndexPath path;
        std::vector<std::string> previewLayers;
        // The length of the path inside the preview drawing: 0 for the drawing, 1 for its layer, 2
        // for a shape in that layer.
        size_t previewDepth;
    };
    // The preview has one layer, "Layer1", whatever the original holds, so a page never sees the
    // other shapes of the drawing.
    const Case cases[] = {
        {"drawing", {}, {"Layer1"}, 0},
        {"layer", LayerPath(), {"Layer1"}, 1},
        {"shape", PathOf(2), {"Layer1"}, 2},
    };
    for (const Case& c : cases) {
        m_dialogs.calls.clear();
        std::vector<std::string> layers;
        SRect cloneBounds;
        // Everything about the preview is read while the sheet is open and copied into locals,
        // because the checks after Do must not rely on the preview drawing still being there.
        m_dialogs.replies.push_back({IDCANCEL, {}, [&] {
                                         const auto& page = m_dialogs.calls.back().pages.at(0);
                                         page.drawing->GetLayerNames(layers);
                                         EXPECT_EQ(page.drawing->GetName(), "Drawing1");
                                         EXPECT_EQ(page.drawing->GetScale(), Drawing().GetScale());
                                         if (kShape* object = PreviewObject())
                                             object->GetBounds(cloneBounds);
                                     }});
        // Asks for four pages, one of which has an id that no page answers to; three must come up,
        // in the order asked for.
        kCmdEditStyle edit(&Drawing(), c.path, shapeTitle, {96, 94, 12345, 7031}, "Edit Style");
        EXPECT_EQ(edit.Do(Context()), 0) << c.name;
        ASSERT_EQ(m_dialogs.calls.size(), 1u) << c.name;
        const auto& sheet = m_dialogs.calls[0];
        EXPECT_EQ(sheet.title, shapeTitle);
        ASSERT_EQ(sheet.pages.size(), 3u) << c.name; // an unknown page adds nothing
        EXPECT_EQ(sheet.pages[0].dialogId, 96u);
        EXPECT_EQ(sheet.pages[0].captionId, 31u); // "Line" for a shape of no special kind
        EXPECT_EQ(sheet.pages[1].dialogId, 94u);
        EXPECT_EQ(sheet.pages[2].dialogId, 7031u);
        for (const auto& page : sheet.pages) {
            EXPECT_EQ(page.path.size(), c.previewDepth) << c.name;
            EXPECT_EQ(page.textZoom, 1.5) << c.name;
        }
        EXPECT_EQ(layers, c.previewLayers) << c.name;
        // Only a shape has bounds to compare. The clone has to lie where the original lies, not at
        // the origin of its new drawing.
        if (c.previewDepth == 2) {
            SRect original;
            Quad(2).GetBounds(original);
            EXPECT_EQ(cloneBounds, original);
        }
    }
}

TEST_F(CmdKindWorld, TheAnnotationPageComesLastInSymbolDrawingsOrWhenTheSettingAsks)
{
    // Opens the sheet for the wanted pages and returns those that were really shown, in order. The
    // calls are cleared first, so at(0) is the sheet of this run, and the result of Do does not
    // matter.
    const auto pagesFor = [this](std::vector<UINT> ids) {
        m_dialogs.calls.clear();
        kCmdEditStyle edit(&Drawing(), PathOf(0), "Symbol Properties", std::move(ids), "Edit Style");
        edit.Do(Context());
        std::vector<UINT> shown;
        for (const auto& page : m_dialogs.calls.at(0).pages)
            shown.push_back(page.dialogId);
        return shown;
    };
    EXPECT_EQ(pagesFor({96, 94}), (std::vector<UINT>{96, 94}));
    // One layer of this name is enough to make the next sheet show the annotation page; the same
    // ids gave two pages just before.
    Drawing().AddLayerByName(kLayer::kSymbolName);
    EXPECT_EQ(pagesFor({96, 94}), (std::vector<UINT>{96, 94, 7046}));
    // Asked for by the caller, the page keeps its place and is not added a second time.
    EXPECT_EQ(pagesFor({7046, 96}), (std::vector<UINT>{7046, 96}));
}

TEST_F(CmdKindWorld, OkTakesThePreviewChainAndDropsATextOfBlanksOnly)
{
    m_dialogs.replies.push_back({IDOK, {}, [this] {
                                     kShape* preview = PreviewObject();
                                     // Three blanks count as no text. On OK the text leaves the
                                     // style altogether, while the fill set in the same preview is
                                     // taken over.
                                     preview->GetStyle().FindText()->SetText("   ");
                                     preview->GetStyle().SetFill(RGB(0, 200, 0), 1);
                                 }});
    kCmdEditStyle edit(&Drawing(), PathOf(0), "Text Properties", {94, 7031}, "Edit Style");
    ASSERT_EQ(edit.Do(Context()), 1);
    EXPECT_EQ(Quad(0).GetStyle().FindText(), nullptr);
    COLORREF fill = 0;
    EXPECT_TRUE(Quad(0).GetStyle().GetFillColor(fill));
    EXPECT_EQ(fill, RGB(0, 200, 0));
}

// --- the text editor ---------------------------------------------------------------------

TEST_F(CmdKindWorld, TheTextEditorOpensBySettingAndCancelChangesNothing)
{
    // An empty box without visible line or fill: only OK may give it a black line.
    Quad(1).GetStyle().SetLineColor(0xFFFFFF);
    Quad(1).GetStyle().SetFill(0xFFFFFF, 1);
    GiveText(Quad(1), -240, "");
    const DrawingState before = StateOf(Drawing());
    // The editor works on the quad in the drawing, so by the time of the cancel the text has been
    // changed, and the command has to put the old one back.
    m_dialogs.replies.push_back({IDCANCEL, {}, [this] { Quad(1).GetStyle().FindText()->SetText("typed"); }});
    kCmdEditText simple(&Drawing(), PathOf(1), "Edit Text");
    EXPECT_EQ(simple.Do(Context()), 0);
    EXPECT_EQ(StateOf(Drawing()), before);
    EXPECT_EQ(m_dialogs.calls.at(0).dialogId, 7090u);

    // The setting is read anew for each command: with 0 the second one opens the other dialog. No
    // reply is queued for it, and it too must end without a change.
    m_world.Store().WriteInt("Visual", "SimpleTextEdit", 0);
    m_sdc->SetTextZoom(2.0, TRUE);
    kCmdEditText formatted(&Drawing(), PathOf(1), "Edit Text");
    EXPECT_EQ(formatted.Do(Context()), 0);
    EXPECT_EQ(m_dialogs.calls.at(1).dialogId, 7038u);
    EXPECT_EQ(m_dialogs.calls.at(1).textZoom, 2.0);
}

TEST_F(CmdKindWorld, AnEmptyInvisibleBoxGetsABlackLineOnOkAndKeepsItOnRedo)
{
    Quad(1).GetStyle().SetLineColor(0xFFFFFF);
    Quad(1).GetStyle().SetFill(0xFFFFFF, 1);
    // The box starts with a text, and the accepted edit empties it. Only then would it be lost
    // from view, with neither text nor line nor fill.
    GiveText(Quad(1), -240, "old");
    m_dialogs.replies.push_back({IDOK, {}, [this] { Quad(1).GetStyle().FindText()->SetText(""); }});
    kCmdEditText edit(&Drawing(), PathOf(1), "Edit Text");
    ASSERT_EQ(edit.Do(Context()), 1);
    // Colour and width start at 1, so a getter that fails or writes nothing cannot pass for black
    // and 0. The quad is looked up on every call, as an undo may have replaced the object.
    const auto blackLine = [this] {
        COLORREF colour = 1;
        WORD width = 1;
        return Quad(1).GetStyle().GetLineColor(colour) && colour == 0 &&
               Quad(1).GetStyle().GetLineWidth(width) && width == 0;
    };
    EXPECT_TRUE(blackLine());
    edit.Undo(Context());
    EXPECT_FALSE(blackLine());
    // Just one reply was queued, so the black line must come from the result kept by the first Do.
    ASSERT_EQ(edit.Do(Context()), 1);
    EXPECT_TRUE(blackLine());
}

// --- settings ----------------------------------------------------------------------------

TEST_F(CmdKindWorld, SettingsUndoSwapsTheCacheAndTheGrayFlagFollows)
{
    ASSERT_TRUE(m_sdc->m_bGrayInactiveLayers);
    kSettings& settings = Drawing().Environment().Settings();
    // The order matters: a snapshot taken after the write would hold the new value, and the undo
    // would change nothing.
    auto before = settings.Snapshot();
    settings.WriteInt("Visual", "GrayInactiveLayers", 0);
    kCmdSettingsChange change(&Drawing(), {}, std::move(before), "Settings Change");
    ASSERT_EQ(change.Do(Context()), 1);
    // Writing the setting does not reach the screen's flag by itself; running the command does.
    EXPECT_FALSE(m_sdc->m_bGrayInactiveLayers);
    change.Undo(Context());
    EXPECT_EQ(settings.GetInt("Visual", "GrayInactiveLayers", 1), 1);
    // The profile follows, so the next start keeps the undo.
    EXPECT_EQ(settings.Profile().GetInt("Visual", "GrayInactiveLayers", -1), 1);
    EXPECT_TRUE(m_sdc->m_bGrayInactiveLayers);
    ASSERT_EQ(change.Do(Context()), 1);
    EXPECT_EQ(settings.GetInt("Visual", "GrayInactiveLayers", 1), 0);
    // The fallback of -1 is neither of the two values, so a match proves that the entry was really
    // written to the profile.
    EXPECT_EQ(settings.Profile().GetInt("Visual", "GrayInactiveLayers", -1), 0);
    EXPECT_FALSE(m_sdc->m_bGrayInactiveLayers);
    // The whole window was repainted each time.
    EXPECT_FALSE(m_window.invalidated.empty());
}

// --- templates ---------------------------------------------------------------------------

// Gives the environment a template loader for the test's life; records the paths it was
// asked for.
class TemplateLoaderScope : public kTemplateLoader
{
public:
    // Registers itself with the environment on construction. A test makes it before the command
    // runs, and only one should be alive in an environment at a time.
    TemplateLoaderScope(kEnvironment& environment, std::function<std::unique_ptr<kDrawing>()> make)
        : m_make(std::move(make)), m_scope(environment, this)
    {
    }
    std::unique_ptr<kDrawing> LoadTemplate(kEnvironment&, const std::string& path) override
    {
        // Records the path and never opens the file, so a test may name one that does not exist.
        paths.push_back(path);
        return m_make();
    }
    std::vector<std::string> paths;

private:
    std::function<std::unique_ptr<kDrawing>()> m_make;
    // Declared last and so destroyed first: the environment loses the loader while m_make and
    // paths are still alive.
    ScopedService<kTemplateLoader> m_scope;
};

std::unique_ptr<kDrawing> TemplateDrawing()
{
    auto drawing = std::make_unique<kDrawing>("Template", kUsScale, ModuleEnvironment());
    drawing->AddLayerByName(kLayer::kStreetsName);
    kLayer* layer = drawing->AddLayerByName("Marks");
    // Twice as wide as high, so a quarter turn can be seen from the proportions alone.
    auto* quad = new CmdTestQuad(SRect(0, 100, 200, 0));
    GiveText(*quad, -240, "Mark");
    layer->AddShape(quad, false);
    return drawing;
}

TEST_F(CmdKindWorld, AChosenTemplateIsCopiedTurnedAndShownAndUndoBringsBackTheDrawing)
{
    TemplateLoaderScope loader(Drawing().Environment(), TemplateDrawing);
    m_world.Store().WriteString("Fonts", "TextHeight", "12 pt");
    const DrawingState before = StateOf(Drawing());
    // The reply carries the chosen path and a turn of 90 degrees.
    m_shell.newDrawingReplies.push_back({IDOK, "T\\street.qvt", 90});
    kCmdSelectTemplate select(&Drawing(), {}, "Select Template");
    ASSERT_EQ(select.Do(Context()), 1);
    EXPECT_EQ(loader.paths, (std::vector<std::string>{"T\\street.qvt"}));
    // The template's layers replace the drawing's own, so "Layer" is gone. "Field Measurements" is
    // not in the template: the command adds it.
    EXPECT_EQ(NamesOfLayers(Drawing()), (std::vector<std::string>{"Streets", "Marks", "Field Measurements"}));
    kShape* mark = Drawing().FindLayer("Marks")->Members().GetFirst();
    SRect bounds;
    mark->GetBounds(bounds);
    // Turned by 90 degrees (the template's scale may have been refined meanwhile).
    EXPECT_EQ(bounds.Height(), 2 * bounds.Width());
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_EQ(m_shell.messages[0].message, UINT(kDesktopShell::kMsgSelectFirstDrawing));
    ASSERT_EQ(m_window.posted.size(), 1u);
    // The zoom is posted and not carried out within Do, so it runs once the window gets back to
    // its messages.
    EXPECT_EQ(m_window.posted[0].message, kCmdSelectTemplate::kWmCommand);
    EXPECT_EQ(m_window.posted[0].wParam, kCmdIdZoomToFit);
    const DrawingState after = StateOf(Drawing());

    select.Undo(Context());
    EXPECT_EQ(StateOf(Drawing()), before);
    EXPECT_EQ(Drawing().GetCurrentLayerName(), "Layer");
    ASSERT_EQ(select.Do(Context()), 1);
    EXPECT_EQ(StateOf(Drawing()), after);
    // One request each from the first Do, the undo and the redo.
    EXPECT_EQ(m_window.posted.size(), 3u);
    // The redo takes the drawing from what was kept, so the file may be gone by then.
    EXPECT_EQ(loader.paths.size(), 1u);
}

TEST_F(CmdKindWorld, WithoutAChoiceTheDefaultTemplateOrANewDrawingIsTaken)
{
    TempDir dir;
    const std::string file = dir.File("default.qvt");
    // The content does not matter, as the loader scope below answers in place of reading the file.
    std::ofstream(file) << "x";
    kTemplateLists lists{kEnvironment::Module().Settings()};
    lists.LoadDefaultTemplate(file);
    Context().SetTemplateLists(&lists);
    {
        TemplateLoaderScope loader(Drawing().Environment(), TemplateDrawing);
        // OK without a name, but with a turn of 45 degrees that must have no effect.
        m_shell.newDrawingReplies.push_back({IDOK, "", 45});
        kCmdSelectTemplate select(&Drawing(), {}, "Select Template");
        ASSERT_EQ(select.Do(Context()), 1);
        // The default path goes through the same loader as a chosen one.
        EXPECT_EQ(loader.paths, (std::vector<std::string>{lists.GetDefaultTemplate()}));
        EXPECT_EQ(m_shell.newDrawingDialogs.at(0).templateLists, &lists);
        // The turn is for chosen templates only.
        SRect bounds;
        Drawing().FindLayer("Marks")->Members().GetFirst()->GetBounds(bounds);
        // Still 200 by 100 in proportion, so the turn was left out.
        EXPECT_EQ(bounds.Width(), 2 * bounds.Height());
    }
    {
        // A block of its own, so the first loader has been taken out before this one goes in. It
        // returns no drawing, which makes the command fall back to a new drawing with its standard
        // layers.
        TemplateLoaderScope loader(Drawing().Environment(), [] { return std::unique_ptr<kDrawing>(); });
        m_shell.newDrawingReplies.push_back({IDOK, "", 0});
        kCmdSelectTemplate select(&Drawing(), {}, "Select Template");
        ASSERT_EQ(select.Do(Context()), 1);
        EXPECT_EQ(NamesOfLayers(Drawing()), (std::vector<std::string>{"Streets", "Symbols", "Field Measurements"}));
    }
    // Cancelling must not fall back to the default template: Do ends with 0.
    m_shell.newDrawingReplies.push_back({IDCANCEL, "", 0});
    kCmdSelectTemplate cancelled(&Drawing(), {}, "Select Template");
    EXPECT_EQ(cancelled.Do(Context()), 0);
}

} // namespace
