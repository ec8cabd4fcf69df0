#pragma once
#include "CMemFile.h"
#include "GlobalMemory.h"

// A memory file whose contents can be handed over as a movable memory block
// (Detach) and read again from one (SetHandle) without consuming the block.
class CSharedFile : public CMemFile
{
public:
    explicit CSharedFile(UINT allocFlags = GMEM_MOVEABLE | GMEM_SHARE, UINT growBytes = 4096);

    // A new block holding exactly the bytes written; the file is empty afterwards.
    // The caller owns the block.
    HGLOBAL Detach();
    // Makes the file read a copy of the block's bytes, from the start. The block stays
    // the caller's. A file allowed to grow may be written to afterwards.
    void SetHandle(HGLOBAL block, bool allowGrow = true);

private:
    UINT m_nAllocFlags;
};
