/*
 * Turns the text list of cursors into entries and errors. Parse empties both lists, lets ParseLine
 * add an entry or an error for each line that is neither empty nor a comment, then checks the kept
 * entries for repeats and sorts the errors by line.
 */
#include "CursorTableFile.h"
#include "ResourceFileErrors.h"
#include "ResourceName.h"
#include "StringTableFile.h"
#include "TabFields.h"

bool CursorTableFile::Parse(std::string_view text)
{
    m_entries.clear();
    m_errors.clear();
    StringTableFile::ForEachLine(text, [this](std::string_view line, int number) { ParseLine(line, number); });
    RepeatedKeys<Error, std::string> repeats(m_errors);
    for (const Entry& entry : m_entries) {
        // The description is also the key: numbers and names share one map without clashing,
        // because a name starts with a letter.
        const std::string what = Describe(entry);
        repeats.Add(what, entry.line, what);
    }
    return SortByLine(m_errors);
}

std::string CursorTableFile::Describe(const Entry& entry)
{
    return "cursor " + (entry.name.empty() ? std::to_string(entry.id) : entry.name);
}

void CursorTableFile::ParseLine(std::string_view line, int lineNumber)
{
    if (line.empty() || line.front() == '#')
        return;
    const std::vector<std::string_view> fields = TabFields(line);
    Entry entry;
    entry.line = lineNumber;
    if (fields.size() != 2 || fields[1].empty()) {
        m_errors.push_back({lineNumber, "a cursor needs an id or a name, a tab and a picture"});
        return;
    }
    // The number is tried first; 70000 fails as an id and then as a name, so one message covers
    // both.
    if (!StringTableFile::ParseId(fields[0], entry.id)) {
        if (!IsResourceName(fields[0])) {
            m_errors.push_back(
                {lineNumber, "\"" + std::string(fields[0]) + "\" is neither an id from 1 to 65535 nor a name"});
            return;
        }
        entry.name = ResourceNameKey(fields[0]);
    }
    entry.picture = std::string(fields[1]);
    m_entries.push_back(std::move(entry));
}
