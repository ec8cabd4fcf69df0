/*
 * Reads the text form of accelerator tables and collects faults with their lines instead of
 * stopping at the first. Parse clears the earlier results and feeds the text line by line to
 * ParseLine. While m_open is set, the last entry of m_tables is the one that KEY lines fill.
 * Unclosed tables and repeated ids are checked after the last line. Tables read before or after a
 * fault stay in the list, so callers must look at the result of Parse before using them.
 */
#include "AcceleratorTableFile.h"
#include "ResourceFileErrors.h"

#include "StringTableFile.h"
#include "TabFields.h"

#include <algorithm>
#include <map>

namespace {

bool IsKey(std::string_view key)
{
    // The names Qt's portable key sequences read.
    static constexpr std::string_view kNamed[] = {"Del",  "Ins",   "Home", "End",    "PgUp",  "PgDown",
                                                  "Left", "Right", "Up",   "Down",   "Esc",   "Tab",
                                                  "Return", "Enter", "Space", "Backspace"};
    // Letters count in upper case only: "A" is a key, "a" is not.
    if (key.size() == 1)
        return (key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9');
    // Three characters at most keep the number to two digits. A bare "F" was already accepted
    // above as a letter.
    if (key.size() <= 3 && key[0] == 'F') {
        int number = 0;
        for (char c : key.substr(1)) {
            if (c < '0' || c > '9')
                return false;
            number = number * 10 + (c - '0');
        }
        // "F12" builds 1, then 12, and passes; "F05" fails on its leading zero and "F25" on the
        // range.
        return key[1] != '0' && number >= 1 && number <= 24;
    }
    return std::find(std::begin(kNamed), std::end(kNamed), key) != std::end(kNamed);
}

} // namespace

bool AcceleratorTableFile::IsKeys(std::string_view keys)
{
    bool ctrl = false, shift = false, alt = false;
    while (true) {
        // Each turn takes one modifier off the front: "Ctrl+Shift+F5" becomes "Shift+F5", then
        // "F5", which IsKey decides.
        const size_t plus = keys.find('+');
        if (plus == std::string_view::npos)
            return IsKey(keys);
        const std::string_view modifier = keys.substr(0, plus);
        // Null means an unknown modifier and a flag already set means a repeated one; both are
        // refused. The order of the modifiers is free.
        bool* seen = modifier == "Ctrl" ? &ctrl : modifier == "Shift" ? &shift : modifier == "Alt" ? &alt : nullptr;
        if (!seen || *seen)
            return false;
        *seen = true;
        keys.remove_prefix(plus + 1);
    }
}

bool AcceleratorTableFile::Parse(std::string_view text)
{
    m_tables.clear();
    m_firstLines.clear();
    m_errors.clear();
    m_open = false;
    const int lines =
        StringTableFile::ForEachLine(text, [this](std::string_view line, int number) { ParseLine(line, number); });
    if (m_open)
        m_errors.push_back({lines, "table " + std::to_string(m_tables.back().id) + " is not closed with END"});
    RepeatedKeys<Error, UINT> repeats(m_errors);
    // m_firstLines runs parallel to m_tables and gives each id the line it was declared on.
    for (size_t i = 0; i < m_tables.size(); ++i)
        repeats.Add(m_tables[i].id, m_firstLines[i], "table " + std::to_string(m_tables[i].id));
    return SortByLine(m_errors);
}

void AcceleratorTableFile::ParseLine(std::string_view line, int lineNumber)
{
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || line[first] == '#')
        return;
    line.remove_prefix(first);
    const auto fail = [&](std::string message) { m_errors.push_back({lineNumber, std::move(message)}); };
    const std::vector<std::string_view> fields = TabFields(line);
    const std::string_view keyword = fields.front();

    if (keyword == "ACCELERATORS") {
        UINT id = 0;
        // A refused ACCELERATORS line leaves the open table open, so the KEY lines after it still
        // go to that table.
        if (m_open)
            fail("ACCELERATORS inside table " + std::to_string(m_tables.back().id) + "; close it with END first");
        else if (fields.size() != 2 || !StringTableFile::ParseId(fields[1], id))
            fail("ACCELERATORS needs an id from 1 to 65535");
        else {
            m_tables.push_back({id, {}});
            // Pushed together with the table, or the two lists would fall out of step.
            m_firstLines.push_back(lineNumber);
            m_open = true;
        }
        return;
    }
    // Past this check a table is open, so m_tables.back() is valid below.
    if (!m_open) {
        fail("\"" + std::string(keyword) + "\" outside a table");
        return;
    }
    // A refused END leaves the table open: a later END can still close it, otherwise the end of
    // the text adds a second error.
    if (keyword == "END") {
        if (fields.size() != 1)
            fail("END takes nothing after it");
        else if (m_tables.back().entries.empty())
            fail("table " + std::to_string(m_tables.back().id) + " has no keys");
        else
            m_open = false;
        return;
    }
    if (keyword == "KEY") {
        UINT command = 0;
        if (fields.size() != 3)
            fail("KEY needs keys and a command id");
        else if (!IsKeys(fields[1]))
            fail("\"" + std::string(fields[1]) + "\" names no keys");
        else if (!StringTableFile::ParseId(fields[2], command))
            fail("the command id \"" + std::string(fields[2]) + "\" is not a number from 1 to 65535");
        else
            m_tables.back().entries.push_back({std::string(fields[1]), command});
        return;
    }
    fail("unknown keyword \"" + std::string(keyword) + "\"");
}
