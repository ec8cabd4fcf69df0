/*
 * Checks reading, measuring and painting packed bitmaps held in global memory, and writing
 * metafiles with a placeable header. The helpers build bitmap headers by hand and send file bytes
 * through a real temporary file. Broken input has to give a null handle or false, and painting is
 * judged by single pixels of an image behind a device context.
 */
#include "common/application/DibHelpers.h"
#include "common/application/PlaceableMetafile.h"
#include "NotAFile.h"
#include "TempDir.h"
#include "platform/base/CFile.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/PackedDib.h"
#include <QImage>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Builds a zeroed 300 by 200 bitmap with room for the largest colour table, 256 entries of 4
// bytes. Size 40 gets the BITMAPINFOHEADER layout with 32-bit dimensions; any other size gets the
// BITMAPCOREHEADER layout, with 16-bit dimensions and no count of used colours.
std::vector<BYTE> Header(DWORD size, int bits, DWORD used = 0)
{
    std::vector<BYTE> dib(size + 1024, 0);
    std::memcpy(dib.data(), &size, 4);
    if (size == 40) {
        const DWORD width = 300, height = 200;
        std::memcpy(dib.data() + 4, &width, 4);
        std::memcpy(dib.data() + 8, &height, 4);
        // One byte is enough for the bit count, since the field is little-endian and the rest is
        // already zero.
        dib[14] = static_cast<BYTE>(bits);
        std::memcpy(dib.data() + 32, &used, 4);
    } else {
        const WORD width = 300, height = 200;
        std::memcpy(dib.data() + 4, &width, 2);
        std::memcpy(dib.data() + 6, &height, 2);
        dib[10] = static_cast<BYTE>(bits);
    }
    return dib;
}

// Passes the bytes through a file to ReadDIBFile; a handle that is not null belongs to the caller,
// who frees it.
HGLOBAL ReadFileBytes(const std::vector<BYTE>& bytes)
{
    TempDir dir;
    const std::string path = dir.File("picture.bmp");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // CFile opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    CFile file(path, CFile::modeRead);
    return ReadDIBFile(file);
}

} // namespace

TEST(DibHelpers, SizesColoursAndBitsOfBothHeaderForms)
{
    struct Case { DWORD header; int bits; DWORD used; WORD colours; WORD table; };
    // The table size is in bytes: 4 per colour behind the 40-byte header, 3 behind the 12-byte
    // one. Thus 12 used colours take 48 bytes and 256 core colours take 768. At 24 bits there is
    // no table, and the pixels follow the header directly.
    for (Case c : {Case{40, 1, 0, 2, 8}, Case{40, 4, 0, 16, 64}, Case{40, 8, 0, 256, 1024}, Case{40, 8, 12, 12, 48},
                   Case{40, 24, 0, 0, 0}, Case{12, 8, 0, 256, 768}, Case{12, 24, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.header << "/" << c.bits << "/" << c.used);
        std::vector<BYTE> dib = Header(c.header, c.bits, c.used);
        EXPECT_EQ(DIBWidth(dib.data()), 300u);
        EXPECT_EQ(DIBHeight(dib.data()), 200u);
        EXPECT_EQ(DIBNumColors(dib.data()), c.colours);
        EXPECT_EQ(DIBPaletteSize(dib.data()), c.table);
        EXPECT_EQ(FindDIBBits(dib.data()), dib.data() + c.header + c.table);
    }
}

TEST(DibHelpers, ReadDIBFileKeepsOnlyWellFormedBitmaps)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    const std::vector<BYTE> packed = PackedDib::Write(image, 24);
    std::vector<BYTE> file = PackedDib::FileBytes(packed);

    HGLOBAL block = ReadFileBytes(file);
    ASSERT_NE(block, nullptr);
    // The block holds the packed bitmap alone; the file header in front of it is not kept.
    ASSERT_EQ(GlobalSize(block), packed.size());
    EXPECT_EQ(std::memcmp(GlobalLock(block), packed.data(), packed.size()), 0);
    GlobalUnlock(block);
    GlobalFree(block);

    std::vector<BYTE> notBitmap = file;
    // A bitmap file starts with the letters BM.
    notBitmap[0] = 'P';
    EXPECT_EQ(ReadFileBytes(notBitmap), nullptr);
    // Five bytes are missing at the end, so the pixels are incomplete.
    std::vector<BYTE> cut(file.begin(), file.end() - 5);
    EXPECT_EQ(ReadFileBytes(cut), nullptr);
    std::vector<BYTE> badOffset = file;
    // Byte 10 of the file header holds the offset of the pixels; 65536 lies far beyond the end of
    // this 4 by 3 picture.
    const DWORD offset = 0x10000;
    std::memcpy(badOffset.data() + 10, &offset, 4);
    EXPECT_EQ(ReadFileBytes(badOffset), nullptr);
}

// A picture named by a pipe or a folder never reaches the reader: its file does not open.
TEST(DibHelpers, APictureThatIsAPipeOrAFolderIsRefusedAtOnce)
{
    TempDir dir;
    const ReaderDeadline deadline;
    for (const std::string& path : NotAFile(dir, "picture.bmp")) {
        CFile file;
        EXPECT_FALSE(file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) << path;
    }
}

TEST(DibHelpers, PaintDIBCopiesOrStretchesTheSourceRectangle)
{
    // Left half red, right half blue, 4 x 2.
    QImage picture(4, 2, QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            picture.setPixel(x, y, x < 2 ? 0xFFFF0000 : 0xFF0000FF);
    const std::vector<BYTE> packed = PackedDib::Write(picture, 24);
    // PaintDIB takes a global handle, the same form ReadDIBFile returns, so the packed bytes are
    // copied into such a block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, packed.size());
    std::memcpy(GlobalLock(block), packed.data(), packed.size());
    GlobalUnlock(block);

    QImage target(20, 10, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    CDC dc;
    ASSERT_TRUE(dc.CreateImageDC(&target, 96));
    PaintDIB(&dc, RECT{0, 0, 2, 2}, block, RECT{2, 0, 4, 2}); // unscaled: the blue half
    EXPECT_EQ(target.pixel(0, 0), 0xFF0000FF);
    EXPECT_EQ(target.pixel(1, 1), 0xFF0000FF);
    PaintDIB(&dc, RECT{10, 0, 18, 4}, block, RECT{0, 0, 4, 2}); // stretched twice
    EXPECT_EQ(target.pixel(10, 0), 0xFFFF0000);
    // Target x 17 is the last column of the stretched picture and maps to source x 3, in the blue
    // half.
    EXPECT_EQ(target.pixel(17, 3), 0xFF0000FF);
    // The right edge of a RECT is exclusive, so column 18 stays white.
    EXPECT_EQ(target.pixel(18, 0), 0xFFFFFFFF);
    // A null handle draws nothing and leaves the white fill.
    PaintDIB(&dc, RECT{0, 5, 4, 7}, nullptr, RECT{0, 0, 4, 2});
    EXPECT_EQ(target.pixel(0, 5), 0xFFFFFFFF);
    GlobalFree(block);
}

TEST(PlaceableMetafile, HeaderAndFile)
{
    const std::string header = PlaceableHeader(RECT{0, 0, 100, 100});
    ASSERT_EQ(header.size(), kPlaceableHeaderBytes);
    const unsigned char expected[22] = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 100, 0,
                                        100,  0,    0xA0, 0x05, 0, 0, 0, 0, 0xB1, 0x52};
    EXPECT_EQ(std::memcmp(header.data(), expected, 22), 0);
    // The box keeps the low 16 bits of each value.
    const std::string wide = PlaceableHeader(RECT{-1, 0x12345, 0, 0});
    // The box starts at byte 6 as little-endian words, left before top. Left -1 gives FF, and top
    // 0x12345 loses its leading 1 and is stored as 45 23.
    EXPECT_EQ(static_cast<unsigned char>(wide[6]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(wide[8]), 0x45);
    EXPECT_EQ(static_cast<unsigned char>(wide[9]), 0x23);

    TempDir dir;
    const BYTE bits[] = {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    HMETAFILE metafile = SetMetaFileBitsEx(sizeof(bits), bits);
    const std::string path = dir.File("picture.wmf");
    ASSERT_TRUE(WritePlaceableMetafile(metafile, RECT{0, 0, 100, 100}, path));
    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    // The metafile's own bytes must follow the header directly, with nothing added after them.
    EXPECT_EQ(written, header + std::string(reinterpret_cast<const char*>(bits), sizeof(bits)));
    DeleteMetaFile(metafile);
    // The handle was deleted just before, so there are no bits to write and the call reports
    // failure.
    EXPECT_FALSE(WritePlaceableMetafile(metafile, RECT{0, 0, 100, 100}, dir.File("none.wmf")));
    // Here the metafile is good, but the file cannot be created because its folder does not exist.
    EXPECT_FALSE(WritePlaceableMetafile(SetMetaFileBitsEx(sizeof(bits), bits), RECT{}, dir.File("no/folder.wmf")));
}
