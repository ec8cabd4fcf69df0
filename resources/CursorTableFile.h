#pragma once
// The text form of the program's cursor list: one cursor per line, its number (1 to
// 65535) or its name (a letter, then letters, digits or '_'; names compare without
// regard to case), a tab, then its picture (XPM with the hot spot in its values line),
// relative to the file. Lines starting with '#' and empty lines are skipped; a line may
// end in CR LF.
//
// A damaged line is reported with its line number, so that the build that compiles the
// cursors fails instead of losing one.
#include "platform/base/WinTypes.h"
#include <string>
#include <string_view>
#include <vector>

class CursorTableFile
{
public:
    struct Entry
    {
        UINT id = 0;      // 0 for a named cursor
        std::string name; // capitals; empty for a numbered one
        std::string picture;
        int line = 0;
    };
    struct Error
    {
        int line = 0;
        std::string message;
    };

    // Reads the whole text; true when no line is damaged and no id or name is repeated.
    // Entries keep the file's order.
    bool Parse(std::string_view text);

    const std::vector<Entry>& Entries() const { return m_entries; }
    const std::vector<Error>& Errors() const { return m_errors; }
    // "cursor 97" or "cursor PTRNDASH".
    static std::string Describe(const Entry& entry);

private:
    void ParseLine(std::string_view line, int lineNumber);

    std::vector<Entry> m_entries;
    std::vector<Error> m_errors;
};
