#pragma once
// Names that resource lists give beside numbers (bitmaps, cursors): a letter, then letters,
// digits or '_', at most 64 characters. Names compare without regard to case: the key
// is the name in capitals.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

inline bool IsResourceName(std::string_view text)
{
    if (text.empty() || text.size() > 64 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

inline std::string ResourceNameKey(std::string_view name)
{
    std::string key;
    for (char c : name)
        key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}
