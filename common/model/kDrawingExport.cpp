// Export of a drawing to an image file: Windows and enhanced metafiles, and raster
// pictures through the imaging writers.
#include "kDrawing.h"
#include "common/application/kEnvironment.h"
#include "common/application/OptionText.h"
#include "common/application/PlaceableMetafile.h"
#include "platform/base/CException.h"
#include "platform/gdi/CBitmap.h"
#include "platform/imaging/ISDest.h"
#include "platform/imaging/ISource.h"
#include "platform/services/StringTable.h"
#include <QImage>
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

// Messages of the string table.
constexpr UINT kBadColorBits = 35888;
constexpr UINT kBadResolution = 35890;
constexpr UINT kBadQuality = 35891;
constexpr UINT kBadExtension = 35909;
constexpr UINT kEmptyDrawing = 35917;
constexpr UINT kTooLarge = 35918;
constexpr UINT kCannotCreate = 35899;
constexpr UINT kNoDib = 35900;
constexpr UINT kRgbFailed = 35901;
constexpr UINT kNoRgb = 35902;
constexpr UINT kJpgFailed = 35903;
constexpr UINT kBmpFailed = 35904;
constexpr UINT kPngFailed = 35905;
constexpr UINT kTifFailed = 35906;
constexpr UINT kPcxFailed = 35907;
constexpr UINT kTgaFailed = 35908;
constexpr UINT kOutOfMemory = 35910;
constexpr UINT kQuantizeFailed = 35911;
constexpr UINT kEmfCreateFailed = 35897;
constexpr UINT kEmfCopyFailed = 35898;
constexpr UINT kWmfFailed = 35913;
constexpr UINT kWmfWriteFailed = 35914;
constexpr UINT kMonochromeNotJpg = 35915;
constexpr UINT kUnknownFormat = 35916;

// The raster formats by their extension: their write-failure message.
constexpr std::array<std::pair<const char*, UINT>, 6> kFormats{{
    {"JPG", kJpgFailed},
    {"PCX", kPcxFailed},
    {"TIF", kTifFailed},
    {"BMP", kBmpFailed},
    {"TGA", kTgaFailed},
    {"PNG", kPngFailed},
}};

UINT WriteFailure(const std::string& extension)
{
    for (const auto& [name, message] : kFormats) {
        if (extension == name)
            return message;
    }
    return 0;
}

bool EndsWithNoCase(const std::string& text, const char* tail)
{
    const std::string end(tail);
    if (text.size() < end.size())
        return false;
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [&lower](char a, char b) { return lower(a) == lower(b); });
}

// The leading integer of the option's text (0 when there is none), kept within int.
int OptionInt(const std::string& options, const char* key, const char* defaultText)
{
    const std::string text = GetOptionValue(options, key, defaultText);
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// Nothing to draw: no picture can be made of the drawing.
bool IsEmpty(kDrawing& drawing)
{
    SRect bounds;
    drawing.GetBounds(bounds);
    return bounds.IsEmpty();
}

// A movable block freed when it goes.
class OwnedBlock
{
public:
    explicit OwnedBlock(HGLOBAL block = nullptr) : m_block(block) {}
    OwnedBlock(const OwnedBlock&) = delete;
    OwnedBlock& operator=(const OwnedBlock&) = delete;
    ~OwnedBlock() { Free(); }
    HGLOBAL Get() const { return m_block; }
    void Reset(HGLOBAL block)
    {
        Free();
        m_block = block;
    }
    void Free()
    {
        if (m_block)
            GlobalFree(m_block);
        m_block = nullptr;
    }

private:
    HGLOBAL m_block;
};

UINT ExportMetafile(kDrawing& drawing, const std::string& fileName, bool replace, int width, int height, int margin,
                    int& reason)
{
    METAFILEPICT picture;
    if (!drawing.RenderToMetafile(picture, width, height, margin))
        return kWmfFailed;
    // The picture's size in 0.01 mm as a box of the header's 1440 units an inch, so that
    // readers show it at its size.
    const RECT bounds{0, 0, static_cast<LONG>(picture.xExt * 1440LL / 2540),
                      static_cast<LONG>(picture.yExt * 1440LL / 2540)};
    bool written = false;
    errno = 0;
    try {
        written = WritePlaceableMetafile(picture.hMF, bounds, fileName, replace);
    } catch (const CException&) {
        written = false;
    }
    if (!written)
        reason = errno;
    DeleteMetaFile(picture.hMF);
    return written ? 0 : kWmfWriteFailed;
}

// The error number of the system's last failure, as the messages show it.
std::string LastErrorSuffix()
{
    return " (" + std::to_string(errno) + ")";
}

UINT ExportEnhMetafile(kDrawing& drawing, const std::string& fileName, bool replace, int width, int height,
                       int margin, std::string& suffix, int& reason)
{
    errno = 0;
    const HENHMETAFILE metafile = drawing.RenderToEnhMetafile(width, height, margin);
    if (!metafile) {
        suffix = LastErrorSuffix();
        return kEmfCreateFailed;
    }
    errno = 0;
    ISDest file;
    const bool copied = file.Open(fileName, replace) && file.Write(MetafileBits(metafile)) && file.Close();
    if (!copied) {
        reason = errno;
        suffix = LastErrorSuffix();
    }
    DeleteEnhMetaFile(metafile);
    return copied ? 0 : kEmfCopyFailed;
}

// Writes the RGB pixels in the format of the extension: as they are at 24 bits and for
// JPEG, else reduced to 256 colours.
UINT WritePicture(HISDEST dest, const std::string& extension, int colorBits, int quality, bool compress,
                  const BYTE* rgb, UINT width, UINT height)
{
    const UINT failed = WriteFailure(extension);
    if (colorBits == 24 || extension == "JPG") {
        BOOL ok = FALSE;
        if (extension == "JPG")
            ok = ISWriteRGBToJPG(dest, rgb, width, height, static_cast<UINT>(quality), 0);
        else if (extension == "PCX")
            ok = ISWriteRGBToPCX(dest, rgb, width, height);
        else if (extension == "TIF") {
            // PackBits holds 24-bit rows as well as 8-bit ones: the option is honoured here too.
            ISSetTIFFCompressionMode(compress ? IS_TIFF_PACKBITS : IS_TIFF_NONE);
            ok = ISWriteRGBToTIFF(dest, rgb, width, height);
        }
        else if (extension == "BMP")
            ok = ISWriteRGBToBMP(dest, rgb, width, height);
        else if (extension == "TGA")
            ok = ISWriteRGBToTGA(dest, rgb, width, height);
        else if (extension == "PNG")
            ok = ISWriteRGBToPNG(dest, rgb, width, height, 0, 0);
        return ok ? 0 : failed;
    }
    std::vector<BYTE> pixels;
    try {
        pixels.resize(static_cast<size_t>(width) * height);
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    } catch (const std::length_error&) {
        return kOutOfMemory;
    }
    std::array<RGBQUAD, 256> palette{};
    if (!ISQuantizeRGBTo8Bit(rgb, width, height, pixels.data(), 256, palette.data()))
        return kQuantizeFailed;
    BOOL ok = FALSE;
    if (extension == "BMP") {
        ok = compress ? ISWrite8BitRLEToBMP(dest, pixels.data(), width, height, palette.data(), 256)
                      : ISWrite8BitToBMP(dest, pixels.data(), width, height, palette.data());
    } else if (extension == "TIF") {
        ISSetTIFFCompressionMode(compress ? IS_TIFF_PACKBITS : IS_TIFF_NONE);
        ok = ISWrite8BitToTIFF(dest, pixels.data(), width, height, palette.data());
    } else if (extension == "PCX") {
        ok = ISWrite8BitToPCX(dest, pixels.data(), width, height, palette.data());
    } else if (extension == "TGA") {
        ok = ISWrite8BitToTGA(dest, pixels.data(), width, height, palette.data());
    } else if (extension == "PNG") {
        ok = ISWrite8BitToPNG(dest, pixels.data(), width, height, palette.data(), 0, 0);
    }
    return ok ? 0 : failed;
}

// Writes the rendered packed bitmap through its RGB pixels, freeing the bitmap on the way.
UINT WriteDib(HISDEST dest, OwnedBlock& dib, const std::string& extension, int colorBits, int quality,
              bool compress)
{
    UINT message = 0;
    OwnedBlock rgbBlock;
    UINT pictureWidth = 0;
    UINT pictureHeight = 0;
    if (const void* bits = GlobalLock(dib.Get())) {
        rgbBlock.Reset(ISDIBToRGB(bits, GlobalSize(dib.Get()), pictureWidth, pictureHeight));
        GlobalUnlock(dib.Get());
        if (!rgbBlock.Get())
            message = kRgbFailed;
    } else {
        message = kNoDib;
    }
    dib.Free();
    const BYTE* rgb = nullptr;
    if (!message) {
        rgb = static_cast<const BYTE*>(GlobalLock(rgbBlock.Get()));
        if (!rgb)
            message = kNoRgb;
    }
    if (!message)
        message = WritePicture(dest, extension, colorBits, quality, compress, rgb, pictureWidth, pictureHeight);
    if (rgb)
        GlobalUnlock(rgbBlock.Get());
    return message;
}

UINT ExportRaster(kDrawing& drawing, const std::string& fileName, bool replace, int colorBits, int pixelsPerInch,
                  const std::string& options, int width, int height, int margin, int& reason)
{
    const int quality = OptionInt(options, "Quality", "75");
    const bool fit = OptionInt(options, "FitToDrawing", "0") != 0;
    const bool compress = OptionInt(options, "Compress", "0") != 0;

    // The last failing check gives the message.
    UINT message = 0;
    if (colorBits != 1 && colorBits != 8 && colorBits != 24)
        message = kBadColorBits;
    if (pixelsPerInch < 25 || pixelsPerInch > 1200)
        message = kBadResolution;
    if (quality < 25 || quality > 100)
        message = kBadQuality;
    const size_t length = fileName.size();
    std::string extension;
    if (length < 4 || fileName[length - 4] != '.') {
        message = kBadExtension;
    } else {
        extension = fileName.substr(length - 3);
        for (char& c : extension)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // No writer would be chosen: the export would leave an empty file and call it done.
        if (!WriteFailure(extension))
            message = kUnknownFormat;
        else if (colorBits == 1 && extension != "JPG")
            message = kMonochromeNotJpg;
    }

    // A 24-bit JPEG or PNG is encoded straight from the rendered page's rows: the packed
    // bitmap and its RGB copy that the other formats are written from would hold the same
    // pixels, and a page's worth of fresh memory each costs more than its conversion.
    const bool fromPage = drawing.Environment().GetShortcuts().encodingFromPage && colorBits == 24 && (extension == "JPG" || extension == "PNG");
    // Settings already refused are not rendered with: a resolution of 0 or below has no
    // picture to give, and the picture would be thrown away.
    if (message)
        return IsEmpty(drawing) ? kEmptyDrawing : message;
    std::unique_ptr<CBitmap> page;
    OwnedBlock dib;
    if (fromPage)
        page = drawing.RenderToBitmap(colorBits, pixelsPerInch, width, height, margin, fit);
    else
        dib.Reset(drawing.RenderToDib(colorBits, pixelsPerInch, width, height, margin, fit));
    // With shapes to draw, the picture fails only for its size: beyond what a bitmap may
    // hold, or what memory gives.
    if (fromPage ? !page : !dib.Get())
        return IsEmpty(drawing) ? kEmptyDrawing : kTooLarge;

    const HISDEST dest = replace ? ISOpenFileDest(fileName) : ISOpenNewFileDest(fileName);
    if (!dest) {
        reason = errno;
        return kCannotCreate;
    }
    ISSetDestResolution(dest, static_cast<UINT>(pixelsPerInch));
    if (fromPage) {
        const QImage pixels = page->GetImage();
        const BOOL written = extension == "JPG" ? ISWriteImageToJPG(dest, pixels, static_cast<UINT>(quality))
                                                : ISWriteImageToPNG(dest, pixels);
        if (!written)
            message = WriteFailure(extension);
        page.reset();
    } else {
        message = WriteDib(dest, dib, extension, colorBits, quality, compress);
    }
    // The file is in place only now, and only when the whole picture went in.
    if (!ISCloseDest(dest)) {
        reason = errno;
        if (!message)
            message = kCannotCreate;
    }
    return message;
}

// The export of ExportToFile and ExportToNewFile; `taken` tells that the picture did not
// replace the file that has the name.
int ExportDrawing(kDrawing& drawing, const std::string& fileName, bool replace, std::int16_t colorBits,
                  std::int16_t pixelsPerInch, const std::string& options, int width, int height, int margin,
                  std::string& errorText, bool& taken)
{
    std::string suffix;
    int reason = 0; // the system's, when the file could not be written
    UINT message = 0;
    const bool metafile = EndsWithNoCase(fileName, ".wmf") || EndsWithNoCase(fileName, ".emf");
    if (metafile && IsEmpty(drawing))
        message = kEmptyDrawing;
    else if (EndsWithNoCase(fileName, ".wmf"))
        message = ExportMetafile(drawing, fileName, replace, width, height, margin, reason);
    else if (EndsWithNoCase(fileName, ".emf"))
        message = ExportEnhMetafile(drawing, fileName, replace, width, height, margin, suffix, reason);
    else
        message = ExportRaster(drawing, fileName, replace, colorBits, pixelsPerInch, options, width, height, margin,
                               reason);
    taken = message && !replace && reason == EEXIST;
    if (!message) {
        errorText.clear();
        return 1;
    }
    char settings[32];
    std::snprintf(settings, sizeof settings, "%d, %d", colorBits, pixelsPerInch);
    errorText = LoadString(message) + suffix + "\nFile Name: " + fileName + "\nSettings: " + settings +
                "\nOptions: " + options;
    if (reason != 0)
        errorText += std::string("\n") + std::strerror(reason);
    return 0;
}

} // namespace

int kDrawing::ExportToFile(const std::string& fileName, std::int16_t colorBits, std::int16_t pixelsPerInch,
                           const std::string& options, int width, int height, int margin, std::string& errorText)
{
    bool taken = false;
    return ExportDrawing(*this, fileName, true, colorBits, pixelsPerInch, options, width, height, margin, errorText,
                         taken);
}

int kDrawing::ExportToNewFile(const std::string& fileName, std::int16_t colorBits, std::int16_t pixelsPerInch,
                              const std::string& options, int width, int height, int margin, std::string& errorText,
                              bool& taken)
{
    return ExportDrawing(*this, fileName, false, colorBits, pixelsPerInch, options, width, height, margin, errorText,
                         taken);
}
