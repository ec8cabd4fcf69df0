#pragma once
// A standard allocator for arrays that grow large once and are written through at once
// (a loading archive's object table, a packed layer list as read): storage of
// LargeBlock::kArrayMappedBytes and more is mapped in huge pages (LargeBlock::MapArray),
// smaller storage comes from the heap. Fresh heap memory of that size would be faulted in
// 4 KB at a time, at a cost far above that of filling it.
#include "LargeBlock.h"
#include <cstddef>
#include <limits>
#include <new>

template <class T>
class MappedAllocator
{
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the heap's alignment must serve T");

public:
    using value_type = T;

    MappedAllocator() noexcept = default;
    template <class U>
    MappedAllocator(const MappedAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(LargeBlock::AllocateArray(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept { LargeBlock::FreeArray(block, n * sizeof(T)); }

    template <class U>
    bool operator==(const MappedAllocator<U>&) const noexcept
    {
        return true;
    }
};
