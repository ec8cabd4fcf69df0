#include "CMemFile.h"
#include <algorithm>
#include <cstring>
#include <limits>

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
    m_data.assign(buffer, buffer + size);
    m_nFileSize = size;
    m_nPosition = 0;
    m_nGrowBytes = growBytes;
}

std::vector<BYTE> CMemFile::Detach()
{
    std::vector<BYTE> out(m_data.begin(), m_data.begin() + m_nFileSize);
    m_data.clear();
    m_nFileSize = m_nPosition = 0;
    return out;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (m_nPosition >= m_nFileSize)
        return 0;
    size_t n = std::min<size_t>(count, m_nFileSize - m_nPosition);
    std::memcpy(buffer, m_data.data() + m_nPosition, n);
    m_nPosition += n;
    return UINT(n);
}

void CMemFile::GrowFile(ULONGLONG newLength)
{
    if (newLength <= m_data.size())
        return;
    if (m_nGrowBytes == 0)
        throw CMemoryException();
    // Grow in whole steps, as the platform's memory files do.
    ULONGLONG steps = (newLength + m_nGrowBytes - 1) / m_nGrowBytes;
    ULONGLONG capacity = steps * m_nGrowBytes;
    if (capacity > std::numeric_limits<UINT>::max())
        throw CMemoryException();
    try {
        m_data.resize(size_t(capacity));
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    GrowFile(ULONGLONG(m_nPosition) + count);
    std::memcpy(m_data.data() + m_nPosition, buffer, count);
    m_nPosition += count;
    m_nFileSize = std::max(m_nFileSize, m_nPosition);
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = from == current ? LONGLONG(m_nPosition) : from == end ? LONGLONG(m_nFileSize) : 0;
    LONGLONG pos = base + offset;
    if (pos < 0)
        throw CFileException(CFileException::badSeek, -1, m_strFileName);
    if (size_t(pos) > m_data.size())
        GrowFile(ULONGLONG(pos));
    m_nPosition = size_t(pos);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG newLength)
{
    if (newLength > m_data.size())
        GrowFile(newLength);
    if (newLength > m_nFileSize)
        std::fill(m_data.begin() + m_nFileSize, m_data.begin() + newLength, 0);
    m_nFileSize = size_t(newLength);
    m_nPosition = std::min(m_nPosition, m_nFileSize);
}

void CMemFile::Close()
{
    m_data.clear();
    m_data.shrink_to_fit();
    m_nFileSize = m_nPosition = 0;
}
