#include "IconBackground.h"
#include "common/application/kSettings.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kPatternBitmap = 125;
constexpr const char* kColorsSection = "Colors";
constexpr const char* kKey = "IconBackground";

std::unique_ptr<CBrush>& Brush()
{
    static std::unique_ptr<CBrush> brush;
    return brush;
}

// Other icon views may still hold the brush a choice replaces: it stays alive.
void Replace(std::unique_ptr<CBrush> brush)
{
    static std::vector<std::unique_ptr<CBrush>> retired;
    if (Brush())
        retired.push_back(std::move(Brush()));
    Brush() = std::move(brush);
}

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

std::unique_ptr<CBrush> BrushOfSetting(kSettings& settings)
{
    std::unique_ptr<CBrush> pattern = PatternBrush();
    if (!pattern)
        return SolidBrush(kNoBitmapColor);
    const int color = settings.GetInt(kColorsSection, kKey, -1);
    if (color == -1)
        return pattern;
    return SolidBrush(static_cast<COLORREF>(color));
}

} // namespace

CBrush* IconBackgroundBrush(kSettings& settings)
{
    if (!Brush())
        Brush() = BrushOfSetting(settings);
    return Brush().get();
}

void CreateIconBackgroundBrush(kSettings& settings)
{
    Replace(BrushOfSetting(settings));
}

void SetIconBackgroundColor(kSettings& settings, COLORREF color)
{
    Replace(SolidBrush(color));
    settings.WriteString(kColorsSection, kKey, std::to_string(color));
}

bool SetIconBackgroundPattern(kSettings& settings)
{
    std::unique_ptr<CBrush> brush = PatternBrush();
    if (!brush)
        return false;
    Replace(std::move(brush));
    settings.WriteString(kColorsSection, kKey, static_cast<const char*>(nullptr));
    return true;
}
