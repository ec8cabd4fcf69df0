/*
 * Keeps a regular disk file open as a C stdio stream and reports its failures as CFileException.
 * Open turns the flag bits into a POSIX open, then OpenDescriptor checks the descriptor and wraps
 * it in the stream that reading, writing and seeking share. Opening reports failure by returning
 * false; reading, writing and seeking throw, also when no stream is open. Writes are buffered, so
 * an error may surface only in Flush or Close.
 */
#include "CFile.h"
#include <cerrno>
#include <fcntl.h>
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
    // An error in writing out the last buffered data is dropped here; a caller who must know calls
    // Close first.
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

    // modeWrite with modeCreate (0x1001) gives access 1, so O_WRONLY with O_CREAT and O_TRUNC;
    // adding modeNoTruncate keeps the old contents. With modeRead, modeCreate has no effect.
    int flags = access == modeRead ? O_RDONLY : access == modeWrite ? O_WRONLY : O_RDWR;
    if (create && access != modeRead)
        flags |= keep ? O_CREAT : O_CREAT | O_TRUNC;
    // Only a file on disk: a pipe, device or folder under the name could block the open
    // or the reads for good, or never end. Decided on what was opened, so the name cannot
    // be swapped between a look and the open; the open itself does not wait (a pipe
    // without a writer or reader would hold it).
    const int fd = ::open(native.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno;
        if (error)
            *error = CFileException(CFileException::ErrnoToCause(err), err, path);
        return false;
    }
    return OpenDescriptor(fd, path, openFlags, error);
}

bool CFile::OpenDescriptor(int descriptor, const std::string& path, UINT openFlags, CFileException* error)
{
    if (m_file)
        Abort();
    m_strFileName = path;
    const UINT access = openFlags & 3;
    const auto fail = [&](int cause, int err) {
        if (error)
            *error = CFileException(cause, err, path);
        return false;
    };
    struct stat st {};
    if (fstat(descriptor, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(descriptor);
        return fail(CFileException::accessDenied, err);
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // The mode "wb" does not truncate under fdopen; O_TRUNC in Open decides that. From here the
    // stream owns the descriptor, and fclose closes it.
    m_file = ::fdopen(descriptor, access == modeRead ? "rb" : access == modeWrite ? "wb" : "r+b");
    if (!m_file) {
        // Saved first, as close may change errno.
        const int err = errno;
        ::close(descriptor);
        return fail(CFileException::ErrnoToCause(err), err);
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
    // A short count without the error flag is the end of the file. The flag is cleared so that it
    // does not mark a later short read as failed.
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
    // Zeroed so that a leftover value is not taken for this write's error; if fwrite sets none,
    // ENOSPC stands in.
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
    // fstat does not count bytes still in the stream's buffer: after a first write of 100 bytes it
    // could still give 0.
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
    // Buffered bytes go out before the cut, since written later they could lengthen the file
    // again. The position is not moved.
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
    // Cleared before fclose, which ends the stream even when it fails, so the destructor cannot
    // close it twice.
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
