// The image export dialog's own work: the extension a file type puts on the name, the
// name completed when accepted, the options dialog over the settings of one run, and the
// checks of the options' OK.
#include "ServicesWorld.h"
#include "common/model/CExportFileDialog.h"
#include "common/model/CImageExportDlg.h"
#include "platform/services/MessageSink.h"
#include "platform/services/StringTable.h"
#include "tests/support/common/model/RecordingDesktopShell.h"
#include "platform/profile/AppProfile.h"
#include <gtest/gtest.h>

namespace {

CExportFileDialog MakeDialog(kEnvironment& environment)
{
    const std::string filter = CExportFileDialog::FormatFilter();
    return CExportFileDialog(environment, nullptr, FALSE, nullptr, nullptr, CExportFileDialog::kExportFlags,
                             filter.c_str(), nullptr);
}

TEST(CExportFileDialog, FilterAndDefaultFormat)
{
    EXPECT_EQ(CExportFileDialog::FormatFilter(),
              "Windows Bitmap File (*.bmp)|*.bmp|JPEG File Interchange Format (*.jpg)|*.jpg|"
              "Tag Image File Format (*.tif)|*.tif|PC Paintbrush (*.pcx)|*.pcx|Truevision Targa (*.tga)|*.tga|"
              "Portable Network Graphics (*.png)|*.png|Windows Metafile (*.wmf)|*.wmf|"
              "Enhanced Metafile (*.emf)|*.emf||");
    EXPECT_EQ(CExportFileDialog::FormatIndex("bmp"), 1u);
    EXPECT_EQ(CExportFileDialog::FormatIndex("png"), 6u);
    EXPECT_EQ(CExportFileDialog::FormatIndex("wmf"), 7u);
    EXPECT_EQ(CExportFileDialog::FormatIndex("emf"), 8u);
    EXPECT_EQ(CExportFileDialog::FormatIndex("PNG"), 0u); // case counts
    EXPECT_EQ(CExportFileDialog::FormatIndex("*.png"), 0u);
    EXPECT_EQ(CExportFileDialog::FormatIndex(""), 0u);
}

// Another type picked: the typed name takes its extension.
TEST(CExportFileDialog, TypeChangePutsTheTypesExtensionOnTheName)
{
    ServicesWorld world;
    CExportFileDialog dlg = MakeDialog(world.Environment());
    struct Case {
        DWORD index;
        const char* typed;
        const char* shown; // empty: the name box keeps its text
    };
    const Case cases[] = {
        {2, "/home/u/plan.bmp", "/home/u/plan.jpg"},
        {2, "/home/u/plan", "/home/u/plan.jpg"},
        {4, "/home/u/plan", "/home/u/plan.pcx"},
        {4, "/home/u/plan. . ", "/home/u/plan.pcx"},
        {3, "/home/u/plan.old.png", "/home/u/plan.old.tif"},
        {7, "/home/u/site.v2/plan", "/home/u/site.v2/plan.wmf"},
        {1, "C:\\Scenes\\plan.jpg", "C:\\Scenes\\plan.bmp"},
        {6, "", ""},
        {0, "/home/u/plan.bmp", ""},
        {8, "/home/u/plan.bmp", "/home/u/plan.emf"},
        {9, "/home/u/plan.bmp", ""},
    };
    for (const Case& c : cases) {
        dlg.m_ofn.nFilterIndex = c.index;
        EXPECT_EQ(dlg.OnTypeChange(c.typed), c.shown) << c.index << " " << c.typed;
    }
}

// The accepted name: without an extension it gets the chosen type's; with one it is
// written as typed, whatever type is chosen.
TEST(CExportFileDialog, AcceptedNameGetsTheTypesExtensionOnlyWhenItHasNone)
{
    ServicesWorld world;
    CExportFileDialog dlg = MakeDialog(world.Environment());
    struct Case {
        DWORD index;
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {3, "/u/plan", "/u/plan.tif"},
        {1, "/u/plan", "/u/plan.bmp"},
        {1, "/u/plan. .", "/u/plan.bmp"},
        {1, "/u/plan.png", "/u/plan.png"},
        {5, "/u/plan.emf", "/u/plan.emf"},
        {6, "/u/site.v2/plan", "/u/site.v2/plan.png"},
        {0, "/u/plan", "/u/plan"},
    };
    for (const Case& c : cases) {
        dlg.m_ofn.nFilterIndex = c.index;
        EXPECT_EQ(dlg.CompletePath(c.typed), c.written) << c.index << " " << c.typed;
    }
}

// A name that cannot be written keeps the dialog open after a message box and does not
// become the dialog's file.
TEST(CExportFileDialog, FileNameOkKeepsTheDialogOpenWhenNothingIsWritten)
{
    TestEnvironment environment;
    MessageRecorder& messages = environment.RecordMessages();
    CExportFileDialog dlg = MakeDialog(environment);
    dlg.m_ofn.lpstrFile = "/u/old.bmp";
    dlg.m_ofn.nFilterIndex = 1;
    EXPECT_EQ(dlg.OnFileNameOK("/u/plan"), 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].type, UINT(MB_OK));
    EXPECT_EQ(dlg.m_ofn.lpstrFile, "/u/old.bmp");
}

// The options dialog shows the settings of the run in inches, starting where Tools >
// Options > Export does, and its OK replaces them; Cancel leaves them; a second opening,
// and the next export of the program's run whatever its type, shows what the first chose.
// Nothing is written to the profile.
TEST(CExportFileDialog, OptionsShowAndTakeTheSettingsOfTheRun)
{
    ServicesWorld world;
    RecordingDesktopShell shell;
    CExportFileDialog dlg = MakeDialog(shell.Environment());

    CImageExportDlg shown(world.Environment());
    shell.imageExportReplies.push_back([&](CImageExportDlg& options) {
        shown = options;
        options.m_strWidth = "9 in";
        return IDCANCEL;
    });
    dlg.OnOptions();
    // An empty "Export" section: what the options sheet shows for it.
    EXPECT_EQ(shown.m_strWidth, "7.5 in");
    EXPECT_EQ(shown.m_strHeight, "7.5 in");
    EXPECT_EQ(shown.m_strMargin, "0.1 in");
    EXPECT_EQ(shown.m_strResolution, "300");
    EXPECT_EQ(shown.m_strPalette, "256 Colors");
    EXPECT_EQ(shown.m_paletteTexts, (std::vector<std::string>{"256 Colors", "True Color"}));
    EXPECT_EQ(shown.m_bCompress, 1);
    EXPECT_EQ(dlg.m_nWidth, 19050); // Cancel kept it

    shell.imageExportReplies.push_back([](CImageExportDlg& options) {
        options.m_strWidth = "7 cm";
        options.m_strHeight = "3 in";
        options.m_strMargin = "0.5 cm";
        options.m_strResolution = "300";
        options.m_strPalette = "True Color";
        options.m_bCompress = 0;
        return IDOK;
    });
    dlg.OnOptions();
    EXPECT_EQ(dlg.m_nWidth, 7000);
    EXPECT_EQ(dlg.m_nHeight, 7620);
    EXPECT_EQ(dlg.m_nMargin, 500);
    EXPECT_EQ(dlg.m_nPPI, 300);
    EXPECT_EQ(dlg.m_nColorBits, 24);
    EXPECT_EQ(dlg.m_bCompress, 0);

    shell.imageExportReplies.push_back([&](CImageExportDlg& options) {
        shown = options;
        return IDCANCEL;
    });
    dlg.OnOptions();
    EXPECT_EQ(shown.m_strWidth, "2.8 in");
    EXPECT_EQ(shown.m_strHeight, "3 in");
    EXPECT_EQ(shown.m_strMargin, "0.2 in");
    EXPECT_EQ(shown.m_strResolution, "300");
    EXPECT_EQ(shown.m_strPalette, "True Color");
    EXPECT_EQ(shown.m_bCompress, 0);
    // Kept for the run: the next export starts from them; only the options sheet writes
    // the section.
    CExportFileDialog next = MakeDialog(shell.Environment());
    next.m_ofn.nFilterIndex = 4;
    EXPECT_EQ(next.m_nWidth, 7000);
    EXPECT_EQ(next.m_nHeight, 7620);
    EXPECT_EQ(next.m_nMargin, 500);
    EXPECT_EQ(next.m_nPPI, 300);
    EXPECT_EQ(next.m_nColorBits, 24);
    EXPECT_EQ(next.m_bCompress, 0);
    EXPECT_EQ(world.Store().Profile().GetString("Export", "Width", "none"), "none");
}

// A stored margin of 0.25 in shows with one decimal (0.2), and OK takes the shown value; a
// stored colour depth the list does not have shows as 256 colours; sizes that do not
// parse leave all three as they were.
TEST(CExportFileDialog, OptionsTakeWhatTheyShow)
{
    ServicesWorld world;
    world.ReloadProfile("[Export]\nMargin=0.25 in\nColorBits=1\nPPI=150\n");
    RecordingDesktopShell shell;
    CExportFileDialog dlg = MakeDialog(shell.Environment());
    EXPECT_EQ(dlg.m_nMargin, 635);
    std::string margin;
    std::string palette;
    shell.imageExportReplies.push_back([&](CImageExportDlg& options) {
        margin = options.m_strMargin;
        palette = options.m_strPalette;
        return IDOK;
    });
    dlg.OnOptions();
    EXPECT_EQ(margin, "0.2 in");
    EXPECT_EQ(palette, "256 Colors");
    EXPECT_EQ(dlg.m_nMargin, 508);
    EXPECT_EQ(dlg.m_nColorBits, 8);
    EXPECT_EQ(dlg.m_nPPI, 150);

    shell.imageExportReplies.push_back([](CImageExportDlg& options) {
        options.m_strWidth = "5 in";
        options.m_strHeight = "6 ft";
        options.m_strPalette = "Millions";
        return IDOK;
    });
    dlg.OnOptions();
    EXPECT_EQ(dlg.m_nWidth, 19050);
    EXPECT_EQ(dlg.m_nHeight, 19050);
    EXPECT_EQ(dlg.m_nMargin, 508);
    EXPECT_EQ(dlg.m_nColorBits, 8);
}

// OK's checks in their order: the message and the control that takes the focus.
TEST(CImageExportDlg, OkChecksTheSizesAndTheResolution)
{
    ServicesWorld world;
    struct Case {
        const char* width;
        const char* height;
        const char* margin;
        const char* resolution;
        UINT message;
        UINT focus;
    };
    const Case cases[] = {
        {"4 in", "4 in", "0.2 in", "100", 0, 0},
        {"4", "4 in", "0.2 in", "100", 0, 0}, // a bare number is the user's paper unit
        {"4 x", "4 in", "0.2 in", "100", 97, 1002},
        {"4 in", "four", "0.2 in", "100", 97, 1003},
        {"4 in", "4 in", "", "100", 97, 1006},
        {"1.5 in", "4 in", "0.3 in", "100", 35920, 1002},
        {"1.6 in", "4 in", "0.3 in", "100", 0, 0},
        {"4 in", "1.5 in", "0.3 in", "100", 35920, 1002},
        {"10 cm", "10 cm", "1 cm", "100", 0, 0},
        {"4 in", "4 in", "0.2 in", "24", 35890, 1004},
        {"4 in", "4 in", "0.2 in", "25", 0, 0},
        {"4 in", "4 in", "0.2 in", "1200", 0, 0},
        {"4 in", "4 in", "0.2 in", "1201", 35890, 1004},
        {"4 in", "4 in", "0.2 in", "abc", 35890, 1004},
        // Taken to 16 bits: 65636 is 100.
        {"4 in", "4 in", "0.2 in", "65636", 0, 0},
        // The size is checked before the resolution.
        {"1 in", "4 in", "0.2 in", "0", 35920, 1002},
    };
    for (const Case& c : cases) {
        TestEnvironment environment;
        MessageRecorder& messages = environment.RecordMessages();
        CImageExportDlg dlg(environment);
        dlg.m_strWidth = c.width;
        dlg.m_strHeight = c.height;
        dlg.m_strMargin = c.margin;
        dlg.m_strResolution = c.resolution;
        UINT focus = 99;
        EXPECT_EQ(dlg.OnOK(focus), c.message == 0) << c.width << " " << c.height << " " << c.resolution;
        EXPECT_EQ(focus, c.focus) << c.width << " " << c.height << " " << c.resolution;
        if (c.message) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].text, LoadString(c.message));
        } else {
            EXPECT_TRUE(messages.messages.empty());
        }
    }
}

} // namespace
