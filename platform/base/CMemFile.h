#pragma once
#include "CFile.h"
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

// A file held in memory. It grows in steps of the given size; a memory file over a
// caller's buffer with a grow size of 0 cannot grow. Room it takes on is not cleared:
// only bytes written (or a gap left by a seek or SetLength, which reads as zeros) are
// ever read.
class CMemFile : public CFile
{
public:
    // Frees a file's storage: a heap block (new[]), or a block mapped by LargeBlock::Map
    // when it was given the block's mapped size. A plain heap block's deleter converts.
    struct BufferFree
    {
        // Spelled out: a member initialiser would leave the deleter not default
        // constructible until CMemFile is complete.
        BufferFree() noexcept : mappedBytes(0) {}
        explicit BufferFree(std::size_t mapped) noexcept : mappedBytes(mapped) {}
        BufferFree(std::default_delete<BYTE[]>) noexcept : mappedBytes(0) {}
        std::size_t mappedBytes;
        void operator()(BYTE* buffer) const noexcept;
    };
    using Buffer = std::unique_ptr<BYTE[], BufferFree>;
    // A block of that many bytes, not cleared: mapped in huge pages from
    // LargeBlock::kArrayMappedBytes on, for a buffer written through at once (a body
    // inflated, a stream packed), where fresh heap pages would be faulted in 4 KB at a
    // time; else from the heap. Null when the size cannot be had.
    static Buffer NewBuffer(std::size_t bytes);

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
    // Takes the buffer itself, without copying, as the file's whole contents.
    void Adopt(Buffer buffer, size_t size, UINT growBytes = 0);
    // Takes a buffer of that many bytes, without copying, as the room of a file whose
    // contents are its first `size` bytes (0: an empty file writing into it).
    void AdoptRoom(Buffer buffer, size_t room, size_t size, UINT growBytes);
    // Hands over the buffer as it stands, contents and room, and leaves the file empty;
    // room is set to the bytes the buffer holds.
    Buffer ReleaseBuffer(size_t& room);
    // Hands over the contents and leaves the file empty.
    std::vector<BYTE> Detach();
    // Makes room for that many bytes at once, so that writing up to them moves nothing.
    void Reserve(size_t bytes);
    // The archive's fast paths over a plain memory file: a value that lies wholly within
    // the contents (reading) or the room already there (writing, from within the
    // contents) is copied in place; false sends the caller the long way, which grows the
    // file, fills a gap or reports the end.
    bool ReadWithin(void* buffer, size_t count)
    {
        if (m_nPosition > m_nFileSize || m_nFileSize - m_nPosition < count)
            return false;
        std::memcpy(buffer, m_pBuffer.get() + m_nPosition, count);
        m_nPosition += count;
        return true;
    }
    bool WriteWithin(const void* buffer, size_t count)
    {
        if (m_nPosition > m_nFileSize || m_nBufferSize - m_nPosition < count)
            return false;
        std::memcpy(m_pBuffer.get() + m_nPosition, buffer, count);
        m_nPosition += count;
        if (m_nPosition > m_nFileSize)
            m_nFileSize = m_nPosition;
        return true;
    }
    // The next count bytes where they lie, the position moved past them; null (nothing
    // read) when the contents do not hold them.
    const BYTE* ReadInPlace(size_t count)
    {
        if (m_nPosition > m_nFileSize || m_nFileSize - m_nPosition < count)
            return nullptr;
        const BYTE* at = m_pBuffer.get() + m_nPosition;
        m_nPosition += count;
        return at;
    }
    size_t BytesAfterPosition() const { return m_nFileSize > m_nPosition ? m_nFileSize - m_nPosition : 0; }

    // The contents written so far.
    const BYTE* Data() const { return m_pBuffer.get(); }
    std::vector<BYTE> Bytes() const { return {Data(), Data() + m_nFileSize}; }

protected:
    // Room for at least newLength bytes; what lies beyond the contents is undefined.
    void GrowFile(ULONGLONG newLength);
    // Zeros from the end of the contents up to the length, which the room holds.
    void ZeroGap(size_t length);

    Buffer m_pBuffer;
    size_t m_nBufferSize = 0;
    size_t m_nFileSize = 0;
    size_t m_nPosition = 0;
    UINT m_nGrowBytes;
};
