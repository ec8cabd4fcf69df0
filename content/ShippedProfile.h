#pragma once
// The profile the program ships with ("qvd2de.ini" in the system folder): the system
// folder itself and the lists that name the shipped templates, tool sets, symbol groups,
// labels and palette captions. Entries keep the order they were added in, section by
// section.
#include <string>
#include <vector>

struct ProfileEntry
{
    std::string section;
    std::string key;
    std::string value;
};

class ShippedProfile
{
public:
    // "Symbolics"/"SysFldr" names the folder the profile lies in ("."), wherever that
    // folder is copied or installed; every other path is written through it.
    ShippedProfile();

    void Add(const ProfileEntry& entry);
    void Add(const std::vector<ProfileEntry>& entries);
    // The next free number of the numbered keys made of the prefix in the section
    // ("Group" gives "Group1", then "Group2", ...): keeps a list going across writers.
    std::string NextKey(const std::string& section, const std::string& prefix) const;

    // The file's text: each section once, in the order of first use, its keys in order.
    std::string Text() const;
    // False when the file could not be written.
    bool Write(const std::string& path) const;

private:
    std::vector<ProfileEntry> m_entries;
};
