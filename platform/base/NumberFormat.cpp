#include "NumberFormat.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

// One "C" locale object for the process; null only when the C library cannot make
// one, in which case the calls below run under the thread's locale.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// Runs the formatting and parsing of this file under the "C" locale on this thread
// only, so that no other thread and no later caller sees a changed locale.
class CLocaleScope
{
public:
    CLocaleScope()
    {
        if (locale_t c = CLocale())
            m_previous = uselocale(c);
    }
    ~CLocaleScope()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous = nullptr;
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t SkipSpaceAndSign(std::string_view text, std::size_t i)
{
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    return i;
}

} // namespace

std::string FormatPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatPrintfV(format, args);
    va_end(args);
    return result;
}

std::string FormatPrintfV(const char* format, va_list args)
{
    CLocaleScope scope;
    va_list again;
    va_copy(again, args);
    char small[128];
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    std::string result;
    if (needed < 0) {
        va_end(again);
        return result;
    }
    if (std::size_t(needed) < sizeof small) {
        result.assign(small, std::size_t(needed));
    } else {
        result.resize(std::size_t(needed) + 1);
        std::vsnprintf(result.data(), result.size(), format, again);
        result.resize(std::size_t(needed));
    }
    va_end(again);
    return result;
}

double ParseDouble(std::string_view text, std::size_t* consumed)
{
    if (consumed)
        *consumed = 0;
    // Find the extent of the decimal number first, so that strtod never sees the
    // forms it would accept beyond the decimal one.
    const std::size_t start = SkipSpaceAndSign(text, 0);
    std::size_t i = start;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    const std::string number(text.substr(0, i));
    double value;
    if (locale_t c = CLocale()) {
        value = strtod_l(number.c_str(), nullptr, c);
    } else {
        CLocaleScope scope;
        value = std::strtod(number.c_str(), nullptr);
    }
    if (consumed)
        *consumed = i;
    return value;
}

int ParseLeadingInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Accumulate toward the limit of the sign's side; stop growing once past it.
    long long value = 0;
    const long long limit = negative ? -(long long)INT_MIN : (long long)INT_MAX;
    while (i < text.size() && IsDigit(text[i])) {
        value = value * 10 + (text[i++] - '0');
        if (value > limit) {
            value = limit;
            while (i < text.size() && IsDigit(text[i]))
                ++i;
        }
    }
    return int(negative ? -value : value);
}
