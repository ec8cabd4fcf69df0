/*
 * Converts lengths between paper, world, logical units and twips for one drawing scale, and turns
 * lengths and point sizes into text and back. Two factors carry the conversions: the ratio is
 * world units per paper unit, the resolution is logical units per world unit, so paper reaches
 * logical units by way of the world and returns the same way. Results are rounded to whole logical
 * units or cut to whole twips, so a round trip can lose a little. Zero divisors are reported and
 * answered with a fixed value. Archived scales must pass HasUsableDivisors, which also confirms
 * the resolution UsableResolution picks.
 */
#include "kScale.h"

#include "GeometrySettings.h"
#include "LengthTexts.h"
#include "ReportZeroDivisor.h"
#include "UnitRatios.h"
#include "kSettings.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/TruncateToInt.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/base/NumberFormat.h"
#include "platform/services/ScreenInfo.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The source name zero divisors are reported with.
constexpr const char* kSourceName = "Common/SCALE";

// These factors depend on each other: the inches per twip are 1 / 1440, the centimetres per twip
// 2.54 / 1440 and the inches per centimetre 1 / 2.54. Changing one alone makes the conversions
// disagree between directions.
constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;
constexpr double kInchesPerTwip = 0.0006944444444444445;
constexpr double kCentimetresPerTwip = 0.0017638888888888888;
constexpr double kInchesPerCentimetre = 0.39370078740157477;

const char* PaperUnitName(int paperUnit)
{
    switch (paperUnit) {
    case kPaperPixel:
        return "pixel";
    case kPaperInch:
        return "in";
    case kPaperCentimetre:
        return "cm";
    default:
        return "*";
    }
}

const char* WorldUnitName(int worldUnit)
{
    switch (worldUnit) {
    case kWorldPixel:
        return "Pixel";
    case kWorldFoot:
        return "ft";
    case kWorldMetre:
        return "m";
    case kWorldInch:
        return "in";
    case kWorldCentimetre:
        return "cm";
    default:
        return "*";
    }
}

// The value moved by one spin-button step of the given mode.
double Step(int stepMode, int unit, double value)
{
    // The whole steps land on a whole number in the direction of the step: 2.5 goes up to 3 and
    // down to 2, while 3 goes to 4 or 2.
    switch (stepMode) {
    case kScale::kStepUpWhole:
        return std::floor(value + 1);
    case kScale::kStepDownWhole:
        return std::ceil(value - 1);
    case kScale::kStepUp:
        // The extra 0.001 absorbs rounding error: 5 inches held as 4.9999999 still steps up to 6,
        // where adding exactly 1 would give 5.
        if (unit == kWorldFoot)
            return std::floor(value * 12 + 1.001) / 12; // the next whole inch
        return unit == kWorldMetre ? value + 0.01 : value + 1;
    case kScale::kStepDown:
        // The mirror of the step up: 5 inches held as 5.0000001 goes to 4 instead of staying at 5.
        if (unit == kWorldFoot)
            return std::ceil(value * 12 - 1.001) / 12;
        return unit == kWorldMetre ? value - 0.01 : value - 1;
    default:
        return value;
    }
}

bool Near(int rounded, double value, double tolerance)
{
    return std::fabs(rounded - value) < tolerance;
}

} // namespace

kScale::kScale(int paperUnit, int worldUnit, double ratio, std::int16_t resolution)
    : m_nPaperUnit(paperUnit), m_nWorldUnit(worldUnit), m_dRatio(ratio), m_nResolution(resolution)
{
}

void kScale::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, 1);
    if (ar.IsStoring()) {
        ar << std::int16_t(m_nPaperUnit) << std::int16_t(m_nWorldUnit) << m_dRatio << m_nResolution;
        return;
    }
    // The units are written 16 bits wide, so they are read into variables of that width and only
    // then handed to the constructor.
    std::int16_t paperUnit = 0;
    std::int16_t worldUnit = 0;
    double ratio = 0;
    std::int16_t resolution = 0;
    ar >> paperUnit >> worldUnit >> ratio >> resolution;
    // Only a whole, usable record changes the scale: a file does not decide what the
    // conversions divide by.
    const kScale read(paperUnit, worldUnit, ratio, resolution);
    if (!read.HasUsableDivisors())
        ar.Throw(CArchiveException::genericException);
    *this = read;
}

bool kScale::HasUsableDivisors() const
{
    // The finite test is needed beside the limits because NaN compares false with both and would
    // pass them.
    if (m_nResolution <= 0 || !std::isfinite(m_dRatio) || m_dRatio < kMinRatio || m_dRatio > kMaxRatio)
        return false;
    // Any other paper unit gives a window no logical units at all.
    if (m_nPaperUnit < 0 || m_nPaperUnit > kPaperCentimetre)
        return false;
    // A window mapped in pixels or in the fixed metric mapping holds its pixels' worth of
    // logical units whatever the scale; one mapped through the paper holds what the paper
    // does.
    if (!MapsThroughPaper())
        return true;
    const double perInch = LogicalPerPaperInch();
    return perInch >= kLeastLogicalPerInch && perInch <= kMostLogicalPerInch;
}

// Tells whether the limits per paper inch apply: only for inch or centimetre paper over a world
// unit other than pixels or 0, and not for centimetres on centimetres. HasUsableDivisors and
// UsableResolution must share this answer, or one would pick a resolution the other refuses.
bool kScale::MapsThroughPaper() const
{
    return (m_nPaperUnit == kPaperInch || m_nPaperUnit == kPaperCentimetre) && m_nWorldUnit != kWorldPixel &&
           m_nWorldUnit != 0 && !(m_nPaperUnit == kPaperCentimetre && m_nWorldUnit == kWorldCentimetre);
}

// Multiplies logical units per world unit, world units per paper unit and paper units per inch.
// With 100 logical units per metre and 1 cm = 2 m this is 100 * 2 * 2.54 = 508; an unknown paper
// unit gives 0.
double kScale::LogicalPerPaperInch() const
{
    double paperPerInch = 0.0;
    switch (m_nPaperUnit) {
    case kPaperInch:
        paperPerInch = 1.0;
        break;
    case kPaperCentimetre:
        paperPerInch = 1.0 / kInchesPerCentimetre;
        break;
    case kPaperPixel: {
        const int pixelsPerInch = ScreenLogPixelsY();
        // A density of 96 stands in when the screen reports none, so this factor stays above 0.
        paperPerInch = pixelsPerInch > 0 ? pixelsPerInch : 96.0;
        break;
    }
    default:
        return 0.0;
    }
    return static_cast<double>(m_nResolution) * m_dRatio * paperPerInch;
}

// Finds the whole resolution nearest to the wanted one that keeps the scale usable, or 0 when
// there is none. It works on a copy with resolution 1, so that LogicalPerPaperInch gives the share
// of the ratio and paper unit alone, and divides the limits by that.
std::int16_t kScale::UsableResolution(double wanted) const
{
    kScale scale = *this;
    scale.m_nResolution = 1;
    double least = 1.0;
    double most = 0x7FFF;
    if (scale.MapsThroughPaper()) {
        const double perUnit = scale.LogicalPerPaperInch(); // at one logical unit a world unit
        // Written as a negation so that NaN is refused along with 0 and negative values before the
        // divisions below.
        if (!(perUnit > 0.0))
            return 0;
        // The lower bound is rounded up and the upper one down, so that a whole resolution at
        // either end still lies within the limits. At 4 paper-side units per resolution step, a
        // least value of 10 would need 2.5 and so takes 3.
        least = std::max(least, std::ceil(kLeastLogicalPerInch / perUnit));
        most = std::min(most, std::floor(kMostLogicalPerInch / perUnit));
    }
    // No whole number may be left between the bounds, and std::clamp must not be called with
    // crossed ones.
    if (!(least <= most))
        return 0;
    // NaN has no nearest value and cannot be converted to an integer, so it takes the lowest
    // usable resolution.
    const double resolution = std::isnan(wanted) ? least : std::clamp(std::round(wanted), least, most);
    scale.m_nResolution = static_cast<std::int16_t>(resolution);
    // The ratio and the paper unit are checked as well: a scale they spoil has no usable
    // resolution at all.
    return scale.HasUsableDivisors() ? scale.m_nResolution : 0;
}

int kScale::WorldToLogical(double worldLength) const
{
    // Rounds to the nearest whole unit: at 100 logical units per foot, 2.346 feet become 235.
    return RoundToInt(m_nResolution * worldLength);
}

double kScale::LogicalToWorld(double logical) const
{
    if (m_nResolution == 0) {
        ReportZeroDivisor(kSourceName, __LINE__);
        return 0.0;
    }
    return logical / m_nResolution;
}

double kScale::PaperToWorld(double paperLength) const
{
    return paperLength * m_dRatio;
}

double kScale::WorldToPaper(double worldLength) const
{
    if (m_dRatio == 0) {
        ReportZeroDivisor(kSourceName, __LINE__);
        return 0.0;
    }
    return worldLength / m_dRatio;
}

int kScale::PaperToLogical(double paperLength) const
{
    return WorldToLogical(PaperToWorld(paperLength));
}

double kScale::TwipsToPaper(double twips) const
{
    switch (m_nPaperUnit) {
    case kPaperInch:
        return twips / kTwipsPerInch;
    case kPaperCentimetre:
        return twips * kCentimetresPerTwip;
    case kPaperPixel:
        return twips / kTwipsPerInch * GetScreenLogPixelsY();
    default:
        return 0.0;
    }
}

// Cuts the fraction off instead of rounding: 1.2345 inches are 1777.68 twips and give 1777.
int kScale::PaperToTwips(double paperLength) const
{
    switch (m_nPaperUnit) {
    case kPaperInch:
        return TruncateToInt(paperLength * kTwipsPerInch);
    case kPaperCentimetre:
        return TruncateToInt(paperLength * kInchesPerCentimetre * kTwipsPerInch);
    case kPaperPixel: {
        const int pixelsPerInch = ScreenLogPixelsY();
        if (pixelsPerInch == 0) {
            ReportZeroDivisor(kSourceName, __LINE__);
            return 0;
        }
        return TruncateToInt(paperLength * kTwipsPerInch / pixelsPerInch);
    }
    default:
        return 0;
    }
}

int kScale::TwipsToLogical(double twips) const
{
    return WorldToLogical(PaperToWorld(TwipsToPaper(twips)));
}

int kScale::PointsToLogical(double points) const
{
    return TwipsToLogical(points * kTwipsPerPoint);
}

// The length is cut to whole twips first, so 0.3333 inches (479.952 twips) are converted as 479
// twips.
int kScale::InchesToLogical(double inches) const
{
    return TwipsToLogical(TruncateToInt(inches * kTwipsPerInch));
}

int kScale::LogicalToTwips(double logical) const
{
    return PaperToTwips(WorldToPaper(LogicalToWorld(logical)));
}

// Goes through whole twips, so the result moves in steps of 1/1440 inch; LogicalToPaperInches
// keeps the fraction.
double kScale::LogicalToInches(double logical) const
{
    return LogicalToTwips(logical) * kInchesPerTwip;
}

kScale kScale::WithResolution(double wanted) const
{
    kScale scale = *this;
    scale.m_nResolution = UsableResolution(wanted);
    // Without a usable resolution the wanted one is still forced into 1 to 32767, so that the copy
    // never divides by 0: 40000 gives 32767, -5 and NaN give 1. Such a copy still fails
    // HasUsableDivisors.
    if (scale.m_nResolution == 0)
        scale.m_nResolution = static_cast<std::int16_t>(std::isnan(wanted) ? 1 : std::clamp(std::round(wanted), 1.0, 32767.0));
    return scale;
}

double kScale::LogicalToPaperInches(double logical) const
{
    const double paper = WorldToPaper(LogicalToWorld(logical));
    switch (m_nPaperUnit) {
    case kPaperInch:
        return paper;
    case kPaperCentimetre:
        return paper * kInchesPerCentimetre;
    case kPaperPixel: {
        const int pixelsPerInch = ScreenLogPixelsY();
        if (pixelsPerInch == 0) {
            ReportZeroDivisor(kSourceName, __LINE__);
            return 0.0;
        }
        return paper / pixelsPerInch;
    }
    default:
        return 0.0;
    }
}

double kScale::LogicalToFeetOrMeters(double logical, bool metric) const
{
    return LogicalToWorld(logical) * WorldUnitRatio(m_nWorldUnit, metric ? kWorldMetre : kWorldFoot);
}

double kScale::ConversionFactorFrom(const kScale& other) const
{
    // A scale without resolution has no logical units to convert; shapes keep their
    // coordinates rather than collapsing to a point or flying off to infinity.
    if (m_nResolution == 0) {
        ReportZeroDivisor(kSourceName, __LINE__);
        return 1.0;
    }
    if (other.m_nResolution == 0)
        return 1.0;
    // Both resolutions are brought to logical units per metre, so that scales in different world
    // units can be compared; the ratio and the paper unit play no part.
    const double otherPerMetre = other.m_nResolution / MetersPerWorldUnit(other.m_nWorldUnit);
    const double perMetre = m_nResolution / MetersPerWorldUnit(m_nWorldUnit);
    return otherPerMetre / perMetre;
}

// Puts both sides of the scale into metres: 1 in = 4 ft gives 0.3048 * 4 / 0.0254 = 48, and 1 cm =
// 2 m gives 200.
int kScale::GetScaleDenominator() const
{
    return RoundToInt(MetersPerWorldUnit(m_nWorldUnit) * m_dRatio / MetersPerPaperUnit(m_nPaperUnit));
}

// Reads the text, applies the step in the unit that was typed, works out the logical length, and
// only then picks a unit and text for display. The outputs are cleared first, so text that cannot
// be read leaves them empty and 0. On success value and unit describe the displayed form, which
// may differ from the typed one.
bool kScale::ParseLength(int stepMode, const std::string& text, int defaultUnit, std::string& display,
                         std::string& number, double& value, int& unit, int& logical,
                         bool nonnegative) const
{
    display.clear();
    number.clear();
    value = 0;
    unit = 0;
    logical = 0;
    if (!ReadTypedLength(text, defaultUnit, unit, value))
        return false;

    value = Step(stepMode, unit, value);
    if (nonnegative && value < 0)
        value = 0;
    // Must come before the change of unit and the rounding for display, so that neither affects
    // the logical length.
    logical = WorldToLogical(value * WorldUnitRatio(unit, m_nWorldUnit));

    // Shown in the unit that reads best.
    if (unit == kWorldInch && value >= 12) {
        value /= 12;
        unit = kWorldFoot;
    } else if (unit == kWorldFoot && value < 1.0) {
        value *= 12;
        unit = kWorldInch;
    } else if (unit == kWorldCentimetre && value >= 100) {
        value *= 0.01;
        unit = kWorldMetre;
    }

    const int r = RoundToInt(value);
    switch (unit) {
    case kWorldFoot: {
        const double exactInches = (value - std::floor(value)) * 12;
        const int inches = RoundToInt(exactInches);
        const bool wholeInches = Near(inches, exactInches, 0.1);
        // The tolerance of 0.0083 feet is just under a tenth of an inch. The second test covers
        // the sliver between the two, where the inches round to 12 and the text would otherwise
        // read 2' 12" instead of 3'.
        if (Near(r, value, 0.0083) || (wholeInches && inches == 12)) {
            number = FormatPrintf("%d", r);
            display = number + "'";
        } else if (wholeInches) {
            display = FormatPrintf("%d%s %d%s", TruncateToInt(value), "'", inches, "\"");
            number = FormatPrintf("%d  %d", TruncateToInt(value), inches);
        } else {
            display = FormatPrintf("%d%s %2.1f%s", TruncateToInt(value), "'", exactInches, "\"");
            number = FormatPrintf("%d  %2.1f", TruncateToInt(value), exactInches);
        }
        break;
    }
    case kWorldInch:
        if (Near(r, value, 0.1)) {
            display = FormatPrintf("%d%s", r, "\"");
            number = FormatPrintf("%d", r);
        } else {
            display = FormatPrintf("%2.1f%s", value, "\"");
            number = FormatPrintf("%2.1f", value);
        }
        break;
    case kWorldMetre:
        // Within a millimetre of a whole number the decimals are dropped: 2.0004 shows as 2 m,
        // while 2.25 shows as 2.250 m.
        number = Near(r, value, 0.001) ? FormatPrintf("%d", r) : FormatPrintf("%4.3f", value);
        display = number + " m";
        break;
    case kWorldCentimetre:
        number = Near(r, value, 0.1) ? FormatPrintf("%d", r) : FormatPrintf("%2.1f", value);
        display = number + " cm";
        break;
    default:
        // Pixel lengths have a logical length but no text.
        return false;
    }
    return true;
}

// Feet are passed as the default unit whatever the scale's world unit or the user's unit setting.
// The texts, the value and the unit are dropped, and pixel lengths return false although logical
// is filled in.
bool kScale::TextToLogical(const std::string& text, int& logical, bool nonnegative) const
{
    std::string display;
    std::string number;
    double value;
    int unit;
    return ParseLength(kStepNone, text, kWorldFoot, display, number, value, unit, logical, nonnegative);
}

// The fallback is in logical units already and serves for an empty text or one that ParseLength
// refuses. A negative setting is not refused: it is raised to 0, which is then the result.
int kScale::ReadLengthSetting(kSettings& settings, const std::string& section, const std::string& key,
                              const std::string& defaultText, int fallback) const
{
    const std::string text = settings.GetString(section, key, defaultText);
    if (text.empty())
        return fallback;
    std::string display;
    std::string number;
    double value;
    int unit;
    int logical;
    if (!ParseLength(kStepNone, text, 0, display, number, value, unit, logical, true))
        return fallback;
    return logical;
}

bool kScale::ParsePointSize(int stepMode, const std::string& text, std::string& display, int& size) const
{
    display.clear();
    size = 0;
    const std::string upper = UpperCaseAscii(TrimBlanks(text));
    if (upper.empty())
        return false;
    // The point token is required, so a bare number returns false with an empty display and size
    // 0.
    const std::size_t token = FindPointToken(upper);
    if (token == std::string::npos)
        return false;
    // Counted in a long long so that a step up from INT_MAX does not overflow before the clamp.
    // Whole and fine steps both move by one point.
    long long points = ParseLeadingInt(std::string_view(upper).substr(0, token));
    if (stepMode == kStepUpWhole || stepMode == kStepUp)
        ++points;
    else if (stepMode == kStepDownWhole || stepMode == kStepDown)
        --points;
    // Sizes below 4 are raised rather than refused, so stepping down from 4 stays at 4.
    size = int(std::clamp<long long>(points, 4, INT_MAX));
    display = FormatPrintf("%d Pts", size);
    return true;
}

std::string kScale::FormatLength(double logical, bool metric, bool withUnits) const
{
    return FormatWorldLength(LogicalToFeetOrMeters(logical, metric), metric, withUnits);
}

std::string kScale::FormatLengthForUser(double logical, kSettings& settings) const
{
    return FormatLength(logical, UserWorksMetric(settings), true);
}

bool UserWorksMetric(kSettings& settings)
{
    // Only the value 1 means metric; a missing setting or any other number gives feet and inches.
    return settings.GetInt("WorldSettings", "UnitType", 0) == 1;
}

int UserLengthUnit(kSettings& settings, bool smallUnits)
{
    const bool metric = UserWorksMetric(settings);
    if (smallUnits)
        return metric ? kWorldCentimetre : kWorldInch;
    return metric ? kWorldMetre : kWorldFoot;
}

int UserPaperUnit(kSettings& settings)
{
    return UserWorksMetric(settings) ? kPaperCentimetre : kPaperInch;
}

// Brings its own blanks on both sides, so the callers join the unit names straight to it. A ratio
// of 12.5 gives " = 12.50 " and 4.0005 gives " = 4 "; the test looks only upwards from the whole
// number, so 3.9995 prints as 4.00.
std::string kScale::RatioText() const
{
    // Whole ratios without decimals.
    return m_dRatio - std::floor(m_dRatio) < 0.001 ? FormatPrintf(" = %1.0f ", m_dRatio)
                                                   : FormatPrintf(" = %1.2f ", m_dRatio);
}

// For 1 inch to 4 feet at resolution 100 the first line reads "Drawing scale: 1 in = 4 ft" and the
// second "Resolution: 100 logical units per ft".
std::string kScale::Describe() const
{
    return std::string("Drawing scale: 1 ") + PaperUnitName(m_nPaperUnit) + RatioText() +
           WorldUnitName(m_nWorldUnit) +
           FormatPrintf("\r\nResolution: %d logical units per ", int(m_nResolution)) +
           WorldUnitName(m_nWorldUnit);
}

std::string kScale::DescribeShort() const
{
    return std::string("1 ") + PaperUnitName(m_nPaperUnit) + RatioText() + WorldUnitName(m_nWorldUnit);
}
