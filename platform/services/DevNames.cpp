/*
 * Packs the printer names into one movable block, a DEVNAMES header followed by three
 * zero-terminated texts, and unpacks them again. Writing assembles the whole image in a vector,
 * then copies it into global memory. Reading checks each offset against the block's size before it
 * touches the text, since the offsets come from the block itself.
 */
#include "DevNames.h"
#include <cstring>
#include <vector>

HGLOBAL CreateDevNamesBlock(const std::string& driver, const std::string& device,
                            const std::string& output, bool isDefault)
{
    // Room for the header comes first, so offsets count from the block's start: with an 8-byte
    // header, driver "abc" lies at 8 and the device at 12.
    std::vector<BYTE> bytes(sizeof(DEVNAMES));
    DEVNAMES header;
    auto append = [&bytes](const std::string& text) {
        size_t offset = bytes.size();
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return offset;
    };
    size_t driverOffset = append(driver);
    size_t deviceOffset = append(device);
    size_t outputOffset = append(output);
    // Offsets only grow, so checking the last one covers all three.
    if (outputOffset > 0xFFFF)
        return nullptr;
    header.wDriverOffset = WORD(driverOffset);
    header.wDeviceOffset = WORD(deviceOffset);
    header.wOutputOffset = WORD(outputOffset);
    header.wDefault = isDefault ? 1 : 0;
    // The header is filled in last, once the offsets are known and the vector no longer
    // reallocates.
    std::memcpy(bytes.data(), &header, sizeof header);

    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!block)
        return nullptr;
    void* data = GlobalLock(block);
    if (!data) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

namespace {

// The text at the offset: up to its terminator or the block's end; false for an offset
// inside the header or past the block.
bool TextAt(const char* data, size_t size, WORD offset, std::string& text)
{
    if (offset < sizeof(DEVNAMES) || offset >= size)
        return false;
    const char* begin = data + offset;
    const char* end = data + size;
    const void* nul = std::memchr(begin, 0, size_t(end - begin));
    text.assign(begin, nul ? static_cast<const char*>(nul) : end);
    return true;
}

} // namespace

bool ReadDevNames(HGLOBAL block, std::string& driver, std::string& device, std::string& output)
{
    if (!block)
        return false;
    size_t size = GlobalSize(block);
    if (size < sizeof(DEVNAMES))
        return false;
    const char* data = static_cast<const char*>(GlobalLock(block));
    if (!data)
        return false;
    DEVNAMES header;
    std::memcpy(&header, data, sizeof header);
    // Locals first, so the caller's strings stay as they were when the device offset fails.
    std::string d, v, o;
    const bool ok = TextAt(data, size, header.wDeviceOffset, v);
    // A block without a driver or port text still names its device.
    if (ok) {
        if (!TextAt(data, size, header.wDriverOffset, d))
            d.clear();
        if (!TextAt(data, size, header.wOutputOffset, o))
            o.clear();
        driver = d;
        device = v;
        output = o;
    }
    GlobalUnlock(block);
    return ok;
}

bool ReadDevNamesDevice(HGLOBAL block, std::string& device)
{
    std::string driver, output;
    return ReadDevNames(block, driver, device, output);
}
