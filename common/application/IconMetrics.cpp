#include "IconMetrics.h"
#include "UnitRatios.h"
#include "kScale.h"
#include "kSettings.h"
#include "platform/profile/CProfile.h"
#include "platform/services/FontFamilies.h"
#include <cstdlib>

namespace {

constexpr const char* kSymbols = "Symbols";
constexpr const char* kExpansion = "IconTextExpansion";
// A face name field holds 31 characters and its terminator.
constexpr size_t kMaxFaceChars = 31;

std::string CutFaceName(const std::string& face)
{
    // Cut at a character boundary of the UTF-8 text.
    size_t chars = 0;
    for (size_t i = 0; i < face.size(); ++i) {
        if ((static_cast<unsigned char>(face[i]) & 0xC0) == 0x80)
            continue;
        if (chars++ == kMaxFaceChars)
            return face.substr(0, i);
    }
    return face;
}

} // namespace

int GetIconCellWidth(kSettings& settings)
{
    return settings.GetInt(kSymbols, "IconCellWidth", kDefaultIconCellWidth) +
           settings.GetInt(kSymbols, kExpansion, 0);
}

int GetIconTextWidth(kSettings& settings)
{
    return settings.GetInt(kSymbols, "IconTextWidth", kDefaultIconTextWidth) +
           settings.GetInt(kSymbols, kExpansion, 0);
}

void RecomputeIconTextExpansion(kSettings& settings)
{
    // Straight to the file: the settings store reads the result afresh later.
    settings.Profile().WriteInt(kSymbols, kExpansion, 0);

    const kScale pixels(kPaperPixel, kWorldPixel, 1.0, 1);
    const int height =
        std::abs(pixels.PointsToLogical(settings.GetInt("Fonts", "SymbolNameHeight", 7)));
    const std::string face =
        CutFaceName(settings.GetString("Fonts", "SymbolNameTypeFace", "Arial"));
    const std::string text = settings.GetString(kSymbols, "MaxFitText", "2 Way Left_");
    const int width = ScreenTextWidth(face, height, text);

    // Read with the palette's own default: the store keeps the first default of a missing
    // key for the run, and the palette must not inherit a different one from here.
    const int textWidth = settings.GetInt(kSymbols, "IconTextWidth", kDefaultIconTextWidth);
    if (textWidth < width)
        settings.Profile().WriteInt(kSymbols, kExpansion, width - textWidth + 4);
}
