// The symbol services every shape offers: an icon for the icon library built from the
// shape, the next symbol of the shape's ring of alternates, and a bitmap thumbnail.
#include "kDrawing.h"
#include "kShape.h"
#include "kSymbolServices.h"
#include "common/application/PathMacros.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/context/Sdc.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/styles/ksText.h"
#include "platform/base/CException.h"
#include "platform/gdi/BITMAPINFO.h"
#include "platform/gdi/PackedDib.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/profile/CProfileFile.h"
#include <cstring>
#include <new>
#include <vector>

// --- icons -----------------------------------------------------------------------------

kShape* kShape::MakeIcon(const kEnvironment& environment, const SSize& size, const ksText& nameStyle)
{
    return MakeLabelledIcon(environment, size, nameStyle, GetAttribute("Label"));
}

kShape* kShape::MakeLabelledIcon(const kEnvironment& environment, const SSize& size, const ksText& nameStyle,
                                 const std::string& labelText, bool drawBorder)
{
    // Without the symbol services no icon can be made, and null is returned, as for each later
    // failure. All changes are made to a clone, so this shape keeps its position and attributes.
    kSymbolServices* services = environment.Find<kSymbolServices>();
    if (!services)
        return nullptr;
    std::unique_ptr<kShape> clone(Clone());
    if (!clone)
        return nullptr;
    if (drawBorder)
        clone->SetAttribute("DrawBorder", "TRUE");
    clone->MoveCentreTo(SPoint(0, 0));
    clone->AlignTop(0);
    SRect bounds;
    clone->GetBounds(bounds);
    // The label box sits right under the clone (y grows upward).
    const long long below = static_cast<long long>(bounds.bottom) - bounds.top;
    // With the top at 0, bottom minus top is the clone's height as a negative number. For a height
    // of 200 and a label 40 high the centre is -200 - 20 - 1 = -221, so the label starts one unit
    // below the clone. The sum is made in 64 bits and then limited to the int range.
    const int centreY = SaturateToInt(below - size.dy / 2 - 1);
    std::unique_ptr<kShape> label(services->MakeLabelBox(SPoint(0, centreY), size.dx, size.dy));
    if (!label)
        return nullptr;

    kStyleHead& chain = label->GetStyle();
    // Neither outline nor fill, so that only the label's text shows.
    chain.SetLineColor(kNoColor);
    chain.SetNoFill();
    kFontRec font;
    nameStyle.GetFont(font);
    // The alignments and the black text colour are starting values for the getters to replace from
    // the name style.
    BYTE hAlign = Sdc::kAlignCentre;
    BYTE vAlign = Sdc::kAlignTop;
    nameStyle.GetHAlign(hAlign);
    nameStyle.GetVAlign(vAlign);
    COLORREF textColor = RGB(0, 0, 0);
    nameStyle.GetTextColor(textColor);
    chain.SetTextStyle(font, hAlign, vAlign, textColor, kNoColor, 0);
    if (ksText* text = chain.FindText()) {
        text->SetText(labelText);
        text->SetConstraints(1);
    }

    // From here the raw pointers own both shapes. MakeIcon must take out or null those it keeps,
    // or the loop below would delete shapes the icon still uses. The loop comes before the null
    // check so that the parts are also freed when no icon was made.
    std::vector<kShape*> parts{clone.release(), label.release()};
    kShape* icon = services->MakeIcon(parts);
    for (kShape* part : parts)
        delete part; // what the icon did not take
    if (!icon)
        return nullptr;
    // The attributes come from this shape and not from the clone, so a DrawBorder set above does
    // not reach the icon's own attributes.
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
    // Only the letters a to z change. Bytes of multi-byte characters are left alone, and the
    // result does not depend on the locale.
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
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. The cut falls
        // at the first byte of the character after the last one allowed: for "aéb" and a count of
        // 2 it comes before the "b", after three bytes.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == count)
            return text.substr(0, i);
    }
    return text;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The members of the ring: "1", "2", ... up to the first empty value, expanded. They
// keep their case: they name files, which a case-sensitive file system finds only so.
std::vector<std::string> ReadRing(const CProfile& profile, const std::string& section)
{
    std::vector<std::string> members;
    const CProfileFile rings(ExpandPathMacros(kRingFile, profile));
    for (int key = 1; key <= kMaxRingMembers; ++key) {
        // The limit applies to the value as stored; the expanded path may be longer. Keys must run
        // on from 1, as a gap ends the ring even when later keys have values.
        const std::string value = CutToCharacters(rings.GetString(section, std::to_string(key), ""), kRingValueChars);
        if (value.empty())
            break;
        members.push_back(ExpandPathMacros(value, profile));
    }
    return members;
}

} // namespace

kShape* kShape::NextAlternateSymbol(kEnvironment& environment, const kScale& scale, int step)
{
    kSymbolServices* services = environment.Find<kSymbolServices>();
    const std::string ring = GetAttribute("Ring");
    if (!services || ring.empty())
        return nullptr;
    try {
        const std::vector<std::string> members = ReadRing(environment.Settings().Profile(), ring);
        if (members.empty())
            return nullptr;
        const std::string source = UpperCase(GetAttribute("Source"));
        long long current = -1;
        for (size_t i = 0; i < members.size(); ++i) {
            // Case is ignored for the comparison only. The search goes on after a match, so the
            // last matching member counts; an empty source matches each one.
            if (EndsWith(UpperCase(members[i]), source))
                current = static_cast<long long>(i);
        }
        const long long count = static_cast<long long>(members.size());
        // A step back from the first member goes round to the last one.
        const size_t chosen = current < 0 ? 0 : static_cast<size_t>(((current + step) % count + count) % count);
        const std::string& member = members[chosen];
        // A member names a file and a symbol in it, parted by the last backslash. Without one
        // there is no symbol name, and the step fails.
        const size_t split = member.rfind('\\');
        if (split == std::string::npos)
            return nullptr;
        const std::string filePath = member.substr(0, split);
        std::unique_ptr<kDrawing> drawing = services->LoadDrawing(environment, filePath, member.substr(split + 1));
        if (!drawing)
            return nullptr;
        // The drawing gets the bare file name, without its folders; either kind of slash may part
        // them.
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

} // namespace

HGLOBAL kShape::RenderToDib(const kScale& scale, kSettings& settings, const SSize& size, int margin, COLORREF background, COLORREF border)
{
    const int width = size.dx;
    const int height = size.dy;
    // The product is formed in 64 bits, as two large int sides would overflow. A picture of 8192
    // by 8192 is exactly at the limit and still passes.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxDibPixels)
        return nullptr;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        return nullptr;
    // The depth of the result follows the display, while the drawing itself is done on a 32-bit
    // bitmap and converted at the end.
    const int bits = PackedDib::BitsFor(dc.GetDeviceCaps(PLANES) * dc.GetDeviceCaps(BITSPIXEL));
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(width, height, 1, 32, nullptr))
        return nullptr;
    CBitmap* previous = dc.SelectObject(&bitmap);
    const RECT all{0, 0, width, height};
    dc.FillSolidRect(&all, background);
    CBrush frame(border);
    // The frame is drawn before the shape, so the shape may cover it where the two meet.
    dc.FrameRect(&all, &frame);
    {
        // The block ends the scaled context before the bitmap is taken out of the device context
        // it draws on.
        Sdc sdc(&dc, scale, settings);
        SRect bounds;
        GetBounds(bounds);
        sdc.ZoomToFit(all, bounds, margin);
        Draw(sdc);
    }
    // The bitmap is declared after the device context and so destroyed before it; it must not
    // still be selected by then.
    dc.SelectObject(previous);
    return PackedDib::WriteGlobal(bitmap.GetImage(), bits);
}
