/*
 * Packs pictures into device independent bitmaps and checks that they come back unchanged, that
 * damaged ones are refused and that ImageMagick can read them. Sample makes the picture, Write
 * turns it into header, colour table and rows, and FileBytes puts a file header in front for
 * ReadFile and PackFile to take off again. Refusal shows as a null image, an empty vector or a
 * null block. The tests share helpers but no state; one needs the convert program and another the
 * corpus in the source tree at run time.
 */
#include "platform/gdi/PackedDib.h"
#include "ExternalImageTools.h"
#include "TempDir.h"
#include <QFile>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A small picture in colours of the fixed tables, so that every depth keeps them.
QImage Sample(int width = 13, int height = 7)
{
    // Steps of 3 through eight colours meet all of them in any eight neighbouring pixels of a row,
    // as 3 and 8 share no factor. The default width of 13 leaves rows in need of padding at every
    // depth below 32: at 24 bits, 39 bytes become 40.
    static const QRgb kColours[] = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00,
                                    0xFF0000FF, 0xFF808080, 0xFFFFFF00, 0xFF800080};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, kColours[(x * 3 + y * 5) % 8]);
    return image;
}

QImage BlackAndWhite(const QImage& image)
{
    // The expected 1-bit picture uses PackedDib's own nearest-colour choice, so it follows any
    // change made there. Index 0 stands for black, index 1 for white.
    QImage out = image.copy();
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, PackedDib::NearestIndex(PackedDib::StandardColours(1), image.pixel(x, y)) ? 0xFFFFFFFF
                                                                                                           : 0xFF000000);
    return out;
}

// Compares colour only: the top byte is masked off because formats differ in what they keep there.
// Sizes are compared first, so that no pixel is asked for outside b.
bool SamePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

// Puts each value at its byte offset in a zeroed block, in the machine's byte order. An offset
// need not be aligned, but offset + 4 must not exceed size, which is not checked here.
std::vector<BYTE> Bytes(std::initializer_list<std::pair<size_t, DWORD>> dwords, size_t size)
{
    std::vector<BYTE> out(size, 0);
    for (auto [at, value] : dwords)
        std::memcpy(out.data() + at, &value, 4);
    return out;
}

std::vector<BYTE> ReadAll(const std::string& path)
{
    // A file that cannot be opened gives an empty vector rather than an error.
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), {});
}

} // namespace

TEST(PackedDib, EveryDepthWritesAndReadsBackTheSamePixels)
{
    const QImage sample = Sample();
    struct Case { int bits; bool core; };
    // The 12-byte core header is tried only up to 24 bits; with 32 bits Write refuses it, as
    // checked after the loop.
    for (Case c : {Case{1, false}, Case{4, false}, Case{8, false}, Case{16, false}, Case{24, false},
                   Case{32, false}, Case{1, true}, Case{4, true}, Case{8, true}, Case{24, true}}) {
        SCOPED_TRACE(testing::Message() << c.bits << (c.core ? " core" : " info"));
        const std::vector<BYTE> packed = PackedDib::Write(sample, c.bits, c.core);
        ASSERT_FALSE(packed.empty());
        PackedDib::Layout layout;
        ASSERT_TRUE(PackedDib::Parse(packed.data(), packed.size(), layout));
        EXPECT_EQ(layout.headerSize, c.core ? 12u : 40u);
        // Only depths up to 8 bits carry a colour table, and it is a full one: 2, 16 or 256
        // entries.
        EXPECT_EQ(layout.colours, c.bits <= 8 ? 1 << c.bits : 0);
        // Nothing may follow the pixels. At 1 bit with the 40-byte header, the offset is 40 + 2 *
        // 4 = 48 and seven rows of 4 bytes make 76 in all.
        EXPECT_EQ(packed.size(), layout.bitsOffset + layout.imageBytes);
        const QImage back = PackedDib::Read(packed.data(), packed.size());
        // Five bits hold 0x80 as 16 of 31, which does not widen back to exactly 0x80, so only this
        // depth is compared with a tolerance.
        if (c.bits == 16) // five bits a colour
            EXPECT_EQ(ExternalImageTools::Mismatch(sample, back, 8), 0.0);
        else
            EXPECT_TRUE(SamePixels(back, c.bits == 1 ? BlackAndWhite(sample) : sample));
        // Written again: the same bytes.
        EXPECT_EQ(PackedDib::Write(back, c.bits, c.core), packed);
    }
    EXPECT_TRUE(PackedDib::Write(sample, 2).empty());
    EXPECT_TRUE(PackedDib::Write(sample, 32, true).empty());
    EXPECT_TRUE(PackedDib::Write(QImage(), 24).empty());
}

// A picture of several bands of rows, in the formats pictures come in: the packed pixels
// are those of the picture whatever its format, and the movable block holds the same bytes.
TEST(PackedDib, EveryFormatPacksItsPixelsAlsoIntoABlock)
{
    const QImage sample = Sample(300, 250);
    // Indexed8 loses nothing here, since the eight colours fit its table of 256.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                        QImage::Format_RGB888, QImage::Format_Indexed8}) {
        SCOPED_TRACE(static_cast<int>(format));
        const QImage image = sample.convertToFormat(format);
        const std::vector<BYTE> packed = PackedDib::Write(image, 24);
        EXPECT_TRUE(SamePixels(PackedDib::Read(packed.data(), packed.size()), sample));
        // The caller owns the block and has to free it. Its GlobalSize must be the exact packed
        // size, as the comparison below takes every byte of it.
        HGLOBAL block = PackedDib::WriteGlobal(image, 24);
        ASSERT_NE(block, nullptr);
        const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
        EXPECT_EQ(std::vector<BYTE>(bytes, bytes + GlobalSize(block)), packed);
        GlobalUnlock(block);
        GlobalFree(block);
    }
    EXPECT_EQ(PackedDib::WriteGlobal(QImage(), 24), nullptr);
}

TEST(PackedDib, BitFieldMasksAndFileOffsetAreHonoured)
{
    // 2 x 1 pixels of 16 bits in 5-6-5: pure red, pure green.
    std::vector<BYTE> packed = Bytes({{0, 40}, {4, 2}, {8, 1}, {16, 3}, {40, 0xF800}, {44, 0x07E0}, {48, 0x001F}}, 56);
    // Planes and bit count are 16-bit fields, so their low bytes are set singly instead of through
    // Bytes.
    packed[12] = 1;
    packed[14] = 16;
    // The three masks fill bytes 40 to 51, so the pixels start at 52. If the masks were ignored
    // and 5-5-5 assumed, 0x07E0 would come out with a little red in it.
    const WORD pixels[2] = {0xF800, 0x07E0};
    std::memcpy(packed.data() + 52, pixels, 4);
    QImage image = PackedDib::Read(packed.data(), packed.size());
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000);
    EXPECT_EQ(image.pixel(1, 0), 0xFF00FF00);

    // A file whose pixels lie behind a gap: only its offset finds them.
    std::vector<BYTE> dib = PackedDib::Write(Sample(3, 2), 24);
    std::vector<BYTE> file = PackedDib::FileBytes(dib);
    // A 24-bit picture has no colour table, so its pixels start at 14 + 40 = 54; six filler bytes
    // move them to 60. PackFile must drop the filler again to match dib.
    file.insert(file.begin() + 14 + 40, 6, 0xAA);
    const DWORD offset = 14 + 40 + 6;
    std::memcpy(file.data() + 10, &offset, 4);
    EXPECT_TRUE(SamePixels(PackedDib::ReadFile(file.data(), file.size()), Sample(3, 2)));
    EXPECT_EQ(PackedDib::PackFile(file.data(), file.size()), dib);
}

TEST(PackedDib, DamagedHeadersAreRefused)
{
    const std::vector<BYTE> good = PackedDib::FileBytes(PackedDib::Write(Sample(5, 3), 8));
    // The undamaged file has to load, or the refusals below would prove nothing about the single
    // change each case makes.
    ASSERT_FALSE(PackedDib::ReadFile(good.data(), good.size()).isNull());
    // Each case overwrites the field at a file offset, then cuts the file to keep bytes unless
    // that is SIZE_MAX. Offsets of 14 + k are field k of the info header.
    struct Case { const char* name; size_t at; DWORD value; size_t keep; };
    // The good file has 14 + 40 + 1024 bytes before its pixels and three rows of 8 bytes, 1102 in
    // all; "bits cut short" leaves 10 of those 24 pixel bytes.
    const Case cases[] = {
        {"not BM", 0, 0x4B50, SIZE_MAX},
        {"offset past the end", 10, 0x00100000, SIZE_MAX},
        {"offset inside the header", 10, 20, SIZE_MAX},
        {"header size beyond the block", 14, 0x7FFFFFFF, SIZE_MAX},
        {"unknown header size", 14, 20, SIZE_MAX},
        {"colours beyond the table's bits", 14 + 32, 257, SIZE_MAX},
        {"colours beyond the block", 14 + 32, 0x40000000, SIZE_MAX},
        {"huge width", 14 + 4, 0x7FFFFFFF, SIZE_MAX},
        {"zero height", 14 + 8, 0, SIZE_MAX},
        {"compressed", 14 + 16, 1, SIZE_MAX},
        {"bit fields on 8 bits", 14 + 16, 3, SIZE_MAX},
        {"bits cut short", 0, 0x4D42, 14 + 40 + 1024 + 10},
        {"header cut short", 0, 0x4D42, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> bad = good;
        // The signature is only two bytes; writing four would also damage the size field behind
        // it.
        if (c.at == 0)
            std::memcpy(bad.data(), &c.value, 2);
        else
            std::memcpy(bad.data() + c.at, &c.value, 4);
        if (c.keep != SIZE_MAX)
            bad.resize(c.keep);
        EXPECT_TRUE(PackedDib::ReadFile(bad.data(), bad.size()).isNull());
        EXPECT_TRUE(PackedDib::PackFile(bad.data(), bad.size()).empty());
    }
}

TEST(PackedDib, ImageMagickReadsTheFilesWritten)
{
    TempDir dir;
    const QImage sample = Sample(40, 24);
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        const std::string bmp = dir.File("sample" + std::to_string(bits) + ".bmp");
        const std::string png = dir.File("sample" + std::to_string(bits) + ".png");
        const std::vector<BYTE> file = PackedDib::FileBytes(PackedDib::Write(sample, bits));
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before convert opens it.
        std::ofstream(bmp, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
        // Going through a PNG leaves the decoding of the bitmap to ImageMagick.
        const QImage read = ExternalImageTools::Convert("convert", "'" + bmp + "' '" + png + "'", png);
        EXPECT_EQ(ExternalImageTools::Mismatch(bits == 1 ? BlackAndWhite(sample) : sample, read, 8), 0.0);
    }
}

TEST(PackedDib, SeedsOfTheFuzzCorpusReadOrFailCleanly)
{
    int read = 0, refused = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CORVANE_SOURCE_DIR "/tests/fuzz/corpus/dib")) {
        const std::vector<BYTE> bytes = ReadAll(entry.path().string());
        // The file name states the expected outcome: a new seed that must be refused needs one of
        // these prefixes.
        const bool bad = entry.path().filename().string().rfind("bad-", 0) == 0 ||
                         entry.path().filename().string().rfind("not-", 0) == 0;
        const QImage image = PackedDib::ReadFile(bytes.data(), bytes.size());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(image.isNull(), bad);
        ++(bad ? refused : read);
    }
    // An empty folder would pass the loop without a single check, so at least 11 readable and 6
    // refused seeds are required.
    EXPECT_GT(read, 10);
    EXPECT_GT(refused, 5);
}
