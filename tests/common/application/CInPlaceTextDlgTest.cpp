/*
 * Checks that a modal text dialog hands back edited text only when it closes with OK, and that it
 * cancels itself in an environment with no user interface. Replies and texts are queued on a
 * recording double beforehand and answer the DoModal calls in turn.
 */
#include "common/application/CInPlaceTextDlg.h"
#include "tests/support/common/application/RecordingDialogServices.h"
#include <gtest/gtest.h>

namespace {

TEST(CInPlaceTextDlgTest, TheTextChangesOnlyOnOkAndNeverWithoutAUserInterface)
{
    TestEnvironment bare;
    CInPlaceTextDlg alone(SPoint(400, 300), "Old", bare);
    EXPECT_EQ(alone.DoModal(), IDCANCEL);
    EXPECT_EQ(alone.GetText(), "Old");

    RecordingDialogServices dialogs;
    dialogs.replies.push_back({IDCANCEL, {}, {}});
    dialogs.replies.push_back({IDOK, {}, {}});
    // The cancelled run uses up "Lost", so the OK run gets "Skid".
    dialogs.texts = {"Lost", "Skid"};
    CInPlaceTextDlg dlg(SPoint(-5, 9), "Old", dialogs.Environment());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetText(), "Old");
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetText(), "Skid");
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[0].dialogId, 107u);
    EXPECT_EQ(dialogs.calls[0].values, (std::vector<int>{-5, 9}));
    EXPECT_EQ(dialogs.calls[0].text, "Old");
}

} // namespace
