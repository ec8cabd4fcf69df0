#pragma once
// The text form of the program's menus. A menu starts with "MENU<tab>id" and ends with
// "END"; inside it "POPUP<tab>text" (or "POPUP" alone, untitled) opens a submenu that
// ends with its own "END", "ITEM<tab>id<tab>text" is a command and "SEPARATOR" a
// separator line. Blanks before a keyword are skipped; texts take the string table's
// escapes (\t before an accelerator). Lines starting with '#' and empty lines are
// skipped. Ids run from 1 to 65535.
//
// A damaged line is reported with its line number, so that the build that compiles the
// menus fails instead of showing a menu with items missing.
#include "platform/base/WinTypes.h"
#include <string>
#include <string_view>
#include <vector>

class MenuTableFile
{
public:
    enum class Kind { Item, Separator, Popup, End };
    // One line of a menu, in the file's order; a menu's lines run from its popups'
    // openings to its last End (the menu's own MENU and END lines are not kept).
    struct Line
    {
        Kind kind = Kind::Item;
        UINT id = 0; // of an item
        std::string text;
        int line = 0;
    };
    struct Menu
    {
        UINT id = 0;
        std::vector<Line> lines;
        int line = 0;
    };
    struct Error
    {
        int line = 0;
        std::string message;
    };

    // Reads the whole text; true when no line is damaged and every menu is closed.
    bool Parse(std::string_view text);

    const std::vector<Menu>& Menus() const { return m_menus; }
    const std::vector<Error>& Errors() const { return m_errors; }

private:
    void ParseLine(std::string_view line, int lineNumber);

    std::vector<Menu> m_menus;
    std::vector<Error> m_errors;
    // Open popups of the menu being read (0 outside a menu, 1 inside the menu itself).
    int m_depth = 0;
};
