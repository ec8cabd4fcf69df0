// The symbol services every shape offers: an icon for the icon library built from the
// shape, the next symbol of the shape's ring of alternates, and a bitmap thumbnail.
#include "kShape.h"
#include "kDrawing.h"
#include "kSymbolServices.h"
#include "common/foundation/GeometryHelpers.h"
#include "common/foundation/PathMacros.h"
#include "common/foundation/Sdc.h"
#include "common/styles/ksText.h"
#include "platform/base/CException.h"
#include "platform/gdi/BITMAPINFO.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/profile/CProfileFile.h"
#include <array>
#include <cstring>
#include <new>
#include <vector>

// --- icons -----------------------------------------------------------------------------

kShape* kShape::MakeIcon(const SSize& size, const ksText& nameStyle)
{
    kSymbolServices* services = SymbolServices();
    if (!services)
        return nullptr;
    std::unique_ptr<kShape> clone(Clone());
    if (!clone)
        return nullptr;
    clone->MoveCentreTo(SPoint(0, 0));
    clone->AlignTop(0);
    SRect bounds;
    clone->GetBounds(bounds);
    // The label box sits right under the clone (y grows upward).
    const long long below = static_cast<long long>(bounds.bottom) - bounds.top;
    const int centreY = SaturateToInt(below - size.dy / 2 - 1);
    std::unique_ptr<kShape> label(services->MakeLabelBox(SPoint(0, centreY), size.dx, size.dy));
    if (!label)
        return nullptr;

    kStyleHead& chain = label->GetStyle();
    chain.SetLineColor(kNoColor);
    chain.SetNoFill();
    kFontRec font;
    nameStyle.GetFont(font);
    BYTE hAlign = Sdc::kAlignCentre;
    BYTE vAlign = Sdc::kAlignTop;
    nameStyle.GetHAlign(hAlign);
    nameStyle.GetVAlign(vAlign);
    COLORREF textColor = RGB(0, 0, 0);
    nameStyle.GetTextColor(textColor);
    chain.SetTextStyle(font, hAlign, vAlign, textColor, kNoColor, 0);
    if (ksText* text = chain.FindText()) {
        text->SetText(GetAttribute("Label"));
        text->SetConstraints(1);
    }

    std::vector<kShape*> parts{clone.release(), label.release()};
    kShape* icon = services->MakeIcon(parts);
    for (kShape* part : parts)
        delete part; // what the icon did not take
    if (!icon)
        return nullptr;
    const std::string attributes = GetAttributeText();
    if (!attributes.empty())
        icon->SetAttributeText(attributes);
    return icon;
}

// --- rings of alternate symbols ----------------------------------------------------------

namespace {

constexpr const char* kRingFile = "&SysFldr\\&SymbFldr\\Rings.ini";
constexpr int kMaxRingMembers = 256;
// The profile reads of a ring go through a buffer of this many characters.
constexpr size_t kRingValueChars = 255;

std::string UpperCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The text cut to the count of characters, never inside one.
std::string CutToCharacters(const std::string& text, size_t count)
{
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == count)
            return text.substr(0, i);
    }
    return text;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The members of the ring: "1", "2", ... up to the first empty value, expanded and
// upper-cased.
std::vector<std::string> ReadRing(const std::string& section)
{
    std::vector<std::string> members;
    const CProfileFile rings(ExpandPathMacros(kRingFile));
    for (int key = 1; key <= kMaxRingMembers; ++key) {
        const std::string value = CutToCharacters(rings.GetString(section, std::to_string(key), ""), kRingValueChars);
        if (value.empty())
            break;
        members.push_back(UpperCase(ExpandPathMacros(value)));
    }
    return members;
}

} // namespace

kShape* kShape::NextAlternateSymbol(const kScale& scale, int step)
{
    kSymbolServices* services = SymbolServices();
    const std::string ring = GetAttribute("Ring");
    if (!services || ring.empty())
        return nullptr;
    try {
        const std::vector<std::string> members = ReadRing(ring);
        if (members.empty())
            return nullptr;
        const std::string source = UpperCase(GetAttribute("Source"));
        long long current = -1;
        for (size_t i = 0; i < members.size(); ++i) {
            if (EndsWith(members[i], source))
                current = static_cast<long long>(i);
        }
        const long long count = static_cast<long long>(members.size());
        // A step back from the first member goes round to the last one.
        const size_t chosen = current < 0 ? 0 : static_cast<size_t>(((current + step) % count + count) % count);
        const std::string& member = members[chosen];
        const size_t split = member.rfind('\\');
        if (split == std::string::npos)
            return nullptr;
        const std::string filePath = member.substr(0, split);
        std::unique_ptr<kDrawing> drawing = services->LoadDrawing(filePath, member.substr(split + 1));
        if (!drawing)
            return nullptr;
        const size_t folder = filePath.find_last_of("\\/");
        drawing->SetAttribute("File", folder == std::string::npos ? filePath : filePath.substr(folder + 1));
        drawing->SetScale(scale);
        return services->MakeSymbolImage(*drawing, scale);
    } catch (const CException&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// --- bitmap thumbnails -------------------------------------------------------------------

namespace {

// A thumbnail larger than this many pixels is refused rather than allocated.
constexpr long long kMaxDibPixels = 1LL << 26;

// The bits per pixel of a bitmap for a screen of that many planes times bits.
int DibBitsFor(int screenBits)
{
    if (screenBits <= 1)
        return 1;
    if (screenBits <= 4)
        return 4;
    if (screenBits <= 8)
        return 8;
    return 24;
}

// The colour table of a bitmap of 1, 4 or 8 bits per pixel: black and white; the 16
// standard colours; those followed by a 6 x 6 x 6 cube and grays.
std::vector<RGBQUAD> ColourTable(int bits)
{
    auto quad = [](int r, int g, int b) {
        RGBQUAD q;
        q.rgbRed = static_cast<BYTE>(r);
        q.rgbGreen = static_cast<BYTE>(g);
        q.rgbBlue = static_cast<BYTE>(b);
        return q;
    };
    std::vector<RGBQUAD> table;
    if (bits == 1)
        return {quad(0, 0, 0), quad(255, 255, 255)};
    static constexpr std::array<std::array<int, 3>, 16> kStandard{{{0, 0, 0},       {128, 0, 0},   {0, 128, 0},
                                                                   {128, 128, 0},   {0, 0, 128},   {128, 0, 128},
                                                                   {0, 128, 128},   {192, 192, 192}, {128, 128, 128},
                                                                   {255, 0, 0},     {0, 255, 0},   {255, 255, 0},
                                                                   {0, 0, 255},     {255, 0, 255}, {0, 255, 255},
                                                                   {255, 255, 255}}};
    for (const auto& c : kStandard)
        table.push_back(quad(c[0], c[1], c[2]));
    if (bits == 4)
        return table;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table.push_back(quad(r * 51, g * 51, b * 51));
    while (table.size() < 256) {
        const int level = static_cast<int>(table.size() - 232) * 10 + 8;
        table.push_back(quad(level, level, level));
    }
    return table;
}

BYTE NearestIndex(const std::vector<RGBQUAD>& table, COLORREF colour)
{
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    size_t best = 0;
    long best2 = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        const long dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
        const long d2 = dr * dr + dg * dg + db * db;
        if (best2 < 0 || d2 < best2) {
            best = i;
            best2 = d2;
        }
    }
    return static_cast<BYTE>(best);
}

// The pixels of the context as a packed device-independent bitmap: header, colour
// table, rows bottom-up padded to 4 bytes. Null when memory runs out.
HGLOBAL PackDib(const CDC& dc, int width, int height, int bits)
{
    const std::vector<RGBQUAD> table = bits == 24 ? std::vector<RGBQUAD>() : ColourTable(bits);
    const size_t rowBytes = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    const size_t tableBytes = table.size() * sizeof(RGBQUAD);
    const size_t imageBytes = rowBytes * static_cast<size_t>(height);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + tableBytes + imageBytes);
    if (!block)
        return nullptr;
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = static_cast<WORD>(bits);
    header.biSizeImage = static_cast<DWORD>(imageBytes);
    std::memcpy(bytes, &header, sizeof(header));
    if (tableBytes)
        std::memcpy(bytes + sizeof(header), table.data(), tableBytes);
    BYTE* pixels = bytes + sizeof(header) + tableBytes;
    for (int y = 0; y < height; ++y) {
        BYTE* row = pixels + rowBytes * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const COLORREF colour = dc.GetPixel(x, y);
            if (bits == 24) {
                row[3 * x] = GetBValue(colour);
                row[3 * x + 1] = GetGValue(colour);
                row[3 * x + 2] = GetRValue(colour);
                continue;
            }
            const BYTE index = NearestIndex(table, colour);
            const int perByte = 8 / bits;
            const int shift = (perByte - 1 - x % perByte) * bits;
            row[x / perByte] |= static_cast<BYTE>(index << shift);
        }
    }
    GlobalUnlock(block);
    return block;
}

} // namespace

HGLOBAL kShape::RenderToDib(const kScale& scale, const SSize& size, int margin, COLORREF background, COLORREF border)
{
    const int width = size.dx;
    const int height = size.dy;
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxDibPixels)
        return nullptr;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        return nullptr;
    const int bits = DibBitsFor(dc.GetDeviceCaps(PLANES) * dc.GetDeviceCaps(BITSPIXEL));
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(width, height, 1, 32, nullptr))
        return nullptr;
    CBitmap* previous = dc.SelectObject(&bitmap);
    const RECT all{0, 0, width, height};
    dc.FillSolidRect(&all, background);
    CBrush frame(border);
    dc.FrameRect(&all, &frame);
    {
        Sdc sdc(&dc, scale);
        SRect bounds;
        GetBounds(bounds);
        sdc.ZoomToFit(all, bounds, margin);
        Draw(sdc);
    }
    HGLOBAL block = PackDib(dc, width, height, bits);
    dc.SelectObject(previous);
    return block;
}
