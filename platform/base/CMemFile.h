#pragma once
#include "CFile.h"
#include <cstring>
#include <vector>

// A file held in memory. It grows in steps of the given size; a memory file over a
// caller's buffer with a grow size of 0 cannot grow.
class CMemFile : public CFile
{
public:
    explicit CMemFile(UINT growBytes = 1024);
    CMemFile(const BYTE* buffer, UINT size, UINT growBytes = 0);
    ~CMemFile() override;

    bool Open(const std::string& path, UINT openFlags, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG newLength) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

    // Takes a copy of the bytes as the file's whole contents.
    void Attach(const BYTE* buffer, UINT size, UINT growBytes = 0);
    // Hands over the contents and leaves the file empty.
    std::vector<BYTE> Detach();
    // The archive's fast paths over a plain memory file: a value that lies wholly within
    // the contents (reading) or the room already there (writing) is copied in place;
    // false sends the caller the long way, which grows the file or reports the end.
    bool ReadWithin(void* buffer, size_t count)
    {
        if (m_nPosition > m_nFileSize || m_nFileSize - m_nPosition < count)
            return false;
        std::memcpy(buffer, m_data.data() + m_nPosition, count);
        m_nPosition += count;
        return true;
    }
    bool WriteWithin(const void* buffer, size_t count)
    {
        if (m_nPosition > m_data.size() || m_data.size() - m_nPosition < count)
            return false;
        std::memcpy(m_data.data() + m_nPosition, buffer, count);
        m_nPosition += count;
        if (m_nPosition > m_nFileSize)
            m_nFileSize = m_nPosition;
        return true;
    }
    size_t BytesAfterPosition() const { return m_nFileSize > m_nPosition ? m_nFileSize - m_nPosition : 0; }

    // The contents written so far.
    const BYTE* Data() const { return m_data.data(); }
    std::vector<BYTE> Bytes() const { return {m_data.begin(), m_data.begin() + m_nFileSize}; }

protected:
    void GrowFile(ULONGLONG newLength);

    std::vector<BYTE> m_data; // capacity in use is m_data.size()
    size_t m_nFileSize = 0;
    size_t m_nPosition = 0;
    UINT m_nGrowBytes;
};
