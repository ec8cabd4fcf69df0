#include "IconBackground.h"
#include "common/application/kSettings.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include <map>
#include <memory>
#include <string>

namespace {

constexpr UINT kPatternBitmap = 125;
constexpr const char* kColorsSection = "Colors";
constexpr const char* kKey = "IconBackground";

constexpr COLORREF kNoBitmapColor = 0xC0DCC0;

std::unique_ptr<CBrush> PatternBrush()
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(kPatternBitmap))
        return nullptr;
    auto brush = std::make_unique<CBrush>();
    if (!brush->CreatePatternBrush(&bitmap))
        return nullptr;
    return brush;
}

std::unique_ptr<CBrush> SolidBrush(COLORREF color)
{
    auto brush = std::make_unique<CBrush>();
    brush->CreateSolidBrush(color);
    return brush;
}

// The brushes made so far, one per setting's value (-1: the pattern). Kept for the run:
// icon views hold the brush they were given while another view's choice changes the
// setting. Keyed by the value, not the store: each environment gets its own setting's.
CBrush* BrushOfValue(int value)
{
    static std::map<int, std::unique_ptr<CBrush>> brushes;
    auto it = brushes.find(value);
    if (it == brushes.end()) {
        std::unique_ptr<CBrush> brush = value == -1 ? PatternBrush() : SolidBrush(static_cast<COLORREF>(value));
        // Without bitmap 125 a solid brush of its own colour.
        if (!brush)
            brush = SolidBrush(kNoBitmapColor);
        it = brushes.emplace(value, std::move(brush)).first;
    }
    return it->second.get();
}

} // namespace

CBrush* IconBackgroundBrush(kSettings& settings)
{
    return BrushOfValue(settings.GetInt(kColorsSection, kKey, -1));
}

void SetIconBackgroundColor(kSettings& settings, COLORREF color)
{
    settings.WriteString(kColorsSection, kKey, std::to_string(color));
}

bool SetIconBackgroundPattern(kSettings& settings)
{
    if (!PatternBrush())
        return false;
    settings.WriteString(kColorsSection, kKey, static_cast<const char*>(nullptr));
    return true;
}
