#include "platform/base/PooledAllocator.h"
#include "platform/base/SmallObjectPool.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>
#include <set>
#include <vector>

namespace {

TEST(SmallObjectPool, FreedBlockServesTheNextRequestOfItsSizeClassOnly)
{
    SmallObjectPool pool;
    void* a = pool.Allocate(40);
    void* b = pool.Allocate(40);
    pool.Free(a, 40);
    // 33 to 48 bytes share one class; 16 bytes are another.
    void* other = pool.Allocate(16);
    EXPECT_NE(other, a);
    EXPECT_EQ(pool.Allocate(33), a);
    pool.Free(b, 40);
    pool.Free(a, 33);
    // Last freed, first handed out.
    EXPECT_EQ(pool.Allocate(48), a);
    EXPECT_EQ(pool.Allocate(48), b);
    pool.Free(other, 16);
    pool.Free(nullptr, 16);
}

TEST(SmallObjectPool, BlocksOverManySlabsAreAlignedAndDisjoint)
{
    SmallObjectPool pool;
    // Every class, each over several slabs, and sizes beyond the pool, which the heap
    // serves.
    const std::vector<std::size_t> sizes{1, 8, 16, 17, 100, SmallObjectPool::kLargest, SmallObjectPool::kLargest + 1, 4000};
    struct Block {
        unsigned char* at;
        std::size_t size;
        unsigned char mark;
    };
    std::vector<Block> blocks;
    for (const std::size_t size : sizes) {
        const std::size_t count = 3 * SmallObjectPool::kSlabBytes / ((size + 15) / 16 * 16) + 1;
        for (std::size_t i = 0; i < std::min<std::size_t>(count, 2000); ++i) {
            auto* at = static_cast<unsigned char*>(pool.Allocate(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % alignof(std::max_align_t), 0u);
            const auto mark = static_cast<unsigned char>(blocks.size() * 7 + 1);
            std::memset(at, mark, size);
            blocks.push_back({at, size, mark});
        }
    }
    std::set<unsigned char*> starts;
    for (const Block& block : blocks) {
        EXPECT_TRUE(starts.insert(block.at).second);
        for (std::size_t i = 0; i < block.size; ++i)
            ASSERT_EQ(block.at[i], block.mark) << "a block of " << block.size << " bytes was overwritten";
    }
    for (const Block& block : blocks)
        pool.Free(block.at, block.size);
}

TEST(SmallObjectPool, AClassThatKeepsGrowingTakesLargerSlabs)
{
    // 20 MiB of one size: in slabs of the first size that would be 320 runs of adjacent
    // blocks; slabs that grow make a few dozen.
    SmallObjectPool pool;
    constexpr std::size_t kSize = 32;
    const std::size_t count = 20 * 1024 * 1024 / kSize;
    std::vector<unsigned char*> blocks;
    blocks.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto* at = static_cast<unsigned char*>(pool.Allocate(kSize));
        at[0] = static_cast<unsigned char>(i);
        at[kSize - 1] = static_cast<unsigned char>(i >> 8);
        blocks.push_back(at);
    }
    std::size_t runs = 1;
    for (std::size_t i = 1; i < count; ++i)
        runs += blocks[i] != blocks[i - 1] + kSize;
    EXPECT_LE(runs, 40u);
    std::vector<unsigned char*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < count; ++i)
        ASSERT_GE(sorted[i] - sorted[i - 1], static_cast<std::ptrdiff_t>(kSize));
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(blocks[i][0], static_cast<unsigned char>(i));
        ASSERT_EQ(blocks[i][kSize - 1], static_cast<unsigned char>(i >> 8));
    }
    for (unsigned char* block : blocks)
        pool.Free(block, kSize);
    // Freed, the blocks serve again, the last freed first.
    EXPECT_EQ(pool.Allocate(kSize), blocks.back());
}

TEST(SmallObjectPool, SlabsOfEveryClassLieTogetherInOneMapping)
{
    // A small drawing's objects of every size lie side by side in one mapping that starts
    // on a 2 MB page, so the system faults in a few large pages for them, not a 4 KB page
    // per class and slab; a class that outgrows its slab goes on in the same mapping.
    SmallObjectPool pool;
    std::vector<std::uintptr_t> starts;
    for (std::size_t size = SmallObjectPool::kGrain; size <= SmallObjectPool::kLargest; size += SmallObjectPool::kGrain)
        starts.push_back(reinterpret_cast<std::uintptr_t>(pool.Allocate(size)));
    for (std::size_t i = 0; i <= SmallObjectPool::kSlabBytes / 16; ++i)
        starts.push_back(reinterpret_cast<std::uintptr_t>(pool.Allocate(16)));
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    const auto [low, high] = std::minmax_element(starts.begin(), starts.end());
    EXPECT_EQ(*low % kHugePage, 0u);
    EXPECT_LT(*high - *low, SmallObjectPool::kChunkBytes);
}

TEST(SmallObjectPool, ContainersOverThePooledAllocatorHoldTheirElements)
{
    std::list<int, PooledAllocator<int>> numbers;
    for (int i = 0; i < 10000; ++i)
        numbers.push_back(i);
    std::list<int, PooledAllocator<int>> moved;
    moved.splice(moved.end(), numbers, numbers.begin(), std::next(numbers.begin(), 5000));
    EXPECT_EQ(numbers.size(), 5000u);
    EXPECT_EQ(moved.front(), 0);
    EXPECT_EQ(numbers.front(), 5000);
    // Bucket arrays are larger than any pool class and come from the heap.
    std::vector<long long, PooledAllocator<long long>> wide(1000, 7);
    EXPECT_EQ(wide[999], 7);
}

} // namespace
