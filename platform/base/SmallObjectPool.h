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
#include <vector>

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
    // std::bad_alloc when no memory is left.
    void* Allocate(std::size_t bytes);
    // Gives back a block of this pool, with the size it was asked for. Null is ignored.
    void Free(void* block, std::size_t bytes) noexcept;

    // The pool the model objects are taken from. Under AddressSanitizer objects come from
    // the general heap instead, so that a use after free is still reported.
    static void* AllocateObject(std::size_t bytes);
    static void FreeObject(void* block, std::size_t bytes) noexcept;

private:
    static constexpr std::size_t kClasses = kLargest / kGrain;

    struct FreeBlock
    {
        FreeBlock* next;
    };

    static std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }
    void* Carve(std::size_t sizeClass);
    char* TakeSlab(std::size_t bytes);

    FreeBlock* m_free[kClasses] = {};
    char* m_next[kClasses] = {};
    char* m_end[kClasses] = {};
    std::size_t m_slabs = 0;
    std::vector<void*> m_chunks;
    char* m_chunkNext = nullptr;
    char* m_chunkEnd = nullptr;
};
