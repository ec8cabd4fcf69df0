#pragma once
// Measurement texts of option fields and page margins: "1 in", "2.5 cm", "12 ft".
#include "platform/base/WinTypes.h"
#include <string>

// Turns four margin texts into page-setup units: thousandths of an inch, or of a
// centimetre when the user works metric. unit receives 2 (inch) or 3 (centimetre).
// False, with the rectangle untouched, when a text names no inch, centimetre or pixel
// unit.
bool ParsePrintRectangle(const std::string& top, const std::string& bottom,
                         const std::string& left, const std::string& right, bool metric,
                         RECT& rectangle, int& unit);

// One spin step of a measurement field: small-units fields step inches or centimetres
// by 0.1, other fields feet by 1 or metres by 0.25; a unit the field does not take is
// replaced (inches, or feet) without converting the number. direction -1 steps down,
// anything else up. The result is clamped and formatted with its unit.
std::string StepMeasurementText(const std::string& text, int direction, bool smallUnits,
                                double minimum, double maximum);

// The value clamped to [minimum, maximum] and formatted with its unit ("0.5 in").
std::string ClampFormatMeasurement(int unit, double value, double minimum, double maximum);

// Small-units fields take inches (4) or centimetres (5), others feet (2) or metres (3).
bool IsUnitAllowed(int unit, bool smallUnits);

// A page margin text ("1 in", "2 cm") in inches: 1 when it names no paper unit, never
// below 0.
double PaperMarginInches(const std::string& text);

// A paper length text ("4 in", "7 cm") in centimetres; parsed tells whether it named an
// inch, centimetre or pixel unit (without one the number counts in the unknown unit's
// factor, as the dialogs that take such texts always did).
double PaperTextToCentimetres(const std::string& text, bool* parsed = nullptr);
// The same in HIMETRIC (hundredths of a millimetre), truncated toward zero.
LONG PaperTextToHimetric(const std::string& text, bool* parsed = nullptr);
