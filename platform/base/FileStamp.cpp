/*
 * Takes a file's identity, size and modification time from a single stat or fstat call, by path or
 * by open descriptor, both through From.
 */
#include "FileStamp.h"
#include "CFile.h"
#include <sys/stat.h>

FileStamp FileStamp::Of(const std::string& path)
{
    struct stat status {};
    // Any failure of stat, such as a folder that may not be searched, gives the same stamp as a
    // missing file.
    return ::stat(CFile::NativePath(path).c_str(), &status) == 0 ? From(status) : FileStamp();
}

FileStamp FileStamp::OfOpenFile(int descriptor)
{
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 ? From(status) : FileStamp();
}

FileStamp FileStamp::From(const struct stat& status)
{
    FileStamp stamp;
    stamp.m_bExists = true;
    stamp.m_nDevice = static_cast<std::uint64_t>(status.st_dev);
    stamp.m_nInode = static_cast<std::uint64_t>(status.st_ino);
    stamp.m_nSize = static_cast<std::uint64_t>(status.st_size);
    stamp.m_nSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    // Kept so that two writes within one second can still differ.
    stamp.m_nNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    return stamp;
}
