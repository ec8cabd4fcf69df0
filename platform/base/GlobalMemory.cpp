#include "GlobalMemory.h"
#include "LargeBlock.h"
#include <algorithm>
#include <cstring>
#include <new>

struct GlobalBlock
{
    BYTE* bytes = nullptr;
    size_t size = 0;
    int locks = 0;
};

HGLOBAL GlobalAlloc(UINT flags, size_t bytes)
{
    // Blocks are zero-filled, so that a reader never sees stale memory; only a large
    // block handed out again without GMEM_ZEROINIT is left as it was, for callers that
    // fill it whole (see LargeBlock).
    auto* block = new (std::nothrow) GlobalBlock;
    if (!block)
        return nullptr;
    block->bytes = static_cast<BYTE*>(LargeBlock::Allocate(bytes, (flags & GMEM_ZEROINIT) != 0));
    if (!block->bytes) {
        delete block;
        return nullptr;
    }
    block->size = bytes;
    return block;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT)
{
    if (!block)
        return nullptr;
    if (bytes == block->size)
        return block;
    auto* moved = static_cast<BYTE*>(LargeBlock::Allocate(bytes));
    if (!moved)
        return nullptr;
    std::memcpy(moved, block->bytes, std::min(bytes, block->size));
    LargeBlock::Free(block->bytes, block->size);
    block->bytes = moved;
    block->size = bytes;
    return block;
}

void* GlobalLock(HGLOBAL block)
{
    if (!block)
        return nullptr;
    ++block->locks;
    // A zero-sized block still locks to a valid address.
    return block->size == 0 ? static_cast<void*>(block) : block->bytes;
}

bool GlobalUnlock(HGLOBAL block)
{
    if (!block || block->locks == 0)
        return false;
    return --block->locks > 0;
}

size_t GlobalSize(HGLOBAL block)
{
    return block ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    if (block)
        LargeBlock::Free(block->bytes, block->size);
    delete block;
    return nullptr;
}
