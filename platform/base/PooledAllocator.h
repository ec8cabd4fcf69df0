#pragma once
// A standard allocator over the model objects' pool (SmallObjectPool.h), for the nodes of
// the lists and indexes that hold model objects: one node a member, as many as the
// members themselves.
#include "SmallObjectPool.h"
#include <cstddef>

template <class T>
class PooledAllocator
{
public:
    using value_type = T;

    PooledAllocator() noexcept = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n) { return static_cast<T*>(SmallObjectPool::AllocateObject(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { SmallObjectPool::FreeObject(block, n * sizeof(T)); }

    template <class U>
    bool operator==(const PooledAllocator<U>&) const noexcept
    {
        return true;
    }
};
