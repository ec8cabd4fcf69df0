#pragma once
// What every resource text file checks once all its lines are read: an id or name given a
// second time (one of the two would vanish), and errors reported in the order of the lines.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

template <class Error, class Key>
class RepeatedKeys
{
public:
    explicit RepeatedKeys(std::vector<Error>& errors) : m_errors(errors) {}

    // Reports the key when an earlier line gave it; `what` names it ("menu 5101").
    void Add(const Key& key, int line, const std::string& what)
    {
        auto [it, added] = m_firstLine.emplace(key, line);
        if (!added)
            m_errors.push_back({line, what + " already given on line " + std::to_string(it->second)});
    }

private:
    std::vector<Error>& m_errors;
    std::map<Key, int> m_firstLine;
};

// Sorts the errors by line, keeping the order of those on one line; true when there are none.
template <class Error>
bool SortByLine(std::vector<Error>& errors)
{
    std::stable_sort(errors.begin(), errors.end(), [](const Error& a, const Error& b) { return a.line < b.line; });
    return errors.empty();
}
