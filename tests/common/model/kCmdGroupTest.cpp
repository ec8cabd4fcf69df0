// The command group: its path stack, running a step whole or not at all, progress for
// long steps, the change report, keeping the drawing inside the coordinate range, merging
// and the text-zoom refit.
#include "CmdTestSupport.h"

#include "common/application/kEnvironment.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "common/application/kTemplateLists.h"
#include "common/context/PrintZoom.h"
#include "common/model/kCmdDelete.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdOffset.h"
#include "common/model/kCmdRecalcStreets.h"
#include "platform/profile/AppProfile.h"

#include <gtest/gtest.h>

#include <functional>

#include <cstdlib>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// Adds to CmdWorld a builder for one-command move groups and the measures the tests compare
// against: the area the window shows, the drawing's bounds and the coordinate limit. Bounds and
// view are read through m_sdc, so they come in the drawing's current units and have to be taken
// again after a step that rescales it.
class CmdGroupTest : public CmdWorld
{
public:
    // A group moving the member by the offset, named as the arrow keys name it.
    std::unique_ptr<kCmdGroup> MoveGroup(int member, SSize offset)
    {
        auto group = std::make_unique<kCmdGroup>(Drawing());
        // The path goes from the outside in, layer first and then member, and must be complete
        // when the command is built from the stack. The two pops below leave the stack empty again
        // before the group runs.
        group->PushPath(DWORD(m_layerId));
        group->PushPath(DWORD(m_ids.at(static_cast<size_t>(member))));
        group->AddCommand(new kCmdOffset(&Drawing(), group->GetPathStack(), offset, "Move Shape"));
        group->PopPath();
        group->PopPath();
        return group;
    }
    // The window's visible area in world units.
    SRect Visible()
    {
        SRect rect(kWindow.left, kWindow.top, kWindow.right, kWindow.bottom);
        // The window rectangle is converted in place from pixels, so the result changes with the
        // zoom, origin and scale the device context holds at the moment of the call.
        m_sdc->DPtoLPRect(rect);
        return rect;
    }
    SRect Bounds()
    {
        SRect bounds;
        Drawing().GetBoundsWithHandles(bounds, *m_sdc, true);
        return bounds;
    }
    // The range lies evenly around zero, so a maximum of 10000 lets coordinates run from -5000 to
    // 5000.
    long long Half() { return Drawing().Environment().App().m_nCoordinateMax / 2; }
    // Both limits count as inside. Each edge is tested by its own size, so it does not matter
    // whether top is above or below bottom.
    static bool Within(const SRect& r, long long half)
    {
        return std::llabs(r.left) <= half && std::llabs(r.right) <= half && std::llabs(r.top) <= half &&
               std::llabs(r.bottom) <= half;
    }
};

TEST_F(CmdGroupTest, ThePathStackNamesTheContainerWhoseHandlerRuns)
{
    kCmdGroup group(Drawing());
    EXPECT_EQ(group.GetDepth(), -1);
    EXPECT_EQ(group.GetFirstTarget(), nullptr);
    group.PushPath(DWORD(m_layerId));
    group.PushPath(DWORD(m_ids[1]));
    // The depth is the index of the last entry, not the number of entries: two pushes give 1, and
    // -1 stands for an empty stack.
    EXPECT_EQ(group.GetDepth(), 1);
    EXPECT_EQ(group.GetPathStack(), PathOf(1));
    // With the path ending at a member, the first target is the layer that holds it, not the
    // member itself.
    EXPECT_EQ(group.GetFirstTarget(), Layer());
    // A pop returns the depth that is left. Popping an empty stack is allowed and stays at -1, as
    // the third call checks.
    EXPECT_EQ(group.PopPath(), 0);
    EXPECT_EQ(group.PopPath(), -1);
    EXPECT_EQ(group.PopPath(), -1);
    EXPECT_TRUE(group.GetPathStack().empty());
    EXPECT_EQ(group.GetDrawing(), &Drawing());
}

TEST_F(CmdGroupTest, AGroupWithoutCommandsFailsAndReportsNothing)
{
    kCmdGroup group(Drawing());
    // A null command is dropped without being counted.
    group.AddCommand(static_cast<kCmd*>(nullptr));
    // A recalculation is counted apart from the ordinary commands and does not make a step on its
    // own: with nothing else in the group, Do still returns 0.
    group.AddCommand(new kCmdRecalcStreets(&Drawing(), LayerPath()));
    EXPECT_EQ(group.GetCommandCount(), 0);
    EXPECT_EQ(group.GetRecalcCount(), 1);
    EXPECT_EQ(group.GetName(), "");
    EXPECT_EQ(group.Do(Context()), 0);
    EXPECT_TRUE(m_changes.reports.empty());
}

TEST_F(CmdGroupTest, AStepIsAppliedWholeOrNotAtAll)
{
    const DrawingState before = StateOf(Drawing());
    kCmdGroup group(Drawing());
    group.AddCommand(new kCmdOffset(&Drawing(), PathOf(0), SSize(3, 0), "Move Shape"));
    group.AddCommand(new kCmdDelete(&Drawing(), PathOf(1), "Delete Shape"));
    // No member has the id 999, so this command fails after an offset and a delete ahead of it in
    // the group. Both must leave no trace in the drawing's state.
    group.AddCommand(new kCmdDelete(&Drawing(), {DWORD(m_layerId), 999}, "Delete Shape"));
    group.AddCommand(new kCmdOffset(&Drawing(), PathOf(2), SSize(3, 0), "Move Shape"));
    // The group takes its name from its first command, whatever the later ones are called.
    EXPECT_EQ(group.GetName(), "Move Shape");
    EXPECT_EQ(group.Do(Context()), 0);
    EXPECT_EQ(StateOf(Drawing()), before);
    EXPECT_FALSE(group.IsExecuted());
    // The failed step still sends one change report, but the window is not told that the drawing
    // was modified.
    EXPECT_EQ(m_changes.reports.size(), 1u);
    EXPECT_EQ(m_window.modified, 0);
}

TEST_F(CmdGroupTest, EachDoAndUndoReportsTheChangedExtentOnce)
{
    auto group = MoveGroup(0, SSize(0, 40));
    // A second command on another member shows that the report belongs to the step and not to the
    // command: two moves, one report.
    group->AddCommand(new kCmdOffset(&Drawing(), PathOf(1), SSize(0, 40), "Move Shape"));
    ASSERT_EQ(group->Do(Context()), 1);
    ASSERT_EQ(m_changes.reports.size(), 1u);
    EXPECT_EQ(m_changes.reports[0].drawing, &Drawing());
    EXPECT_EQ(m_changes.reports[0].bounds, Bounds());
    EXPECT_EQ(group->GetBounds(), Bounds());
    EXPECT_TRUE(group->IsExecuted());
    EXPECT_EQ(m_window.modified, 1);
    group->Undo(Context());
    ASSERT_EQ(m_changes.reports.size(), 2u);
    // Bounds() is measured afresh here, after the undo, so the second report must carry the extent
    // of the restored drawing and not that of the moved one.
    EXPECT_EQ(m_changes.reports[1].bounds, Bounds());
    EXPECT_FALSE(group->IsExecuted());
}

// The group's extent after a re-cut takes the re-cut layer's bounds from the re-cut; the
// other layers are asked as ever, with and without a device context, wherever the
// moved shape lies against the streets.
TEST_F(CmdGroupTest, AStepWithARecutTakesEveryLayerIntoItsExtent)
{
    kLayer* streets = Drawing().AddLayerByName(kLayer::kStreetsName);
    ASSERT_NE(streets, nullptr);
    streets->AddShape(new CmdTestQuad(SRect(-300, 400, -100, 200)), false);
    const kIndexPath streetsPath{DWORD(streets->GetId())};
    // A context with no device context, to take the path on which bounds cannot be measured
    // through one.
    kIntContext noDc(ModuleEnvironment(), &m_window, nullptr);
    noDc.SetDrawing(&Drawing());
    for (const SSize offset : {SSize(0, 900), SSize(-900, 0), SSize(0, 0)}) {
        for (kIntContext* context : {&Context(), &noDc}) {
            SCOPED_TRACE(testing::Message() << offset.dx << "," << offset.dy << (context == &noDc ? " no dc" : ""));
            auto group = MoveGroup(0, offset);
            group->AddCommand(new kCmdRecalcStreets(&Drawing(), streetsPath));
            // The undo at the end of each round sends a report too. Without this clearing, the
            // count of one below would fail from the second round on.
            m_changes.reports.clear();
            ASSERT_EQ(group->Do(*context), 1);
            // Without a device context the group's extent is the plain bounds; with one it is the
            // bounds measured with handles, so the expected value has to be chosen by context.
            SRect expected;
            if (context == &noDc)
                Drawing().GetBounds(expected);
            else
                expected = Bounds();
            EXPECT_EQ(group->GetBounds(), expected);
            ASSERT_EQ(m_changes.reports.size(), 1u);
            EXPECT_EQ(m_changes.reports[0].bounds, expected);
            // The rounds share one drawing, so each has to put the quad back before the next moves
            // it.
            group->Undo(*context);
        }
    }
}

TEST_F(CmdGroupTest, MoreThanAHundredCommandsRunUnderProgressWithUpdatesLocked)
{
    // The two counts sit on either side of the limit: 100 commands run silently, and 101 bring up
    // progress and lock the window.
    for (int count : {100, 101}) {
        m_progress.calls.clear();
        m_window.locks.clear();
        kCmdGroup group(Drawing());
        for (int i = 0; i < count; ++i)
            group.AddCommand(new kCmdOffset(&Drawing(), PathOf(i % 3), SSize(1, 0), "Move Shape"));
        ASSERT_EQ(group.Do(Context()), 1);
        if (count == 100) {
            EXPECT_TRUE(m_progress.calls.empty());
            EXPECT_TRUE(m_window.locks.empty());
            continue;
        }
        ASSERT_EQ(m_progress.Of(RecordingProgressServices::Kind::Create).size(), 1u);
        // Only the last refresh is examined, as it holds the final state: a range of 1 to 101 and
        // a position of 1 + 101 = 102, one past the upper end.
        const auto refreshes = m_progress.Of(RecordingProgressServices::Kind::Refresh);
        ASSERT_FALSE(refreshes.empty());
        EXPECT_EQ(refreshes.back().lower, 1);
        EXPECT_EQ(refreshes.back().upper, 101);
        EXPECT_EQ(refreshes.back().step, 1);
        EXPECT_FALSE(refreshes.back().cancelVisible);
        EXPECT_EQ(refreshes.back().pos, 102); // from 1, one step per command
        EXPECT_EQ(m_progress.Of(RecordingProgressServices::Kind::Destroy).size(), 1u);
        // One lock followed by one release, so the window is not left locked when the step ends.
        EXPECT_EQ(m_window.locks, (std::vector<bool>{true, false}));
    }
}

TEST_F(CmdGroupTest, EveryEditEndsInsideTheCoordinateRange)
{
    struct Case {
        const char* name;
        SSize offset;
        // True where shifting the drawing is not enough and its resolution has to drop. A drawing
        // that is merely out of place, as after 5200 across or 9000 down, keeps its resolution;
        // one stretched wider than the range, as after 30000, cannot.
        bool rescales;
    };
    const Case cases[] = {
        {"within", {4000, 0}, false},
        {"just beyond", {5200, 0}, false},
        {"far down", {0, -9000}, false},
        {"wider than the range", {30000, 0}, true},
        {"rounding up would not fit", {60000, 0}, true},
        {"far and tall", {100000, -100000}, true},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh drawing, since the one before ends with its step redone.
        BuildDrawing();
        const DrawingState before = StateOf(Drawing());
        const std::int16_t resolution = Drawing().GetScale().m_nResolution;
        auto group = MoveGroup(2, c.offset);
        ASSERT_EQ(group->Do(Context()), 1) << c.name;
        const DrawingState after = StateOf(Drawing());
        EXPECT_TRUE(Within(Bounds(), Half())) << c.name;
        // The reported bounds must be in the coordinates the drawing ends up with, not those it
        // had before it was brought back into range.
        EXPECT_TRUE(Within(m_changes.reports.back().bounds, Half())) << c.name;
        // Compares two truth values, so a drop in resolution where none is expected fails just as
        // a missing one does.
        EXPECT_EQ(Drawing().GetScale().m_nResolution < resolution, c.rescales) << c.name;
        // The device context has to follow the drawing's scale both ways, on the step and on its
        // undo; otherwise pixels and world units would be converted by different scales.
        EXPECT_EQ(m_sdc->m_scale, Drawing().GetScale()) << c.name;
        EXPECT_FALSE(Drawing().HasLayer(kCmdGroup::kTempLayerName)) << c.name;

        group->Undo(Context());
        EXPECT_EQ(StateOf(Drawing()), before) << c.name;
        EXPECT_EQ(m_sdc->m_scale, Drawing().GetScale()) << c.name;
        ASSERT_EQ(group->Do(Context()), 1) << c.name;
        // Running the group again must land on exactly the same state, including any shift and
        // change of resolution.
        EXPECT_EQ(StateOf(Drawing()), after) << c.name;
    }
}

TEST_F(CmdGroupTest, ANormalisedStepCentresTheDrawingAndKeepsTheViewOnTheSameArea)
{
    // Moved directly and not through the group, so this is part of the starting state and the undo
    // below leaves it in place.
    Quad(0).MoveBy(SSize(-200, 0));
    const SRect view = Visible();
    const SPoint quadCentreBefore = Quad(1).Centre();
    const SPoint viewCentreBefore = view.Center();
    auto group = MoveGroup(2, SSize(30000, 0));
    ASSERT_EQ(group->Do(Context()), 1);
    ASSERT_TRUE(group->IsNormalised());
    const SRect bounds = Bounds();
    const SPoint centre = bounds.Center();
    // Integer coordinates allow the centre to miss zero by one unit through rounding.
    EXPECT_LE(std::abs(centre.x), 1);
    EXPECT_LE(std::abs(centre.y), 1);

    // The area shown before still fills the window: a quad that sat at the middle of
    // the view sits there again, in new coordinates.
    const SRect shown = Visible();
    const double offsetFromCentre = std::hypot(quadCentreBefore.x - viewCentreBefore.x, quadCentreBefore.y - viewCentreBefore.y);
    const SPoint quadCentre = Quad(1).Centre();
    // World units change size when the drawing is rescaled, so distances are compared through the
    // ratio of the two view widths. At a ratio of 0.5, a quad 200 units from the centre of the
    // view must end up 100 units from it.
    const double ratio = static_cast<double>(shown.Width()) / view.Width();
    EXPECT_NEAR(std::hypot(quadCentre.x - shown.Center().x, quadCentre.y - shown.Center().y),
                offsetFromCentre * ratio, 2.0);
    // A lower resolution means fewer units across the same window, which proves that the step
    // rescaled the drawing and did not only shift it.
    EXPECT_LT(ratio, 1.0);

    // Undo puts back the drawing and the view; redo the normalised drawing and the view
    // that undo left.
    group->Undo(Context());
    EXPECT_EQ(Visible(), view);
    const SRect viewAtUndo = Visible();
    ASSERT_EQ(group->Do(Context()), 1);
    EXPECT_EQ(Bounds(), bounds);
    (void)viewAtUndo;
    // The second run shows the same area as the first one did, although the undo in between had
    // put the earlier view back.
    EXPECT_EQ(Visible(), shown);
}

TEST_F(CmdGroupTest, GroupsMergeOnlyWhenEveryPairOfCommandsMerges)
{
    auto older = MoveGroup(0, SSize(2, 0));
    auto same = MoveGroup(0, SSize(5, 0));
    // The argument's offset is added to the group the call is made on: 2 + 5 = 7.
    EXPECT_EQ(older->MergeInto(*same), 1);
    EXPECT_EQ(static_cast<kCmdOffset*>(older->GetCommand(0))->GetOffset().dx, 7);

    auto up = MoveGroup(0, SSize(0, 5));
    // A vertical move does not join a horizontal one, and the refusal must leave the older offset
    // at 7.
    EXPECT_EQ(older->MergeInto(*up), 0);
    EXPECT_EQ(static_cast<kCmdOffset*>(older->GetCommand(0))->GetOffset().dx, 7);

    auto longer = MoveGroup(0, SSize(5, 0));
    longer->AddCommand(new kCmdOffset(&Drawing(), PathOf(1), SSize(5, 0), "Move Shape"));
    // The first commands of both groups could merge, but the second has no partner, so groups of
    // different length are refused.
    EXPECT_EQ(older->MergeInto(*longer), 0);

    kCmdGroup empty1(Drawing()), empty2(Drawing());
    // Two empty groups have no pair that could refuse, so the merge succeeds.
    EXPECT_EQ(empty1.MergeInto(empty2), 1);
}

TEST_F(CmdGroupTest, TheTextZoomFollowsThePrintedPageAsTheSettingsSay)
{
    CDC printer;
    ASSERT_TRUE(printer.CreateRecordingDC(RecordingBackEnd::DefaultInfo()));
    m_shell.printerDC = &printer;
    SRect extent;
    Drawing().GetExtent(extent, *m_sdc, false);
    const double pageZoom = ComputePrintZoom(kPrtSettingsDrawing(), Drawing().GetScale(), extent,
                                             Drawing().Environment().Settings(), &printer);
    // If the page happened to give 1.0, the check below could not tell a fitted zoom from an
    // unfitted one.
    ASSERT_NE(pageZoom, 1.0);

    kCmdGroup group(Drawing());
    group.RefitTextZoom(Context());
    EXPECT_EQ(m_sdc->m_dTextZoom, pageZoom);
    EXPECT_EQ(m_shell.printerDCRequests.size(), 1u);

    Context().Environment().SetServerMode(true);
    int width = 0, height = 0, margin = 0;
    Drawing().Environment().App().GetServerPrintRect(Drawing().Environment().Settings(), width, height, margin);
    // The zooms are compared for exact equality, so the products are formed in float here; a
    // double factor could round differently.
    const float inch = 0.0003937007859349251f;
    const double serverZoom = ComputeFitZoom(Drawing().GetScale(), extent, Drawing().Environment().Settings(), &printer,
                                             width * inch, height * inch, margin * inch);
    group.RefitTextZoom(Context());
    // Switched back before the check, so that the cases below run in desktop mode again.
    Context().Environment().SetServerMode(false);
    EXPECT_EQ(m_sdc->m_dTextZoom, serverZoom);

    m_world.Store().WriteInt("Print", "FitToPage", 0);
    group.RefitTextZoom(Context());
    // With fitting to the page off, the zoom is set to 1.0 and the fitted value does not linger.
    EXPECT_EQ(m_sdc->m_dTextZoom, 1.0);

    // A value that neither fitting nor resetting to 1.0 would give, so finding it again shows that
    // the refit left the zoom alone.
    m_sdc->SetTextZoom(1.5, TRUE);
    m_world.Store().WriteInt("Visual", "TextZoom", 0);
    group.RefitTextZoom(Context());
    EXPECT_EQ(m_sdc->m_dTextZoom, 1.5);
}

// The control's print rectangle as its template lists hand it on.
class PrintArea : public kPrintAreaSource
{
public:
    // The three values are written even when the answer is false, so a caller has to go by the
    // result. Only width and height decide it; the margin is not tested.
    bool GetPrintArea(float& width, float& height, float& margin) const override
    {
        width = w;
        height = h;
        margin = m;
        return w > 0 && h > 0;
    }
    float w = 6.5f, h = 9.0f, m = 0.2f;
};

// Inside a control the text is fitted to the control's print rectangle on the printer of
// the window's top-level frame, asked with 0x46A; the desktop's page settings and its
// program shell play no part. Without a printer, without lists or with an empty
// rectangle the zoom stays; with the setting off nothing is asked.
TEST_F(CmdGroupTest, InAControlTheTextZoomFitsThePrintRectangleOnTheFramesPrinter)
{
    struct ControlBuild
    {
        // Set and put back by an object's lifetime, so the tests that follow get the desktop
        // program again even when an ASSERT leaves this one early.
        ControlBuild() { SetDeliverable(Deliverable::Control); }
        ~ControlBuild() { SetDeliverable(Deliverable::DesktopProgram); }
    } control;
    CDC printer;
    ASSERT_TRUE(printer.CreateRecordingDC(RecordingBackEnd::DefaultInfo()));
    PrintArea area;
    kTemplateLists lists{kEnvironment::Module().Settings()};
    lists.SetPrintAreaSource(&area);
    Context().SetTemplateLists(&lists);
    // The recording window hands this back as the frame's answer to a message, so the printer
    // travels as a pointer inside an LPARAM, and 0 means there is none.
    m_window.frameAnswer = reinterpret_cast<LPARAM>(&printer);
    m_world.Store().WriteInt("Print", "FitToPage", 0); // a desktop setting: no effect here
    SRect extent;
    Drawing().GetExtent(extent, *m_sdc, false);
    const double fitted =
        ComputeFitZoom(Drawing().GetScale(), extent, Drawing().Environment().Settings(), &printer, 6.5f, 9.0f, 0.2f);
    ASSERT_NE(fitted, 1.0);

    kCmdGroup group(Drawing());
    group.RefitTextZoom(Context());
    EXPECT_EQ(m_sdc->m_dTextZoom, fitted);
    ASSERT_EQ(m_window.sentToFrame.size(), 1u);
    EXPECT_EQ(m_window.sentToFrame[0].message, 0x46Au);
    EXPECT_TRUE(m_shell.printerDCRequests.empty());
    // A changed text zoom alters what is on screen, so the window has to be repainted.
    EXPECT_FALSE(m_window.invalidated.empty());

    // A rectangle of half the size fits the drawing at another zoom.
    area.w = 3.25f;
    area.h = 4.5f;
    // The rectangle is asked for again on each refit, so a change in the control takes effect
    // without setting the lists anew.
    group.RefitTextZoom(Context());
    const double smaller =
        ComputeFitZoom(Drawing().GetScale(), extent, Drawing().Environment().Settings(), &printer, 3.25f, 4.5f, 0.2f);
    EXPECT_EQ(m_sdc->m_dTextZoom, smaller);
    EXPECT_NE(smaller, fitted);

    // Each case breaks one condition with set and mends it with reset, so that the next one fails
    // for its own reason alone. The empty rectangle needs only a zero width to make the print area
    // source answer false.
    struct Case
    {
        const char* what;
        std::function<void()> set, reset;
    } cases[] = {
        {"no printer", [&] { m_window.frameAnswer = 0; }, [&] { m_window.frameAnswer = reinterpret_cast<LPARAM>(&printer); }},
        {"no lists", [&] { Context().SetTemplateLists(nullptr); }, [&] { Context().SetTemplateLists(&lists); }},
        {"lists without a control", [&] { lists.SetPrintAreaSource(nullptr); }, [&] { lists.SetPrintAreaSource(&area); }},
        {"an empty rectangle", [&] { area.w = 0.0f; }, [&] { area.w = 6.5f; }},
        {"the setting off", [&] { m_world.Store().WriteInt("Visual", "TextZoom", 0); },
         [&] { m_world.Store().WriteInt("Visual", "TextZoom", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_sdc->SetTextZoom(1.5, TRUE);
        c.set();
        group.RefitTextZoom(Context());
        EXPECT_EQ(m_sdc->m_dTextZoom, 1.5);
        c.reset();
    }
    // Earlier refits have sent messages, so the record is emptied first; what remains shows that
    // the setting is looked at before the frame is asked for a printer.
    m_window.sentToFrame.clear();
    m_world.Store().WriteInt("Visual", "TextZoom", 0);
    group.RefitTextZoom(Context());
    EXPECT_TRUE(m_window.sentToFrame.empty());
}

} // namespace
