// The control module's start in a process of its own (its suite runs alone): the profile
// "qvd2xs.ini" in the system folder, the module's folder, the clipboard formats, the
// background brush and the coordinate limits of this (NT-family) platform.
#include "ScopedEnv.h"
#include "TempDir.h"
#include "common/application/kEnvironment.h"
#include "control/CDrawControlModule.h"
#include "common/model/kDesktopShell.h"
#include "common/application/kSettings.h"
#include "common/application/GeometrySettings.h"
#include "platform/gdi/CBrush.h"
#include "platform/profile/CProfile.h"
#include "platform/profile/AppProfile.h"
#include "platform/services/ClipboardFormats.h"

#include <gtest/gtest.h>

#include "common/editor/kDrawingEditWnd.h"
#include "common/model/kDrawing.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/ScriptedBlockingUi.h"

#include <QDialog>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

TEST(CDrawControlModuleTest, StartSetsTheProfileFormatsBrushAndLimits)
{
    TempDir dir;
    ScopedEnv system("CORVANE_SYSTEM_DIR", dir.Path());
    CDrawControlModule module;
    ASSERT_TRUE(module.InitInstance());
    EXPECT_TRUE(module.InitInstance()) << "a second start changes nothing";
    // The shared windows and dialogs take their control form from here on.
    EXPECT_TRUE(IsControlBuild());

    EXPECT_EQ(module.Environment().Settings().FilePath(), dir.Path() + "\\qvd2xs.ini");
    EXPECT_EQ(&TheApp(), &module.App());
    // Its drawings and windows find the record through its environment.
    EXPECT_EQ(&module.Environment().App(), &module.App());
    // The editor frame's dialogs and messages go through the module's shell.
    EXPECT_EQ(&DesktopShell(kEnvironment::Module()), &module.Shell());
    // In process the module's code is the test program's.
    EXPECT_EQ(module.GetModuleFolder(), std::filesystem::path(module.Com().GetModulePath()).parent_path().string());
    EXPECT_EQ(module.App().m_strProgramFolder, module.GetModuleFolder());
    // The class library's help file: the module's own name (here without an extension).
    EXPECT_EQ(module.GetHelpFilePath(), module.Com().GetModulePath() + ".hlp");

    EXPECT_EQ(GetClipboardFormatName(module.App().m_cfDrawing), "QVD_Doc6");
    EXPECT_EQ(GetClipboardFormatName(module.App().m_cfShapes), "QVD_Shape + docVer");
    EXPECT_EQ(GetClipboardFormatName(module.App().m_cfTool), "QVD_Cmd + docVer");
    ASSERT_NE(module.GetBackgroundBrush(), nullptr);
    EXPECT_EQ(module.GetPalette(), nullptr);

    // No GDI section in the profile: the NT defaults.
    EXPECT_EQ(module.App().m_nCoordinateMax, 1000000);
    EXPECT_EQ(module.App().m_nGdiCoordinateLimit, 0x1FFFFFFF);
    module.ExitInstance();
    EXPECT_EQ(module.GetBackgroundBrush(), nullptr);
    EXPECT_NE(&DesktopShell(kEnvironment::Module()), &module.Shell());
    SetDeliverable(Deliverable::DesktopProgram);
}

// The module's start gives its environment a store over the module's own profile: what
// its drawings and its editor window's context read comes from that file.
TEST(CDrawControlModuleTest, ItsDrawingsAndWindowsReadTheModulesProfile)
{
    TempDir dir;
    ScopedEnv system("CORVANE_SYSTEM_DIR", dir.Path());
    std::ofstream(dir.File("qvd2xs.ini")) << "[Visual]\nGrayInactiveLayers=0\nArcPixelGap=7\n";
    CDrawControlModule module;
    ASSERT_TRUE(module.InitInstance());
    kDrawing drawing("Drawing", kScale(), ModuleEnvironment());
    kSettings& settings = drawing.Environment().Settings();
    EXPECT_EQ(&settings, &module.Environment().Settings());
    EXPECT_EQ(settings.FilePath(), dir.Path() + "\\qvd2xs.ini");
    EXPECT_EQ(GetArcPixelGap(settings), 7);
    {
        kDrawingEditWnd window(ModuleEnvironment());
        EXPECT_EQ(&window.GetSdc().Settings(), &settings);
        EXPECT_FALSE(window.GetSdc().m_bGrayInactiveLayers);
    }
    module.ExitInstance();
    SetDeliverable(Deliverable::DesktopProgram);
}

// The internet edition's module: its own profile and per-user folder, and its help file
// in the module's folder.
TEST(CDrawControlModuleTest, TheInternetEditionStartsWithItsProfileAndHelpFile)
{
    TempDir dir;
    ScopedEnv system("CORVANE_SYSTEM_DIR", dir.Path());
    CDrawControlModule module;
    module.SetEdition(CControlEdition::Internet());
    ASSERT_TRUE(module.InitInstance());
    EXPECT_EQ(&module.GetEdition(), &CControlEdition::Internet());
    EXPECT_EQ(GetDeliverable(), Deliverable::InternetControl);
    EXPECT_TRUE(IsControlBuild());
    EXPECT_EQ(module.Environment().Settings().FilePath(), dir.Path() + "\\qvd2xi.ini");
    EXPECT_EQ(module.Environment().Settings().GetDeliverable(), Deliverable::InternetControl);
    EXPECT_EQ(module.GetHelpFilePath(), module.GetModuleFolder() + "/qvdrawx.hlp");
    module.ExitInstance();
    SetDeliverable(Deliverable::DesktopProgram);
}

// The editor's Options command inside the control opens the options sheet the module's
// start installed, in its control form: no print page, the export page first.
TEST(CDrawControlModuleOptionsTest, TheEditorsOptionsCommandOpensTheControlsSheet)
{
    TempDir dir;
    ScopedEnv system("CORVANE_SYSTEM_DIR", dir.Path());
    CDrawControlModule module;
    ASSERT_TRUE(module.InitInstance());
    kDrawing drawing("Drawing", kScale(), ModuleEnvironment());
    QWidget frame;
    auto* window = new kDrawingEditWnd(ModuleEnvironment());
    ASSERT_TRUE(window->Create(nullptr, "Drawing", 0, QRect(0, 0, 400, 300), &frame, kDrawingEditWnd::kWindowId));
    window->SetDrawing(&drawing, nullptr);
    ScriptedBlockingUi ui;
    QStringList tabs;
    ui.dialogs.push_back([&tabs](QDialog& sheet) {
        if (auto* pages = sheet.findChild<QTabWidget*>()) {
            for (int i = 0; i < pages->count(); ++i)
                tabs << pages->tabText(i);
            tabs << QString::number(pages->currentIndex());
        }
        return IDCANCEL;
    });
    EXPECT_TRUE(window->OnCmdMsg(37005));
    EXPECT_EQ(tabs, QStringList({"Export", "Editor", "Text", "Streets", "Templates", "0"}));
    delete window;
    module.ExitInstance();
    SetDeliverable(Deliverable::DesktopProgram);
}

} // namespace
