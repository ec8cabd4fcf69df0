#include "PcxEncoder.h"
#include "ByteWriter.h"

namespace {

constexpr size_t kHeaderBytes = 128;
constexpr BYTE kPaletteMark = 0x0C;

// One plane line in runs of at most 63; a single byte with both top bits set must go as
// a run, as it would read as a count.
void AppendRuns(ByteWriter& out, const BYTE* line, size_t count)
{
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        while (i + run < count && run < 63 && line[i + run] == line[i])
            ++run;
        if (run > 1 || line[i] >= 0xC0)
            out.Byte(0xC0 | static_cast<unsigned>(run));
        out.Byte(line[i]);
        i += run;
    }
}

} // namespace

std::vector<BYTE> PcxEncoder::Encode(const RasterPicture& picture)
{
    if (!picture.IsValid() || picture.width > 0xFFFF || picture.height > 0xFFFF)
        return {};
    const bool indexed = picture.Indexed();
    const unsigned planes = indexed ? 1 : 3;
    // Plane lines are of even length.
    const size_t lineBytes = (static_cast<size_t>(picture.width) + 1) & ~size_t(1);
    if (lineBytes > 0xFFFF)
        return {};

    ByteWriter out;
    out.Byte(10); // manufacturer
    out.Byte(5);  // version
    out.Byte(1);  // run-length encoding
    out.Byte(8);  // bits a pixel in each plane
    out.Word(0);
    out.Word(0);
    out.Word(picture.width - 1);
    out.Word(picture.height - 1);
    out.Word(picture.pixelsPerInch); // horizontal and vertical dots an inch
    out.Word(picture.pixelsPerInch);
    out.Fill(48); // 16-colour palette, unused
    out.Byte(0);
    out.Byte(planes);
    out.Word(static_cast<unsigned>(lineBytes));
    out.Word(1); // colour palette
    out.Word(0);
    out.Word(0);
    out.Fill(kHeaderBytes - out.Size());

    std::vector<BYTE> line(lineBytes, 0);
    for (UINT y = 0; y < picture.height; ++y) {
        const BYTE* row = picture.Row(y);
        for (unsigned p = 0; p < planes; ++p) {
            for (UINT x = 0; x < picture.width; ++x)
                line[x] = row[static_cast<size_t>(x) * planes + p];
            AppendRuns(out, line.data(), lineBytes);
        }
        if (out.Size() > RasterPicture::kMaxBytes)
            return {};
    }
    if (indexed) {
        out.Byte(kPaletteMark);
        for (int i = 0; i < 256; ++i) {
            out.Byte(picture.palette[i].rgbRed);
            out.Byte(picture.palette[i].rgbGreen);
            out.Byte(picture.palette[i].rgbBlue);
        }
    }
    return std::move(out.Bytes());
}
