#include "StringTableFile.h"

#include "platform/base/CodePage1252.h"

#include <algorithm>
#include <map>

namespace {

constexpr UINT kLargestId = 65535;

// Decoding turns every byte that is not part of a well-formed sequence into a character
// of its own, so only valid UTF-8 comes back unchanged.
bool IsValidUtf8(const std::string& text)
{
    return Utf16ToUtf8(Utf8ToUtf16(text)) == text;
}

} // namespace

bool StringTableFile::Parse(std::string_view text)
{
    m_entries.clear();
    m_errors.clear();
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ParseLine(line, ++lineNumber);
        start = end + 1;
    }

    // An id given twice would make one of the texts vanish.
    std::map<UINT, int> firstLine;
    for (const Entry& entry : m_entries) {
        auto [it, added] = firstLine.emplace(entry.id, entry.line);
        if (!added)
            m_errors.push_back({entry.line, "id " + std::to_string(entry.id) +
                                                " already given on line " + std::to_string(it->second)});
    }
    std::stable_sort(m_errors.begin(), m_errors.end(),
                     [](const Error& a, const Error& b) { return a.line < b.line; });
    return m_errors.empty();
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
    bool idOk = !idText.empty() && idText.size() <= 5;
    for (char c : idText) {
        if (c < '0' || c > '9') {
            idOk = false;
            break;
        }
        id = id * 10 + static_cast<UINT>(c - '0');
    }
    if (!idOk || id == 0 || id > kLargestId) {
        fail("the id \"" + std::string(idText) + "\" is not a number from 1 to 65535");
        return;
    }

    const std::string_view raw = line.substr(tab + 1);
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\\') {
            const char next = i + 1 < raw.size() ? raw[++i] : '\0';
            switch (next) {
            case 'n': text += '\n'; break;
            case 't': text += '\t'; break;
            case 'r': text += '\r'; break;
            case '\\': text += '\\'; break;
            default:
                fail(next ? std::string("unknown escape \\") + next : "a backslash ends the line");
                return;
            }
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            // A raw tab or control character cannot be seen when the table is read.
            fail("control character " + std::to_string(static_cast<int>(c)) + " in the text; write \\t, \\n or \\r");
            return;
        } else {
            text += c;
        }
    }
    if (!IsValidUtf8(text)) {
        fail("the text is not valid UTF-8");
        return;
    }
    if (text.empty()) {
        fail("id " + std::to_string(id) + " has no text");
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
