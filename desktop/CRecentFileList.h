#pragma once
// The most recently opened or saved drawings, newest first, kept in the user's profile
// (not the shared one) in the section "Recent File List" as "File1" to "File4".
#include <string>
#include <vector>

class kSettings;

class CRecentFileList
{
public:
    static constexpr const char* kSection = "Recent File List";

    explicit CRecentFileList(int size) : m_nSize(size) {}

    // Read from the user's profile of the store; empty values end the list. Each entry is made whole as
    // it is read (StoredFilePath) and merged: one an earlier version wrote relative, with
    // "." or "..", or through a link, names its file as Add does, and a file listed twice
    // keeps its newer place. An entry that cannot be made whole is dropped.
    void ReadList(const kSettings& settings);
    // Written to the user's profile; unused entries are removed.
    void WriteList(const kSettings& settings) const;
    // The file becomes the newest entry (an earlier entry of the same file goes), by its
    // FilePath.
    void Add(const std::string& path);
    // The one name of the file a path names, however it was typed: absolute (from the
    // current folder), without "." and "..", every symbolic link on the way resolved to
    // its target, so that a file reached through a link is the file itself (the part of
    // a path that does not exist is only made normal); empty stays empty.
    static std::string FilePath(const std::string& path);
    // The one name of the file a stored entry names: its canonical path (absolute from the
    // current folder, which for the list read at start-up is the folder the program was
    // started from, every "." and ".." and link resolved). Empty when that cannot be known:
    // a file that no longer exists (or whose folder cannot be read), an empty entry.
    static std::string StoredFilePath(const std::string& stored);
    void Remove(int index);

    const std::vector<std::string>& GetPaths() const { return m_paths; }
    int GetSize() const { return m_nSize; }
    // The menu texts: "&1 path" and so on.
    std::vector<std::string> MenuTexts() const;

private:
    int m_nSize;
    std::vector<std::string> m_paths;
};
