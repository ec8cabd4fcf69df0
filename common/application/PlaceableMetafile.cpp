/*
 * Builds the placeable header and writes it, followed by the metafile's own bits, to a replacement
 * file. The bits are fetched in full before the file is opened, so a metafile that yields none
 * leaves the disk alone. The commit comes last and its result is the answer.
 */
#include "PlaceableMetafile.h"
#include "platform/base/CReplacementFile.h"
#include <vector>

namespace {

constexpr DWORD kPlaceableKey = 0x9AC6CDD7;
constexpr WORD kUnitsPerInch = 1440;

} // namespace

WORD PlaceableHeaderChecksum(const WORD words[10])
{
    WORD sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= words[i];
    return sum;
}

std::string PlaceableHeader(const RECT& bounds)
{
    const WORD words[10] = {static_cast<WORD>(kPlaceableKey & 0xFFFF),
                            static_cast<WORD>(kPlaceableKey >> 16),
                            0,
                            static_cast<WORD>(bounds.left),
                            static_cast<WORD>(bounds.top),
                            static_cast<WORD>(bounds.right),
                            static_cast<WORD>(bounds.bottom),
                            kUnitsPerInch,
                            0,
                            0};
    std::string header;
    // Each word goes out low byte first whatever the host's byte order, so the key starts the file
    // as D7 CD C6 9A.
    for (WORD word : words) {
        header += static_cast<char>(word & 0xFF);
        header += static_cast<char>(word >> 8);
    }
    const WORD sum = PlaceableHeaderChecksum(words);
    header += static_cast<char>(sum & 0xFF);
    header += static_cast<char>(sum >> 8);
    return header;
}

bool WritePlaceableMetafile(HMETAFILE metafile, const RECT& bounds, const std::string& path, bool replace)
{
    // With no buffer the call only reports the size needed; the second call must then deliver
    // exactly that many bytes.
    const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    if (size == 0)
        return false;
    std::vector<BYTE> bits(size);
    if (GetMetaFileBitsEx(metafile, size, bits.data()) != size)
        return false;
    // A file of that name is replaced only by a whole picture.
    CReplacementFile file;
    if (!file.OpenReplacement(path))
        return false;
    const std::string header = PlaceableHeader(bounds);
    file.Write(header.data(), static_cast<UINT>(header.size()));
    file.Write(bits.data(), size);
    return replace ? file.Commit() : file.CommitNew();
}
