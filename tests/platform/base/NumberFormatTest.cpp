/*
 * Checks that numbers are formatted and parsed with a point as decimal separator, whatever locale
 * the process has set. Most checks walk a table of cases and print the row's label or input text
 * on failure. The last test repeats a few calls while a CommaLocale object holds a decimal-comma
 * locale for the whole process, and skips itself where none can be set.
 */
#include "platform/base/NumberFormat.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

namespace {

struct FormatCase {
    const char* name;
    // Already formatted when the table is built; the loop only compares.
    std::string actual;
    const char* expected;
};

TEST(NumberFormat, FormatPrintfKeepsWidthPrecisionAndPadding)
{
    const FormatCase cases[] = {
        {"fixed one decimal", FormatPrintf("%2.1f", 6.5), "6.5"},
        {"width pads left", FormatPrintf("%5.1f", 0.3), "  0.3"},
        {"three decimals", FormatPrintf("%4.3f", 3.2), "3.200"},
        {"no decimals", FormatPrintf("%1.0f", 20.0004), "20"},
        {"wider than the number", FormatPrintf("%6.2f|", 1.5), "  1.50|"},
        {"integers and strings", FormatPrintf("%d%s %d%s", 5, "'", 6, "\""), "5' 6\""},
        {"two blanks kept", FormatPrintf("%d  %d", 5, 6), "5  6"},
        {"negative", FormatPrintf("%3.2f", -2.346), "-2.35"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(NumberFormat, FormatPrintfGrowsBeyondItsFirstBuffer)
{
    // The result is 502 characters long: 500 plus the two brackets.
    const std::string longText(500, 'x');
    EXPECT_EQ(FormatPrintf("<%s>", longText.c_str()), "<" + longText + ">");
    // 1e300 written in full has 301 digits before the point.
    EXPECT_EQ(FormatPrintf("%.1f", 1e300).size(), 303u);
}

struct ParseCase {
    const char* text;
    double value;
    // Counts skipped leading blanks too: "  -3.25 ft" gives 2 + 5 = 7. It is 0 when no number was
    // found, which tells "ft" from a real zero.
    std::size_t consumed;
};

TEST(NumberFormat, ParseDoubleReadsTheLeadingDecimalNumber)
{
    const ParseCase cases[] = {
        {"2.5", 2.5, 3},
        {"  -3.25 ft", -3.25, 7},
        {"+4", 4.0, 2},
        {".5'", 0.5, 2},
        {"5.", 5.0, 2},
        {"1e3m", 1000.0, 3},
        {"2E-1", 0.2, 4},
        {"7e", 7.0, 1},          // an exponent without digits is not read
        {"7e+", 7.0, 1},
        {"12' 6\"", 12.0, 2},
        {"", 0.0, 0},
        {"ft", 0.0, 0},
        {"-", 0.0, 0},
        {".", 0.0, 0},
        {"inf", 0.0, 0},         // not a length anyone types
        {"nan", 0.0, 0},
        {"0x1A", 0.0, 1},        // only the 0 of a hexadecimal form
        {"3,5", 3.0, 1},         // the comma is never a decimal separator
    };
    for (const auto& c : cases) {
        // No row expects 99, so a call that left the count unset would fail even in the rows
        // expecting 0.
        std::size_t consumed = 99;
        EXPECT_EQ(ParseDouble(c.text, &consumed), c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
    // Too large a number becomes an infinity of its sign; the count may be left out.
    EXPECT_EQ(ParseDouble("1e999"), HUGE_VAL);
    EXPECT_EQ(ParseDouble("-1e999"), -HUGE_VAL);
}

TEST(NumberFormat, ParseDoubleStopsAtTheEndOfAView)
{
    // The digits 345 lie right behind the two-character view, so a parser running on to the
    // terminator would return 12345.
    const std::string text = "12345";
    EXPECT_EQ(ParseDouble(std::string_view(text).substr(0, 2)), 12.0);
}

TEST(NumberFormat, ParseLeadingIntReadsLikeAtoiAndSaturates)
{
    // The rows sit on both sides of the int limits: 2147483647 fits, one more stays at that value.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12 PT", 12},
        {"  -7x", -7},
        {"+3", 3},
        {"4.9", 4},
        {"", 0},
        {"PT", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"-99999999999999999999999", std::numeric_limits<int>::min()},
        {"99999999999999999999999 PTS", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLeadingInt(c.text), c.value) << c.text;
}

// A locale with a decimal comma, compiled into a temporary folder when the system
// has none installed; null when neither works here.
class CommaLocale
{
public:
    CommaLocale()
    {
        // A failed setlocale returns null and leaves the locale as it was, so each early return
        // below leaves Active() false.
        if (std::setlocale(LC_ALL, "de_DE.UTF-8"))
            return;
        if (std::system("command -v localedef >/dev/null 2>&1") != 0)
            return;
        m_dir = std::make_unique<TempDir>();
        const std::string command = "localedef -i de_DE -f UTF-8 '" + m_dir->File("de_DE.UTF-8") +
                                    "' >/dev/null 2>&1";
        if (std::system(command.c_str()) > 1) // 1 is "written with warnings"
            return;
        // The C library looks up locale names in the LOCPATH folder, so this must be set before
        // setlocale is tried again.
        setenv("LOCPATH", m_dir->Path().c_str(), 1);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            unsetenv("LOCPATH");
    }
    // Runs before m_dir is destroyed, so the locale and LOCPATH stop referring to the folder
    // first. Later tests get the "C" locale back.
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
    // Asks the locale now in force, so it holds for whichever way the constructor ended.
    bool Active() const { return std::string(std::localeconv()->decimal_point) == ","; }

private:
    std::unique_ptr<TempDir> m_dir;
};

TEST(NumberFormat, TheUsersLocaleChangesNothing)
{
    CommaLocale locale;
    if (!locale.Active())
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    EXPECT_EQ(FormatPrintf("%4.3f", 3.2), "3.200");
    EXPECT_EQ(ParseDouble("2.5"), 2.5);
    // Reading stops at the comma; a parser following the locale would return 2.5.
    EXPECT_EQ(ParseDouble("2,5"), 2.0);
    // The global locale is left as the user set it.
    EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",");
}

} // namespace
