#pragma once
// The text form of the program's accelerator tables. A table starts with
// "ACCELERATORS<tab>id" and ends with "END"; each line between is
// "KEY<tab>keys<tab>command id", the keys as AcceleratorResource writes them. Blanks
// before a keyword are skipped; lines starting with '#' and empty lines are skipped.
//
// A damaged line is reported with its line number, so that the build that compiles the
// tables fails instead of losing a shortcut.
#include "platform/services/AcceleratorResource.h"
#include <string>
#include <string_view>
#include <vector>

class AcceleratorTableFile
{
public:
    struct Error
    {
        int line = 0;
        std::string message;
    };

    // Reads the whole text; true when no line is damaged and every table is closed.
    bool Parse(std::string_view text);

    const std::vector<AcceleratorResource>& Tables() const { return m_tables; }
    const std::vector<Error>& Errors() const { return m_errors; }

    // Whether the text names keys: modifiers Ctrl, Shift, Alt (each once) joined by '+'
    // to one key: a letter, a digit, F1 to F24 or one of the named keys.
    static bool IsKeys(std::string_view keys);

private:
    void ParseLine(std::string_view line, int lineNumber);

    std::vector<AcceleratorResource> m_tables;
    std::vector<int> m_firstLines;
    std::vector<Error> m_errors;
    bool m_open = false;
};
