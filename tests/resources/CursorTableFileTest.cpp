#include "resources/CursorTableFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CursorTableFile, ReadsNumbersAndNamesInFileOrder)
{
    CursorTableFile table;
    ASSERT_TRUE(table.Parse("# comment\n\n97\tcursors/line.xpm\r\nPtrnDash\tcursors/ptrndash.xpm\n"
                            "ptrn_2\tx.xpm"))
        << table.Errors().front().message;
    ASSERT_EQ(table.Entries().size(), 3u);
    const struct
    {
        UINT id;
        const char* name;
        const char* picture;
        int line;
    } expected[] = {
        {97, "", "cursors/line.xpm", 3},
        {0, "PTRNDASH", "cursors/ptrndash.xpm", 4}, // names are kept in capitals
        {0, "PTRN_2", "x.xpm", 5},
    };
    // An entry has either a number or a name: the other field stays 0 or empty, and Describe uses
    // the one that is set.
    for (size_t i = 0; i < std::size(expected); ++i) {
        const CursorTableFile::Entry& entry = table.Entries()[i];
        EXPECT_EQ(entry.id, expected[i].id) << i;
        EXPECT_EQ(entry.name, expected[i].name) << i;
        EXPECT_EQ(entry.picture, expected[i].picture) << i;
        EXPECT_EQ(entry.line, expected[i].line) << i;
    }
    EXPECT_EQ(CursorTableFile::Describe(table.Entries()[0]), "cursor 97");
    EXPECT_EQ(CursorTableFile::Describe(table.Entries()[1]), "cursor PTRNDASH");
}

TEST(CursorTableFile, RefusesEveryDamagedLineWithItsNumber)
{
    // Ids run from 1 to 65535, so 0 and 65536 lie just outside. A repeated cursor is reported on
    // its second line, with the first line named in the message; names are compared in capitals.
    const struct
    {
        const char* name;
        const char* text;
        int line;
        const char* reason;
    } cases[] = {
        {"no tab", "97 line.xpm\n", 1, "needs an id or a name"},
        {"no picture", "97\t\n", 1, "needs an id or a name"},
        {"two tabs", "97\tline.xpm\tmore\n", 1, "needs an id or a name"},
        {"id zero", "0\tline.xpm\n", 1, "neither an id"},
        {"id too large", "65536\tline.xpm\n", 1, "neither an id"},
        {"name starting with a digit", "9Dash\tline.xpm\n", 1, "neither an id"},
        {"name with a blank", "PTRN DASH\tline.xpm\n", 1, "neither an id"},
        {"number repeated", "97\ta.xpm\n97\tb.xpm\n", 2, "cursor 97 already given on line 1"},
        {"name repeated in another case", "PtrnDash\ta.xpm\nPTRNDASH\tb.xpm\n", 2,
         "cursor PTRNDASH already given on line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CursorTableFile table;
        EXPECT_FALSE(table.Parse(c.text));
        // Exactly one error for each text: a damaged line must not lead to a second message.
        ASSERT_EQ(table.Errors().size(), 1u);
        EXPECT_EQ(table.Errors()[0].line, c.line);
        EXPECT_NE(table.Errors()[0].message.find(c.reason), std::string::npos) << table.Errors()[0].message;
    }
}

} // namespace
