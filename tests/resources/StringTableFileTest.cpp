/*
 * These tests hand StringTableFile::Parse tables held in memory and then question the same object.
 * One test gives a sound table and compares the id, text and line number of its entries; the other
 * gives damaged lines and looks at the errors. Parse has to run first, because Entries, Find and
 * Errors are read for what it left behind.
 */
#include "resources/StringTableFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringTableFile, ReadsEntriesEscapesCommentsAndLineEnds)
{
    StringTableFile table;
    const std::string text = "# a comment\n"
                             "\n"
                             "31\tLine\r\n"
                             "95\tfirst\\nsecond \n"
                             "84\ta\\tb\\r\\n\\\\c\n"
                             "7\tRotation: 45\xC2\xB0 \xE2\x80\x93 \xF0\x9F\x9A\x97\n"
                             "65535\tlast without a line end";
    ASSERT_TRUE(table.Parse(text)) << table.Errors().front().message;
    // An ASSERT, because the loop below indexes Entries() up to 4 and must not run on a shorter
    // list.
    ASSERT_EQ(table.Entries().size(), 5u);

    const struct
    {
        UINT id;
        std::string text;
        int line;
    } expected[] = {
        {31, "Line", 3},                     // CR LF ends the line, not the text
        {95, "first\nsecond ", 4},           // trailing blank kept
        {84, "a\tb\r\n\\c", 5},              // every escape
        {7, "Rotation: 45\xC2\xB0 \xE2\x80\x93 \xF0\x9F\x9A\x97", 6}, // 2-, 3- and 4-byte UTF-8
        {65535, "last without a line end", 7},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].id);
        const StringTableFile::Entry& entry = table.Entries()[i];
        EXPECT_EQ(entry.id, expected[i].id);
        EXPECT_EQ(entry.text, expected[i].text);
        EXPECT_EQ(entry.line, expected[i].line);
        // Addresses are compared, not contents: Find must point at the element that Entries()
        // holds.
        EXPECT_EQ(table.Find(expected[i].id), &entry);
    }
    // 32 follows the present id 31, so a search that settles for a neighbour would fail here.
    EXPECT_EQ(table.Find(32), nullptr);
}

TEST(StringTableFile, RefusesEveryDamagedLineWithItsNumber)
{
    const struct
    {
        const char* name;
        // 65536 is one past the highest id accepted above, and 0000031 is refused although its
        // value would be 31. The literal "\x01" "b" is split because b would otherwise be read as
        // another hex digit.
        std::string text;
        int line;
        // A fragment looked for in the message, so the wording around it may change.
        const char* reason;
    } cases[] = {
        {"no tab", "31 Line\n", 1, "no tab"},
        {"tab only", "\tLine\n", 1, "not a number"},
        {"id with a sign", "+31\tLine\n", 1, "not a number"},
        {"id zero", "0\tNothing\n", 1, "not a number"},
        {"id too large", "65536\tToo large\n", 1, "not a number"},
        {"id of many digits", "0000031\tLine\n", 1, "not a number"},
        {"blank before the tab", "31 \tLine\n", 1, "not a number"},
        {"no text", "# head\n31\t\n", 2, "no text"},
        {"unknown escape", "31\tLine\n32\tA\\qrc\n", 2, "unknown escape \\q"},
        {"backslash at the end", "31\tLine\\\n", 1, "backslash ends"},
        {"raw tab in the text", "84\ta\tb\n", 1, "control character 9"},
        {"raw control character", "84\ta\x01" "b\n", 1, "control character 1"},
        {"lone carriage return", "84\ta\rb\n", 1, "control character 13"},
        {"not UTF-8 (code page 1252 degree sign)", "31\t45\xB0\n", 1, "UTF-8"},
        {"overlong UTF-8", "31\t\xC0\xAF\n", 1, "UTF-8"},
        {"UTF-8 surrogate", "31\t\xED\xA0\x80\n", 1, "UTF-8"},
        {"cut UTF-8 sequence", "31\t\xE2\x80", 1, "UTF-8"},
        {"id given twice", "31\tLine\n\n31\tArc\n", 3, "already given on line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StringTableFile table;
        EXPECT_FALSE(table.Parse(c.text));
        // One damaged line must give exactly one error; the ASSERT also guards the front() calls
        // below.
        ASSERT_EQ(table.Errors().size(), 1u);
        EXPECT_EQ(table.Errors().front().line, c.line);
        EXPECT_NE(table.Errors().front().message.find(c.reason), std::string::npos)
            << table.Errors().front().message;
    }

    // Every damaged line is reported, in line order, and the sound ones are still read.
    StringTableFile table;
    EXPECT_FALSE(table.Parse("31\tLine\n31\tAgain\nbad\n32\tArc\n"));
    ASSERT_EQ(table.Errors().size(), 2u);
    EXPECT_EQ(table.Errors()[0].line, 2);
    EXPECT_EQ(table.Errors()[1].line, 3);
    // The second 31 is reported and still counted as an entry; of the four lines, "bad" is the one
    // without a tab to split at.
    EXPECT_EQ(table.Entries().size(), 3u);
}

} // namespace
