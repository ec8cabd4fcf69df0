/*
 * Checks that print settings survive the trip through an MFC archive, can be copied, and are
 * filled from the settings store, the default printer and the print dialog's memory blocks. Store
 * and Load run Serialize in the two directions over a byte vector, and ExpectSame compares the
 * results field by field. The expected records are put together by hand with Short and Str, so a
 * change of the file format shows even when writer and reader change together. The PrinterDefaults
 * tests run on a fake printer list and a store whose profile text can be replaced midway.
 */
#include "ServicesWorld.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "platform/services/DevMode.h"
#include "platform/services/DevNames.h"
#include "platform/services/PaperCodes.h"
#include "platform/services/Printers.h"
#include "tests/platform/base/ArchiveTestSupport.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// Low byte first, as the archive writes a 16-bit value; the masks keep negative values right, so
// -1 gives FF FF.
Bytes Short(int16_t v)
{
    return {BYTE(v & 0xFF), BYTE((v >> 8) & 0xFF)};
}

// An archived string is a length byte followed by its characters. The single byte only serves
// short texts: from 255 characters on the archive uses a longer prefix.
Bytes Str(const std::string& s)
{
    return Concat({{BYTE(s.size())}, Text(s)});
}

// Taken by value because Serialize needs a modifiable object, while callers pass temporaries.
Bytes Store(kPrtSettingsDrawing settings)
{
    return StoreBytes([&](CArchive& ar) { settings.Serialize(ar); });
}

kPrtSettingsDrawing Load(const Bytes& bytes)
{
    kPrtSettingsDrawing settings;
    LoadBytes(bytes, [&](CArchive& ar) { settings.Serialize(ar); });
    return settings;
}

// A field added to the class must be added here too, or the round trips below will not notice its
// loss.
void ExpectSame(const kPrtSettingsDrawing& a, const kPrtSettingsDrawing& b)
{
    EXPECT_EQ(a.m_strPrinterName, b.m_strPrinterName);
    EXPECT_EQ(a.m_nOrientation, b.m_nOrientation);
    EXPECT_EQ(a.m_nPaperSource, b.m_nPaperSource);
    EXPECT_EQ(a.m_nPaperSize, b.m_nPaperSize);
    EXPECT_EQ(a.m_strTopMargin, b.m_strTopMargin);
    EXPECT_EQ(a.m_strBottomMargin, b.m_strBottomMargin);
    EXPECT_EQ(a.m_strLeftMargin, b.m_strLeftMargin);
    EXPECT_EQ(a.m_strRightMargin, b.m_strRightMargin);
}

kPrtSettingsDrawing Sample()
{
    kPrtSettingsDrawing s;
    s.m_strPrinterName = "Office Laser";
    s.m_nOrientation = DMORIENT_LANDSCAPE;
    // Source 4 and size 9 differ, as do the four margins, so two swapped fields cannot pass for
    // each other.
    s.m_nPaperSource = DMBIN_MANUAL; // 4
    s.m_nPaperSize = DMPAPER_A4;     // 9
    s.m_strTopMargin = "1 in";
    s.m_strBottomMargin = "0.5 in";
    s.m_strLeftMargin = "2 cm";
    s.m_strRightMargin = "3 cm";
    return s;
}

TEST(kPrtSettingsDrawing, DefaultRecordGoldenBytes)
{
    // Version 1, an empty printer name (length 0), three 16-bit fields of -1, then four empty
    // margins: 1 + 1 + 6 + 4 = 12 bytes.
    const Bytes expected = {0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                            0x00, 0x00, 0x00, 0x00};
    Bytes bytes = Store(kPrtSettingsDrawing());
    EXPECT_EQ(bytes, expected);
    ExpectSame(Load(bytes), kPrtSettingsDrawing());
}

TEST(kPrtSettingsDrawing, RecordHoldsPaperSizeBeforeSource)
{
    // The size goes first, 09 00 and then 04 00 for the source; swapping them would misread
    // existing records.
    const Bytes expected = Concat({{0x01}, Str("Office Laser"), Short(DMORIENT_LANDSCAPE),
                                   Short(DMPAPER_A4), Short(DMBIN_MANUAL), Str("1 in"),
                                   Str("0.5 in"), Str("2 cm"), Str("3 cm")});
    Bytes bytes = Store(Sample());
    EXPECT_EQ(bytes, expected);

    kPrtSettingsDrawing read = Load(bytes);
    ExpectSame(read, Sample());
    EXPECT_EQ(Store(read), bytes);
}

TEST(kPrtSettingsDrawing, AnyVersionByteReadsTheSameFields)
{
    Bytes bytes = Store(Sample());
    bytes[0] = 7;
    ExpectSame(Load(bytes), Sample());
}

TEST(kPrtSettingsDrawing, ObjectReferenceNamesTheClassWithSchema1)
{
    kPrtSettingsDrawing settings = Sample();
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&settings); });
    const std::string name = "kPrtSettingsDrawing";
    // A class met for the first time is written as the tag FFFF, the schema as a word, the name's
    // length as a word (19, so 13 00) and the name. The object's own record follows.
    Bytes head = Concat({{0xFF, 0xFF, 0x01, 0x00, BYTE(name.size()), 0x00}, Text(name)});
    // Fatal, because the slices below would run past the end of a shorter vector.
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + long(head.size())), head);
    EXPECT_EQ(Bytes(bytes.begin() + long(head.size()), bytes.end()), Store(settings));

    // ReadObject creates the object on the heap and the caller has to delete it.
    std::unique_ptr<CObject> read;
    LoadBytes(bytes, [&](CArchive& ar) {
        read.reset(ar.ReadObject(RUNTIME_CLASS(kPrtSettingsDrawing)));
    });
    ASSERT_NE(dynamic_cast<kPrtSettingsDrawing*>(read.get()), nullptr);
    ExpectSame(*static_cast<kPrtSettingsDrawing*>(read.get()), settings);
}

TEST(kPrtSettingsDrawing, CutRecordFailsCleanly)
{
    Bytes bytes = Store(Sample());
    // The cuts leave nothing, the version alone, three characters of the printer's name, and a
    // record short of its last character.
    for (size_t keep : {size_t(0), size_t(1), size_t(5), bytes.size() - 1}) {
        Bytes cut(bytes.begin(), bytes.begin() + long(keep));
        kPrtSettingsDrawing settings;
        EXPECT_THROW(LoadBytes(cut, [&](CArchive& ar) { settings.Serialize(ar); }),
                     CArchiveException)
            << keep;
    }
}

TEST(kPrtSettingsDrawing, CopyTakesAllFieldsAndSelfCopyChangesNothing)
{
    kPrtSettingsDrawing copy;
    copy.Copy(Sample());
    ExpectSame(copy, Sample());
    kPrtSettingsDrawing constructed(copy);
    ExpectSame(constructed, Sample());

    kPrtSettingsDrawing& self = copy;
    copy.Copy(self);
    ExpectSame(copy, Sample());
}

class PrinterDefaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The default printer is not the one the dialog block names, so a test can tell where a
        // name came from.
        printers.names = {"Office Laser", "Plotter"};
        printers.defaultName = "Plotter";
    }
    ServicesWorld world;
    FakePrinters printers;
};

TEST_F(PrinterDefaults, LoadDefaultsReadsPrintSettingsAndTheDefaultPrinter)
{
    kPrtSettingsDrawing expected;
    expected.m_strPrinterName = "Plotter";
    expected.m_nOrientation = 1;
    expected.m_nPaperSize = 1;
    expected.m_nPaperSource = 7;
    expected.m_strTopMargin = expected.m_strBottomMargin = "1 in";
    expected.m_strLeftMargin = expected.m_strRightMargin = "1 in";
    kPrtSettingsDrawing settings;
    EXPECT_TRUE(settings.LoadDefaults(world.Store()));
    ExpectSame(settings, expected);

    // Only the top and right margins are given, so the other two must still come out as 1 in. The
    // same object is loaded again, which shows that old values, the printer's name included, are
    // replaced.
    world.ReloadProfile("[Print]\nTopMargin=2 cm\nRightMargin=0.5 in\nOrientation=2\n"
                        "PaperSize=9\nPaperSource=4\n");
    printers.defaultName.clear();
    expected.m_strPrinterName = ""; // no default printer: an empty name, still success
    expected.m_nOrientation = 2;
    expected.m_nPaperSize = 9;
    expected.m_nPaperSource = 4;
    expected.m_strTopMargin = "2 cm";
    expected.m_strRightMargin = "0.5 in";
    EXPECT_TRUE(settings.LoadDefaults(world.Store()));
    ExpectSame(settings, expected);
}

TEST_F(PrinterDefaults, DialogBlocksOverrideOnlyTheFieldsTheirMaskNames)
{
    DEVMODE mode;
    mode.dmFields = DM_ORIENTATION;
    mode.dmOrientation = DMORIENT_LANDSCAPE;
    mode.dmPaperSize = DMPAPER_A3;       // not in the mask: ignored
    mode.dmDefaultSource = DMBIN_MANUAL; // not in the mask: ignored
    HGLOBAL devMode = CreateDevModeBlock(mode);
    HGLOBAL devNames = CreateDevNamesBlock("winspool", "Office Laser", "usb1");

    // Orientation comes from the mode block, the name from the names block, and the rest from the
    // store's defaults: size 1, source 7.
    kPrtSettingsDrawing settings(devMode, devNames, world.Store());
    EXPECT_EQ(settings.m_nOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(settings.m_nPaperSize, 1);
    EXPECT_EQ(settings.m_nPaperSource, 7);
    EXPECT_EQ(settings.m_strPrinterName, "Office Laser");
    EXPECT_EQ(settings.m_strTopMargin, "1 in");

    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE;
    WriteDevMode(devMode, mode);
    kPrtSettingsDrawing all(devMode, nullptr, world.Store());
    EXPECT_EQ(all.m_nPaperSize, DMPAPER_A3);
    EXPECT_EQ(all.m_nPaperSource, DMBIN_MANUAL);
    EXPECT_EQ(all.m_strPrinterName, "Plotter"); // no names block: the default printer

    kPrtSettingsDrawing none(nullptr, nullptr, world.Store());
    EXPECT_EQ(none.m_nOrientation, 1);
    EXPECT_EQ(none.m_strPrinterName, "Plotter");
    // The handles remain the caller's: the first block has served two constructors by now, so a
    // constructor must not free it.
    GlobalFree(devMode);
    GlobalFree(devNames);
}

} // namespace
