#pragma once
// Numbers in texts the way the C library writes and reads them in the "C" locale,
// whatever locale the user or Qt has set: the decimal separator is always '.'.
#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

// printf-style formatting with the exact output of the format (width, precision,
// padding), independent of the global and the thread's locale.
std::string FormatPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a variable argument list that is left for the caller to end.
std::string FormatPrintfV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Reads the leading decimal number of the text as strtod does in the "C" locale:
// leading white space, an optional sign, digits with an optional '.', an optional
// exponent. Returns 0.0 when the text does not start with a number. Overflow gives
// +-HUGE_VAL as strtod does. Hexadecimal forms, "inf" and "nan" are not numbers
// here: lengths and sizes typed by users never mean them. When consumed is given,
// it receives the count of characters read (0 when there was no number).
double ParseDouble(std::string_view text, std::size_t* consumed = nullptr);

// Reads the leading integer as atoi does: leading white space, an optional sign,
// decimal digits. 0 when there is none; values beyond the int range saturate.
int ParseLeadingInt(std::string_view text);
