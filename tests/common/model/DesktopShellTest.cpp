/*
 * Tests the application object's start-up limits, clipboard formats, server print rectangle and
 * printer choice, then the desktop shell through which dialogs and frame requests are answered.
 * Settings come from a profile text held by a world object, and the results are read back from the
 * application's fields or from what the recording shell noted. The shell and the application are
 * reached through the module environment, so a test that needs its own puts a scoped or recording
 * object in place before making the call. Replies for dialogs have to be queued before DoModal
 * runs.
 */
#include "ServicesWorld.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/kEnvironment.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "platform/services/Printers.h"
#include "common/model/CExportFileDialog.h"
#include "common/model/kDrawing.h"
#include "common/model/kNewDrawingRequest.h"
#include "platform/services/ClipboardFormats.h"
#include "tests/support/common/model/RecordingDesktopShell.h"
#include <gtest/gtest.h>
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/application/ScopedModuleApp.h"

namespace {

// The flag picks a pair of limits: true gives the larger defaults and reads CoordinateMaxNT, false
// gives the smaller ones and reads CoordinateMax.
TEST(CQvDrawApp, CoordinateLimits)
{
    ServicesWorld world;
    CQvDrawApp app;
    app.InitCoordinateLimits(world.Store(), true);
    EXPECT_EQ(app.m_nCoordinateMax, 1000000);
    EXPECT_EQ(app.m_nGdiCoordinateLimit, 0x1FFFFFFF);
    app.InitCoordinateLimits(world.Store(), false);
    EXPECT_EQ(app.m_nCoordinateMax, 10000);
    EXPECT_EQ(app.m_nGdiCoordinateLimit, 8191);

    // Both keys are set to different values, so reading the wrong one would show. The same
    // application object is used again, which proves that a later call replaces the earlier
    // limits.
    world.ReloadProfile("[GDI]\nCoordinateMax=20000\nCoordinateMaxNT=500000\n");
    app.InitCoordinateLimits(world.Store(), true);
    EXPECT_EQ(app.m_nCoordinateMax, 500000);
    app.InitCoordinateLimits(world.Store(), false);
    EXPECT_EQ(app.m_nCoordinateMax, 20000);
}

// InitInstance takes no flag, so the large limits are the evidence that it chose the same branch
// as a true flag above.
TEST(CQvDrawApp, StartUpTakesTheNtBranchAndRegistersTheFormats)
{
    ServicesWorld world;
    CQvDrawApp app;
    app.InitInstance(world.Store());
    EXPECT_EQ(app.m_nCoordinateMax, 1000000);
    EXPECT_EQ(app.m_nGdiCoordinateLimit, 0x1FFFFFFF);
    EXPECT_TRUE(app.m_env.m_bInitialized);
    EXPECT_FALSE(app.m_strProgramFolder.empty());

    EXPECT_EQ(GetClipboardFormatName(app.m_cfDrawing), "QVD_Doc6");
    EXPECT_EQ(GetClipboardFormatName(app.m_cfShapes), "QVD_Shape + docVer");
    EXPECT_EQ(GetClipboardFormatName(app.m_cfTool), "QVD_Cmd + docVer");
    EXPECT_NE(app.m_cfDrawing, app.m_cfShapes);
    EXPECT_NE(app.m_cfShapes, app.m_cfTool);

    // Registering a name that already exists returns the existing id. A second application
    // therefore has to arrive at the same numbers, which is what lets two instances exchange data.
    CQvDrawApp again;
    again.RegisterClipboardFormats();
    EXPECT_EQ(again.m_cfDrawing, app.m_cfDrawing);
    EXPECT_EQ(again.m_cfTool, app.m_cfTool);
}

TEST(CQvDrawApp, ServerPrintRect)
{
    // Expected sizes are in hundredths of a millimetre: an inch is 2540 and a centimetre 1000, so
    // 6 in is 15240 and .2 in is 508.
    struct RectCase {
        const char* name;
        const char* profile;
        int width, height, margin;
    };
    // The four sides stand or fall together: with only Right lacking a unit, the height is 15240
    // and not the 22860 that Top and Bottom would give. The margin is judged separately, so 0.5 in
    // alone yields 1270 beside the default 6 x 6 in.
    const RectCase cases[] = {
        {"shipped defaults (no units): 6 x 6 in", "", 15240, 15240, 508},
        {"inches", "PrintRectangleLeft=1 in\nPrintRectangleTop=1 in\nPrintRectangleRight=7 in\n"
                   "PrintRectangleBottom=10 in\nPrintRectangleMargin=.2 in\n",
         15240, 22860, 508},
        {"centimetres", "PrintRectangleLeft=1 cm\nPrintRectangleTop=2 cm\n"
                        "PrintRectangleRight=11 cm\nPrintRectangleBottom=7 cm\n"
                        "PrintRectangleMargin=1 cm\n",
         10000, 5000, 1000},
        {"one side without unit keeps the size", "PrintRectangleLeft=1 in\n"
                                                  "PrintRectangleTop=1 in\n"
                                                  "PrintRectangleRight=7\n"
                                                  "PrintRectangleBottom=10 in\n",
         15240, 15240, 508},
        {"margin alone", "PrintRectangleMargin=0.5 in\n", 15240, 15240, 1270},
        {"texts without a unit", "PrintRectangleLeft=1.0\nPrintRectangleTop=1.0\n"
                                 "PrintRectangleRight=7.0\nPrintRectangleBottom=10.0\n"
                                 "PrintRectangleMargin=.2\n",
         15240, 15240, 508},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps the keys of one profile from leaking into the next,
        // where a missing key must mean the default.
        ServicesWorld world;
        world.WriteProfile(std::string("[Server]\n") + c.profile);
        int width = 0, height = 0, margin = 0;
        CQvDrawApp().GetServerPrintRect(world.Store(), width, height, margin);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(margin, c.margin);
    }
}

TEST(CQvDrawApp, ApplyDrawingPrinter)
{
    ServicesWorld world;
    FakePrinters printers;
    printers.names = {"Office", "Plotter"};
    // The default differs from the printer asked for below, so finding "Plotter" afterwards proves
    // a switch.
    printers.defaultName = "Office";
    CQvDrawApp app;
    std::vector<UINT> sent;
    app.m_sendToMainWnd = [&](UINT message) { sent.push_back(message); };
    // A made-up address used only for its identity. There is no window behind it, so the code
    // under test must store it without dereferencing it.
    auto* view = reinterpret_cast<CWnd*>(0x10);
    DEVMODE mode;

    // Named printer: it becomes the program's, with the drawing's orientation and paper.
    kPrtSettingsDrawing plotter;
    plotter.m_strPrinterName = "Plotter";
    plotter.m_nOrientation = 2;
    plotter.m_nPaperSize = 8;
    app.ApplyDrawingPrinter(plotter, view);
    EXPECT_EQ(app.GetPrinterName(), "Plotter");
    ASSERT_TRUE(app.GetPrinterDevMode(mode));
    EXPECT_EQ(mode.dmOrientation, 2);
    EXPECT_EQ(mode.dmPaperSize, 8);
    EXPECT_EQ(mode.dmDefaultSource, 7) << "-1 leaves the field alone";
    EXPECT_EQ(app.m_pPrinterOwnerView, view);
    // Comparing the whole list checks the message and also that it was sent exactly once.
    EXPECT_EQ(sent, std::vector<UINT>{0x46B});

    // A printer the system does not have: the current one stays, with the drawing's
    // orientation, paper and bin.
    kPrtSettingsDrawing missing;
    missing.m_strPrinterName = "Gone";
    missing.m_nOrientation = 1;
    missing.m_nPaperSize = 9;
    missing.m_nPaperSource = 4;
    app.ApplyDrawingPrinter(missing, nullptr);
    EXPECT_EQ(app.GetPrinterName(), "Plotter");
    ASSERT_TRUE(app.GetPrinterDevMode(mode));
    EXPECT_EQ(mode.dmOrientation, 1);
    EXPECT_EQ(mode.dmPaperSize, 9);
    EXPECT_EQ(mode.dmDefaultSource, 4);
    // The fallback to the current printer notifies the main window too, making one message per
    // call.
    EXPECT_EQ(sent.size(), 2u);

    HGLOBAL devMode = nullptr, devNames = nullptr;
    // Both an empty name and one that differs only in case fail, and a failed call leaves the
    // handle null.
    EXPECT_FALSE(CQvDrawApp::CreatePrinterHandles("", devMode, devNames));
    EXPECT_FALSE(CQvDrawApp::CreatePrinterHandles("plotter", devMode, devNames)) << "names are exact";
    EXPECT_EQ(devMode, nullptr);
}

TEST(CQvDrawApp, TheModulesRecordIsTheOneReached)
{
    CQvDrawApp* before = &TheApp();
    {
        CQvDrawApp app;
        app.m_nCoordinateMax = 4242;
        // Declared after the application it points to, so it is destroyed first and the previous
        // record is back before this one goes away.
        ScopedModuleApp module(app);
        EXPECT_EQ(TheApp().m_nCoordinateMax, 4242);
        EXPECT_EQ(&kEnvironment::Module().App(), &app);
    }
    EXPECT_EQ(&TheApp(), before);
}

TEST(DesktopShell, WithoutAShellNoFrameAnswersAndDialogsCancel)
{
    TestEnvironment environment;
    kNewDrawingRequest chooser(nullptr, environment);
    // No recording shell exists in this test, so nobody can answer the request and it ends as
    // cancelled.
    EXPECT_EQ(chooser.DoModal(), IDCANCEL);
    EXPECT_EQ(DesktopShell(kEnvironment::Module()).GetFramePrinterDC(nullptr), nullptr);
}

TEST(DesktopShell, RecordsRequestsAndAnswersPreparedReplies)
{
    ServicesWorld world;
    RecordingDesktopShell shell;
    auto* dc = reinterpret_cast<CDC*>(0x2000);
    auto* window = reinterpret_cast<CWnd*>(0x3000);
    auto* lists = reinterpret_cast<kTemplateLists*>(0x4000);

    DesktopShell(kEnvironment::Module()).SendToActiveFrameTree(kDesktopShell::kMsgSelectFirstDrawing, 0, 0);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].message, 0x4C9u);

    shell.printerDC = dc;
    EXPECT_EQ(DesktopShell(kEnvironment::Module()).GetFramePrinterDC(window), dc);
    EXPECT_EQ(shell.printerDCRequests, std::vector<CWnd*>{window});

    // Replies are used up in the order queued. The second carries a path and 45 degrees on
    // purpose: after a cancel the request must still report an empty path and rotation 0.
    shell.newDrawingReplies.push_back({IDOK, "C:\\Templates\\cross.qvd", 90});
    shell.newDrawingReplies.push_back({IDCANCEL, "ignored", 45});
    kNewDrawingRequest chooser(lists, shell.Environment());
    EXPECT_EQ(chooser.DoModal(), IDOK);
    EXPECT_EQ(chooser.GetTemplatePath(), "C:\\Templates\\cross.qvd");
    EXPECT_EQ(chooser.GetRotation(), 90);
    kNewDrawingRequest cancelled(lists, shell.Environment());
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetTemplatePath(), "");
    EXPECT_EQ(cancelled.GetRotation(), 0);
    ASSERT_EQ(shell.newDrawingDialogs.size(), 2u);
    EXPECT_EQ(shell.newDrawingDialogs[0].templateLists, lists);
    EXPECT_EQ(shell.newDrawingDialogs[0].parent, nullptr);

}

TEST(DesktopShell, ExportDialogReadsTheExportSettings)
{
    ServicesWorld world;
    RecordingDesktopShell shell;
    // The dialog reads its settings through the drawing's environment.
    kDrawing scene{ModuleEnvironment()};
    kDrawing* drawing = &scene;
    const char* filter = "Windows Bitmap File (*.bmp)|*.bmp||";

    CExportFileDialog defaults(drawing->Environment(), drawing, FALSE, nullptr, nullptr,
                               CExportFileDialog::kExportFlags, filter, nullptr);
    // These values are checked before DoModal, so the constructor has already read them. Lengths
    // are in hundredths of a millimetre: 19050 is 7.5 in and 254 is 0.1 in.
    EXPECT_EQ(defaults.m_nColorBits, 8);
    // What Tools > Options > Export shows for an empty section.
    EXPECT_EQ(defaults.m_nPPI, 300);
    EXPECT_EQ(defaults.m_nWidth, 19050);
    EXPECT_EQ(defaults.m_nHeight, 19050);
    EXPECT_EQ(defaults.m_nMargin, 254);
    EXPECT_EQ(defaults.m_bCompress, 1);
    EXPECT_EQ(defaults.m_ofn.lpstrTitle, "Image Export");

    // Fields of m_ofn changed between construction and DoModal must reach the shell, while the
    // null extension and file name arrive there as empty strings.
    defaults.m_ofn.nFilterIndex = 1;
    defaults.m_ofn.lpstrInitialDir = "C:\\Exports";
    shell.exportReplies.push_back(IDOK);
    EXPECT_EQ(defaults.DoModal(), IDOK);
    ASSERT_EQ(shell.exportDialogs.size(), 1u);
    const RecordingDesktopShell::ExportCall& call = shell.exportDialogs[0];
    EXPECT_EQ(call.drawing, drawing);
    EXPECT_EQ(call.openFileDialog, FALSE);
    EXPECT_EQ(call.defaultExt, "");
    EXPECT_EQ(call.fileName, "");
    EXPECT_EQ(call.flags, 0x80006u);
    EXPECT_EQ(call.filter, filter);
    EXPECT_EQ(call.filterIndex, 1u);
    EXPECT_EQ(call.initialDir, "C:\\Exports");

    world.ReloadProfile("[Export]\nColorBits=24\nPPI=300\nWidth=7 cm\nHeight=2 in\n"
                       "Margin=.5 cm\nCompress=0\n");
    // A second dialog is built because settings are read at construction. Each length is converted
    // by its own unit: 7 cm gives 7000, 2 in gives 5080 and .5 cm gives 500.
    CExportFileDialog stored(drawing->Environment(), drawing, FALSE, nullptr, nullptr, 0, filter, nullptr);
    EXPECT_EQ(stored.m_nColorBits, 24);
    EXPECT_EQ(stored.m_nPPI, 300);
    EXPECT_EQ(stored.m_nWidth, 7000);
    EXPECT_EQ(stored.m_nHeight, 5080);
    EXPECT_EQ(stored.m_nMargin, 500);
    EXPECT_EQ(stored.m_bCompress, 0);
}

} // namespace
