/*
 * Stores texts by id and fills in their placeholders: the AfxFormatString functions look a text up
 * and hand it to FormatMessageText.
 */
#include "StringTable.h"
#include <map>

namespace {
std::map<UINT, std::string>& Table()
{
    static std::map<UINT, std::string> table;
    return table;
}
} // namespace

std::string LoadString(UINT id)
{
    auto it = Table().find(id);
    return it == Table().end() ? std::string() : it->second;
}

void SetString(UINT id, const std::string& text)
{
    Table()[id] = text;
}

// Makes one pass over the text, so a placeholder inside an argument is not expanded again: "%1 of
// %2" with "3" and "%1" gives "3 of %1". A "%" before any other character, or at the end, is
// copied as it is.
std::string FormatMessageText(const std::string& text, const std::string& arg1, const std::string& arg2)
{
    std::string out;
    out.reserve(text.size() + arg1.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += text[i + 1] == '1' ? arg1 : arg2;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The second argument defaults to empty, so a "%2" in the text disappears.
std::string AfxFormatString1(UINT id, const std::string& arg1)
{
    return FormatMessageText(LoadString(id), arg1);
}

std::string AfxFormatString2(UINT id, const std::string& arg1, const std::string& arg2)
{
    return FormatMessageText(LoadString(id), arg1, arg2);
}
