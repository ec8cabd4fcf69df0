#pragma once
// Small blocks of a few fixed sizes carved from large slabs. A drawing of 100,000 shapes
// holds about half a million model objects of a few dozen bytes each; taken one by one
// from the general heap, reading such a drawing and deleting it again spend more time in
// the heap than in the objects, and the objects lie scattered. A pool hands out a freed
// block of the same size class first, else the next block of its class's current slab,
// so a drawing read again reuses the blocks the last one left, in order.
//
// Freed blocks stay in the pool for the next object of their size; slabs go back to the
// system only when the pool goes. A pool is not shared between threads.
#include <cstddef>
#include <new>
#include <vector>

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

class SmallObjectPool
{
public:
    // Blocks larger than this come from the general heap.
    static constexpr std::size_t kLargest = 256;
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kSlabBytes = 64 * 1024;
    // Slabs are cut from chunks of this size, mapped in huge pages; it is a multiple of
    // the largest slab.
    static constexpr std::size_t kChunkBytes = 8 * 1024 * 1024;

    SmallObjectPool() = default;
    // Frees every slab: no block of this pool may be used after it.
    ~SmallObjectPool();
    SmallObjectPool(const SmallObjectPool&) = delete;
    SmallObjectPool& operator=(const SmallObjectPool&) = delete;

    // A block of at least that many bytes, aligned for any fundamental type; throws
    // std::bad_alloc when no memory is left. Inline: a drawing read takes a block for
    // each of its objects, and the usual block is the next of its slab.
    void* Allocate(std::size_t bytes)
    {
        if (bytes > kLargest)
            return ::operator new(bytes);
        const std::size_t sizeClass = ClassOf(bytes);
        if (FreeBlock* block = m_free[sizeClass]) {
            m_free[sizeClass] = block->next;
            return block;
        }
        const std::size_t size = (sizeClass + 1) * kGrain;
        if (static_cast<std::size_t>(m_end[sizeClass] - m_next[sizeClass]) < size)
            return Carve(sizeClass);
        void* block = m_next[sizeClass];
        m_next[sizeClass] += size;
        return block;
    }
    // Gives back a block of this pool, with the size it was asked for. Null is ignored.
    void Free(void* block, std::size_t bytes) noexcept;

    // The pool the model objects are taken from. Under AddressSanitizer objects come from
    // the general heap instead, so that a use after free is still reported.
    static void* AllocateObject(std::size_t bytes)
    {
#if CORVANE_POOL_OBJECTS
        return Objects().Allocate(bytes);
#else
        return ::operator new(bytes);
#endif
    }
    static void FreeObject(void* block, std::size_t bytes) noexcept;

private:
    static constexpr std::size_t kClasses = kLargest / kGrain;

    struct FreeBlock
    {
        FreeBlock* next;
    };

    static std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }
    // The next block of the class from a new slab.
    void* Carve(std::size_t sizeClass);
    // Made once and never deleted: objects may still be deleted while static objects go.
    static SmallObjectPool& Objects()
    {
        static SmallObjectPool* const pool = new SmallObjectPool;
        return *pool;
    }
    char* TakeSlab(std::size_t bytes);

    FreeBlock* m_free[kClasses] = {};
    char* m_next[kClasses] = {};
    char* m_end[kClasses] = {};
    std::size_t m_slabs = 0;
    std::vector<void*> m_chunks;
    char* m_chunkNext = nullptr;
    char* m_chunkEnd = nullptr;
};
