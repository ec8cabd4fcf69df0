/*
 * Tests the small application services: file helpers, modifier keys, the default printer, font
 * names, icon widths and the kAppEnv record. Input comes from temporary folders, fakes and
 * profiles that a test or its fixture creates as local objects, so each test sets up what it
 * needs. The icon tests share a fixture that measures a sample name, since their expected widths
 * depend on the font and not on fixed numbers.
 */
#include "platform/profile/CProfile.h"
#include "ServicesWorld.h"
#include "common/application/DefaultPrinter.h"
#include "common/application/FileServices.h"
#include "common/application/FontNames.h"
#include "common/application/IconMetrics.h"
#include "common/application/KeyState.h"
#include "common/application/kAppEnv.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/base/CSharedFile.h"
#include "platform/gdi/CBitmap.h"
#include "platform/services/FontFamilies.h"
#include "platform/services/ModifierKeys.h"
#include "platform/services/Printers.h"
#include "platform/services/ProgramInfo.h"
#include "platform/services/ResourceBitmap.h"
#include "platform/services/ScreenInfo.h"
#include <QImage>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include "ScreenAt96Dpi.h"
#include <gtest/gtest.h>

namespace {

// Bytes that differ from their neighbours: 3, 10, 17 and so on, wrapping at 256. As 7 is odd, the
// sequence repeats only after 256 bytes, so a copy shifted by a few bytes does not compare equal.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + 3) & 0xFF);
    return bytes;
}

// The length comes from the block itself, so comparing the result with the file's contents also
// checks that the block has exactly the file's size.
std::string BlockBytes(HGLOBAL block)
{
    std::string bytes(GlobalSize(block), '\0');
    if (!bytes.empty())
        std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
    GlobalUnlock(block);
    return bytes;
}

TEST(FileServices, WholeFileIntoMemory)
{
    TempDir dir;
    // An empty file must still give a block, not null. 2500 is no multiple of 1024, so a last part
    // shorter than that is covered too.
    for (size_t size : {size_t(0), size_t(1), size_t(1024), size_t(2500)}) {
        SCOPED_TRACE(size);
        const std::string contents = Pattern(size);
        SettingsWorld::WriteFile(dir.File("f.qvd"), contents);
        HGLOBAL block = ReadFileToGlobalMemory(dir.File("f.qvd"));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(BlockBytes(block), contents);
        // The block belongs to the caller, who must free it.
        GlobalFree(block);
    }
    // A missing file and a folder both give null, which keeps them apart from the empty file
    // above.
    EXPECT_EQ(ReadFileToGlobalMemory(dir.File("missing.qvd")), nullptr);
    EXPECT_EQ(ReadFileToGlobalMemory(dir.Path()), nullptr);
}

TEST(FileServices, CopyIntoSharedFileRewindsBoth)
{
    TempDir dir;
    SettingsWorld::WriteFile(dir.File("f.bin"), Pattern(3000));
    CFile file(dir.File("f.bin"), CFile::modeRead);
    // The 3000 bytes do not fit in one step of 512, so the memory file has to grow during the
    // copy.
    CSharedFile memFile(GMEM_MOVEABLE | GMEM_SHARE, 512);
    ASSERT_TRUE(CopyFileToSharedFile(file, memFile));
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(memFile.GetPosition(), 0u);
    EXPECT_EQ(memFile.GetLength(), 3000u);

    // A file that is not open fails inside the file layer: false, nothing thrown.
    CFile closed;
    CSharedFile other;
    EXPECT_FALSE(CopyFileToSharedFile(closed, other));
}

TEST(FileServices, ExistenceAndFolders)
{
    TempDir dir;
    SettingsWorld::WriteFile(dir.File("there.txt"), "x");
    std::filesystem::create_directory(dir.File("sub"));

    EXPECT_TRUE(FileExists(dir.File("there.txt")));
    EXPECT_FALSE(FileExists(dir.File("missing.txt")));
    EXPECT_FALSE(FileExists(dir.File("there.txt/below"))); // bad path
    EXPECT_FALSE(FileExists(""));
    // There, but not a file that opens for reading: it still exists.
    EXPECT_TRUE(FileExists(dir.File("sub")));
    // Stored texts with backslashes reach the same file.
    EXPECT_TRUE(FileExists(dir.Path() + "\\there.txt"));

    EXPECT_TRUE(IsDirectory(dir.File("sub")));
    EXPECT_TRUE(IsDirectory(dir.Path() + "\\sub"));
    EXPECT_FALSE(IsDirectory(dir.File("there.txt")));
    EXPECT_FALSE(IsDirectory(dir.File("missing")));
}

TEST(FileServices, ProgramVersionAndProfilePlace)
{
    // major starts at 0 so that the 2 expected below can only come from the call.
    WORD major = 0, minor = 9, build = 9, revision = 9;
    ASSERT_TRUE(GetFileVersion(ProgramModulePath(), major, minor, build, revision));
    EXPECT_EQ(major, 2);
    TempDir dir;
    SettingsWorld::WriteFile(dir.File("lib.so"), "x");
    // A file that exists but holds no version must give false, not zeros.
    EXPECT_FALSE(GetFileVersion(dir.File("lib.so"), major, minor, build, revision));

    SettingsWorld world;
    const CProfile profile = ProfileInWindowsDir("qvd2xs.ini", Deliverable::Control);
    EXPECT_EQ(profile.GetFilePath(), world.SharedPath("qvd2xs.ini"));
    EXPECT_EQ(profile.GetUserFilePath(), world.PerUserPath("qvd2xs.ini", "XS"));
}

TEST(KeyState, ModifierTestsReadTheKeyboardSource)
{
    FakeModifierKeys keys;
    // One key alone is set first, so a function that reads the wrong flag fails. The later changes
    // must show through the same fake, so no answer may be kept from an earlier call.
    keys.ctrl = true;
    EXPECT_TRUE(IsCtrlKeyDown());
    EXPECT_FALSE(IsAltKeyDown());
    EXPECT_FALSE(IsShiftKeyDown());
    keys.alt = true;
    keys.shift = true;
    EXPECT_TRUE(IsAltKeyDown());
    EXPECT_TRUE(IsShiftKeyDown());
}

TEST(DefaultPrinter, NameOfTheSystemsDefault)
{
    FakePrinters printers;
    // The default is the second name, so returning the first printer of the list would fail.
    printers.names = {"A", "B"};
    printers.defaultName = "B";
    std::string name;
    EXPECT_TRUE(GetDefaultPrinterName(name));
    EXPECT_EQ(name, "B");
    // Having no default printer still counts as success, but the name must be emptied: the old
    // text "stale" may not survive.
    printers.defaultName.clear();
    name = "stale";
    EXPECT_TRUE(GetDefaultPrinterName(name));
    EXPECT_EQ(name, "");
}

TEST(FontNames, ListIsFilledOnceWithTheOutlineFaces)
{
    const std::vector<std::string>& names = GetTrueTypeFontNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Liberation Sans"), names.end());
    // The same address means that the second call returns the same list and does not build a new
    // one.
    EXPECT_EQ(&GetTrueTypeFontNames(), &names);
}

class IconMetrics : public ::testing::Test
{
protected:
    // Members are built in the order of declaration, so the screen is set up before the world and
    // outlives it.
    ScreenAt96Dpi m_screen;
    // 7 points at 96 dpi: 9.33 pixels, rounded.
    static int NameWidth() { return ScreenTextWidth("Arial", 9, "2 Way Left_"); }

    ServicesWorld world;
};

TEST_F(IconMetrics, WidthsAddTheExpansion)
{
    EXPECT_EQ(GetIconCellWidth(world.Store()), kDefaultIconCellWidth);
    EXPECT_EQ(GetIconTextWidth(world.Store()), kDefaultIconTextWidth);
    // 70 + 5 = 75 for the cell and 60 + 5 = 65 for the text: one expansion is added to both
    // widths.
    world.ReloadProfile("[Symbols]\nIconCellWidth=70\nIconTextWidth=60\nIconTextExpansion=5\n");
    EXPECT_EQ(GetIconCellWidth(world.Store()), 75);
    EXPECT_EQ(GetIconTextWidth(world.Store()), 65);
}

TEST_F(IconMetrics, NarrowTextWidthIsExpandedByTheMeasuredName)
{
    // Makes sure that the name does not fit into 10 pixels plus the margin of 4; otherwise the
    // case would not test an expansion. For a name of 60 pixels the expansion is 60 - 10 + 4 = 54
    // and the text width 64.
    ASSERT_GT(NameWidth(), 14);
    world.WriteProfile("[Symbols]\nIconTextWidth=10\nIconTextExpansion=99\n");
    RecomputeIconTextExpansion(world.Store());
    EXPECT_EQ(world.Store().Profile().GetInt("Symbols", "IconTextExpansion", -1), NameWidth() - 10 + 4);
    EXPECT_EQ(GetIconTextWidth(world.Store()), NameWidth() + 4);
}

TEST_F(IconMetrics, WideTextWidthNeedsNoExpansion)
{
    // The old expansion of 99 must be replaced by a stored 0. Reading with the default -1 tells
    // that 0 from a key that is missing.
    world.WriteProfile("[Symbols]\nIconTextWidth=1000\nIconTextExpansion=99\n");
    RecomputeIconTextExpansion(world.Store());
    EXPECT_EQ(world.Store().Profile().GetInt("Symbols", "IconTextExpansion", -1), 0);
}

TEST_F(IconMetrics, MissingTextWidthKeepsThePalettesDefault)
{
    // Measuring must not leave another default for the palette's own read of the key.
    world.WriteProfile("[Fonts]\nSymbolNameHeight=14\n");
    RecomputeIconTextExpansion(world.Store());
    // 14 x 96 / 72 = 18.67, rounded to 19 pixels. If the name measures 80, the expansion is 80 -
    // 58 + 4 = 26, and the width is 58 + 26 = 84.
    const int wide = ScreenTextWidth("Arial", 19, "2 Way Left_"); // 14 pt at 96 dpi
    ASSERT_GT(wide, kDefaultIconTextWidth);
    // 58 plus the expansion measured against 58.
    EXPECT_EQ(GetIconTextWidth(world.Store()), wide + 4);
}

TEST(kAppEnv, VersionFlags)
{
    struct VersionCase {
        DWORD major, minor;
        BOOL win2000, winXP;
    };
    // Both flags mean "this version or later", so 5.1 sets both. 6.0 and 10.0 have a smaller minor
    // number than 5.1 and show that it counts only when the major number is 5.
    const VersionCase cases[] = {
        {4, 0, FALSE, FALSE}, {4, 10, FALSE, FALSE}, {5, 0, TRUE, FALSE},
        {5, 1, TRUE, TRUE},   {6, 0, TRUE, TRUE},    {10, 0, TRUE, TRUE},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        kAppEnv env;
        env.SetVersionFlags(c.major, c.minor);
        EXPECT_EQ(env.m_bWin2000, c.win2000);
        EXPECT_EQ(env.m_bWinXP, c.winXP);
    }
}

TEST(kAppEnv, InitFillsTheRecord)
{
    ServicesWorld world;
    world.WriteProfile("[WorldSettings]\nUnitType=1\n");
    kAppEnv env;
    EXPECT_FALSE(env.m_bInitialized);
    env.Init(world.Store());
    EXPECT_TRUE(env.m_bInitialized);
    EXPECT_EQ(env.m_strProgramFolder,
              std::filesystem::path(ProgramModulePath()).parent_path().string());
    EXPECT_TRUE(env.m_bWinXP); // this platform counts as a current NT system
    EXPECT_EQ(env.m_nUnitType, 1);
    EXPECT_TRUE(env.m_bMetric);

    // Writing the setting does not change the record by itself; RefreshUnitType reads it again,
    // returns it and brings the metric flag in line.
    world.Store().WriteInt("WorldSettings", "UnitType", 0);
    EXPECT_EQ(env.RefreshUnitType(world.Store()), 0);
    EXPECT_FALSE(env.m_bMetric);
}

TEST(kAppEnv, GetBitmapCachesWhatLoadsAndRetriesWhatDoesNot)
{
    constexpr WORD kId = 64991; // no resource of the program's
    // The destructor takes the test's bitmap out again even when an ASSERT leaves the test early,
    // so later tests do not find it.
    struct Registered {
        ~Registered() { SetBitmapResource(kId, QImage()); }
    } removeAtEnd;
    kAppEnv env;
    // A failed load must leave nothing in the cache; a remembered null would hide the bitmap
    // registered below.
    EXPECT_EQ(env.GetBitmap(kId), nullptr);
    EXPECT_TRUE(env.m_bitmaps.empty());

    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    SetBitmapResource(kId, image);
    CBitmap* bitmap = env.GetBitmap(kId);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_NE(bitmap->GetBitmap(&info), 0);
    EXPECT_EQ(info.bmWidth, 8);

    // Loaded once: the resource going away later leaves the record's bitmap.
    SetBitmapResource(kId, QImage());
    // The same pointer shows that the bitmap came from the cache. The size of 1 shows that neither
    // the failed first call nor the repeated one added an entry.
    EXPECT_EQ(env.GetBitmap(kId), bitmap);
    EXPECT_EQ(env.m_bitmaps.size(), 1u);
}

} // namespace
