/*
 * Copies a memory file's bytes out to a global memory block and back in, keeping each block locked
 * only while its bytes are used.
 */
#include "CSharedFile.h"
#include <cstring>

CSharedFile::CSharedFile(UINT allocFlags, UINT growBytes)
    : CMemFile(growBytes), m_nAllocFlags(allocFlags)
{
}

HGLOBAL CSharedFile::Detach()
{
    std::vector<BYTE> bytes = CMemFile::Detach();
    HGLOBAL block = GlobalAlloc(m_nAllocFlags, bytes.size());
    if (!block)
        throw CMemoryException();
    if (!bytes.empty())
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    else
        GlobalLock(block);
    GlobalUnlock(block);
    return block;
}

void CSharedFile::SetHandle(HGLOBAL block, bool allowGrow)
{
    const size_t size = GlobalSize(block);
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(block));
    // Without growth the step passed is 0; with it, a file whose own step is 0 gets 4096.
    Attach(size ? data : nullptr, UINT(size), allowGrow ? m_nGrowBytes ? m_nGrowBytes : 4096 : 0);
    GlobalUnlock(block);
}
