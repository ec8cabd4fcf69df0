#include "OptionText.h"
#include <string_view>

namespace {

constexpr const char* kEntryEnds = ";\r\n";

} // namespace

std::string GetOptionValue(const std::string& text, const std::string& key,
                           const std::string& defaultValue)
{
    // Entry by entry: the key part runs up to the entry's first "=" and must be the whole
    // key (a merged list's leading "+" aside); the value runs from there to the entry's end.
    // Matching whole keys keeps a value that spells "File=x", or a longer key ending in
    // "File", from answering for File.
    size_t entryStart = 0;
    while (entryStart <= text.size()) {
        size_t entryEnd = text.find_first_of(kEntryEnds, entryStart);
        if (entryEnd == std::string::npos)
            entryEnd = text.size();
        const std::string_view entry(text.data() + entryStart, entryEnd - entryStart);
        const size_t sep = entry.find('=');
        if (sep != std::string_view::npos) {
            std::string_view name = entry.substr(0, sep);
            if (entryStart == 0 && name.starts_with('+'))
                name.remove_prefix(1);
            if (name == key)
                return std::string(entry.substr(sep + 1));
        }
        entryStart = entryEnd + 1;
    }
    return defaultValue;
}

std::string TrimTrailingChar(const std::string& text, char ch)
{
    const size_t last = text.find_last_not_of(ch);
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}
