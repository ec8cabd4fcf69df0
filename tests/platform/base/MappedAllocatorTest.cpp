#include "platform/base/MappedAllocator.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

// An array grown a value at a time through many sizes on both sides of the mapped size
// holds what the plain vector holds after every step; storage of the mapped size and more
// lies on a huge-page boundary, and a copy, a swap and a shrink keep the values.
TEST(MappedAllocator, GrowsAsThePlainVectorAcrossTheMappedSize)
{
    using Mapped = std::vector<std::uint64_t, MappedAllocator<std::uint64_t>>;
    Mapped mapped;
    std::vector<std::uint64_t> plain;
    const std::size_t count = 3 * LargeBlock::kArrayMappedBytes / sizeof(std::uint64_t) + 17;
    bool sawMapped = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t value = i * 0x9E3779B97F4A7C15ull;
        const std::size_t before = mapped.capacity();
        mapped.push_back(value);
        plain.push_back(value);
        if (mapped.capacity() != before) {
            // Moved to new storage: everything came along.
            ASSERT_EQ(mapped.size(), plain.size());
            ASSERT_TRUE(std::equal(mapped.begin(), mapped.end(), plain.begin()));
            if (mapped.capacity() * sizeof(std::uint64_t) >= LargeBlock::kArrayMappedBytes) {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(mapped.data()) % kHugePage, 0u);
                sawMapped = true;
            }
        }
    }
    EXPECT_TRUE(sawMapped);
    ASSERT_TRUE(std::equal(mapped.begin(), mapped.end(), plain.begin(), plain.end()));

    Mapped copy = mapped;
    Mapped small{1, 2, 3};
    small.swap(copy);
    EXPECT_TRUE(std::equal(small.begin(), small.end(), plain.begin(), plain.end()));
    EXPECT_EQ(copy, (Mapped{1, 2, 3}));
    small.resize(5);
    small.shrink_to_fit();
    EXPECT_EQ(small, (Mapped{plain.begin(), plain.begin() + 5}));
}

TEST(MappedAllocator, ImpossibleSizesThrow)
{
    MappedAllocator<std::uint64_t> allocator;
    EXPECT_THROW((void)allocator.allocate(SIZE_MAX / 4), std::bad_array_new_length);
    EXPECT_THROW((void)allocator.allocate(SIZE_MAX / 16), std::bad_alloc);
}

} // namespace
