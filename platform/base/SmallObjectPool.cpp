#include "SmallObjectPool.h"
#include "LargeBlock.h"
#include <algorithm>
#include <new>

namespace {

constexpr std::size_t kLargestSlabBytes = 4 * 1024 * 1024;
constexpr std::size_t kDoublings = 6;

} // namespace

SmallObjectPool::~SmallObjectPool()
{
    for (void* chunk : m_chunks)
        LargeBlock::Unmap(chunk, kChunkBytes);
}

void* SmallObjectPool::Carve(std::size_t sizeClass)
{
    const std::size_t size = (sizeClass + 1) * kGrain;
    // A class that keeps growing takes larger slabs (twice as large every four, up to
    // kLargestSlabBytes), so its blocks lie in long runs.
    const std::size_t bytes = std::min(kSlabBytes << std::min<std::size_t>(m_slabs / 4, kDoublings), kLargestSlabBytes);
    char* slab = TakeSlab(bytes);
    ++m_slabs;
    m_next[sizeClass] = slab + size;
    m_end[sizeClass] = slab + bytes / size * size;
    return slab;
}

// Slabs are cut one after another from chunks mapped in huge pages, whatever their class:
// a drawing read for the first time writes its objects through fresh memory, and faulting
// that in 4 KB at a time cost more than reading the file (about 35 us a fault on a virtual
// machine). Pages of a chunk not yet used cost no memory.
char* SmallObjectPool::TakeSlab(std::size_t bytes)
{
    if (static_cast<std::size_t>(m_chunkEnd - m_chunkNext) < bytes) {
        // The list has room before the chunk is mapped, so that nothing leaks when it
        // has not.
        m_chunks.reserve(m_chunks.size() + 1);
        auto* chunk = static_cast<char*>(LargeBlock::Map(kChunkBytes));
        if (!chunk)
            throw std::bad_alloc();
        m_chunks.push_back(chunk);
        m_chunkNext = chunk;
        m_chunkEnd = chunk + kChunkBytes;
    }
    char* slab = m_chunkNext;
    m_chunkNext += bytes;
    return slab;
}

void SmallObjectPool::Free(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    if (bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t sizeClass = ClassOf(bytes);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = m_free[sizeClass];
    m_free[sizeClass] = freed;
}

void SmallObjectPool::FreeObject(void* block, std::size_t bytes) noexcept
{
#if CORVANE_POOL_OBJECTS
    Objects().Free(block, bytes);
#else
    (void)bytes;
    ::operator delete(block);
#endif
}
