#pragma once
// The text form of the program's dialog templates. A template starts with
//   DIALOG<tab>id<tab>x y cx cy<tab>font size<tab>font face<tab>caption
// (an empty caption for a window without one) and ends with "END"; each line between is
// one control:
//   KIND<tab>id<tab>x y cx cy<tab>style<tab>text
// with KIND one of DialogItemResource's kinds, id 1 to 65535 or -1 (IDC_STATIC), the
// rectangle in dialog units, the style a hexadecimal number (0x...) and the text optional.
// Blanks before a keyword are skipped; texts take the string table's escapes. Lines
// starting with '#' and empty lines are skipped.
//
// A damaged line is reported with its line number, so that the build that compiles the
// templates fails instead of showing a dialog with controls missing.
#include "platform/services/DialogResource.h"
#include <string>
#include <string_view>
#include <vector>

class DialogTemplateFile
{
public:
    struct Error
    {
        int line = 0;
        std::string message;
    };

    // Reads the whole text; true when no line is damaged and every template is closed.
    bool Parse(std::string_view text);

    const std::vector<DialogResource>& Dialogs() const { return m_dialogs; }
    const std::vector<Error>& Errors() const { return m_errors; }

    static bool IsKnownKind(std::string_view kind);

private:
    void ParseLine(std::string_view line, int lineNumber);

    std::vector<DialogResource> m_dialogs;
    std::vector<int> m_firstLines;
    std::vector<Error> m_errors;
    bool m_open = false;
};
