#pragma once
#include "CException.h"
#include <cstdio>
#include <string>

// A binary file. Paths may carry backslashes as stored texts do; they become
// slashes when the file system is touched.
class CFile
{
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens or throws CFileException.
    CFile(const std::string& path, UINT openFlags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // False on failure, with the cause in *error when given. Only a regular file opens:
    // a folder, pipe or device fails at once with accessDenied.
    virtual bool Open(const std::string& path, UINT openFlags, CFileException* error = nullptr);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    ULONGLONG SeekToBegin() { return Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);
    virtual void Flush();
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();
    bool IsOpen() const { return m_file != nullptr; }
    const std::string& GetFilePath() const { return m_strFileName; }

    // The path as the file system wants it: backslashes turned into slashes.
    static std::string NativePath(const std::string& path);

protected:
    [[noreturn]] void ThrowErrno(int err) const;
    // Takes over a descriptor already open with the access of openFlags, under `path` for
    // messages, as Open does after its own open: only a regular file; otherwise false
    // with the cause in *error and the descriptor closed.
    bool OpenDescriptor(int descriptor, const std::string& path, UINT openFlags, CFileException* error = nullptr);
    // The open stream, for what only the system's own calls do; null when closed.
    FILE* Stream() const { return m_file; }

    std::string m_strFileName;

private:
    FILE* m_file = nullptr;
};
