/*
 * Keeps a newest-first list of file paths and carries it between memory and the numbered profile
 * entries. ReadList and Add both turn a path into its canonical spelling before comparing, so
 * plain string equality finds duplicates. WriteList stores whatever m_paths then holds, so entries
 * dropped on reading leave no gap in the numbering.
 */
#include "CRecentFileList.h"
#include "common/application/UserProfile.h"
#include <algorithm>
#include <filesystem>
#include <utility>

void CRecentFileList::ReadList(const kSettings& settings)
{
    m_paths.clear();
    for (int i = 0; i < m_nSize; ++i) {
        const std::string stored = GetUserProfileString(settings, kSection, "File" + std::to_string(i + 1), "");
        if (stored.empty())
            break;
        const std::string path = StoredFilePath(stored);
        // Slots run from newest to oldest, so the copy already in the list is the newer one.
        if (!path.empty() && std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(path);
    }
}

void CRecentFileList::WriteList(const kSettings& settings) const
{
    for (int i = 0; i < m_nSize; ++i) {
        const std::string key = "File" + std::to_string(i + 1);
        WriteUserProfileString(settings, kSection, key, i < static_cast<int>(m_paths.size()) ? m_paths[i].c_str() : nullptr);
    }
}

std::string CRecentFileList::FilePath(const std::string& path)
{
    namespace fs = std::filesystem;
    if (path.empty())
        return path;
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return fs::path(path).lexically_normal().string();
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    // After an error, such as a loop of links, the name is only tidied as text and its links stay.
    return (error ? absolute.lexically_normal() : resolved).string();
}

std::string CRecentFileList::StoredFilePath(const std::string& stored)
{
    namespace fs = std::filesystem;
    if (stored.empty())
        return {};
    // Only a file that is there has one name for sure: the links on the way to a file that
    // is gone cannot be followed.
    std::error_code error;
    const fs::path canonical = fs::canonical(stored, error);
    return error ? std::string() : canonical.string();
}

void CRecentFileList::Add(const std::string& typed)
{
    const std::string path = FilePath(typed);
    if (path.empty())
        return;
    // Erasing first keeps the file from counting twice: with four places, A B C D and Add(C) give
    // C A B D, and nothing falls off the end.
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
    m_paths.insert(m_paths.begin(), path);
    if (static_cast<int>(m_paths.size()) > m_nSize)
        m_paths.resize(m_nSize);
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < static_cast<int>(m_paths.size()))
        m_paths.erase(m_paths.begin() + index);
}

std::vector<std::string> CRecentFileList::MenuTexts() const
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < m_paths.size(); ++i) {
        std::string text = "&";
        // Indexes start at 0 but the texts at 1, so m_paths[0] becomes "&1 path".
        text += std::to_string(i + 1);
        text += ' ';
        text += m_paths[i];
        texts.push_back(std::move(text));
    }
    return texts;
}
