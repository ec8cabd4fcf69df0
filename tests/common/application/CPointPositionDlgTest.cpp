/*
 * Checks that editing a point in a dialog writes the values back only on OK, and that an
 * environment without a user interface acts like a cancel. Recording services play the user:
 * replies are queued first, one is used per run, and the values each run opened with are logged.
 * The nesting test relies on object lifetime, since a living fake serves as the module's
 * environment.
 */
#include "common/application/CPointPositionDlg.h"
#include "common/geometry/SPoint.h"
#include "tests/support/common/application/RecordingDialogServices.h"
#include <gtest/gtest.h>

namespace {

TEST(CPointPositionDlgTest, EditInDialogTakesTheValuesOnlyOnOk)
{
    RecordingDialogServices dialogs;
    dialogs.replies.push_back({IDOK, {-40, 75}, {}});
    dialogs.replies.push_back({IDCANCEL, {1, 2}, {}});

    SPoint p(12, -7);
    EXPECT_TRUE(EditInDialog(dialogs.Environment(), p));
    EXPECT_EQ(SPoint(-40, 75), p);
    EXPECT_FALSE(EditInDialog(dialogs.Environment(), p));
    EXPECT_EQ(SPoint(-40, 75), p);

    ASSERT_EQ(2u, dialogs.calls.size());
    EXPECT_EQ(129u, dialogs.calls[0].dialogId);
    EXPECT_EQ((std::vector<int>{12, -7}), dialogs.calls[0].values) << "opened with the point";
    // The second run must open with what the first one accepted.
    EXPECT_EQ((std::vector<int>{-40, 75}), dialogs.calls[1].values);
}

TEST(CPointPositionDlgTest, EditInDialogWithoutUserInterfaceChangesNothing)
{
    const kEnvironment bare;
    SPoint p(1, 2);
    EXPECT_FALSE(EditInDialog(bare, p));
    EXPECT_EQ(SPoint(1, 2), p);
}

TEST(CPointPositionDlgTest, FakesNestAndRestoreTheirPredecessor)
{
    // Each run asks the module's environment as it stands then.
    const auto run = [] { return CPointPositionDlg(kEnvironment::Module()).DoModal(); };
    {
        RecordingDialogServices outer;
        outer.replies.push_back({IDOK, {}, {}});
        {
            // No reply is queued here, and such a run ends in IDCANCEL.
            RecordingDialogServices inner;
            EXPECT_EQ(IDCANCEL, run());
            EXPECT_EQ(1u, inner.calls.size());
        }
        EXPECT_EQ(IDOK, run());
        EXPECT_EQ(1u, outer.calls.size());
    }
    EXPECT_EQ(IDCANCEL, run()) << "without a user interface every dialog is cancelled";
}

} // namespace
