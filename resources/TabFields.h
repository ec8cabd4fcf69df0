#pragma once
// The tab-separated fields of one line of a resource text file (menus, dialogs); an empty
// field stands where two tabs meet.
#include <string_view>
#include <vector>

inline std::vector<std::string_view> TabFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}
