#include "GlobalMemory.h"
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

struct GlobalBlock
{
    std::vector<BYTE> bytes;
    int locks = 0;
};

HGLOBAL GlobalAlloc(UINT, size_t bytes)
{
    // Blocks are always zero-filled: a reader never sees stale memory.
    try {
        auto* block = new GlobalBlock;
        block->bytes.assign(bytes, 0);
        return block;
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
}

HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT)
{
    if (!block)
        return nullptr;
    try {
        block->bytes.resize(bytes, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
    return block;
}

void* GlobalLock(HGLOBAL block)
{
    if (!block)
        return nullptr;
    ++block->locks;
    // A zero-sized block still locks to a valid address.
    return block->bytes.empty() ? static_cast<void*>(block) : block->bytes.data();
}

bool GlobalUnlock(HGLOBAL block)
{
    if (!block || block->locks == 0)
        return false;
    return --block->locks > 0;
}

size_t GlobalSize(HGLOBAL block)
{
    return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    delete block;
    return nullptr;
}
