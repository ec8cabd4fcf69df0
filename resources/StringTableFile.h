#pragma once
// The text form of a numbered table (the string table, the cursor list): one entry per
// line, the decimal id (1 to 65535), a tab, then the text. In the text the escapes \n,
// \t, \r and \\ stand for a line feed, a tab, a carriage return and a backslash; every
// other character is taken as written, trailing blanks included. Lines starting with '#'
// and empty lines are skipped; a line may end in CR LF. The text is UTF-8.
//
// A damaged line is never skipped quietly: it is reported with its line number, so that
// the build that compiles the table fails instead of losing an entry.
#include "platform/base/WinTypes.h"
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class StringTableFile
{
public:
    struct Entry
    {
        UINT id = 0;
        std::string text; // escapes resolved
        int line = 0;
    };
    struct Error
    {
        int line = 0;
        std::string message;
    };

    // Reads the whole text; true when no line is damaged. Entries keep the file's order.
    bool Parse(std::string_view text);

    const std::vector<Entry>& Entries() const { return m_entries; }
    const std::vector<Error>& Errors() const { return m_errors; }
    // The entry of the id; null when there is none.
    const Entry* Find(UINT id) const;

    // The text of an entry as written, its escapes resolved; false with the reason when
    // it is damaged (unknown escape, control character, not UTF-8, empty).
    static bool DecodeText(std::string_view raw, std::string& text, std::string& error);
    // Calls fn with each line of the text (without its CR LF or LF) and its number from
    // 1; returns the number of lines.
    static int ForEachLine(std::string_view text, const std::function<void(std::string_view, int)>& fn);
    // A decimal id from 1 to 65535; false for anything else.
    static bool ParseId(std::string_view digits, UINT& id);

private:
    void ParseLine(std::string_view line, int lineNumber);

    std::vector<Entry> m_entries;
    std::vector<Error> m_errors;
};
