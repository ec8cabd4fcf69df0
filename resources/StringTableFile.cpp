/*
 * Turns the text of a numbered table into entries and line-numbered errors. Parse cuts the text
 * with ForEachLine; ParseLine gives the part before the first tab to ParseId and the rest to
 * DecodeText, so a line ends as an entry, an error or, for a comment or blank line, nothing. A
 * second pass over the entries then looks for repeated ids, which no single line can show.
 * ParseId, DecodeText and ForEachLine are static and work without a table.
 */
#include "StringTableFile.h"
#include "ResourceFileErrors.h"

#include "platform/base/CodePage1252.h"

#include <algorithm>
#include <map>

namespace {

constexpr UINT kLargestId = 65535;

} // namespace

bool StringTableFile::Parse(std::string_view text)
{
    // Both lists start empty, so one object can parse a second text without results of the first.
    m_entries.clear();
    m_errors.clear();
    ForEachLine(text, [this](std::string_view line, int lineNumber) { ParseLine(line, lineNumber); });

    // An id given twice would make one of the texts vanish.
    RepeatedKeys<Error, UINT> repeats(m_errors);
    // Only sound lines take part here: a line that failed never reached the entries.
    for (const Entry& entry : m_entries)
        repeats.Add(entry.id, entry.line, "id " + std::to_string(entry.id));
    return SortByLine(m_errors);
}

void StringTableFile::ParseLine(std::string_view line, int lineNumber)
{
    if (line.empty() || line.front() == '#')
        return;
    const auto fail = [&](std::string message) { m_errors.push_back({lineNumber, std::move(message)}); };

    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
        fail("no tab between the id and the text");
        return;
    }
    const std::string_view idText = line.substr(0, tab);
    UINT id = 0;
    if (!ParseId(idText, id)) {
        fail("the id \"" + std::string(idText) + "\" is not a number from 1 to 65535");
        return;
    }
    std::string text, error;
    if (!DecodeText(line.substr(tab + 1), text, error)) {
        // DecodeText returns false without a reason for an empty text, and only here is the id
        // known that the message needs.
        fail(text.empty() && error.empty() ? "id " + std::to_string(id) + " has no text" : error);
        return;
    }
    m_entries.push_back({id, std::move(text), lineNumber});
}

const StringTableFile::Entry* StringTableFile::Find(UINT id) const
{
    for (const Entry& entry : m_entries) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

bool StringTableFile::ParseId(std::string_view digits, UINT& id)
{
    id = 0;
    // Five digits keep the value at 99999 or less, so the sum below cannot overflow. "000001" is
    // refused for its length.
    if (digits.empty() || digits.size() > 5)
        return false;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        id = id * 10 + static_cast<UINT>(c - '0');
    }
    return id != 0 && id <= kLargestId;
}

bool StringTableFile::DecodeText(std::string_view raw, std::string& text, std::string& error)
{
    text.clear();
    error.clear();
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\\') {
            // The step of i inside the condition consumes the escaped character, so "\\\\n" reads
            // as a backslash and the letter n, not as a line feed.
            const char next = i + 1 < raw.size() ? raw[++i] : '\0';
            switch (next) {
            case 'n': text += '\n'; break;
            case 't': text += '\t'; break;
            case 'r': text += '\r'; break;
            case '\\': text += '\\'; break;
            default:
                error = next ? std::string("unknown escape \\") + next : "a backslash ends the line";
                text.clear();
                return false;
            }
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            // A raw tab or control character cannot be seen when the table is read.
            error = "control character " + std::to_string(static_cast<int>(c)) + " in the text; write \\t, \\n or \\r";
            text.clear();
            return false;
        } else {
            text += c;
        }
    }
    if (!IsValidUtf8(text)) {
        error = "the text is not valid UTF-8";
        text.clear();
        return false;
    }
    // An empty text is damage too; the caller names it.
    return !text.empty();
}

int StringTableFile::ForEachLine(std::string_view text, const std::function<void(std::string_view, int)>& fn)
{
    int lineNumber = 0;
    size_t start = 0;
    // A final line feed opens no further line: "a\\nb\\n" gives two lines, and an empty text gives
    // none.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        fn(line, ++lineNumber);
        start = end + 1;
    }
    return lineNumber;
}
