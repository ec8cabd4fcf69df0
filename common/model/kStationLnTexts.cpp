// The texts of a station line: lengths and stations as the user reads them in the point
// grid (no unit marks) and in the exports (with them), and the side words.
#include "kStationLn.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/application/kScale.h"
#include "platform/base/CodePage1252.h"
#include "platform/base/NumberFormat.h"
#include <cmath>
#include <string>

namespace {

// Closer than this to whole metres, respectively whole feet, a length is written whole.
constexpr double kWholeMetres = 0.001;
constexpr double kWholeFeet = 0.0083;
// Closer than this to whole inches, the inches are written whole.
constexpr double kWholeInches = 0.1;

// v in metres or feet, v >= 0.
std::string UnsignedUserLength(double v, bool metric, bool unitMarks)
{
    const int whole = RoundToInt(v);
    if (metric) {
        std::string text = std::fabs(whole - v) < kWholeMetres ? FormatPrintf("%d", whole) : FormatPrintf("%3.2f", v);
        return unitMarks ? text + " m" : text;
    }
    const std::string wholeFeet = FormatPrintf("%d", whole) + (unitMarks ? "'" : "");
    if (std::fabs(whole - v) < kWholeFeet)
        return wholeFeet;
    const int feet = SaturateToInt(static_cast<long long>(v));
    const double inches = (v - std::floor(v)) * 12.0;
    const int wholeInches = RoundToInt(inches);
    if (std::fabs(wholeInches - inches) < kWholeInches) {
        if (wholeInches == 12)
            return wholeFeet;
        return unitMarks ? FormatPrintf("%d' %d\"", feet, wholeInches) : FormatPrintf("%d  %d", feet, wholeInches);
    }
    return unitMarks ? FormatPrintf("%d' %2.1f\"", feet, inches) : FormatPrintf("%d  %2.1f", feet, inches);
}

std::string UserLength(double v, bool metric, bool unitMarks)
{
    // A negative length is the positive one behind a minus sign, never its complement.
    if (v >= 0.0)
        return UnsignedUserLength(v, metric, unitMarks);
    std::string text = UnsignedUserLength(-v, metric, unitMarks);
    text.insert(text.begin(), '-');
    return text;
}

} // namespace

double ToUserUnits(double length, const kScale& scale, bool metric)
{
    return scale.LogicalToFeetOrMeters(length, metric);
}

std::string kStationLn::LengthText(int length, const kScale& scale, bool metric, bool unitMarks)
{
    return UserLength(ToUserUnits(length, scale, metric), metric, unitMarks);
}

std::string kStationLn::StationText(int station, const kScale& scale, bool metric, bool unitMarks) const
{
    if (m_nIncrement < 2)
        return LengthText(station, scale, metric, unitMarks);
    const double v = ToUserUnits(station, scale, metric);
    const double segments = std::floor(std::fabs(v) / m_nIncrement);
    const double rest = std::fabs(v) - segments * m_nIncrement;
    const int n = SaturateToInt(static_cast<long long>(std::fmin(segments, 2147483647.0)));
    return FormatPrintf(v < 0.0 ? "-%d+" : "%d+", n) + UserLength(rest, metric, unitMarks);
}

std::string kStationLn::LetterText(char letter)
{
    // Letters are stored in the archive's single-byte code page.
    return letter ? CodePage1252ToUtf8(std::string(1, letter)) : std::string();
}

std::vector<std::string> kStationLn::GetSideWords() const
{
    return {"Left (" + LetterText(m_cLeftLetter) + ")", "Right (" + LetterText(m_cRightLetter) + ")"};
}
