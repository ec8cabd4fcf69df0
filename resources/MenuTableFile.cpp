/*
 * Reads menus into flat lists of lines, with nesting expressed by Popup and End lines instead of a
 * tree. ParseLine tracks the nesting in m_depth, which decides whether a keyword is allowed and
 * which END closes the menu itself. Parse resets the state, feeds the lines, then reports an
 * unclosed menu and repeated ids.
 */
#include "MenuTableFile.h"
#include "ResourceFileErrors.h"

#include "StringTableFile.h"
#include "TabFields.h"

#include <algorithm>
#include <map>

bool MenuTableFile::Parse(std::string_view text)
{
    m_menus.clear();
    m_errors.clear();
    m_depth = 0;
    const int lineNumber =
        StringTableFile::ForEachLine(text, [this](std::string_view line, int number) { ParseLine(line, number); });
    // A depth above 0 means a MENU line was accepted, so m_menus has a last element to name.
    if (m_depth > 0)
        m_errors.push_back({lineNumber, "menu " + std::to_string(m_menus.back().id) + " is not closed with END"});

    RepeatedKeys<Error, UINT> repeats(m_errors);
    for (const Menu& menu : m_menus)
        repeats.Add(menu.id, menu.line, "menu " + std::to_string(menu.id));
    return SortByLine(m_errors);
}

void MenuTableFile::ParseLine(std::string_view line, int lineNumber)
{
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || line[first] == '#')
        return;
    line.remove_prefix(first);
    const auto fail = [&](std::string message) { m_errors.push_back({lineNumber, std::move(message)}); };
    const std::vector<std::string_view> fields = TabFields(line);
    const std::string_view keyword = fields.front();

    if (keyword == "MENU") {
        UINT id = 0;
        if (m_depth > 0)
            fail("MENU inside menu " + std::to_string(m_menus.back().id) + "; close it with END first");
        else if (fields.size() != 2 || !StringTableFile::ParseId(fields[1], id))
            fail("MENU needs an id from 1 to 65535");
        else {
            // The menu is stored when it opens, so that the following lines can be added to it
            // through m_menus.back().
            m_menus.push_back({id, {}, lineNumber});
            m_depth = 1;
        }
        return;
    }
    if (m_depth == 0) {
        fail("\"" + std::string(keyword) + "\" outside a menu");
        return;
    }
    Menu& menu = m_menus.back();
    if (keyword == "END") {
        if (fields.size() != 1) {
            fail("END takes nothing after it");
            return;
        }
        // The depth drops before the test, which tells a popup's END from the menu's own. After
        // MENU and one POPUP it is 2: the first END makes it 1 and is kept as a line, the second
        // makes it 0 and is not kept, but checks that the menu has items.
        if (--m_depth > 0)
            menu.lines.push_back({Kind::End, 0, {}, lineNumber});
        else if (menu.lines.empty())
            fail("menu " + std::to_string(menu.id) + " has no items");
        return;
    }
    if (keyword == "SEPARATOR") {
        if (fields.size() != 1)
            fail("SEPARATOR takes nothing after it");
        else
            menu.lines.push_back({Kind::Separator, 0, {}, lineNumber});
        return;
    }
    if (keyword == "POPUP") {
        std::string text, error;
        // POPUP alone has one field and skips the decoding, leaving the text empty for an untitled
        // popup. With a tab there are two fields, and an empty text is then an error.
        if (fields.size() > 2)
            fail("POPUP takes one text");
        else if (fields.size() == 2 && !StringTableFile::DecodeText(fields[1], text, error))
            fail(error.empty() ? "POPUP with a tab needs a text" : error);
        else {
            menu.lines.push_back({Kind::Popup, 0, std::move(text), lineNumber});
            // Raised together with the stored Popup line, so that kept Popup and End lines pair up
            // in a closed menu.
            ++m_depth;
        }
        return;
    }
    if (keyword == "ITEM") {
        UINT id = 0;
        std::string text, error;
        if (fields.size() != 3)
            fail("ITEM needs an id and a text");
        else if (!StringTableFile::ParseId(fields[1], id))
            fail("the id \"" + std::string(fields[1]) + "\" is not a number from 1 to 65535");
        else if (!StringTableFile::DecodeText(fields[2], text, error))
            fail(error.empty() ? "item " + std::to_string(id) + " has no text" : error);
        else
            menu.lines.push_back({Kind::Item, id, std::move(text), lineNumber});
        return;
    }
    // Each known keyword has returned by now, whether or not its line was valid.
    fail("unknown keyword \"" + std::string(keyword) + "\"");
}
