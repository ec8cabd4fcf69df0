/*
 * Checks the picture writers and readers against outside references: Qt's own JPEG writer,
 * ImageMagick, hand-worked byte sequences and header fields read straight from the files. Two
 * generated pictures feed the tests, one of few colours that must survive exactly and one of many
 * that exercises rounding and lossy paths. Pixels go either to an encoder, which returns bytes or
 * hands parts to a callback, or to a destination that is opened, optionally given a resolution,
 * written once and closed. Closing decides whether a file appears, so the tests read a file only
 * after the close. Files live in a TempDir made by each test that needs one.
 */
#include "ExternalImageTools.h"
#include "TempDir.h"
#include "platform/gdi/PackedDib.h"
#include "platform/imaging/BmpEncoder.h"
#include "platform/imaging/ISDest.h"
#include "platform/imaging/ISource.h"
#include "platform/imaging/JpegEncoder.h"
#include "platform/imaging/MedianCutQuantizer.h"
#include "platform/imaging/PcxEncoder.h"
#include "platform/imaging/QtImageEncoder.h"
#include "platform/imaging/TiffEncoder.h"
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <array>
#include <functional>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace {

using Bytes = std::vector<BYTE>;

// What ImageMagick's identify says of the file: format, width, height, compression
// and class.
std::string Identify(const std::string& path)
{
    // The fields are separated by spaces so that a caller can pull them apart with stream
    // extraction. The class is the first word of what %r prints, so it has to stay last here.
    return ExternalImageTools::Identify(path, "%m %w %h %C %r");
}

// RGB pixels of the image, rows top first.
Bytes RgbOf(const QImage& image)
{
    // Converting first gives every source format the same three bytes a pixel, in the order red,
    // green, blue.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Bytes out;
    // Rows are copied one by one because QImage pads each scan line to four bytes: a row 9 pixels
    // wide has 27 bytes of colour in a line of 28, and the padding must not reach the result.
    for (int y = 0; y < rgb.height(); ++y)
        out.insert(out.end(), rgb.constScanLine(y), rgb.constScanLine(y) + rgb.width() * 3);
    return out;
}

// A picture of few colours (lines, a filled box, runs long and short) on white, odd
// sizes so rows need padding.
QImage Drawing(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::white);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The first test that matches wins, so the lines cross the box. The second line starts
            // at the top right and moves left one pixel every two rows. The grey pixels stand 11
            // apart in a row, which breaks up the white runs. A PCX byte with both top bits set is
            // a run count, so a lone 0xC5 has to be stored as the pair 0xC1, 0xC5.
            if (x == y || x == width - 1 - y / 2)
                image.setPixel(x, y, qRgb(200, 0, 0));
            else if (x > width / 2 && y > height / 2 && x < width - 3)
                image.setPixel(x, y, qRgb(0, 0, 255));
            else if ((x * 7 + y * 3) % 11 == 0)
                image.setPixel(x, y, qRgb(0xC5, 0xC5, 0xC5)); // bytes PCX must escape
        }
    }
    return image;
}

// A smooth picture of thousands of colours.
QImage Gradient(int width, int height)
{
    // Red runs from 0 to 255 across and green from 0 to 255 down, while blue follows the sum of
    // both. The divisors are width - 1 and height - 1, so both sides must be at least 2.
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / (width - 1), y * 255 / (height - 1), (x + y) * 127 / (width + height)));
    return image;
}

// What Qt's image writer makes of the image as a JPEG file at the quality.
Bytes QtJpeg(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // A failed write gives an empty result. The tests also check that the encoder's own bytes are
    // not empty or compare a known size, so two failures cannot pass as a match.
    if (!writer.write(image))
        return {};
    return Bytes(bytes.begin(), bytes.end());
}

// The encoder writes the bytes Qt's writer writes, from RGB pixels and from 32-bit rows
// read where they lie; premultiplied rows that are not all opaque are converted a band at
// a time as packed bitmaps convert them. Pictures it cannot write give nothing.
TEST(JpegEncoder, WritesWhatQtsWriterWrites)
{
    // At this width a band is 109 rows: the translucent rows make one band of five convert.
    const UINT width = 300, height = 500;
    // One set of pixels is kept in three forms: packed RGB bytes, opaque 32-bit rows, and a
    // premultiplied page with a translucent patch.
    const QImage gradient = Gradient(width, height);
    const Bytes rgb = RgbOf(gradient);
    const RasterPicture picture{rgb.data(), width, height, nullptr};
    QImage page = gradient.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Rows 240 to 249 fall inside the third band, which covers rows 218 to 326, so the bands
    // before and after it stay opaque and can be read directly.
    for (int y = 240; y < 250; ++y)
        for (int x = 0; x < 60; ++x)
            page.setPixelColor(x, y, QColor(200, 40, 90, 100));
    for (const int quality : {25, 75, 100}) {
        SCOPED_TRACE(quality);
        const Bytes fromRgb = JpegEncoder::Encode(picture, quality);
        ASSERT_FALSE(fromRgb.empty());
        EXPECT_EQ(fromRgb, QtJpeg(gradient, quality));
        EXPECT_EQ(JpegEncoder::Encode(gradient.convertToFormat(QImage::Format_RGB32), quality), fromRgb);
        // The reference flattens the whole page at once while the encoder converts only the band
        // that needs it. Equal bytes show that the switch between the two ways leaves no trace at
        // the band edges.
        EXPECT_EQ(JpegEncoder::Encode(page, quality), QtJpeg(page.convertToFormat(QImage::Format_RGB32), quality));
    }

    // JPEG stores width and height in 16 bits, so 70000 is beyond the largest side of 65535. The
    // buffer really holds that many pixels, which leaves the width as the only ground for refusal.
    const Bytes wide(70000 * 3, 0x80);
    const std::array<RGBQUAD, 256> palette{};
    // Quality runs from 1 to 100, and both neighbours of that range are refused. A picture with a
    // palette is refused too, as is a null image.
    EXPECT_TRUE(JpegEncoder::Encode(picture, 0).empty());
    EXPECT_TRUE(JpegEncoder::Encode(picture, 101).empty());
    EXPECT_TRUE(JpegEncoder::Encode(RasterPicture{rgb.data(), width, height, palette.data()}, 75).empty());
    EXPECT_TRUE(JpegEncoder::Encode(RasterPicture{wide.data(), 70000, 1, nullptr}, 75).empty());
    EXPECT_TRUE(JpegEncoder::Encode(QImage(), 75).empty());
}

// One translucent pixel anywhere in a band, in a full block of pixels or among the last
// few of its row, makes that band convert.
TEST(JpegEncoder, OneTranslucentPixelMakesItsBandConvert)
{
    const int width = 300;
    // With 40 rows the picture fits in a single band at this width, so one translucent pixel sends
    // all of it through the conversion.
    const int height = 40;
    const QImage opaque = Gradient(width, height).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const Bytes direct = JpegEncoder::Encode(opaque, 75);
    ASSERT_EQ(direct, QtJpeg(opaque.convertToFormat(QImage::Format_RGB32), 75));
    // The columns sit on the edges of groups of 16 pixels. A row of 300 is 18 full groups and 12
    // pixels over: 0 and 15 bound the first group, 16 opens the second, 287 closes the last full
    // one, and 288 and 299 bound the remainder. Rows 0 and 39 are the first and last of the band.
    for (const QPoint at : {QPoint(0, 0), QPoint(15, 3), QPoint(16, 20), QPoint(287, 39), QPoint(288, 7),
                            QPoint(299, 39)}) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        QImage page = opaque;
        page.setPixelColor(at, QColor(200, 40, 90, 100));
        const Bytes encoded = JpegEncoder::Encode(page, 75);
        EXPECT_EQ(encoded, QtJpeg(page.convertToFormat(QImage::Format_RGB32), 75));
        // Without this check a pixel that the encoder overlooked could go unnoticed if it happened
        // not to change the file.
        EXPECT_NE(encoded, direct);
    }
}

// A file larger than the encoder's buffer goes out in parts, in order: the parts make the
// file Qt's writer makes, straight into the destination; a part refused stops the
// encoder, and a destination whose picture never ended leaves no file.
TEST(JpegEncoder, HandsTheFileOverInParts)
{
    // Noise compresses badly: the file is several buffers long.
    QImage noise(401, 257, QImage::Format_RGB32);
    // The fixed seed makes the same noise on each run. Unsigned arithmetic wraps by definition,
    // and the shift takes the upper 24 bits as colour because the low bits of such a generator
    // repeat quickly.
    std::uint32_t seed = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            noise.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    const Bytes expected = QtJpeg(noise, 100);
    // Makes sure the picture is large enough for the checks on parts below to mean something.
    ASSERT_GT(expected.size(), 3u * 65536u);

    std::vector<size_t> sizes;
    Bytes joined;
    // The callback must copy what it needs before it returns, as it does here; returning true asks
    // for the next part.
    ASSERT_TRUE(JpegEncoder::Encode(noise, 100, [&](const BYTE* part, size_t size) {
        sizes.push_back(size);
        joined.insert(joined.end(), part, part + size);
        return true;
    }));
    EXPECT_GT(sizes.size(), 3u);
    EXPECT_EQ(joined, expected);

    TempDir dir;
    const std::string path = dir.File("noise.jpg");
    HISDEST dest = ISOpenFileDest(path);
    ASSERT_NE(dest, nullptr);
    // The same file now goes through the destination, so the parts end up on disk instead of in
    // memory.
    EXPECT_TRUE(ISWriteImageToJPG(dest, noise, 100));
    EXPECT_TRUE(ISCloseDest(dest));
    EXPECT_EQ(ExternalImageTools::FileBytes(path), std::string(expected.begin(), expected.end()));

    int calls = 0;
    // The first call returns true and the second false. The encoder must report failure and must
    // not call a third time.
    EXPECT_FALSE(JpegEncoder::Encode(noise, 100, [&](const BYTE*, size_t) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2) << "nothing is handed over after a refused part";

    ISDest unfinished;
    ASSERT_TRUE(unfinished.Open(dir.File("unfinished.jpg")));
    // The part itself is accepted, but EndPicture is not called, so the destination holds an
    // unfinished picture and Close has to report that.
    EXPECT_TRUE(unfinished.WritePart(expected.data(), 100));
    EXPECT_FALSE(unfinished.Close());
    EXPECT_FALSE(ExternalImageTools::FileExists(dir.File("unfinished.jpg")));

    ISDest parts;
    ASSERT_TRUE(parts.Open(dir.File("parts.jpg")));
    // Refusing to end an empty picture does not spoil the destination: the parts that follow are
    // still accepted and make a complete file.
    EXPECT_FALSE(parts.EndPicture()) << "no bytes, no picture";
    EXPECT_TRUE(parts.WritePart(expected.data(), 100));
    EXPECT_TRUE(parts.WritePart(expected.data() + 100, expected.size() - 100));
    EXPECT_TRUE(parts.EndPicture());
    // The refused byte must not be added either, since the file is compared with the expected
    // bytes after Close.
    EXPECT_FALSE(parts.WritePart(expected.data(), 1)) << "one picture a destination";
    EXPECT_TRUE(parts.Close());
    EXPECT_EQ(ExternalImageTools::FileBytes(dir.File("parts.jpg")), std::string(expected.begin(), expected.end()));
}

// The file an image's PNG writer leaves at the path with its resolution, or "" when
// nothing was written.
std::string WrittenFile(const std::string& path, UINT pixelsPerInch, const std::function<BOOL(HISDEST)>& write)
{
    HISDEST dest = ISOpenFileDest(path);
    if (!dest)
        return "";
    // The resolution has to be set before the picture is written. When setting it fails, the short
    // circuit skips the write.
    const bool written = ISSetDestResolution(dest, pixelsPerInch) && write(dest);
    // ISCloseDest stands first so that it runs even when the write failed; with the operands
    // swapped a failure would leave the destination open.
    return ISCloseDest(dest) && written ? ExternalImageTools::FileBytes(path) : "";
}

// An image's pixels make the PNG file their RGB pixels make: 32-bit colour rows and
// opaque premultiplied rows read where they lie, translucent ones converted as packed
// bitmaps convert them, odd widths, few colours and many. A part the destination cannot
// take fails the writer.
TEST(QtImageEncoder, WritesAnImageAsItsRgbPixels)
{
    TempDir dir;
    QImage translucent = Gradient(300, 200).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Only rows 90 to 94 have translucent pixels, and only their first 60 columns, so most of this
    // picture is still opaque.
    for (int y = 90; y < 95; ++y)
        for (int x = 0; x < 60; ++x)
            translucent.setPixelColor(x, y, QColor(200, 40, 90, 100));
    const struct
    {
        const char* name;
        QImage image;
    } cases[] = {
        {"gradient-page", Gradient(300, 200).convertToFormat(QImage::Format_ARGB32_Premultiplied)},
        {"gradient-rgb32", Gradient(301, 7).convertToFormat(QImage::Format_RGB32)},
        {"drawing-page", Drawing(57, 33).convertToFormat(QImage::Format_ARGB32_Premultiplied)},
        {"translucent", translucent},
        {"rgb888", Drawing(9, 5)},
    };
    // Each picture is written twice at the same resolution, once from RGB bytes and once as an
    // image. The whole files are compared, so the headers and the compressed data must agree as
    // well as the pixels.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Going through RGB32 first flattens translucent pixels in the way expected of the image
        // writer. A direct conversion to RGB888 would leave the reference resting on another
        // route.
        const Bytes rgb = RgbOf(c.image.convertToFormat(QImage::Format_RGB32));
        const auto width = static_cast<UINT>(c.image.width());
        const auto height = static_cast<UINT>(c.image.height());
        const std::string expected = WrittenFile(dir.File(std::string(c.name) + "-rgb.png"), 300, [&](HISDEST d) {
            return ISWriteRGBToPNG(d, rgb.data(), width, height, 0, 0);
        });
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(WrittenFile(dir.File(std::string(c.name) + ".png"), 300,
                              [&](HISDEST d) { return ISWriteImageToPNG(d, c.image); }),
                  expected);
    }

    const QImage page = cases[0].image;
    // The sink takes one part and refuses the second, which must end the encoding at once.
    int calls = 0;
    EXPECT_FALSE(QtImageEncoder::Encode(page, "png", -1, 96, [&](const BYTE*, size_t) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2) << "nothing is handed over after a refused part";
    const ByteSink keep = [](const BYTE*, size_t) { return true; };
    // A null image and a resolution outside 1 to kMaxPixelsPerInch are refused even though the
    // sink would accept everything.
    EXPECT_FALSE(QtImageEncoder::Encode(QImage(), "png", -1, 96, keep));
    EXPECT_FALSE(QtImageEncoder::Encode(page, "png", -1, 0, keep));
    EXPECT_FALSE(QtImageEncoder::Encode(page, "png", -1, RasterPicture::kMaxPixelsPerInch + 1, keep));
}

TEST(TiffEncoder, PackBitsRunsAndLiteralsAsReadersExpect)
{
    // A header byte n from 0 to 127 announces n + 1 literal bytes, and a negative n announces 1 -
    // n copies of the next byte. In the first row 0xFE is -2, giving three 1s, then 0x01 announces
    // the two literals 2 and 3, and 0xFF is -1, giving two 4s. The 130 zeros split into 128 (0x81)
    // and 2 (0xFF).
    const struct
    {
        Bytes row;
        Bytes packed;
    } cases[] = {
        {{1, 1, 1, 2, 3, 4, 4}, {0xFE, 1, 0x01, 2, 3, 0xFF, 4}},
        {{9}, {0x00, 9}},
        {Bytes(130, 0), {0x81, 0, 0xFF, 0}}, // runs of at most 128
    };
    for (const auto& c : cases) {
        Bytes out;
        TiffEncoder::AppendPackBits(out, c.row.data(), c.row.size());
        EXPECT_EQ(out, c.packed);
    }
    // No two neighbouring bytes are equal, so there is no run to find and the row has to be split
    // by the literal limit alone.
    Bytes literal(200);
    for (size_t i = 0; i < literal.size(); ++i)
        literal[i] = static_cast<BYTE>(i);
    Bytes out;
    TiffEncoder::AppendPackBits(out, literal.data(), literal.size());
    // The 200 bytes become 128 and 72 literals, each stretch behind one header: 1 + 128 + 1 + 72 =
    // 202. The second header is at offset 129 and holds 72 - 1 = 71.
    ASSERT_EQ(out.size(), 202u); // literals of at most 128
    EXPECT_EQ(out[0], 127);
    EXPECT_EQ(out[129], 71);
}

TEST(BmpEncoder, RunLengthRowsAsReadersExpect)
{
    // A pair is a count and a value. A zero count followed by 3 or more announces that many bytes
    // as they stand, while 0, 1 and 2 in that place are codes for end of line, end of bitmap and a
    // jump. That is why the row 1, 2 becomes two pairs of count 1. In the first row five bytes
    // follow the run of 5s, so one zero pads them to six. A count is one byte, so 300 equal pixels
    // become 255 and 45.
    const struct
    {
        Bytes row;
        Bytes encoded;
    } cases[] = {
        // Runs as pairs, stretches up to a run of three as they stand (padded to a word),
        // shorter ones as single pairs.
        {{5, 5, 5, 1, 2, 3, 7, 7}, {3, 5, 0, 5, 1, 2, 3, 7, 7, 0}},
        {{5, 5, 5, 1, 2, 3, 7, 7, 7}, {3, 5, 0, 3, 1, 2, 3, 0, 3, 7}},
        {{1, 2}, {1, 1, 1, 2}},
        {{4, 1, 2, 3, 8}, {0, 5, 4, 1, 2, 3, 8, 0}},
        {Bytes(300, 9), {255, 9, 45, 9}},
    };
    for (const auto& c : cases) {
        Bytes out;
        BmpEncoder::AppendRle8Row(out, c.row.data(), static_cast<UINT>(c.row.size()));
        EXPECT_EQ(out, c.encoded);
    }
}

TEST(MedianCutQuantizer, FewColoursStayExactAndManyComeClose)
{
    // The drawing has at most four colours, far fewer than the 256 allowed, so each of them can
    // have its own palette entry.
    const QImage few = Drawing(41, 23);
    Bytes rgb = RgbOf(few);
    Bytes indexes(41 * 23);
    std::array<RGBQUAD, 256> palette{};
    ASSERT_TRUE(MedianCutQuantizer::Quantize({rgb.data(), 41, 23, nullptr}, 256, palette.data(), indexes.data()));
    for (size_t i = 0; i < indexes.size(); ++i) {
        const RGBQUAD& c = palette[indexes[i]];
        // Palette entries are compared by channel name because RGBQUAD stores blue first while the
        // picture's bytes start with red. The check is an ASSERT so that one bad mapping does not
        // report every pixel.
        ASSERT_EQ((Bytes{c.rgbRed, c.rgbGreen, c.rgbBlue}), (Bytes{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]})) << i;
    }

    const QImage many = Gradient(256, 128);
    rgb = RgbOf(many);
    indexes.assign(256 * 128, 0);
    // The index buffer and the palette are used again for the second count, so each call has to
    // overwrite what the one before it left.
    for (UINT colours : {256u, 16u}) {
        ASSERT_TRUE(MedianCutQuantizer::Quantize({rgb.data(), 256, 128, nullptr}, colours, palette.data(), indexes.data()));
        double error = 0;
        std::set<BYTE> used;
        for (size_t i = 0; i < indexes.size(); ++i) {
            used.insert(indexes[i]);
            const RGBQUAD& c = palette[indexes[i]];
            // The byte operands are promoted to int before the subtraction, so a difference may be
            // negative and does not wrap.
            error += std::abs(c.rgbRed - rgb[3 * i]) + std::abs(c.rgbGreen - rgb[3 * i + 1]) +
                     std::abs(c.rgbBlue - rgb[3 * i + 2]);
        }
        EXPECT_LE(used.size(), colours);
        // More than 192 of 256 entries, or more than 12 of 16, must be used. A quantizer that
        // gathered the pixels on a few entries would fail here.
        EXPECT_GT(used.size(), colours * 3 / 4) << "the palette is put to use";
        // Mean error a channel: a few levels for 256 colours.
        EXPECT_LT(error / (3.0 * indexes.size()), colours == 256 ? 4.0 : 16.0) << colours;
    }

    // A palette of one colour and a null pixel pointer are both refused.
    EXPECT_FALSE(MedianCutQuantizer::Quantize({rgb.data(), 256, 128, nullptr}, 1, palette.data(), indexes.data()));
    EXPECT_FALSE(MedianCutQuantizer::Quantize({nullptr, 256, 128, nullptr}, 256, palette.data(), indexes.data()));
}

TEST(ISDest, AFileAppearsOnlyWithAWholePicture)
{
    TempDir dir;
    const std::string path = dir.File("out.bmp");
    {
        ISDest none;
        ASSERT_TRUE(none.Open(path));
        // An empty write is not a picture: it fails, and the close that follows fails with it.
        EXPECT_FALSE(none.Write({}));
        EXPECT_FALSE(none.Close());
    }
    EXPECT_FALSE(ExternalImageTools::FileExists(path)) << "nothing written, nothing left";

    // The temporary stream is closed at the end of this statement, so the old contents are on disk
    // before the destination opens the same path.
    std::ofstream(path) << "old";
    {
        ISDest failed;
        ASSERT_TRUE(failed.Open(path));
        EXPECT_FALSE(failed.Close());
    }
    EXPECT_EQ(ExternalImageTools::FileBytes(path), "old") << "an existing file stays until a picture replaces it";
    {
        ISDest dest;
        ASSERT_TRUE(dest.Open(path));
        EXPECT_TRUE(dest.Write({1, 2, 3}));
        // The second write is refused without harming the first, so Close still succeeds and the
        // file holds just the three bytes.
        EXPECT_FALSE(dest.Write({4})) << "one picture a destination";
        EXPECT_TRUE(dest.Close());
    }
    EXPECT_EQ(ExternalImageTools::FileBytes(path), std::string("\x01\x02\x03", 3));
    // A folder that does not exist is noticed at opening, so the caller gets a null handle and has
    // nothing to close.
    EXPECT_EQ(ISOpenFileDest(dir.File("no/such/folder/a.bmp")), nullptr);

    // Wider than a PCX file can be: the writer fails and leaves nothing.
    const Bytes row(70000 * 3, 0);
    // PCX headers hold their coordinates in 16 bits, and 70000 does not fit. The handle is closed
    // even after the failed write, and the close reports the failure a second time.
    HISDEST wide = ISOpenFileDest(dir.File("wide.pcx"));
    ASSERT_NE(wide, nullptr);
    EXPECT_FALSE(ISWriteRGBToPCX(wide, row.data(), 70000, 1));
    EXPECT_FALSE(ISCloseDest(wide));
    EXPECT_FALSE(ExternalImageTools::FileExists(dir.File("wide.pcx")));
}

TEST(ISource, DamagedBitmapsConvertToNothing)
{
    const QImage image = Drawing(9, 5);
    const Bytes packed = PackedDib::Write(image, 24);
    UINT width = 0, height = 0;
    // The result is a global memory block owned by the caller, to be locked for reading, then
    // unlocked and freed. The sizes come back through the two reference arguments.
    HGLOBAL rgb = ISDIBToRGB(packed.data(), packed.size(), width, height);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(width, 9u);
    EXPECT_EQ(height, 5u);
    const auto* pixels = static_cast<const BYTE*>(GlobalLock(rgb));
    EXPECT_EQ(Bytes(pixels, pixels + 9 * 5 * 3), RgbOf(image));
    GlobalUnlock(rgb);
    GlobalFree(rgb);

    // Rows stored top-down (a negative height), and a depth read through the general
    // reader: the same pixels, top row first.
    Bytes topDown = packed;
    const size_t stride = 28; // 9 pixels of 3 bytes, padded
    // The pixel rows follow a 40-byte header. Copying row 4 - y to row y reverses their order, and
    // the negative height at offset 8 declares the new order, so the picture itself is unchanged.
    for (size_t y = 0; y < 5; ++y)
        std::memcpy(topDown.data() + 40 + stride * y, packed.data() + 40 + stride * (4 - y), stride);
    const int negative = -5;
    std::memcpy(topDown.data() + 8, &negative, 4);
    const Bytes eightBits = PackedDib::Write(image, 8);
    for (const Bytes* dib : std::initializer_list<const Bytes*>{&topDown, &eightBits}) {
        rgb = ISDIBToRGB(dib->data(), dib->size(), width, height);
        ASSERT_NE(rgb, nullptr);
        pixels = static_cast<const BYTE*>(GlobalLock(rgb));
        // PackedDib::Read is the reference here, since the 8-bit form may have changed colours
        // when it was made. Both sides start from the same bitmap.
        EXPECT_EQ(Bytes(pixels, pixels + 9 * 5 * 3), RgbOf(PackedDib::Read(dib->data(), dib->size())));
        GlobalUnlock(rgb);
        GlobalFree(rgb);
    }

    // The cuts are no data at all, a header that breaks off halfway, and pixel data one byte
    // short. A failure also sets the width to zero, so the value from the call before cannot be
    // mistaken for a result.
    for (size_t cut : {size_t(0), size_t(20), packed.size() - 1}) {
        EXPECT_EQ(ISDIBToRGB(packed.data(), cut, width, height), nullptr) << cut;
        EXPECT_EQ(width, 0u);
    }
    Bytes huge = packed;
    // The bytes are 0x7FFFFFFF in little-endian order. Three bytes a pixel at that width do not
    // fit in 32 bits, so the size check has to hold for products that large.
    std::memcpy(huge.data() + 4, "\xff\xff\xff\x7f", 4); // width
    EXPECT_EQ(ISDIBToRGB(huge.data(), huge.size(), width, height), nullptr);
}

// Every writer at both depths, read back by ImageMagick: its format, size and type, and
// its pixels against the picture written.
TEST(ISource, EveryWriterReadsBackThroughImageMagick)
{
    TempDir dir;
    const UINT width = 41, height = 23;
    const QImage picture = Drawing(width, height);
    const Bytes rgb = RgbOf(picture);
    Bytes indexes(width * height);
    std::array<RGBQUAD, 256> palette{};
    // The drawing has few enough colours for an exact palette, so the 8-bit files can be held to
    // the same pixels as the RGB ones.
    ASSERT_TRUE(ISQuantizeRGBTo8Bit(rgb.data(), width, height, indexes.data(), 256, palette.data()));

    using Write = std::function<BOOL(HISDEST)>;
    const BYTE* p = rgb.data();
    const BYTE* i8 = indexes.data();
    const RGBQUAD* pal = palette.data();
    // The JPEG row alone has a tolerance, because that format loses detail at sharp edges. The
    // PackBits row first sets the compression mode with a call that takes no destination; both
    // TIFF rows that expect no compression are written before it.
    const struct
    {
        const char* name;
        Write write;
        const char* format; // as identify names it
        const char* type;   // "palette" for 8 bits, else "true"
        const char* compression;
        int tolerance;
    } cases[] = {
        {"rgb.jpg", [&](HISDEST d) { return ISWriteRGBToJPG(d, p, width, height, 95, 0); }, "JPEG", "true", "JPEG", 80},
        {"rgb.png", [&](HISDEST d) { return ISWriteRGBToPNG(d, p, width, height, 0, 0); }, "PNG", "true", "Zip", 0},
        {"rgb.bmp", [&](HISDEST d) { return ISWriteRGBToBMP(d, p, width, height); }, "BMP3", "true", "None", 0},
        {"rgb.tif", [&](HISDEST d) { return ISWriteRGBToTIFF(d, p, width, height); }, "TIFF", "true", "None", 0},
        {"rgb.pcx", [&](HISDEST d) { return ISWriteRGBToPCX(d, p, width, height); }, "PCX", "true", "Undefined", 0},
        {"rgb.tga", [&](HISDEST d) { return ISWriteRGBToTGA(d, p, width, height); }, "TGA", "true", "None", 0},
        {"8.png", [&](HISDEST d) { return ISWrite8BitToPNG(d, i8, width, height, pal, 0, 0); }, "PNG", "palette", "Zip", 0},
        {"8.bmp", [&](HISDEST d) { return ISWrite8BitToBMP(d, i8, width, height, pal); }, "BMP3", "palette", "None", 0},
        {"8rle.bmp", [&](HISDEST d) { return ISWrite8BitRLEToBMP(d, i8, width, height, pal, 256); }, "BMP3", "palette", "RLE", 0},
        {"8.tif", [&](HISDEST d) { return ISWrite8BitToTIFF(d, i8, width, height, pal); }, "TIFF", "palette", "None", 0},
        {"8pack.tif",
         [&](HISDEST d) { return ISSetTIFFCompressionMode(IS_TIFF_PACKBITS) && ISWrite8BitToTIFF(d, i8, width, height, pal); },
         "TIFF", "palette", "RLE", 0},
        {"8.pcx", [&](HISDEST d) { return ISWrite8BitToPCX(d, i8, width, height, pal); }, "PCX", "palette", "Undefined", 0},
        {"8.tga", [&](HISDEST d) { return ISWrite8BitToTGA(d, i8, width, height, pal); }, "TGA", "palette", "None", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        HISDEST dest = ISOpenFileDest(path);
        ASSERT_NE(dest, nullptr);
        EXPECT_TRUE(c.write(dest));
        EXPECT_TRUE(ISCloseDest(dest));
        std::string format, klass, space, compression;
        int w = 0, h = 0;
        // The extraction order follows the format string in Identify. Only the first word of the
        // class description is read, and the rest of the line is left alone.
        std::istringstream(Identify(path)) >> format >> w >> h >> compression >> klass;
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(w, int(width));
        EXPECT_EQ(h, int(height));
        EXPECT_EQ(compression, c.compression);
        // ImageMagick calls a picture with a palette PseudoClass and one with direct colours
        // DirectClass, so this shows whether the 8-bit files really kept their palette.
        EXPECT_EQ(klass, std::string(c.type) == "palette" ? "PseudoClass" : "DirectClass");
        // The suffix is added to the full name, so rgb.png becomes rgb.png.png and the file under
        // test is not overwritten.
        const std::string png = dir.File(std::string(c.name) + ".png");
        const QImage back = ExternalImageTools::Convert("convert", "'" + path + "' '" + png + "'", png);
        // Without a tolerance the mismatch must be exactly zero; the JPEG may reach 0.12.
        EXPECT_LE(ExternalImageTools::Mismatch(picture, back, c.tolerance), c.tolerance ? 0.12 : 0.0);
    }
}


// Little- and big-endian fields of a file's bytes.
unsigned Le(const Bytes& b, size_t at, int size)
{
    // The loop starts at the most significant byte, which is last in the file: 2C 01 gives 1, then
    // 1 * 256 + 44 = 300. Bytes past the end count as zero, so a short file gives a wrong value
    // instead of a read out of bounds.
    unsigned v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | (at + i < b.size() ? b[at + i] : 0);
    return v;
}

unsigned Be(const Bytes& b, size_t at, int size)
{
    // The same sum from the other end: 01 2C gives 300. Positions past the end count as zero here
    // too.
    unsigned v = 0;
    for (int i = 0; i < size; ++i)
        v = v << 8 | (at + i < b.size() ? b[at + i] : 0);
    return v;
}

// The resolution fields of each format, read from the bytes as a reader finds them: the
// horizontal and vertical values and the unit (pixels an inch, pixels a metre).
struct Resolution
{
    // A reader that finds no field returns this default with an empty unit, which cannot equal an
    // expected value because those name their unit.
    unsigned x = 0, y = 0;
    std::string unit;
    bool operator==(const Resolution&) const = default;
};

Resolution BmpResolution(const Bytes& b)
{
    // The file header takes 14 bytes, and the two resolution fields lie 24 and 28 bytes into the
    // info header behind it.
    return {Le(b, 38, 4), Le(b, 42, 4), "metre"};
}

Resolution PcxResolution(const Bytes& b)
{
    // PCX has no unit field; its two 16-bit values are dots an inch by definition.
    return {Le(b, 12, 2), Le(b, 14, 2), "inch"};
}

Resolution JpegResolution(const Bytes& b)
{
    // SOI, then the JFIF APP0 segment: length, "JFIF\0", version, unit, densities.
    if (Be(b, 0, 2) != 0xFFD8 || Be(b, 2, 2) != 0xFFE0 || std::memcmp(b.data() + 6, "JFIF", 5) != 0)
        return {};
    // The unit byte follows the two version bytes. A value of 1 means an inch and 2 a centimetre;
    // with anything else the densities are only a ratio.
    return {Be(b, 14, 2), Be(b, 16, 2), b[13] == 1 ? "inch" : b[13] == 2 ? "centimetre" : "none"};
}

Resolution PngResolution(const Bytes& b)
{
    // Chunks begin after the 8-byte signature, and each has 12 bytes around its data for length,
    // type and checksum. An IHDR of 13 bytes therefore takes the walk from 8 to 33. The loop ends
    // when no complete frame of 12 bytes is left.
    for (size_t at = 8; at + 12 <= b.size();) {
        const unsigned length = Be(b, at, 4);
        if (std::memcmp(b.data() + at + 4, "pHYs", 4) == 0)
            return {Be(b, at + 8, 4), Be(b, at + 12, 4), b[at + 16] == 1 ? "metre" : "none"};
        at += 12 + length;
    }
    return {};
}

Resolution TiffResolution(const Bytes& b)
{
    // The fields are read as little-endian, and only the first directory is looked at. Its offset
    // is at byte 4, and its entries of 12 bytes follow a 16-bit count.
    const unsigned directory = Le(b, 4, 4);
    const unsigned count = Le(b, directory, 2);
    Resolution r{0, 0, "none"};
    unsigned lastTag = 0;
    for (unsigned i = 0; i < count; ++i) {
        const size_t entry = directory + 2 + 12 * i;
        const unsigned tag = Le(b, entry, 2), type = Le(b, entry + 2, 2);
        // A function that returns a value cannot use ASSERT, so this is an EXPECT: a wrong order
        // is recorded and the walk goes on. Starting from 0 lets the first tag pass, and a
        // duplicate tag fails.
        EXPECT_GT(tag, lastTag) << "the tags in ascending order";
        lastTag = tag;
        // Tags 282 and 283 are the horizontal and vertical resolution. Type 5 is a fraction of two
        // 32-bit numbers, too large for the entry's four value bytes, so the entry holds the
        // offset of the fraction instead.
        if ((tag == 282 || tag == 283) && type == 5) {
            const unsigned at = Le(b, entry + 8, 4);
            // A zero denominator gives 0 rather than a division by zero. The division drops any
            // remainder, so 300 / 1 reads as 300.
            const unsigned value = Le(b, at + 4, 4) ? Le(b, at, 4) / Le(b, at + 4, 4) : 0;
            (tag == 282 ? r.x : r.y) = value;
        }
        // The unit is a 16-bit number that fits in the entry, so it is read in place; 2 stands for
        // an inch.
        if (tag == 296)
            r.unit = Le(b, entry + 8, 2) == 2 ? "inch" : "other";
    }
    return r;
}

// The resolution chosen is recorded in every format that has a field for it, exactly as
// its readers expect it; without one a picture records 96 as before. ImageMagick reads
// the same resolution back. Targa files have no such field.
TEST(ISource, EveryFormatWithAFieldRecordsTheResolution)
{
    TempDir dir;
    const UINT width = 9, height = 5;
    const Bytes rgb = RgbOf(Drawing(width, height));
    const QImage page = Drawing(width, height).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Bytes indexes(width * height);
    std::array<RGBQUAD, 256> palette{};
    ASSERT_TRUE(ISQuantizeRGBTo8Bit(rgb.data(), width, height, indexes.data(), 256, palette.data()));
    const BYTE* p = rgb.data();
    const BYTE* i8 = indexes.data();
    const RGBQUAD* pal = palette.data();
    using Write = std::function<BOOL(HISDEST)>;
    using Read = std::function<Resolution(const Bytes&)>;
    // The last member tells which unit the format stores, and so which of the two expected values
    // applies.
    const struct
    {
        const char* name;
        Write write;
        Read read;
        bool perMetre;
    } cases[] = {
        {"rgb.bmp", [&](HISDEST d) { return ISWriteRGBToBMP(d, p, width, height); }, BmpResolution, true},
        {"8rle.bmp", [&](HISDEST d) { return ISWrite8BitRLEToBMP(d, i8, width, height, pal, 256); }, BmpResolution, true},
        {"rgb.png", [&](HISDEST d) { return ISWriteRGBToPNG(d, p, width, height, 0, 0); }, PngResolution, true},
        {"page.png", [&](HISDEST d) { return ISWriteImageToPNG(d, page); }, PngResolution, true},
        {"8.png", [&](HISDEST d) { return ISWrite8BitToPNG(d, i8, width, height, pal, 0, 0); }, PngResolution, true},
        {"rgb.jpg", [&](HISDEST d) { return ISWriteRGBToJPG(d, p, width, height, 75, 0); }, JpegResolution, false},
        {"rgb.tif", [&](HISDEST d) { return ISWriteRGBToTIFF(d, p, width, height); }, TiffResolution, false},
        {"8.tif", [&](HISDEST d) { return ISWrite8BitToTIFF(d, i8, width, height, pal); }, TiffResolution, false},
        {"rgb.pcx", [&](HISDEST d) { return ISWriteRGBToPCX(d, p, width, height); }, PcxResolution, false},
        {"8.pcx", [&](HISDEST d) { return ISWrite8BitToPCX(d, i8, width, height, pal); }, PcxResolution, false},
    };
    // Pixels a metre of each resolution, rounded: 96 is 3779.5, 150 is 5905.5, 300 is 11811.0.
    const std::pair<UINT, unsigned> resolutions[] = {{0, 3780}, {150, 5906}, {300, 11811}, {1200, 47244}};
    for (const auto& c : cases) {
        for (const auto& [ppi, perMetre] : resolutions) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << ppi);
            // The resolution is part of the name, so each combination has its own file and cannot
            // read one left by an earlier round.
            const std::string path = dir.File(std::to_string(ppi) + c.name);
            HISDEST dest = ISOpenFileDest(path);
            ASSERT_NE(dest, nullptr);
            if (ppi) {
                ASSERT_TRUE(ISSetDestResolution(dest, ppi));
            }
            ASSERT_TRUE(c.write(dest));
            ASSERT_TRUE(ISCloseDest(dest));
            const std::string file = ExternalImageTools::FileBytes(path);
            const Bytes bytes(file.begin(), file.end());
            const unsigned inches = ppi ? ppi : 96;
            // The unit is compared along with the numbers, so a right value under a wrong unit
            // fails.
            const Resolution expected = c.perMetre ? Resolution{perMetre, perMetre, "metre"}
                                                   : Resolution{inches, inches, "inch"};
            EXPECT_EQ(c.read(bytes), expected);
            double x = 0, y = 0;
            std::string unit;
            std::istringstream(ExternalImageTools::Identify(path, "%x %y %U")) >> x >> y >> unit;
            // ImageMagick may report pixels a centimetre, which 2.54 turns into pixels an inch.
            // Whole pixels a metre cause a small rounding error: 3780 is 37.8 a centimetre, or
            // 96.012 an inch, well within the 0.05 allowed.
            const double toInch = unit == "PixelsPerCentimeter" ? 2.54 : 1.0;
            EXPECT_NEAR(x * toInch, inches, 0.05) << unit;
            EXPECT_NEAR(y * toInch, inches, 0.05) << unit;
        }
    }
    HISDEST dest = ISOpenFileDest(dir.File("none.bmp"));
    // Zero and 65536 lie outside the accepted range, the latter one more than a 16-bit field can
    // hold. A null destination is refused as well. No picture was written, so the close reports
    // failure.
    EXPECT_FALSE(ISSetDestResolution(dest, 0));
    EXPECT_FALSE(ISSetDestResolution(dest, 65536));
    EXPECT_FALSE(ISSetDestResolution(nullptr, 150));
    EXPECT_FALSE(ISCloseDest(dest));
}

} // namespace
