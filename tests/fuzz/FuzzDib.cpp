// Bitmap files and packed bitmaps come from disk and the clipboard: any bytes must read
// without a crash or a read outside them, and what reads must write and read back the
// same pixels.
#include "platform/gdi/PackedDib.h"
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void CheckRoundTrip(const QImage& image)
{
    if (image.isNull())
        return;
    const std::vector<BYTE> packed = PackedDib::Write(image, 24);
    const QImage again = PackedDib::Read(packed.data(), packed.size());
    if (again.size() != image.size())
        std::abort();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((again.pixel(x, y) & 0xFFFFFF) != (image.pixel(x, y) & 0xFFFFFF))
                std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Keep each case small enough to compare pixel by pixel.
    if (size > (1 << 20))
        return 0;
    // Exact copies, so that any read past the input is a read past an allocation.
    const std::vector<BYTE> bytes(data, data + size);
    const QImage fromFile = PackedDib::ReadFile(bytes.data(), bytes.size());
    if (fromFile.width() * static_cast<long long>(fromFile.height()) <= (1 << 16))
        CheckRoundTrip(fromFile);
    if (size > PackedDib::kFileHeaderBytes) {
        const std::vector<BYTE> packed(data + PackedDib::kFileHeaderBytes, data + size);
        const QImage image = PackedDib::Read(packed.data(), packed.size());
        if (image.width() * static_cast<long long>(image.height()) <= (1 << 16))
            CheckRoundTrip(image);
    }
    return 0;
}
