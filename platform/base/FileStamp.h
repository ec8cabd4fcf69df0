#pragma once
// What tells one version of a file from another without reading it: the file itself
// (device and inode: a save that replaces the file makes a new one), its size and its
// modification time. A program that opened or saved a file keeps its stamp, and finds
// by it that another program wrote the file since.
#include <cstdint>
#include <string>

struct stat;

class FileStamp
{
public:
    // No file: the stamp of a path that names none.
    FileStamp() = default;
    // The stamp of the file the path names (followed through links; backslashes as
    // stored texts carry them); no file when there is none.
    static FileStamp Of(const std::string& path);
    // The stamp of the file an open descriptor refers to, whatever name it has now.
    static FileStamp OfOpenFile(int descriptor);

    bool Exists() const { return m_bExists; }
    std::uint64_t Size() const { return m_nSize; }

    bool operator==(const FileStamp&) const = default;

private:
    static FileStamp From(const struct stat& status);

    bool m_bExists = false;
    std::uint64_t m_nDevice = 0;
    std::uint64_t m_nInode = 0;
    std::uint64_t m_nSize = 0;
    std::int64_t m_nSeconds = 0;
    std::int64_t m_nNanoseconds = 0;
};
