#include "CFile.h"
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

CFile::CFile(const std::string& path, UINT openFlags)
{
    CFileException error;
    if (!Open(path, openFlags, &error))
        throw error;
}

CFile::~CFile()
{
    if (m_file)
        Abort();
}

std::string CFile::NativePath(const std::string& path)
{
    std::string native = path;
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return native;
}

bool CFile::Open(const std::string& path, UINT openFlags, CFileException* error)
{
    if (m_file)
        Abort();
    m_strFileName = path;
    const std::string native = NativePath(path);
    const UINT access = openFlags & 3;
    const bool create = openFlags & modeCreate;
    const bool keep = openFlags & modeNoTruncate;

    const char* mode = "rb";
    if (access == modeRead)
        mode = "rb";
    else if (create && !keep)
        mode = access == modeWrite ? "wb" : "w+b";
    else
        mode = "r+b";

    errno = 0;
    m_file = std::fopen(native.c_str(), mode);
    if (!m_file && create && keep && errno == ENOENT)
        m_file = std::fopen(native.c_str(), "w+b");
    if (!m_file) {
        if (error)
            *error = CFileException(CFileException::ErrnoToCause(errno), errno, path);
        return false;
    }
    struct stat st {};
    if (fstat(fileno(m_file), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(m_file);
        m_file = nullptr;
        if (error)
            *error = CFileException(CFileException::accessDenied, EISDIR, path);
        return false;
    }
    return true;
}

void CFile::ThrowErrno(int err) const
{
    throw CFileException(CFileException::ErrnoToCause(err), err, m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (!m_file)
        throw CFileException(CFileException::invalidFile, -1, m_strFileName);
    if (count == 0)
        return 0;
    size_t got = std::fread(buffer, 1, count, m_file);
    if (got < count && std::ferror(m_file)) {
        std::clearerr(m_file);
        throw CFileException(CFileException::hardIO, EIO, m_strFileName);
    }
    return UINT(got);
}

void CFile::Write(const void* buffer, UINT count)
{
    if (!m_file)
        throw CFileException(CFileException::invalidFile, -1, m_strFileName);
    if (count == 0)
        return;
    errno = 0;
    if (std::fwrite(buffer, 1, count, m_file) != count) {
        int err = errno ? errno : ENOSPC;
        std::clearerr(m_file);
        ThrowErrno(err);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (!m_file)
        throw CFileException(CFileException::invalidFile, -1, m_strFileName);
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    if (fseeko(m_file, offset, whence) != 0)
        throw CFileException(CFileException::badSeek, errno, m_strFileName);
    return GetPosition();
}

ULONGLONG CFile::GetPosition() const
{
    if (!m_file)
        throw CFileException(CFileException::invalidFile, -1, m_strFileName);
    off_t pos = ftello(m_file);
    if (pos < 0)
        throw CFileException(CFileException::badSeek, errno, m_strFileName);
    return ULONGLONG(pos);
}

ULONGLONG CFile::GetLength() const
{
    if (!m_file)
        throw CFileException(CFileException::invalidFile, -1, m_strFileName);
    std::fflush(m_file);
    struct stat st {};
    if (fstat(fileno(m_file), &st) != 0)
        throw CFileException(CFileException::hardIO, errno, m_strFileName);
    return ULONGLONG(st.st_size);
}

void CFile::SetLength(ULONGLONG newLength)
{
    if (!m_file)
        throw CFileException(CFileException::invalidFile, -1, m_strFileName);
    std::fflush(m_file);
    if (ftruncate(fileno(m_file), off_t(newLength)) != 0)
        ThrowErrno(errno);
}

void CFile::Flush()
{
    if (m_file && std::fflush(m_file) != 0)
        ThrowErrno(errno);
}

void CFile::Close()
{
    if (!m_file)
        return;
    FILE* f = m_file;
    m_file = nullptr;
    // A failing close means buffered data did not reach the disk.
    if (std::fclose(f) != 0)
        ThrowErrno(errno);
}

void CFile::Abort()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}
