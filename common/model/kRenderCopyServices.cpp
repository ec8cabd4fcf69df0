/*
 * Connects a drawing's renderers and the system clipboard with callers that work in Windows format
 * numbers and memory handles. The two render methods pass the request on to the drawing.
 * SetClipboard turns each block into typed bytes and publishes them in one call, while the query
 * and the read use TypeOf to find the same type names again. Blocks given to SetClipboard are used
 * up there; a block returned by GetClipboardData is a new one.
 */
#include "kRenderCopyServices.h"
#include "kDrawing.h"
#include "common/application/PlaceableMetafile.h"
#include "common/application/kEnvironment.h"
#include "platform/gdi/MetafileHandles.h"
#include "platform/gdi/PackedDib.h"
#include "platform/services/ClipboardFormats.h"
#include "platform/services/SystemClipboard.h"
#include <cstring>

namespace {

constexpr const char* kBitmapType = "image/bmp";
// Windows gives registered clipboard formats numbers from 0xC000 up; predefined ones such as
// CF_METAFILEPICT lie below and have no registered name to look up.
constexpr UINT kFirstRegisteredFormat = 0xC000;

// The clipboard type of a format: a bitmap file for the packed bitmap, the registered
// name of a private format; empty for any other.
std::string TypeOf(UINT format)
{
    if (format == kDrawingCopyServices::CF_DIB)
        return kBitmapType;
    return format >= kFirstRegisteredFormat ? GetClipboardFormatName(format) : std::string();
}

} // namespace

HGLOBAL kRenderCopyServices::RenderToDib(kDrawing& drawing, const DibRequest& request)
{
    return drawing.RenderToDib(request.colorBits, request.pixelsPerInch, request.width, request.height,
                               request.margin, request.fitToDrawing != 0);
}

bool kRenderCopyServices::RenderToMetafile(kDrawing& drawing, int width, int height, int margin, HGLOBAL picture)
{
    // Tested before rendering, so that no metafile is made for a block that could not hold its
    // description.
    if (!picture || GlobalSize(picture) < sizeof(METAFILEPICT))
        return false;
    METAFILEPICT made;
    if (!drawing.RenderToMetafile(made, width, height, margin))
        return false;
    std::memcpy(GlobalLock(picture), &made, sizeof(made));
    GlobalUnlock(picture);
    return true;
}

void kRenderCopyServices::SetClipboard(std::vector<std::pair<UINT, HGLOBAL>> formats)
{
    // All formats are collected first and set together, as the alternatives of one clipboard
    // content.
    std::vector<std::pair<std::string, std::vector<BYTE>>> data;
    for (const auto& [format, block] : formats) {
        const std::vector<BYTE> bytes = BlockBytes(block);
        if (format == CF_DIB) {
            // A bitmap that gives no file is left out; the other formats still go to the
            // clipboard.
            std::vector<BYTE> file = PackedDib::FileBytes(bytes);
            if (!file.empty())
                data.emplace_back(kBitmapType, std::move(file));
        } else if (format == CF_METAFILEPICT && bytes.size() >= sizeof(METAFILEPICT)) {
            // The copied structure holds the metafile's handle, which is needed to read the bits
            // and then to delete the metafile.
            METAFILEPICT picture;
            std::memcpy(&picture, bytes.data(), sizeof(picture));
            const std::vector<BYTE>& bits = MetafileBits(picture.hMF);
            // One inch is 2540 units of 0.01 mm and becomes 1440; 5000 becomes 2834, cut to a
            // whole number. The LL constant makes the product 64 bits wide, so large extents do
            // not overflow.
            if (!bits.empty()) {
                // The picture's size in 0.01 mm as a box of 1440 units per inch.
                const RECT box{0, 0, static_cast<LONG>(picture.xExt * 1440LL / 2540),
                               static_cast<LONG>(picture.yExt * 1440LL / 2540)};
                const std::string header = PlaceableHeader(box);
                std::vector<BYTE> file(header.begin(), header.end());
                file.insert(file.end(), bits.begin(), bits.end());
                data.emplace_back("image/x-wmf", std::move(file));
            }
            // Must follow the copying, because bits is a reference. It runs for a picture without
            // bits too, as freeing the block would not delete the metafile.
            DeleteMetaFile(picture.hMF);
        } else if (const std::string type = TypeOf(format); !type.empty()) {
            data.emplace_back(type, bytes);
        }
        GlobalFree(block);
    }
    // With nothing usable the clipboard is not touched and keeps what it had.
    if (!data.empty())
        SystemClipboard().SetData(data);
}

bool kRenderCopyServices::IsClipboardFormatAvailable(UINT format)
{
    // A format without a type name, CF_METAFILEPICT among them, answers false without asking the
    // clipboard.
    const std::string type = TypeOf(format);
    return !type.empty() && SystemClipboard().HasData(type);
}

HGLOBAL kRenderCopyServices::GetClipboardData(UINT format, size_t maxBytes)
{
    const std::string type = TypeOf(format);
    if (type.empty())
        return nullptr;
    if (format != CF_DIB)
        return PackedDib::ToGlobal(SystemClipboard().GetData(type, maxBytes)); // any bytes into a block
    // The file header comes on top of the packed bitmap.
    const std::vector<BYTE> file = SystemClipboard().GetData(type, maxBytes + PackedDib::kFileHeaderBytes);
    return file.empty() ? nullptr : PackedDib::ToGlobal(PackedDib::PackFile(file.data(), file.size()));
}

void InstallRenderCopyServices(kEnvironment& environment)
{
    environment.Provide<kDrawingCopyServices>(std::make_unique<kRenderCopyServices>());
}
