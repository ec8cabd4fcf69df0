/*
 * Checks the text helpers behind options, path macros, margins and measurement fields. Most tests
 * run a table of inputs through one function and compare the resulting text or numbers. The macro
 * tests share a fixture that writes a fresh [Symbolics] section before each test, because some of
 * them change its entries and expansion reads the profile again at every call.
 */
#include "ServicesWorld.h"
#include "common/application/MeasurementFields.h"
#include "common/application/OptionText.h"
#include "common/application/PathMacros.h"
#include "platform/profile/CProfile.h"
#include <gtest/gtest.h>

namespace {

// Serves both the option and the macro tables; macro rows leave key empty, as the expansion takes
// none.
struct OptionCase {
    const char* name;
    const char* text;
    const char* key;
    const char* expected;
};

TEST(OptionText, ValuesByKey)
{
    // A key has to match whole, from the start of an entry to its first equals sign. In
    // "LaneWidth=12;Width=30" the search for Width must pass over the tail of LaneWidth and give
    // 30. Semicolons and line breaks both end an entry, and the first match wins.
    const OptionCase cases[] = {
        {"plain entry", "File=a.qvd;Cmd=32816", "Cmd", "32816"},
        {"value to the end", "Cmd=1;File=a.qvd", "File", "a.qvd"},
        {"first of two", "S1=one;S1=two", "S1", "one"},
        {"key with a letter in front is another key", "XFile=abc;File=def", "File", "def"},
        {"numbered keys stay apart", "+11=a;1=b", "1", "b"},
        {"plus only in front of the list", "a=1;+b=2", "b", "<none>"},
        {"leading plus of a merged list", "+File=x;Cmd=2", "File", "x"},
        {"line feed ends a value", "File=a\nCmd=2", "File", "a"},
        {"carriage return ends a value", "File=a\r\nCmd=2", "Cmd", "2"},
        {"empty value", "File=;Cmd=1", "File", ""},
        {"value holds an equals sign", "Opt=a=b;Cmd=1", "Opt", "a=b"},
        {"missing key", "Cmd=1", "File", "<none>"},
        {"longer key is another key", "Filename=x", "File", "<none>"},
        {"longer key ending the same way", "LaneWidth=12", "Width", "<none>"},
        {"longer key ending the same way comes first", "LaneWidth=12;Width=30", "Width", "30"},
        {"empty text", "", "File", "<none>"},
        // A value that spells "File=" is not the key File.
        {"key text inside a value", "S1=File=x;Cmd=3", "File", "<none>"},
        {"key text inside a value, real key later", "S1=File=x;File=y", "File", "y"},
        {"key text after a line break inside", "S1=a\nFile=z", "File", "z"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetOptionValue(c.text, c.key, "<none>"), c.expected);
    }
}

TEST(OptionText, TrimTrailingChar)
{
    // The whole run of backslashes at the end goes, not just one, while those inside stay.
    EXPECT_EQ(TrimTrailingChar("C:\\Qvd\\\\", '\\'), "C:\\Qvd");
    EXPECT_EQ(TrimTrailingChar("a\\b", '\\'), "a\\b");
    EXPECT_EQ(TrimTrailingChar("\\\\\\", '\\'), "");
    EXPECT_EQ(TrimTrailingChar("", '\\'), "");
}

class PathMacros : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Nested needs a second expansion to finish. Self, the Ping and Pong pair and Grow never
        // run out of macros, and Grow turns one macro into two each time.
        world.WriteProfile("[Symbolics]\n"
                           "SysFldr=C:\\Qvd\n"
                           "Empty=\n"
                           "Nested=&SysFldr\\Sub\n"
                           "Self=&Self\\x\n"
                           "Ping=&Pong\n"
                           "Pong=&Ping\n"
                           "Grow=&Grow\\&Grow\n");
    }
    const CProfile& Profile() { return world.Store().Profile(); }
    ServicesWorld world;
};

TEST_F(PathMacros, ExpandFirstReplacesOnlyTheFirst)
{
    // A name runs from the ampersand to a backslash, semicolon, colon, line break or the end of
    // the text. Only a line break is swallowed, and just one character of it: in
    // "&SysFldr\r\nrest" the carriage return goes and the line feed stays.
    const OptionCase cases[] = {
        {"ended by a backslash", "&SysFldr\\Templates", "", "C:\\Qvd\\Templates"},
        {"ended by the text's end", "Folder=&SysFldr", "", "Folder=C:\\Qvd"},
        {"ended by a semicolon, kept", "&SysFldr;rest", "", "C:\\Qvd;rest"},
        {"ended by a colon, kept", "&SysFldr:x", "", "C:\\Qvd:x"},
        {"ended by a line feed, dropped", "&SysFldr\nrest", "", "C:\\Qvdrest"},
        {"ended by a carriage return, dropped", "&SysFldr\r\nrest", "", "C:\\Qvd\nrest"},
        {"empty value removes the macro", "&Empty\\x", "", "\\x"},
        {"unknown name removes the macro", "a&Missing\\b", "", "a\\b"},
        {"second macro stays", "&SysFldr\\&SysFldr", "", "C:\\Qvd\\&SysFldr"},
        {"no macro", "C:\\plain", "", "C:\\plain"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExpandFirstPathMacro(c.text, Profile()), c.expected);
    }
}

TEST_F(PathMacros, ExpandAllFollowsNestedMacros)
{
    // &Nested becomes &SysFldr\Sub, which holds a macro again, so the expansion has to go over its
    // own output.
    EXPECT_EQ(ExpandPathMacros("File=&Nested\\a.qvd;Icon=&SysFldr\\i.bmp", Profile()),
              "File=C:\\Qvd\\Sub\\a.qvd;Icon=C:\\Qvd\\i.bmp");
}

TEST_F(PathMacros, ValuesAreReadFromTheFileEachTime)
{
    EXPECT_EQ(ExpandPathMacros("&SysFldr", Profile()), "C:\\Qvd");
    // The new value must show in the next expansion, so macro values cannot be cached.
    Profile().WriteString("Symbolics", "SysFldr", "D:\\Other");
    EXPECT_EQ(ExpandPathMacros("&SysFldr", Profile()), "D:\\Other");
}

// The shipped profile names the system folder relative to itself: the folder is the one
// the profile in use lies in, wherever that is; other macros stay as they stand.
TEST_F(PathMacros, ARelativeSystemFolderIsTheProfilesOwnFolder)
{
    std::string path = Profile().GetFilePath();
    const std::string folder = path.substr(0, path.find_last_of("\\/"));
    // Relative values are joined to the profile's folder, and a lone dot is that folder itself.
    // Values starting with a slash or a drive stay as they are, and an empty value stays empty
    // instead of turning into the folder.
    const struct
    {
        const char* value;
        std::string expected;
    } cases[] = {
        {".", folder + "\\t.qvd"},
        {"sub", folder + "\\sub\\t.qvd"},
        {"/abs/olute", "/abs/olute\\t.qvd"},
        {"D:\\Other", "D:\\Other\\t.qvd"},
        {"", "\\t.qvd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Profile().WriteString("Symbolics", "SysFldr", c.value);
        EXPECT_EQ(ExpandPathMacros("&SysFldr\\t.qvd", Profile()), c.expected);
        // The macro name is matched without regard to case, and the folder rule has to hold for
        // that spelling too.
        EXPECT_EQ(ExpandPathMacros("&sysfldr\\t.qvd", Profile()), c.expected);
    }
    // Only SysFldr is resolved against the folder; a dot in another entry stays a dot.
    Profile().WriteString("Symbolics", "Empty", ".");
    EXPECT_EQ(ExpandPathMacros("&Empty\\x", Profile()), ".\\x");
}

TEST_F(PathMacros, SelfReferenceEnds)
{
    // Each of these would expand forever; the bound stops them with the macro left.
    std::string self = ExpandPathMacros("&Self\\end", Profile());
    EXPECT_NE(self.find("&Self"), std::string::npos);
    EXPECT_EQ(self.substr(self.size() - 4), "\\end");

    std::string cycle = ExpandPathMacros("&Ping", Profile());
    // Each expansion swaps one name for the other, so which one is left depends on whether the
    // bound is odd or even.
    EXPECT_TRUE(cycle == "&Ping" || cycle == "&Pong") << cycle;

    std::string grow = ExpandPathMacros("&Grow", Profile());
    EXPECT_NE(grow.find("&Grow"), std::string::npos);
    // Each expansion replaces 5 characters with 11, so n of them give 5 + 6n, which stays below (n
    // + 1) * 6.
    EXPECT_LE(grow.size(), size_t(kMaxPathMacroExpansions + 1) * 6);
}

class MarginTexts : public ::testing::Test
{
protected:
    ServicesWorld world;
};

TEST_F(MarginTexts, UsUnitsGiveThousandthsOfAnInch)
{
    RECT rect;
    int unit = 0;
    // The texts go in as top, bottom, left, right, which is not the member order of RECT. Each may
    // have its own unit: 2.54 cm is one inch, hence 1000.
    ASSERT_TRUE(ParsePrintRectangle("1 in", "0.5 in", "2.54 cm", "0.75\"", false, rect, unit));
    EXPECT_EQ(unit, 2);
    EXPECT_EQ(rect.top, 1000);
    EXPECT_EQ(rect.bottom, 500);
    EXPECT_EQ(rect.left, 1000);
    EXPECT_EQ(rect.right, 750);
}

TEST_F(MarginTexts, MetricGivesThousandthsOfACentimetre)
{
    RECT rect;
    int unit = 0;
    // The metric flag picks the unit of the result, not of the input: 1 in is 2.54 cm, hence 2540.
    ASSERT_TRUE(ParsePrintRectangle("1 in", "2 cm", "0.5 CM", "1 inch", true, rect, unit));
    EXPECT_EQ(unit, 3);
    EXPECT_EQ(rect.top, 2540);
    EXPECT_EQ(rect.bottom, 2000);
    EXPECT_EQ(rect.left, 500);
    EXPECT_EQ(rect.right, 2540);
}

TEST_F(MarginTexts, ABareNumberIsTheUsersPaperUnitAndAWordFailsLeavingTheRectangle)
{
    RECT rect{1, 2, 3, 4};
    int unit = 0;
    ASSERT_TRUE(ParsePrintRectangle("1 in", "1 in", "1.5", "1 in", false, rect, unit));
    EXPECT_EQ(unit, 2);
    EXPECT_EQ(rect.left, 1500);
    // The successful call overwrote the rectangle, so it is filled again. In both failing calls
    // the third text is the bad one, and the two good texts before it must not reach top or
    // bottom.
    rect = RECT{1, 2, 3, 4};
    EXPECT_FALSE(ParsePrintRectangle("1 in", "1 in", "one", "1 in", false, rect, unit));
    EXPECT_FALSE(ParsePrintRectangle("1 in", "1 in", "1.5 x", "1 in", false, rect, unit));
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.top, 2);
    EXPECT_EQ(rect.right, 3);
    EXPECT_EQ(rect.bottom, 4);
}

TEST(MeasurementFields, SpinSteps)
{
    struct StepCase {
        const char* name;
        const char* text;
        int direction;
        bool small;
        double minimum;
        double maximum;
        const char* expected;
    };
    // Small fields step by 0.1, large ones by 1 ft or 0.25 m, and the clamp comes before the
    // formatting. So 0.2 in less 0.1 is raised to the minimum 0.125 and then printed with one
    // decimal as 0.1 in. A unit that does not suit the field is replaced without converting the
    // number.
    const StepCase cases[] = {
        {"small down stops at the minimum", "0.2 in", -1, true, 0.125, 10.0, "0.1 in"},
        {"small up", "5 cm", 1, true, 0.0, 100.0, "5.1 cm"},
        {"small field takes feet as inches, number kept", "5 ft", 1, true, 0.0, 100.0,
         "5.1 in"},
        {"feet up by one", "12 ft", 1, false, 0.0, 100.0, "13.0 ft"},
        {"no unit becomes feet", "12", 1, false, 0.0, 100.0, "13.0 ft"},
        {"metres down by a quarter", "3 m", -1, false, 0.0, 100.0, "2.75 m"},
        {"any direction but -1 steps up", "3 m", 0, false, 0.0, 100.0, "3.25 m"},
        {"inches in a large field become feet", "2 in", 1, false, 0.0, 100.0, "3.0 ft"},
        {"clamped to the maximum", "9.5 ft", 1, false, 1.0, 10.0, "10.0 ft"},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StepMeasurementText(c.text, c.direction, c.small, c.minimum, c.maximum),
                  c.expected);
    }
}

TEST(MeasurementFields, ClampAndAllowedUnits)
{
    // 60 is cut to 50 and metres print two decimals; 0.5 is raised to 1; 12.34 is within the range
    // and only loses a decimal.
    EXPECT_EQ(ClampFormatMeasurement(3, 60.0, 1.0, 50.0), "50.00 m");
    EXPECT_EQ(ClampFormatMeasurement(2, 0.5, 1.0, 50.0), "1.0 ft");
    EXPECT_EQ(ClampFormatMeasurement(5, 12.34, 1.0, 50.0), "12.3 cm");
    // Small fields allow inches and centimetres, large ones feet and metres; pixels (1) and the
    // codes 0 and 6 are refused for both.
    for (int unit = 0; unit <= 6; ++unit) {
        EXPECT_EQ(IsUnitAllowed(unit, true), unit == 4 || unit == 5) << unit;
        EXPECT_EQ(IsUnitAllowed(unit, false), unit == 2 || unit == 3) << unit;
    }
}

TEST(MeasurementFields, PaperTextsInHimetric)
{
    bool parsed = false;
    // The result is in hundredths of a millimetre: 4 in is 101.6 mm, hence 10160.
    EXPECT_EQ(PaperTextToHimetric("4 in", &parsed), 10160);
    EXPECT_TRUE(parsed);
    EXPECT_EQ(PaperTextToHimetric("7 cm", &parsed), 7000);
    EXPECT_EQ(PaperTextToHimetric(".2 in", &parsed), 508);
    // A bare number does not count as parsed here, unlike in the margin texts, where it takes the
    // user's paper unit.
    PaperTextToHimetric(".2", &parsed);
    EXPECT_FALSE(parsed);
}

} // namespace
