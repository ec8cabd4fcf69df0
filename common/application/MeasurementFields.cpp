/*
 * Turns length texts from option fields and page margins into numbers or new texts. LengthTexts
 * does the parsing and formatting and PaperUnitRatio the conversion, leaving units, limits and
 * rounding to be settled here. No state is kept between calls.
 */
#include "MeasurementFields.h"
#include "LengthTexts.h"
#include "UnitRatios.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/TruncateToInt.h"
#include <algorithm>

bool ParsePrintRectangle(const std::string& top, const std::string& bottom,
                         const std::string& left, const std::string& right, bool metric,
                         RECT& rectangle, int& unit)
{
    const int target = metric ? kPaperCentimetre : kPaperInch;
    unit = target;

    const std::string* texts[4] = {&top, &bottom, &left, &right};
    // Collected here first so that a bad fourth text cannot leave the rectangle half filled; unit
    // is already set by then.
    LONG values[4];
    for (int i = 0; i < 4; ++i) {
        int textUnit = 0;
        double value = 0.0;
        // A bare number is in the user's paper unit.
        if (!ReadTypedPaperLength(*texts[i], target, textUnit, value))
            return false;
        // With inches as the target, "2 cm" gives 2 * 0.01 / 0.0254 * 1000, stored as 787.
        values[i] = RoundToInt(value * PaperUnitRatio(textUnit, target) * 1000.0);
    }
    rectangle.top = values[0];
    rectangle.bottom = values[1];
    rectangle.left = values[2];
    rectangle.right = values[3];
    return true;
}

std::string StepMeasurementText(const std::string& text, int direction, bool smallUnits,
                                double minimum, double maximum)
{
    int unit = 0;
    double value = 0.0;
    // A text without a unit still gives its number; the unit is settled below.
    ParseMeasurement(text, unit, value);

    double step = 1.0;
    if (smallUnits) {
        if (!IsUnitAllowed(unit, true))
            unit = kWorldInch;
        step = 0.1;
    } else if (unit == kWorldMetre) {
        step = 0.25;
    } else {
        // Any unit but metres ends up as feet here, so "6 in" stepped up becomes 7 feet.
        unit = kWorldFoot;
        step = 1.0;
    }
    value = direction == -1 ? value - step : value + step;
    return ClampFormatMeasurement(unit, value, minimum, maximum);
}

std::string ClampFormatMeasurement(int unit, double value, double minimum, double maximum)
{
    if (value > maximum)
        value = maximum;
    // Tested last, so the minimum wins if the limits cross.
    if (value < minimum)
        value = minimum;
    return FormatMeasurement(unit, value);
}

bool IsUnitAllowed(int unit, bool smallUnits)
{
    if (smallUnits)
        return unit == kWorldInch || unit == kWorldCentimetre;
    return unit == kWorldFoot || unit == kWorldMetre;
}

double PaperTextToCentimetres(const std::string& text, bool* parsed)
{
    int unit = 0;
    double value = 0.0;
    bool ok = ParsePaperMeasurement(text, unit, value);
    if (parsed)
        *parsed = ok;
    // Without a unit the code is 0, which counts as a metre: a plain 4 gives 400, and only parsed
    // tells the caller.
    return value * PaperUnitRatio(unit, kPaperCentimetre);
}

LONG PaperTextToHimetric(const std::string& text, bool* parsed)
{
    return TruncateToInt(PaperTextToCentimetres(text, parsed) * 1000.0);
}

double PaperMarginInches(const std::string& text)
{
    int unit = 0;
    double value = 0.0;
    // Leaving early keeps unit 0 out of the ratio, where it would count as a metre, about 39.37
    // inches.
    if (!ParsePaperMeasurement(text, unit, value))
        return 1.0;
    return std::max(0.0, value * PaperUnitRatio(unit, kPaperInch));
}
