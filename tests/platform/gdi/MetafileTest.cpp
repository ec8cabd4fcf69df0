/*
 * Draws one scene through three kinds of context, a raster image, a Windows metafile and an
 * enhanced metafile, and checks that they agree. The recorded scenes are closed and copied into
 * byte vectors, which the tests read in two ways: record by record against the file layout, and by
 * playing them onto a white image to compare with the raster drawing. The last test plays
 * deliberately broken copies of the same bytes. Scene, image size and 96 dpi are shared by all
 * three, so a change to DrawScene also changes the record counts expected further down.
 */
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CMetaFileDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/EmfBackEnd.h"
#include "platform/gdi/MetafilePlayer.h"
#include "platform/gdi/PackedDib.h"
#include "platform/gdi/WmfBackEnd.h"
#include "ExternalImageTools.h"
#include <QImage>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Image, metafile frame and playback rectangle all have this size, so playing back neither
// stretches nor shifts the scene.
constexpr int kWidth = 160;
constexpr int kHeight = 110;

// Shapes, styled lines, text, a clip and a bitmap: a bit of everything drawing code does.
void DrawScene(CDC& dc)
{
    CPen red(PS_SOLID, 3, RGB(255, 0, 0));
    CBrush blue(RGB(0, 0, 255));
    CPen* oldPen = dc.SelectObject(&red);
    CBrush* oldBrush = dc.SelectObject(&blue);
    dc.Rectangle(10, 10, 60, 40);
    dc.Ellipse(70, 10, 120, 50);
    CPen dashed(PS_DASH, 1, RGB(0, 0, 0));
    dc.SelectObject(&dashed);
    dc.SetBkMode(TRANSPARENT);
    const POINT zigzag[] = {{10, 60}, {60, 90}, {110, 60}, {150, 95}};
    dc.Polyline(zigzag, 4);
    CBrush hatch;
    hatch.CreateHatchBrush(HS_CROSS, RGB(0, 128, 0));
    dc.SelectObject(&hatch);
    dc.SelectStockObject(NULL_PEN);
    // The clip is smaller than the rectangle drawn next on all four sides, so a lost clip shows as
    // extra hatching around it.
    dc.IntersectClipRect(125, 5, 155, 30);
    dc.Rectangle(120, 0, 160, 50);
    // A null region lifts the clip; without this the text and the bitmap below would be cut away.
    dc.SelectClipRgn(nullptr);
    LOGFONT logFont;
    // A negative height asks for the character height rather than the height of the whole cell.
    logFont.lfHeight = -16;
    std::strcpy(logFont.lfFaceName, "Liberation Sans");
    CFont font;
    font.CreateFontIndirect(&logFont);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetTextColor(RGB(128, 0, 128));
    dc.TextOut(20, 92, "Corvane 42");
    dc.SelectObject(oldFont);
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(qRgb(255, 200, 0));
    // One odd pixel in a corner makes a flipped or mirrored bitmap visible.
    tile.setPixel(0, 0, qRgb(0, 0, 0));
    const std::vector<BYTE> dib = PackedDib::Write(tile, 24);
    PackedDib::Layout layout;
    PackedDib::Parse(dib.data(), dib.size(), layout);
    // Header and pixels are passed separately though they lie in one block, so the layout's offset
    // is needed to find the pixels. Each of the 4 x 4 pixels grows to 4 x 4 on the target.
    dc.StretchDIBits(130, 60, 16, 16, 0, 0, 4, 4, dib.data() + layout.bitsOffset,
                     reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, SRCCOPY, layout.imageBytes);
    // The context outlives this function's pens and brushes, so its own objects go back in before
    // those are destroyed.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

QImage White()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

QImage Raster()
{
    QImage image = White();
    CDC dc;
    EXPECT_TRUE(dc.CreateImageDC(&image, 96));
    DrawScene(dc);
    return image;
}

// Starts from the same white image and resolution as Raster, so any difference between the two
// comes from recording or playing.
QImage Played(const std::vector<BYTE>& bits)
{
    QImage image = White();
    CDC dc;
    EXPECT_TRUE(dc.CreateImageDC(&image, 96));
    EXPECT_TRUE(MetafilePlayer::PlayInto(dc, bits.data(), bits.size(), RECT{0, 0, kWidth, kHeight}));
    return image;
}

std::vector<BYTE> SceneWmf()
{
    CMetaFileDC dc;
    EXPECT_TRUE(dc.Create());
    DrawScene(dc);
    dc.SetFrame(RECT{0, 0, kWidth, kHeight});
    HMETAFILE metafile = dc.Close();
    // The bytes are copied out before the handle is deleted, and the caller gets a vector that no
    // longer depends on it.
    std::vector<BYTE> bits = MetafileBits(metafile);
    DeleteMetaFile(metafile);
    return bits;
}

// The reference context supplies the device that the recording is described against; the scene is
// not drawn on it.
std::vector<BYTE> SceneEmf(CDC& reference)
{
    CMetaFileDC dc;
    EXPECT_TRUE(dc.CreateEnhanced(&reference, "Corvane Draw"));
    DrawScene(dc);
    dc.SetFrame(RECT{0, 0, kWidth, kHeight});
    HENHMETAFILE metafile = dc.CloseEnhanced();
    std::vector<BYTE> bits = MetafileBits(metafile);
    DeleteEnhMetaFile(metafile);
    return bits;
}

// Copies the bytes because a record may start at an offset that is not a multiple of four. There
// is no bounds check here: the caller must make sure that four bytes remain.
DWORD Dword(const std::vector<BYTE>& bits, size_t at)
{
    DWORD value = 0;
    std::memcpy(&value, bits.data() + at, 4);
    return value;
}

WORD Word(const std::vector<BYTE>& bits, size_t at)
{
    WORD value = 0;
    std::memcpy(&value, bits.data() + at, 2);
    return value;
}

// The functions of a Windows metafile's records, in order, checking each size.
std::vector<WORD> WmfFunctions(const std::vector<BYTE>& bits)
{
    std::vector<WORD> functions;
    // Records begin after the 18-byte header. Each has a four-byte size, counted in 16-bit words,
    // and a two-byte function number.
    size_t at = 18;
    while (at + 6 <= bits.size()) {
        const DWORD words = Dword(bits, at);
        functions.push_back(Word(bits, at + 4));
        // The size counts its own three words. A smaller value must stop the walk, as a size of
        // zero would never move it forward.
        if (words < 3 || at + words * 2 > bits.size()) {
            ADD_FAILURE() << "record at " << at << " runs past the end";
            break;
        }
        at += words * 2;
    }
    // Ending exactly on the last byte shows that no record is short and nothing trails behind.
    EXPECT_EQ(at, bits.size());
    return functions;
}

// Unlike the older format, the header is itself a record, so the walk starts at 0. Each record
// holds its type and then its size in bytes, which covers these eight and is a multiple of four.
std::vector<DWORD> EmfTypes(const std::vector<BYTE>& bits)
{
    std::vector<DWORD> types;
    size_t at = 0;
    while (at + 8 <= bits.size()) {
        const DWORD size = Dword(bits, at);
        types.push_back(Dword(bits, at));
        if (Dword(bits, at + 4) < 8 || Dword(bits, at + 4) % 4 || at + Dword(bits, at + 4) > bits.size()) {
            ADD_FAILURE() << "record at " << at << " runs past the end";
            break;
        }
        (void)size;
        at += Dword(bits, at + 4);
    }
    EXPECT_EQ(at, bits.size());
    return types;
}

// Both arguments must yield the same T, which is why callers cast the record constants to WORD or
// DWORD.
template <class T>
int Count(const std::vector<T>& list, T value)
{
    return static_cast<int>(std::count(list.begin(), list.end(), value));
}

} // namespace

TEST(WmfBackEnd, WritesARecordForEveryCallInTheWindowOfItsFrame)
{
    const std::vector<BYTE> bits = SceneWmf();
    // The fixed offsets read below need a whole header, so a shorter result ends the test here.
    ASSERT_GT(bits.size(), 18u);
    EXPECT_EQ(Word(bits, 0), 1);      // in memory
    EXPECT_EQ(Word(bits, 2), 9);      // header words
    EXPECT_EQ(Word(bits, 4), 0x0300); // version
    EXPECT_EQ(Dword(bits, 6) * 2, bits.size());
    const std::vector<WORD> f = WmfFunctions(bits);
    ASSERT_GE(f.size(), 3u);
    EXPECT_EQ(f[0], WmfBackEnd::META_SETWINDOWORG);
    EXPECT_EQ(f[1], WmfBackEnd::META_SETWINDOWEXT);
    // Parameters are stored last one first, so y comes before x and height before width. The
    // origin record takes 6 + 4 = 10 bytes, which puts the extent record at 28.
    EXPECT_EQ(Word(bits, 18 + 6 + 2), 0); // origin x of the frame
    EXPECT_EQ(Word(bits, 28 + 6), kHeight);
    EXPECT_EQ(Word(bits, 28 + 8), kWidth);
    EXPECT_EQ(f.back(), WmfBackEnd::META_EOF);
    EXPECT_GE(Count(f, WORD(WmfBackEnd::META_CREATEPENINDIRECT)), 3);
    EXPECT_GE(Count(f, WORD(WmfBackEnd::META_CREATEBRUSHINDIRECT)), 2);
    // The scene creates no bitmap brush, so this one record stands for the hatch brush.
    EXPECT_EQ(Count(f, WORD(WmfBackEnd::META_DIBCREATEPATTERNBRUSH)), 1);
    EXPECT_EQ(Count(f, WORD(WmfBackEnd::META_CREATEFONTINDIRECT)), 1);
    EXPECT_EQ(Count(f, WORD(WmfBackEnd::META_EXTTEXTOUT)), 1);
    EXPECT_EQ(Count(f, WORD(WmfBackEnd::META_STRETCHDIB)), 1);
    // The scene calls neither SaveDC nor RestoreDC; the recorder has to add this pair itself.
    EXPECT_EQ(Count(f, WORD(WmfBackEnd::META_SAVEDC)), 1);
    EXPECT_EQ(Count(f, WORD(WmfBackEnd::META_RESTOREDC)), 1);
    EXPECT_EQ(Count(f, WORD(WmfBackEnd::META_INTERSECTCLIPRECT)), 1);
    // Replaced objects are deleted: only a pen, a brush and a font live at once.
    const int created = Count(f, WORD(WmfBackEnd::META_CREATEPENINDIRECT)) +
                        Count(f, WORD(WmfBackEnd::META_CREATEBRUSHINDIRECT)) +
                        Count(f, WORD(WmfBackEnd::META_DIBCREATEPATTERNBRUSH)) +
                        Count(f, WORD(WmfBackEnd::META_CREATEFONTINDIRECT));
    EXPECT_GE(Count(f, WORD(WmfBackEnd::META_DELETEOBJECT)), created - 3);
    // One more than the three in use, which leaves room for a new object made before the old one
    // is deleted.
    EXPECT_LE(Word(bits, 10), 4); // objects alive at most
}

TEST(WmfBackEnd, PlayedBackItDrawsWhatTheRasterContextDraws)
{
    const QImage raster = Raster();
    const QImage played = Played(SceneWmf());
    // Coverage looks at the played picture alone, while the mismatch sets it against the raster
    // one.
    EXPECT_GT(ExternalImageTools::Coverage(played), 0.1);
    EXPECT_LT(ExternalImageTools::Mismatch(raster, played, 60), 0.03);
}

TEST(EmfBackEnd, HeaderRecordsAndPlayBack)
{
    // Its 10 x 10 size differs from the scene's on purpose to the checks: the frame tested below
    // must come from SetFrame.
    QImage referenceImage(10, 10, QImage::Format_ARGB32_Premultiplied);
    CDC reference;
    ASSERT_TRUE(reference.CreateImageDC(&referenceImage, 96));
    const std::vector<BYTE> bits = SceneEmf(reference);
    const std::vector<DWORD> types = EmfTypes(bits);
    ASSERT_GE(types.size(), 2u);
    EXPECT_EQ(types.front(), EmfBackEnd::EMR_HEADER);
    EXPECT_EQ(types.back(), EmfBackEnd::EMR_EOF);
    EXPECT_EQ(Dword(bits, 40), EmfBackEnd::kSignature);
    EXPECT_EQ(Dword(bits, 48), bits.size());
    // The header's record count includes the header itself and the closing record.
    EXPECT_EQ(Dword(bits, 52), types.size());
    // The frame in 0.01 mm: 160 x 110 pixels at 96 dpi.
    EXPECT_EQ(Dword(bits, 32), 4233u);
    // 110 x 2540 / 96 = 2910.4, and the width gives 4233.3 in the same way.
    EXPECT_EQ(Dword(bits, 36), 2910u);
    // The description: "Corvane Draw" and two terminators, in UTF-16.
    const DWORD offset = Dword(bits, 64);
    EXPECT_EQ(Dword(bits, 60), 14u);
    std::u16string description;
    for (int i = 0; i < 12; ++i)
        description += static_cast<char16_t>(Word(bits, offset + 2 * i));
    EXPECT_EQ(description, u"Corvane Draw");
    EXPECT_EQ(Count(types, DWORD(EmfBackEnd::EMR_EXTCREATEFONTINDIRECTW)), 1);
    EXPECT_EQ(Count(types, DWORD(EmfBackEnd::EMR_EXTTEXTOUTW)), 1);
    EXPECT_EQ(Count(types, DWORD(EmfBackEnd::EMR_STRETCHDIBITS)), 1);
    EXPECT_EQ(Count(types, DWORD(EmfBackEnd::EMR_CREATEDIBPATTERNBRUSHPT)), 1);

    const QImage played = Played(bits);
    EXPECT_LT(ExternalImageTools::Mismatch(Raster(), played, 60), 0.05);
}

TEST(MetafilePlayer, DamagedPicturesDrawWhatTheyCanAndReadNothingOutside)
{
    QImage referenceImage(10, 10, QImage::Format_ARGB32_Premultiplied);
    CDC reference;
    ASSERT_TRUE(reference.CreateImageDC(&referenceImage, 96));
    for (const std::vector<BYTE>& good : {SceneWmf(), SceneEmf(reference)}) {
        // Cut anywhere, or with sizes and counts made huge: no crash, no read past the end.
        for (size_t cut = 0; cut < good.size(); cut += 29) {
            // Starts with an empty vector. The odd step of 29 puts cuts at even and odd offsets,
            // so they also fall inside fields.
            std::vector<BYTE> bits(good.begin(), good.begin() + static_cast<long>(cut));
            QImage image = White();
            CDC dc;
            ASSERT_TRUE(dc.CreateImageDC(&image, 96));
            // The result is ignored, since a damaged picture may still be partly playable.
            MetafilePlayer::PlayInto(dc, bits.data(), bits.size(), RECT{0, 0, kWidth, kHeight});
        }
        for (size_t at = 0; at + 4 <= good.size(); at += 14) {
            // A new copy each round keeps the damage to one place at a time.
            std::vector<BYTE> bits = good;
            // Positive as a signed number, a multiple of four, and still within 32 bits when
            // doubled from words to bytes, so simple checks on sign or alignment do not catch it.
            const DWORD huge = 0x7FFFFFF0;
            std::memcpy(bits.data() + at, &huge, 4);
            QImage image = White();
            CDC dc;
            ASSERT_TRUE(dc.CreateImageDC(&image, 96));
            MetafilePlayer::PlayInto(dc, bits.data(), bits.size(), RECT{0, 0, kWidth, kHeight});
        }
    }
    const BYTE junk[] = {1, 2, 3};
    QImage image = White();
    CDC dc;
    ASSERT_TRUE(dc.CreateImageDC(&image, 96));
    // Three bytes cannot hold a header of either format, so here failure must be reported.
    EXPECT_FALSE(MetafilePlayer::PlayInto(dc, junk, sizeof(junk), RECT{0, 0, 10, 10}));
}
