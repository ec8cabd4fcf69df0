#include "IconBackground.h"
#include "common/application/kSettings.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/profile/CProfileFile.h"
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

// The brushes made so far: the pattern (key -1) and one per colour. Kept for the run:
// icon views hold the brush they were given while another view's choice changes the
// setting. Keyed by what they paint, not the store: each environment gets its own
// setting's.
CBrush* KeptBrush(long long key)
{
    static std::map<long long, std::unique_ptr<CBrush>> brushes;
    auto it = brushes.find(key);
    if (it == brushes.end()) {
        std::unique_ptr<CBrush> brush = key == -1 ? PatternBrush() : SolidBrush(static_cast<COLORREF>(key));
        if (!brush)
            return nullptr;
        it = brushes.emplace(key, std::move(brush)).first;
    }
    return it->second.get();
}

CBrush* ColorBrush(COLORREF color)
{
    return KeptBrush(static_cast<long long>(color));
}

bool PatternLoads()
{
    CBitmap bitmap;
    return bitmap.LoadBitmap(kPatternBitmap) != FALSE;
}

} // namespace

int IconBackgroundSetting(kSettings& settings)
{
    // The store keeps a removed key as an empty text, which would read as 0 (black).
    const std::string text = settings.GetString(kColorsSection, kKey, "-1");
    return text.empty() ? -1 : CProfileFile::TextToInt(text);
}

CBrush* IconBackgroundBrush(kSettings& settings)
{
    // Without bitmap 125 the setting is not asked: the pale green, whatever the user chose.
    if (!PatternLoads())
        return ColorBrush(kNoBitmapColor);
    const int value = IconBackgroundSetting(settings);
    if (value != -1)
        return ColorBrush(static_cast<COLORREF>(value));
    CBrush* pattern = KeptBrush(-1);
    return pattern ? pattern : ColorBrush(kNoBitmapColor);
}

CBrush* SetIconBackgroundColor(kSettings& settings, COLORREF color)
{
    settings.WriteString(kColorsSection, kKey, std::to_string(color));
    return ColorBrush(color);
}

CBrush* SetIconBackgroundPattern(kSettings& settings)
{
    if (!PatternLoads())
        return nullptr;
    CBrush* pattern = KeptBrush(-1);
    if (!pattern)
        return nullptr;
    settings.WriteString(kColorsSection, kKey, static_cast<const char*>(nullptr));
    return pattern;
}
