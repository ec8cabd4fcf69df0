/*
 * Drives the progress dialog without a real window: a bare environment offers none, and a
 * recording one logs window creation, message pumps, refreshes and destruction in order. The tests
 * create the dialog, move its position, then compare that log and the dialog's own fields. The log
 * must outlive the dialog, because the destructor can still add to it.
 */
#include "common/application/CProgressDlg.h"
#include "platform/services/StringTable.h"
#include "tests/support/common/application/RecordingProgressServices.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Kind = RecordingProgressServices::Kind;

// Only passed along and compared as a pointer; no window lives at this address, so it must not be
// dereferenced.
CWnd* const kSomeWindow = reinterpret_cast<CWnd*>(0x1000);

TEST(ProgressDlg, WithoutAUserInterfaceNoWindowIsMadeAndUpdatesStillCount)
{
    const kEnvironment bare;
    CProgressDlg dlg(bare);
    EXPECT_EQ(dlg.m_nCaptionId, 164u);
    EXPECT_EQ(dlg.m_nLower, 0);
    EXPECT_EQ(dlg.m_nUpper, 100);
    EXPECT_EQ(dlg.m_nStep, 10);
    EXPECT_EQ(dlg.m_nPos, 0);
    EXPECT_FALSE(dlg.Create(kSomeWindow));
    EXPECT_FALSE(dlg.IsOpen());
    // StepIt and SetPos return the position before the move: 0 while stepping to 10, then 10 while
    // jumping to 55.
    EXPECT_EQ(dlg.StepIt(), 0);
    EXPECT_EQ(dlg.SetPos(55), 10);
    EXPECT_EQ(dlg.PercentText(), "55%");
    EXPECT_EQ(CProgressDlg(bare, 165).m_nCaptionId, 165u);
}

// As a long undo run uses it: range 1 to n, step 1, Cancel hidden, one step per command.
TEST(ProgressDlg, EveryUpdatePumpsMessagesThenShowsTheNewStateAndTheOwnerIsFreedAtTheEnd)
{
    SetString(164, "Processing...");
    RecordingProgressServices ui;
    {
        // Caption id 0 falls back to string 164, as the recorded caption shows.
        CProgressDlg dlg(ui.Environment(), 0);
        ASSERT_TRUE(dlg.Create(kSomeWindow));
        EXPECT_TRUE(ui.ownerDisabled);
        dlg.SetPos(1);
        dlg.SetRange(1, 101);
        dlg.SetStep(1);
        dlg.ShowCancelButton(false);
        for (int i = 0; i < 100; ++i)
            dlg.StepIt();

        const auto made = ui.Of(Kind::Create);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].caption, "Processing...");
        EXPECT_EQ(made[0].parent, kSomeWindow);
        // 100 pumps come from the StepIt loop and three from the four set-up calls.
        EXPECT_EQ(ui.Of(Kind::Pump).size(), 103u);
        // Each pump comes before the refresh that shows the change.
        for (size_t i = 1; i + 1 < ui.calls.size(); ++i)
            if (ui.calls[i].kind == Kind::Pump) {
                EXPECT_EQ(ui.calls[i + 1].kind, Kind::Refresh);
            }
        const auto& last = ui.calls.back();
        EXPECT_EQ(last.kind, Kind::Refresh);
        EXPECT_EQ(last.lower, 1);
        EXPECT_EQ(last.upper, 101);
        EXPECT_EQ(last.step, 1);
        // Starting at 1, 100 steps of 1 reach 101, the upper end.
        EXPECT_EQ(last.pos, 101);
        EXPECT_EQ(last.percent, "100%");
        EXPECT_FALSE(last.cancelVisible);
        EXPECT_FALSE(dlg.m_bCancelled);
    }
    // The destructor closes the window still open, once.
    EXPECT_EQ(ui.Of(Kind::Destroy).size(), 1u);
    EXPECT_FALSE(ui.ownerDisabled);
}

TEST(ProgressDlg, CancelPressedDuringAnUpdateIsSeenByTheCaller)
{
    RecordingProgressServices ui;
    ui.cancelAtPump = 3;
    CProgressDlg dlg(ui.Environment(), 165);
    ASSERT_TRUE(dlg.Create());
    EXPECT_FALSE(ui.ownerDisabled); // no parent, no owner to disable
    int steps = 0;
    // The limit of 10 ends the loop even if the cancel is not reported.
    while (!dlg.m_bCancelled && steps < 10) {
        dlg.StepIt();
        ++steps;
    }
    EXPECT_EQ(steps, 3);
    dlg.DestroyWindow();
    dlg.DestroyWindow();
    EXPECT_EQ(ui.Of(Kind::Destroy).size(), 1u);
}

TEST(ProgressDlg, RefusedWindowLeavesNothingToUpdateOrClose)
{
    RecordingProgressServices ui;
    ui.refuseCreate = true;
    {
        CProgressDlg dlg(ui.Environment());
        EXPECT_FALSE(dlg.Create(kSomeWindow));
        dlg.StepIt();
    }
    // The refused creation is the sole record: neither StepIt nor the destructor adds one, and the
    // owner stays enabled.
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].kind, Kind::Create);
    EXPECT_FALSE(ui.ownerDisabled);
}

TEST(ProgressDlg, PercentOfThePosition)
{
    struct Case {
        const char* name;
        int lower, upper, pos;
        const char* text;
    };
    // The share is taken from the lower end: (51 - 1) / (101 - 1) gives 50%. An empty range would
    // divide by zero, and INT_MIN to INT_MAX spans more than an int holds.
    const Case cases[] = {
        {"start", 0, 100, 0, "0%"},
        {"upper end", 0, 100, 100, "100%"},
        {"past the end shows the true share", 0, 100, 150, "150%"},
        {"shifted range", 1, 101, 51, "50%"},
        {"truncated", 0, 3, 1, "33%"},
        {"empty range", 5, 5, 5, "0%"},
        {"whole int range", INT_MIN, INT_MAX, INT_MAX, "100%"},
    };
    const kEnvironment bare;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProgressDlg dlg(bare);
        dlg.SetRange(c.lower, c.upper);
        dlg.SetPos(c.pos);
        EXPECT_EQ(dlg.PercentText(), c.text);
    }
}

} // namespace
