/*
 * Collects profile entries in one flat list and turns them into ini text on demand. Adding does
 * not look for duplicates, so a repeated key gives a repeated line; writers of numbered lists ask
 * for the next free key before they add.
 */
#include "ShippedProfile.h"
#include "platform/base/CFile.h"
#include <algorithm>
#include <fstream>

ShippedProfile::ShippedProfile()
{
    Add({"Symbolics", "SysFldr", "."});
}

void ShippedProfile::Add(const ProfileEntry& entry)
{
    m_entries.push_back(entry);
}

void ShippedProfile::Add(const std::vector<ProfileEntry>& entries)
{
    m_entries.insert(m_entries.end(), entries.begin(), entries.end());
}

std::string ShippedProfile::NextKey(const std::string& section, const std::string& prefix) const
{
    // Counts up from 1 and takes the first gap: with "Set1" and "Set3" present the answer is
    // "Set2". Nothing is reserved until the key is added.
    for (int n = 1;; ++n) {
        const std::string key = prefix + std::to_string(n);
        const bool taken = std::any_of(m_entries.begin(), m_entries.end(), [&](const ProfileEntry& entry) {
            return entry.section == section && entry.key == key;
        });
        if (!taken)
            return key;
    }
}

std::string ShippedProfile::Text() const
{
    std::vector<std::string> sections;
    for (const ProfileEntry& entry : m_entries) {
        if (std::find(sections.begin(), sections.end(), entry.section) == sections.end())
            sections.push_back(entry.section);
    }
    std::string text;
    for (const std::string& section : sections) {
        if (!text.empty())
            text += "\n";
        text += "[" + section + "]\n";
        for (const ProfileEntry& entry : m_entries) {
            if (entry.section == section)
                text += entry.key + "=" + entry.value + "\n";
        }
    }
    return text;
}

bool ShippedProfile::Write(const std::string& path) const
{
    std::ofstream file(CFile::NativePath(path), std::ios::binary | std::ios::trunc);
    file << Text();
    file.close();
    // Closing flushes the buffered text, so the stream's state is tested only afterwards.
    return static_cast<bool>(file);
}
