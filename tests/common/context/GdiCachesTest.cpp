/*
 * Checks the font record and the caches that hand out pens, brushes and fonts by key. The font
 * tests pin the stored bytes, the handling of heights and face names, and an equality that looks
 * at whole records, as the font cache does with its keys. The cache tests put a capacity in the
 * profile, have it read back, then call Find until entries are pushed out. Ownership is followed
 * by comparing GdiObjectTable::LiveObjects with a count taken before the cache existed, so an
 * object leaked or deleted too early shows up as a wrong number.
 */
#include "common/context/kBrushCache.h"
#include "common/context/kFontCache.h"
#include "common/context/kFontRec.h"
#include "common/context/Sdc.h"
#include "common/context/kPenCache.h"
#include "platform/base/CException.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/DCState.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/gdi/GdiObjectData.h"
#include "platform/gdi/GdiObjectTable.h"

#include "ServicesWorld.h"
#include "tests/common/geometry/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// Width 0 and a solid style are the defaults, so a test that only needs distinct keys can vary the
// colour alone.
LOGPEN LogPen(COLORREF colour, int width = 0, UINT style = PS_SOLID)
{
    LOGPEN p;
    p.lopnStyle = style;
    p.lopnWidth.x = width;
    p.lopnColor = colour;
    return p;
}

// Asks the pen object itself instead of the cache's key, so a pen that was remade or destroyed
// behind its key is noticed.
COLORREF ColourOf(CPen* pen)
{
    LOGPEN p;
    pen->GetLogPen(&p);
    return p.lopnColor;
}

// ---- kFontRec ---------------------------------------------------------------------------

// The stored record of a new font record, byte by byte.
Bytes NewFontRecordBytes()
{
    Bytes face(32, 0);
    std::memcpy(face.data(), "Arial", 5);
    // The fields add up to 1 + 4 + 16 + 8 + 32 = 61 bytes. Numbers are little-endian, so 10 FF FF
    // FF is 0xFFFFFF10, which is -240.
    return Concat({{1},                                     // class version
                   {0x10, 0xFF, 0xFF, 0xFF},                // height -240
                   Bytes(16, 0),                            // width, escapement, orientation, weight
                   Bytes(8, 0),                             // italic ... pitch and family
                   face});
}

TEST(FontRec, NewRecordIsTwelvePointArialAndStoresAsSixtyOneBytes)
{
    kFontRec rec;
    // Twenty height units make one point, and the sign is ignored: -240 gives 240 / 20 = 12.
    EXPECT_EQ(rec.PointSizeText(), "12");
    const Bytes stored = StoreBytes([&](CArchive& ar) { rec.Serialize(ar); });
    EXPECT_EQ(stored, NewFontRecordBytes());
    EXPECT_EQ(stored.size(), 61u);
}

TEST(FontRec, EveryFieldGoesToItsPlaceAndSurvivesWriteReadWrite)
{
    kFontRec rec;
    // The fields get values that differ from one another, so two fields swapped in Serialize would
    // change the bytes even if reading swapped them back.
    rec.lfHeight = -300;
    rec.lfWidth = 7;
    rec.lfEscapement = -900;
    rec.lfOrientation = 450;
    rec.lfWeight = 700;
    rec.lfItalic = 1;
    rec.lfUnderline = 2;
    rec.lfStrikeOut = 3;
    rec.lfCharSet = 4;
    rec.lfOutPrecision = 5;
    rec.lfClipPrecision = 16;
    rec.lfQuality = 6;
    rec.lfPitchAndFamily = 0x22;
    std::memset(rec.lfFaceName, 0, LF_FACESIZE);
    std::memcpy(rec.lfFaceName, "Liberation Sans", 15);
    rec.lfFaceName[20] = 'x'; // a byte behind the terminator belongs to the record too

    Bytes face(32, 0);
    std::memcpy(face.data(), "Liberation Sans", 15);
    face[20] = 'x';
    // The order is fixed by the stored format: five 32-bit numbers, eight single bytes, then the
    // face. The clip precision (16) comes before the quality (6).
    const Bytes expected = Concat({{1}, LeBytes<int32_t>(-300), LeBytes<int32_t>(7),
                                   LeBytes<int32_t>(-900), LeBytes<int32_t>(450),
                                   LeBytes<int32_t>(700), {1, 2, 3, 4, 5, 16, 6, 0x22}, face});
    const Bytes first = StoreBytes([&](CArchive& ar) { rec.Serialize(ar); });
    ASSERT_EQ(first, expected);

    kFontRec back;
    EXPECT_EQ(LoadBytes(first, [&](CArchive& ar) { back.Serialize(ar); }), 0u);
    EXPECT_TRUE(back == rec);
    // Writing the loaded record again has to give the same bytes, including the 'x' at face
    // position 20 that a string copy would lose.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { back.Serialize(ar); }), first);
    EXPECT_EQ(back.PointSizeText(), "15");
}

TEST(FontRec, DamagedRecordsReadSafely)
{
    // A face without a terminating zero is cut to 31 characters.
    Bytes noZero = NewFontRecordBytes();
    // The face starts at offset 1 + 4 + 16 + 8 = 29, so this fills all 32 of its bytes and leaves
    // no terminator.
    std::memset(noZero.data() + 29, 'A', 32);
    kFontRec rec;
    LoadBytes(noZero, [&](CArchive& ar) { rec.Serialize(ar); });
    EXPECT_EQ(std::string(rec.lfFaceName), std::string(31, 'A'));

    // A short record raises end-of-file instead of reading past the data.
    Bytes shortRecord = NewFontRecordBytes();
    // Forty bytes end inside the face: 29 bytes come before it, so only 11 of its 32 are present.
    shortRecord.resize(40);
    kFontRec other;
    EXPECT_EQ(ArchiveCauseOf([&] { LoadBytes(shortRecord, [&](CArchive& ar) { other.Serialize(ar); }); }),
              CArchiveException::endOfFile);

    // The most negative height still has a size.
    rec.lfHeight = INT_MIN;
    // The negation of INT_MIN does not fit an int, so the size can't be found by simply flipping
    // the sign in 32 bits. 2147483648 / 20 is 107374182.4, and the fraction is dropped.
    EXPECT_EQ(rec.PointSizeText(), "107374182");
}

TEST(FontRec, EqualityCoversEveryByteAndCopiesCarryThemAll)
{
    kFontRec a;
    kFontRec b;
    EXPECT_TRUE(a == b);
    // "Arial" fills positions 0 to 4 and its terminator is at 5. A comparison that stopped at the
    // terminator would still call the records equal.
    b.lfFaceName[10] = 'z'; // behind "Arial"'s terminator
    EXPECT_FALSE(a == b);

    LOGFONT plain;
    b.CopyTo(plain);
    // The copy must carry the 'z' behind the terminator as well, which is why the bytes are
    // compared and not the face as text.
    EXPECT_EQ(std::memcmp(&plain, &b, sizeof plain), 0);
    a.Assign(plain);
    EXPECT_TRUE(a == b);
    a.lfQuality = 1;
    EXPECT_FALSE(a == b);
}

TEST(FontRec, HeightsAreStoredAsCharacterHeights)
{
    const struct {
        int given;
        LONG stored;
    } cases[] = {{240, -240}, {-240, -240}, {0, 0}, {INT_MAX, -INT_MAX}, {INT_MIN, -INT_MAX}};
    // SetHeight makes the height negative whichever sign it is given, so 240 and -240 end up the
    // same. INT_MIN has no positive counterpart and is held at -INT_MAX, which can be negated
    // again.
    for (const auto& c : cases) {
        kFontRec font;
        font.SetHeight(c.given);
        EXPECT_EQ(font.lfHeight, c.stored) << c.given;
    }
}

TEST(FontRec, TheFaceReadsBackAsTheTextItWasSetFrom)
{
    const struct {
        std::string set, read;
    } cases[] = {
        {"Arial", "Arial"},
        {"Caf\xC3\xA9 Sans", "Caf\xC3\xA9 Sans"}, // one byte in the record, read back as UTF-8
        {std::string(40, 'x'), std::string(31, 'x')}, // cut to the record, its zero kept
        {"", ""},
    };
    for (const auto& c : cases) {
        kFontRec font;
        font.SetFaceName(c.set);
        EXPECT_EQ(font.FaceName(), c.read) << c.set;
    }
    // Thirty-two bytes without a terminator read as all thirty-two.
    kFontRec full;
    std::memset(full.lfFaceName, 'y', LF_FACESIZE);
    // The read has to stop at LF_FACESIZE by itself, because there is no zero in the array to end
    // it.
    EXPECT_EQ(full.FaceName(), std::string(LF_FACESIZE, 'y'));
}

// ---- caches ---------------------------------------------------------------------------

class GdiCacheTest : public ::testing::Test
{
protected:
    // Replaces the whole profile, so it has to run before the capacity is read. An empty value
    // leaves the CacheSize entry out, which is the "missing" case and not the same as a bad
    // number.
    void SetCacheSize(const std::string& value)
    {
        m_world.ReloadProfile(value.empty() ? "" : "[GDI]\nCacheSize=" + value + "\n");
    }

    ServicesWorld m_world;
};

TEST_F(GdiCacheTest, CapacityComesFromTheSettingAndOutOfRangeValuesAreRewritten)
{
    struct Case {
        const char* name;
        std::string setting;
        int capacity;
        bool rewritten;
    };
    // Capacities from 1 to 50 are kept. The values 0, -3 and 51 fall back to 10 and the 10 is
    // written to the profile, while a missing entry also gives 10 but writes nothing.
    const Case cases[] = {
        {"missing", "", 10, false},   {"zero", "0", 10, true},  {"negative", "-3", 10, true},
        {"above 50", "51", 10, true}, {"upper", "50", 50, false}, {"lower", "1", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCacheSize(c.setting);
        // A context takes the capacity for its three caches from the store it is given.
        Sdc sdc{m_world.Store()};
        EXPECT_EQ(sdc.PenCache().GetCapacity(), c.capacity);
        EXPECT_EQ(sdc.BrushCache().GetCapacity(), c.capacity);
        EXPECT_EQ(sdc.FontCache().GetCapacity(), c.capacity);
        // The file is read directly, so the check covers what was really saved and not just what
        // the store would answer.
        const std::string file = SettingsWorld::ReadFile(m_world.SharedPath());
        EXPECT_EQ(file.find("CacheSize=10") != std::string::npos, c.rewritten) << file;
    }
}

TEST_F(GdiCacheTest, LeastRecentlyUsedEntryGoesFirst)
{
    SetCacheSize("2");
    // Tests compare against this starting count, since objects may already exist before the cache
    // makes its own.
    const std::size_t before = GdiObjectTable::LiveObjects();
    {
        kPenCache cache;
        cache.SetCapacity(ReadGdiCacheCapacity(m_world.Store()));
        CPen* a = nullptr;
        CPen* b = nullptr;
        CPen* c = nullptr;
        CPen* again = nullptr;
        ASSERT_TRUE(cache.Find(LogPen(RGB(255, 0, 0)), a));
        ASSERT_TRUE(cache.Find(LogPen(RGB(0, 255, 0)), b));
        // Looking red up again moves it ahead of green. Without this hit red would be the oldest
        // entry and would be the one to go.
        ASSERT_TRUE(cache.Find(LogPen(RGB(255, 0, 0)), again));
        EXPECT_EQ(again, a); // a hit hands out the same object, nothing new is made
        EXPECT_EQ(GdiObjectTable::LiveObjects(), before + 2);
        ASSERT_TRUE(cache.Find(LogPen(RGB(0, 0, 255)), c));

        // B was the least recently used: A and C stay, C at the head.
        ASSERT_EQ(cache.GetCount(), 2);
        EXPECT_EQ(cache.Entries().front().object, c);
        EXPECT_EQ(cache.Entries().back().object, a);
        EXPECT_EQ(cache.Entries().back().key.lopnColor, RGB(255, 0, 0));
        // Blue was added and green removed, so the count is still two above the start.
        EXPECT_EQ(GdiObjectTable::LiveObjects(), before + 2);
        EXPECT_EQ(ColourOf(a), RGB(255, 0, 0));
        EXPECT_EQ(ColourOf(c), RGB(0, 0, 255));
    }
    // The cache's end deletes every object it made.
    EXPECT_EQ(GdiObjectTable::LiveObjects(), before);
}

TEST_F(GdiCacheTest, FailedCreationAtCapacityStillEvictsAndAddsNothing)
{
    SetCacheSize("2");
    const std::size_t before = GdiObjectTable::LiveObjects();
    kBrushCache cache;
    cache.SetCapacity(ReadGdiCacheCapacity(m_world.Store()));
    CBrush* brush = nullptr;
    LOGBRUSH solid;
    solid.lbStyle = BS_SOLID;
    solid.lbColor = RGB(1, 2, 3);
    ASSERT_TRUE(cache.Find(solid, brush));
    LOGBRUSH hatched;
    hatched.lbStyle = BS_HATCHED;
    hatched.lbHatch = HS_CROSS;
    ASSERT_TRUE(cache.Find(hatched, brush));

    LOGBRUSH bad;
    bad.lbStyle = 77; // no such brush style
    // Room is made before the new object is created. At capacity 2 the solid brush, as the oldest,
    // is already gone when creation fails, which leaves only the hatched one.
    EXPECT_FALSE(cache.Find(bad, brush));
    // The pointer still held the hatched brush from the lookup before, so a failed Find has to
    // clear it and not leave the old result behind.
    EXPECT_EQ(brush, nullptr);
    ASSERT_EQ(cache.GetCount(), 1);
    EXPECT_EQ(cache.Entries().front().key.lbStyle, UINT(BS_HATCHED));
    EXPECT_EQ(GdiObjectTable::LiveObjects(), before + 1);
}

TEST_F(GdiCacheTest, KeysAreWholeRecordsComparedByteForByte)
{
    kFontCache cache;
    cache.SetCapacity(ReadGdiCacheCapacity(m_world.Store()));
    kFontRec arial;
    kFontRec trailing = arial;
    trailing.lfFaceName[20] = 'q'; // differs only behind the face's terminator
    CFont* first = nullptr;
    CFont* second = nullptr;
    ASSERT_TRUE(cache.Find(arial, first));
    ASSERT_TRUE(cache.Find(trailing, second));
    EXPECT_NE(first, second);
    EXPECT_EQ(cache.GetCount(), 2);

    // The same values filled in another way, over a buffer that held other bytes, are
    // the same key: a record has no bytes outside its fields.
    alignas(LOGFONT) unsigned char buffer[sizeof(LOGFONT)];
    // The filler is not zero, so any byte the record left unset would differ from the first key
    // and cause a miss.
    std::memset(buffer, 0xCD, sizeof buffer);
    LOGFONT* rebuilt = new (buffer) LOGFONT;
    rebuilt->lfHeight = -240;
    // strncpy fills the rest of the 32 bytes with zeros. That matters here because the bytes
    // behind the terminator are part of the key.
    std::strncpy(rebuilt->lfFaceName, "Arial", LF_FACESIZE);
    CFont* third = nullptr;
    ASSERT_TRUE(cache.Find(*rebuilt, third));
    EXPECT_EQ(third, first);
    EXPECT_EQ(cache.GetCount(), 2);
}

TEST_F(GdiCacheTest, EntryPushedOutWhileNoContextHoldsItIsRemadeUnderItsHandle)
{
    SetCacheSize("1");
    const std::size_t before = GdiObjectTable::LiveObjects();
    {
        kPenCache pens;
        pens.SetCapacity(ReadGdiCacheCapacity(m_world.Store()));
        kBrushCache brushes;
        brushes.SetCapacity(ReadGdiCacheCapacity(m_world.Store()));
        CPen* red = nullptr;
        CPen* blue = nullptr;
        ASSERT_TRUE(pens.Find(LogPen(RGB(255, 0, 0)), red));
        // The handle is noted before the next Find, because that lookup pushes the red entry out
        // and red must not be used afterwards.
        const HGDIOBJ handle = red->m_hObject;
        ASSERT_TRUE(pens.Find(LogPen(RGB(0, 0, 255), 3), blue));
        // With capacity 1 blue takes red's place. No context has red selected, so its handle is
        // reused at once and nothing needs to be retired.
        EXPECT_EQ(blue->m_hObject, handle);
        EXPECT_EQ(ColourOf(blue), RGB(0, 0, 255));
        LOGPEN record;
        blue->GetLogPen(&record);
        // The width is checked as well as the colour, since remaking the object has to replace the
        // whole pen record.
        EXPECT_EQ(record.lopnWidth.x, 3);
        EXPECT_EQ(pens.GetRetiredCount(), 0);

        LOGBRUSH solid;
        solid.lbStyle = BS_SOLID;
        solid.lbColor = RGB(1, 2, 3);
        LOGBRUSH hatched;
        hatched.lbStyle = BS_HATCHED;
        hatched.lbHatch = HS_CROSS;
        hatched.lbColor = RGB(4, 5, 6);
        CBrush* first = nullptr;
        CBrush* second = nullptr;
        ASSERT_TRUE(brushes.Find(solid, first));
        const HGDIOBJ brushHandle = first->m_hObject;
        ASSERT_TRUE(brushes.Find(hatched, second));
        EXPECT_EQ(second->m_hObject, brushHandle);
        LOGBRUSH now;
        second->GetLogBrush(&now);
        EXPECT_EQ(now.lbStyle, UINT(BS_HATCHED));
        EXPECT_EQ(now.lbHatch, DWORD(HS_CROSS));
        // Each cache has one live object, a pen and a brush, although two of each were asked for.
        EXPECT_EQ(GdiObjectTable::LiveObjects(), before + 2);
    }
    EXPECT_EQ(GdiObjectTable::LiveObjects(), before);
}

TEST_F(GdiCacheTest, EntryEvictedWhileSelectedLivesUntilTheContextLetsItGo)
{
    SetCacheSize("1");
    const std::size_t before = GdiObjectTable::LiveObjects();
    // Declared outside the block so that the context outlives the cache, which the last checks
    // depend on.
    CDC dc;
    ASSERT_TRUE(dc.CreateRecordingDC());
    {
        kPenCache cache;
        cache.SetCapacity(ReadGdiCacheCapacity(m_world.Store()));
        CPen* red = nullptr;
        CPen* blue = nullptr;
        ASSERT_TRUE(cache.Find(LogPen(RGB(255, 0, 0), 2), red));
        CPen* original = dc.SelectObject(red);
        ASSERT_NE(original, nullptr);

        // Blue pushes red out while red is still selected: red stays whole.
        ASSERT_TRUE(cache.Find(LogPen(RGB(0, 0, 255)), blue));
        EXPECT_EQ(cache.GetCount(), 1);
        // An entry that is still selected moves to the retired list instead of being destroyed. It
        // no longer counts towards the capacity, so GetCount stays at 1 while two pens are alive.
        EXPECT_EQ(cache.GetRetiredCount(), 1);
        EXPECT_EQ(dc.GetCurrentPen(), red);
        EXPECT_EQ(ColourOf(red), RGB(255, 0, 0));
        EXPECT_EQ(dc.GetState()->pen->pen.lopnColor, RGB(255, 0, 0));
        EXPECT_TRUE(dc.LineTo(10, 10));
        EXPECT_EQ(GdiObjectTable::LiveObjects(), before + 2);

        // Once the context selects another pen, the next lookup destroys red.
        dc.SelectObject(blue);
        CPen* hit = nullptr;
        // This lookup is a hit and creates nothing, yet it still clears out retired pens that have
        // been let go.
        ASSERT_TRUE(cache.Find(LogPen(RGB(0, 0, 255)), hit));
        EXPECT_EQ(hit, blue);
        EXPECT_EQ(cache.GetRetiredCount(), 0);
        EXPECT_EQ(GdiObjectTable::LiveObjects(), before + 1);

        // The cache ends while blue is selected: the context keeps blue until it lets go.
        ASSERT_TRUE(cache.Find(LogPen(RGB(0, 255, 0)), hit));
        EXPECT_EQ(cache.GetRetiredCount(), 1);
    }
    // The colour is read from the context's state because the cache and the blue variable are both
    // gone. Green went with the cache, so blue is the one extra object left.
    EXPECT_EQ(dc.GetState()->pen->pen.lopnColor, RGB(0, 0, 255));
    EXPECT_EQ(GdiObjectTable::LiveObjects(), before + 1);
    // Selecting a stock pen releases the last hold on blue, and the count returns to where it
    // began.
    dc.SelectStockObject(BLACK_PEN);
    EXPECT_EQ(GdiObjectTable::LiveObjects(), before);
}

} // namespace
