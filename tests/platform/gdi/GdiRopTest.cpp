#include "platform/gdi/GdiRop.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Pixels of every kind a bitmap holds: opaque, transparent and in between, any colour.
std::vector<QRgb> RandomPixels(QRandomGenerator& random, int count)
{
    std::vector<QRgb> pixels(count);
    for (QRgb& pixel : pixels) {
        pixel = random.generate();
        if (random.bounded(3) == 0)
            pixel |= 0xFF000000;
    }
    return pixels;
}

} // namespace

// A row combined at once comes out as the operation pixel by pixel makes it, for every
// operation that reads no pattern, with a source and without.
TEST(GdiRop, ARowComesOutAsPixelByPixel)
{
    std::vector<DWORD> operations = {SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, SRCERASE, NOTSRCCOPY, NOTSRCERASE,
                                     MERGEPAINT, DSTINVERT, BLACKNESS, WHITENESS};
    for (DWORD index = 0; index < 256; ++index)
        operations.push_back(index << 16);
    QRandomGenerator random(66);
    int tried = 0;
    for (const DWORD rop : operations) {
        if (GdiRop::UsesPattern(rop))
            continue;
        ++tried;
        for (const bool withSource : {true, false}) {
            if (!withSource && GdiRop::UsesSource(rop))
                continue;
            const std::vector<QRgb> source = RandomPixels(random, 37);
            const std::vector<QRgb> destination = RandomPixels(random, 37);
            std::vector<QRgb> row = destination;
            GdiRop::Rop3Row(rop, withSource ? source.data() : nullptr, row.data(), static_cast<qsizetype>(row.size()));
            for (std::size_t i = 0; i < row.size(); ++i)
                ASSERT_EQ(row[i], GdiRop::Rop3(rop, 0, withSource ? source[i] : 0, destination[i]))
                    << "operation " << std::hex << rop << " pixel " << std::dec << i;
        }
    }
    // The sixteen operations of source and destination alone, and the named ones again.
    EXPECT_EQ(tried, 16 + 11);
}
