#include "SmallObjectPool.h"
#include <algorithm>
#include <new>

namespace {

constexpr std::size_t kLargestSlabBytes = 4 * 1024 * 1024;
constexpr std::size_t kDoublings = 6;

} // namespace

#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_POOL_OBJECTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_POOL_OBJECTS 0
#endif
#endif
#ifndef CORVANE_POOL_OBJECTS
#define CORVANE_POOL_OBJECTS 1
#endif

SmallObjectPool::~SmallObjectPool()
{
    for (void* slab : m_slabs)
        ::operator delete(slab);
}

void* SmallObjectPool::Allocate(std::size_t bytes)
{
    if (bytes > kLargest)
        return ::operator new(bytes);
    const std::size_t sizeClass = ClassOf(bytes);
    if (FreeBlock* block = m_free[sizeClass]) {
        m_free[sizeClass] = block->next;
        return block;
    }
    return Carve(sizeClass);
}

void* SmallObjectPool::Carve(std::size_t sizeClass)
{
    const std::size_t size = (sizeClass + 1) * kGrain;
    if (static_cast<std::size_t>(m_end[sizeClass] - m_next[sizeClass]) < size) {
        // The list has room before the slab is taken, so that nothing leaks when it has
        // not; it grows by half, not by one, or every slab would copy it whole.
        if (m_slabs.size() == m_slabs.capacity())
            m_slabs.reserve(m_slabs.size() + m_slabs.size() / 2 + 16);
        // A pool that keeps growing takes larger slabs (twice as large every four, up to
        // kLargestSlabBytes): a drawing of 100,000 shapes then asks the system a few
        // dozen times, not a thousand. Pages of a slab not yet used cost no memory.
        const std::size_t bytes =
            std::min(kSlabBytes << std::min<std::size_t>(m_slabs.size() / 4, kDoublings), kLargestSlabBytes);
        char* slab = static_cast<char*>(::operator new(bytes));
        m_slabs.push_back(slab);
        m_next[sizeClass] = slab;
        m_end[sizeClass] = slab + bytes / size * size;
    }
    void* block = m_next[sizeClass];
    m_next[sizeClass] += size;
    return block;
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

namespace {

#if CORVANE_POOL_OBJECTS
// Made once and never deleted: objects may still be deleted while static objects go.
SmallObjectPool& ObjectPool()
{
    static SmallObjectPool* const pool = new SmallObjectPool;
    return *pool;
}
#endif

} // namespace

void* SmallObjectPool::AllocateObject(std::size_t bytes)
{
#if CORVANE_POOL_OBJECTS
    return ObjectPool().Allocate(bytes);
#else
    return ::operator new(bytes);
#endif
}

void SmallObjectPool::FreeObject(void* block, std::size_t bytes) noexcept
{
#if CORVANE_POOL_OBJECTS
    ObjectPool().Free(block, bytes);
#else
    (void)bytes;
    ::operator delete(block);
#endif
}
