/*
 * Implements the file interface over one owned block, tracked by its room, the length of its
 * contents and a position. The contents never exceed the room, but the position may lie past the
 * contents after a Seek. Write and SetLength first get room from GrowFile, then clear any gap with
 * ZeroGap, and only then move the length. Adopt, AdoptRoom and ReleaseBuffer pass whole blocks in
 * and out without copying.
 */
#include "CMemFile.h"
#include "LargeBlock.h"
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

void CMemFile::BufferFree::operator()(BYTE* buffer) const noexcept
{
    // The size travels with the pointer because unmapping needs it; 0 marks a block from new[].
    if (mappedBytes != 0)
        LargeBlock::Unmap(buffer, mappedBytes);
    else
        delete[] buffer;
}

CMemFile::Buffer CMemFile::NewBuffer(std::size_t bytes)
{
    if (bytes < LargeBlock::kArrayMappedBytes)
        return Buffer(new (std::nothrow) BYTE[bytes]);
    auto* mapped = static_cast<BYTE*>(LargeBlock::Map(bytes));
    return mapped ? Buffer(mapped, BufferFree(bytes)) : Buffer();
}

CMemFile::CMemFile(UINT growBytes) : m_nGrowBytes(growBytes) {}

CMemFile::CMemFile(const BYTE* buffer, UINT size, UINT growBytes) : m_nGrowBytes(growBytes)
{
    Attach(buffer, size, growBytes);
}

CMemFile::~CMemFile() = default;

bool CMemFile::Open(const std::string&, UINT, CFileException* error)
{
    // A memory file has no name to open.
    if (error)
        *error = CFileException(CFileException::genericException);
    return false;
}

void CMemFile::Attach(const BYTE* buffer, UINT size, UINT growBytes)
{
    // The copy is complete before Adopt drops the old block, so a failed allocation leaves the
    // file as it was.
    Buffer copy;
    if (size > 0) {
        copy.reset(new (std::nothrow) BYTE[size]);
        if (!copy)
            throw CMemoryException();
        std::memcpy(copy.get(), buffer, size);
    }
    Adopt(std::move(copy), size, growBytes);
}

void CMemFile::Adopt(Buffer buffer, size_t size, UINT growBytes)
{
    m_pBuffer = std::move(buffer);
    // A null buffer counts as no room, whatever size was passed.
    m_nBufferSize = m_pBuffer ? size : 0;
    m_nFileSize = m_nBufferSize;
    m_nPosition = 0;
    m_nGrowBytes = growBytes;
}

void CMemFile::AdoptRoom(Buffer buffer, size_t room, size_t size, UINT growBytes)
{
    Adopt(std::move(buffer), room, growBytes);
    m_nFileSize = std::min(size, m_nBufferSize);
}

CMemFile::Buffer CMemFile::ReleaseBuffer(size_t& room)
{
    // Read before Close sets it to 0. The block is moved out first too, so Close has nothing to
    // free.
    room = m_nBufferSize;
    Buffer buffer = std::move(m_pBuffer);
    Close();
    return buffer;
}

std::vector<BYTE> CMemFile::Detach()
{
    std::vector<BYTE> out = Bytes();
    Close();
    return out;
}

void CMemFile::Reserve(size_t bytes)
{
    if (bytes > m_nBufferSize)
        GrowFile(bytes);
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (m_nPosition >= m_nFileSize)
        return 0;
    size_t n = std::min<size_t>(count, m_nFileSize - m_nPosition);
    std::memcpy(buffer, m_pBuffer.get() + m_nPosition, n);
    m_nPosition += n;
    return UINT(n);
}

void CMemFile::GrowFile(ULONGLONG newLength)
{
    if (newLength <= m_nBufferSize)
        return;
    // A grow size of 0 fixes the room: a write or seek beyond it throws.
    if (m_nGrowBytes == 0)
        throw CMemoryException();
    // Grow in whole steps, as the platform's memory files do, and at least double, so
    // that a file written a value at a time is moved a bounded number of times.
    const ULONGLONG wanted = std::max<ULONGLONG>(newLength, ULONGLONG(m_nBufferSize) * 2);
    // Rounds up to whole steps. With steps of 1024 and room for 1024, a length of 1025 wants 2048
    // and gets 2 steps; a length of 5000 gets 5 steps, 5120 bytes.
    const ULONGLONG steps = (wanted + m_nGrowBytes - 1) / m_nGrowBytes;
    ULONGLONG capacity = steps * m_nGrowBytes;
    if (newLength > std::numeric_limits<UINT>::max())
        throw CMemoryException();
    // Doubling may pass the UINT limit though the length asked for does not; the cut still leaves
    // room for that length.
    capacity = std::min<ULONGLONG>(capacity, std::numeric_limits<UINT>::max());
    Buffer grown(new (std::nothrow) BYTE[size_t(capacity)]);
    if (!grown)
        throw CMemoryException();
    // Only the contents move. Bytes between them and a position further on stay undefined until
    // ZeroGap clears them.
    if (m_nFileSize > 0)
        std::memcpy(grown.get(), m_pBuffer.get(), m_nFileSize);
    m_pBuffer = std::move(grown);
    m_nBufferSize = size_t(capacity);
}

void CMemFile::ZeroGap(size_t length)
{
    if (length > m_nFileSize)
        std::memset(m_pBuffer.get() + m_nFileSize, 0, length - m_nFileSize);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    // With 10 bytes of contents and the position at 15, writing 2 bytes makes room for 17, zeros
    // bytes 10 to 14 and sets the length to 17.
    GrowFile(ULONGLONG(m_nPosition) + count);
    // A write past the end leaves a gap of zeros behind it.
    ZeroGap(m_nPosition);
    std::memcpy(m_pBuffer.get() + m_nPosition, buffer, count);
    m_nPosition += count;
    m_nFileSize = std::max(m_nFileSize, m_nPosition);
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = from == current ? LONGLONG(m_nPosition) : from == end ? LONGLONG(m_nFileSize) : 0;
    LONGLONG pos = base + offset;
    if (pos < 0)
        throw CFileException(CFileException::badSeek, -1, m_strFileName);
    // Seeking past the end may enlarge the room but leaves the length alone; a later Write extends
    // the contents.
    if (size_t(pos) > m_nBufferSize)
        GrowFile(ULONGLONG(pos));
    m_nPosition = size_t(pos);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG newLength)
{
    if (newLength > m_nBufferSize)
        GrowFile(newLength);
    // Must run while m_nFileSize still holds the old length. It also clears bytes left over from
    // an earlier shortening, which keeps the room.
    ZeroGap(size_t(newLength));
    m_nFileSize = size_t(newLength);
    m_nPosition = std::min(m_nPosition, m_nFileSize);
}

void CMemFile::Close()
{
    m_pBuffer.reset();
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
}
