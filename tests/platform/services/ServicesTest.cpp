/*
 * Checks the platform services that the program reaches through free functions: modifier keys,
 * printers, clipboard format numbers, fonts, the program's version and bitmap resources. The key
 * and printer fakes take effect by being constructed and give way when their scope ends, so those
 * tests note the address of the service found before and compare it afterwards. Format numbers and
 * bitmaps are registered outside the test's own objects, and the font tests need Liberation Sans
 * installed.
 */
#include "platform/services/ClipboardFormats.h"
#include "platform/services/FontFamilies.h"
#include "platform/services/ModifierKeys.h"
#include "platform/services/Printers.h"
#include "platform/services/ProgramInfo.h"
#include "platform/services/ResourceBitmap.h"
#include "TempDir.h"
#include <QImage>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(ModifierKeys, FakeAnswersWhileItLivesThenTheLiveStateReturns)
{
    IModifierKeys* live = &ModifierKeys();
    {
        FakeModifierKeys keys;
        keys.ctrl = true;
        keys.alt = true;
        EXPECT_TRUE(ModifierKeys().IsCtrlDown());
        EXPECT_TRUE(ModifierKeys().IsAltDown());
        EXPECT_FALSE(ModifierKeys().IsShiftDown());
        {
            // The innermost fake answers with its own state: Ctrl reads as up here although the
            // outer fake holds it down, and as down again once this one is gone.
            FakeModifierKeys inner;
            inner.shift = true;
            EXPECT_TRUE(ModifierKeys().IsShiftDown());
            EXPECT_FALSE(ModifierKeys().IsCtrlDown());
        }
        EXPECT_TRUE(ModifierKeys().IsCtrlDown());
    }
    EXPECT_EQ(&ModifierKeys(), live);
    // The offscreen test platform has no key held.
    EXPECT_FALSE(ModifierKeys().IsCtrlDown());
}

TEST(Printers, FakeListReplacesThePrintSystem)
{
    IPrinters* system = &Printers();
    {
        FakePrinters printers;
        printers.names = {"Office Laser", "Plotter"};
        printers.defaultName = "Plotter";
        EXPECT_EQ(Printers().DefaultPrinterName(), "Plotter");
        EXPECT_EQ(Printers().PrinterNames(), printers.names);
    }
    EXPECT_EQ(&Printers(), system);
}

TEST(ClipboardFormats, NamesGetStableNumbersOfTheirOwn)
{
    UINT doc = RegisterClipboardFormat("Test_Doc6");
    UINT shape = RegisterClipboardFormat("Test_Shape + docVer");
    // Registered formats start at 0xC000, so 0xBFFF below lies just outside the range, while
    // 0xFFFF lies inside it with no name given.
    EXPECT_GE(doc, 0xC000u);
    EXPECT_NE(doc, shape);
    EXPECT_EQ(RegisterClipboardFormat("Test_Doc6"), doc);
    EXPECT_EQ(RegisterClipboardFormat("TEST_DOC6"), doc);
    EXPECT_EQ(GetClipboardFormatName(shape), "Test_Shape + docVer");
    EXPECT_EQ(GetClipboardFormatName(0xBFFF), "");
    EXPECT_EQ(GetClipboardFormatName(0xFFFF), "");
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
}

TEST(FontFamilies, ScalableFamiliesHoldTheInstalledOutlineFontEachOnceWithoutItsFoundry)
{
    std::vector<std::string> families = ScalableFontFamilies();
    EXPECT_NE(std::find(families.begin(), families.end(), "Liberation Sans"), families.end());
    for (const std::string& family : families)
        EXPECT_EQ(std::count(families.begin(), families.end(), family), 1) << family;
    for (const std::string& family : families)
        EXPECT_EQ(FamilyWithoutFoundry(family), family);
    // A foundry is a bracketed part at the end with a name before it: brackets in the middle stay,
    // and a name that is all brackets is kept rather than emptied.
    EXPECT_EQ(FamilyWithoutFoundry("C059 [urw]"), "C059");
    EXPECT_EQ(FamilyWithoutFoundry("Odd [name] Sans"), "Odd [name] Sans");
    EXPECT_EQ(FamilyWithoutFoundry("[x]"), "[x]");
}

TEST(FontFamilies, AFaceResolvesToWhatTheFontSystemSubstitutes)
{
    EXPECT_EQ(SubstitutedFamily("Liberation Sans"), "Liberation Sans");
    EXPECT_EQ(SubstitutedFamily("Arial"), "Liberation Sans") << "its metric twin";
    EXPECT_FALSE(SubstitutedFamily("No Such Face 123").empty());
}

TEST(FontFamilies, ArialMeasuresLikeItsMetricTwin)
{
    const std::string text = "2 Way Left_";
    int arial = ScreenTextWidth("Arial", 9, text);
    // Two widths of zero would pass the next comparison, and this width is a divisor further down.
    EXPECT_GT(arial, 0);
    EXPECT_EQ(arial, ScreenTextWidth("Liberation Sans", 9, text));
    // Width grows with the height, in proportion within hinting.
    int large = ScreenTextWidth("Liberation Sans", 90, text);
    // Ten times the height may give 8.5 to 11.5 times the width: were the small text 50 wide, 425
    // to 575 would pass.
    EXPECT_NEAR(double(large) / arial, 10.0, 1.5);
    EXPECT_EQ(ScreenTextWidth("Liberation Sans", 0, text), 0);
    EXPECT_EQ(ScreenTextWidth("Liberation Sans", 9, ""), 0);
}

TEST(ProgramInfo, OnlyTheProgramsOwnFileCarriesAVersion)
{
    FileVersion version;
    ASSERT_TRUE(GetModuleFileVersion(ProgramModulePath(), version));
    EXPECT_EQ(version.major, 2);

    TempDir dir;
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(dir.File("other.so")) << "x";
    FileVersion none;
    EXPECT_FALSE(GetModuleFileVersion(dir.File("other.so"), none));
    EXPECT_FALSE(GetModuleFileVersion(dir.File("missing"), none));
    EXPECT_FALSE(GetModuleFileVersion("", none));
}

TEST(ResourceBitmap, LoadsOnlyRegisteredBitmaps)
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    SetBitmapResource(9125, image);

    ResourceBitmap bitmap;
    EXPECT_FALSE(bitmap.IsLoaded());
    EXPECT_FALSE(bitmap.LoadBitmap(9126));
    ASSERT_TRUE(bitmap.LoadBitmap(9125));
    EXPECT_EQ(bitmap.Width(), 8);
    EXPECT_EQ(bitmap.Height(), 4);
    EXPECT_EQ(bitmap.Image().pixel(0, 0), image.pixel(0, 0));

    // A null image takes the registration away. A fresh object then tries the load, so nothing
    // loaded earlier can answer.
    SetBitmapResource(9125, QImage());
    ResourceBitmap removed;
    EXPECT_FALSE(removed.LoadBitmap(9125));
}

} // namespace
