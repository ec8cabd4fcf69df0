// The control module's start in a process of its own (its suite runs alone): the profile
// "qvd2xs.ini" in the system folder, the module's folder, the clipboard formats, the
// background brush and the coordinate limits of this (NT-family) platform.
#include "ScopedEnv.h"
#include "TempDir.h"
#include "control/CDrawControlModule.h"
#include "common/application/kSettings.h"
#include "platform/gdi/CBrush.h"
#include "platform/profile/AppProfile.h"
#include "platform/services/ClipboardFormats.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(CDrawControlModuleTest, StartSetsTheProfileFormatsBrushAndLimits)
{
    TempDir dir;
    ScopedEnv system("CORVANE_SYSTEM_DIR", dir.Path());
    CDrawControlModule module;
    ASSERT_TRUE(module.InitInstance());
    EXPECT_TRUE(module.InitInstance()) << "a second start changes nothing";

    EXPECT_EQ(GetProfileFilePath(), dir.Path() + "\\qvd2xs.ini");
    EXPECT_EQ(&TheApp(), &module.App());
    // In process the module's code is the test program's.
    EXPECT_EQ(module.GetModuleFolder(), std::filesystem::path(module.Com().GetModulePath()).parent_path().string());
    EXPECT_EQ(module.App().m_strProgramFolder, module.GetModuleFolder());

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
    SetTheApp(nullptr);
}

} // namespace
