/*
 * Runs the model's shape dialogs and property sheet with no window, using a recorder in place of
 * the user. The first two tests queue replies, call DoModal, then check the returned codes and the
 * arguments noted in the recorder's calls. The recorder is never passed to a dialog: declaring it
 * ahead of the DoModal calls is enough for them to reach it. The last test declares none, and its
 * dialogs come back cancelled.
 */
#include "common/model/CAnnotationPage.h"
#include "common/model/CBorderStylePage.h"
#include "common/model/CEditTextDlg.h"
#include "common/model/CFormattedTextDlg.h"
#include "common/model/CInteriorStylePage.h"
#include "common/model/StylePropertySheet.h"
#include "common/model/CTextStylePage.h"
#include "tests/support/common/model/RecordingShapeDialogServices.h"
#include "common/model/kDrawing.h"
#include <gtest/gtest.h>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// The dialogs never look inside the shape: any distinct address does.
int g_shapeTag;
kShape* const kSomeShape = reinterpret_cast<kShape*>(&g_shapeTag);

TEST(ShapeDialogServicesTest, SheetRecordsTitleAndPagesInOrder)
{
    RecordingShapeDialogServices dialogs;
    // One reply is enough for four pages, because running the sheet counts as a single call.
    dialogs.replies.push_back({IDOK, {}, {}});

    const kIndexPath path = {4, 17};
    // The sheet is run through its pages' drawing's environment.
    kDrawing scene{ModuleEnvironment()};
    CBorderStylePage border(&scene, path, 37, 1.25, 0);
    CInteriorStylePage interior(&scene, path, 1.25, 0);
    CTextStylePage text(&scene, path, 2.0, 0);
    // This page takes no text zoom and gets an empty path, so its recorded entry is expected to
    // hold 0.0 and {}.
    CAnnotationPage annotation(&scene, {}, 0);
    StylePropertySheet sheet(scene.Environment(), "Shape Properties");
    sheet.AddPage(&border);
    sheet.AddPage(&interior);
    sheet.AddPage(&text);
    sheet.AddPage(&annotation);
    EXPECT_EQ(IDOK, sheet.DoModal());

    ASSERT_EQ(1u, dialogs.calls.size());
    const RecordingShapeDialogServices::Call& call = dialogs.calls[0];
    EXPECT_EQ("Shape Properties", call.title);
    ASSERT_EQ(4u, call.pages.size());
    struct Expected {
        UINT id;
        double zoom;
        UINT caption;
        kIndexPath path;
    };
    // Rows follow the order of the AddPage calls. Only the border page was given a caption id, 37,
    // so the other three rows expect 0.
    const Expected expected[] = {{96, 1.25, 37, path}, {94, 1.25, 0, path}, {7031, 2.0, 0, path}, {7046, 0.0, 0, {}}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i].id, call.pages[i].dialogId) << i;
        EXPECT_EQ(expected[i].zoom, call.pages[i].textZoom) << i;
        EXPECT_EQ(expected[i].caption, call.pages[i].captionId) << i;
        EXPECT_EQ(expected[i].path, call.pages[i].path) << i;
        EXPECT_EQ(&scene, call.pages[i].drawing) << i;
    }
}

TEST(ShapeDialogServicesTest, TextEditorsRecordArgumentsAndRunTheUsersEdit)
{
    RecordingShapeDialogServices dialogs;
    int edits = 0;
    // The third field runs during DoModal whatever the reply's code is, so the cancelled dialog
    // counts too and edits ends at 2.
    dialogs.replies.push_back({IDOK, {}, [&] { ++edits; }});
    dialogs.replies.push_back({IDCANCEL, {}, [&] { ++edits; }});

    // The editors are run through their drawing's environment.
    kDrawing drawing{ModuleEnvironment()};
    CEditTextDlg simple(drawing.Environment(), &drawing, kSomeShape, {3, 8});
    EXPECT_EQ(IDOK, simple.DoModal());
    CFormattedTextDlg formatted(drawing.Environment(), &drawing, kSomeShape, {3, 9}, 0.5);
    EXPECT_EQ(IDCANCEL, formatted.DoModal());
    EXPECT_EQ(2, edits);
    // Both queued replies are spent by now, so this run falls back to IDCANCEL. It is still
    // recorded, which is why three calls are expected below.
    EXPECT_EQ(IDCANCEL, simple.DoModal()) << "no reply left";

    ASSERT_EQ(3u, dialogs.calls.size());
    EXPECT_EQ(7090u, dialogs.calls[0].dialogId);
    EXPECT_EQ(kSomeShape, dialogs.calls[0].shape);
    EXPECT_EQ((kIndexPath{3, 8}), dialogs.calls[0].path);
    EXPECT_EQ((std::vector<int>{0, 0}), dialogs.calls[0].values);
    EXPECT_EQ(7038u, dialogs.calls[1].dialogId);
    EXPECT_EQ(0.5, dialogs.calls[1].textZoom);
    EXPECT_EQ((kIndexPath{3, 9}), dialogs.calls[1].path);
}

TEST(ShapeDialogServicesTest, WithoutAUserInterfaceEveryDialogIsCancelled)
{
    kDrawing drawing{ModuleEnvironment()};
    CEditTextDlg simple(drawing.Environment(), &drawing, kSomeShape, {3, 8});
    EXPECT_EQ(IDCANCEL, simple.DoModal());
    StylePropertySheet sheet(drawing.Environment(), "Shape Properties");
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

} // namespace
