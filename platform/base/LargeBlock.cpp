#include "LargeBlock.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t MappedLength(std::size_t bytes)
{
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

struct KeptBlock
{
    void* block = nullptr;
    std::size_t length = 0;
};

// The freed mapped blocks kept for reuse, the oldest first. A picture may be let go on
// another thread than the one that made it.
KeptBlock g_kept[LargeBlock::kKeptBlocks];
int g_nKept = 0;
std::mutex g_keptLock;

// The most recently kept block of that length, taken out; null when none.
void* TakeKept(std::size_t length)
{
    const std::lock_guard<std::mutex> lock(g_keptLock);
    for (int i = g_nKept - 1; i >= 0; --i) {
        if (g_kept[i].length == length) {
            void* block = g_kept[i].block;
            for (int k = i + 1; k < g_nKept; ++k)
                g_kept[k - 1] = g_kept[k];
            --g_nKept;
            return block;
        }
    }
    return nullptr;
}

// Keeps the block as the newest; when as many are kept as may be, the oldest goes.
void Keep(void* block, std::size_t length)
{
    const std::lock_guard<std::mutex> lock(g_keptLock);
    if (g_nKept == LargeBlock::kKeptBlocks) {
        munmap(g_kept[0].block, g_kept[0].length);
        for (int k = 1; k < g_nKept; ++k)
            g_kept[k - 1] = g_kept[k];
        --g_nKept;
    }
    g_kept[g_nKept++] = KeptBlock{block, length};
}

} // namespace

void* LargeBlock::Allocate(std::size_t bytes, bool zeroFilled)
{
    if (bytes < kMappedBytes)
        return std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (bytes > SIZE_MAX - 2 * kHugePage)
        return nullptr;
    const std::size_t length = MappedLength(bytes);
    if (void* kept = TakeKept(length)) {
        if (zeroFilled)
            std::memset(kept, 0, bytes);
        return kept;
    }
    return Map(bytes);
}

void* LargeBlock::Map(std::size_t bytes)
{
    if (bytes > SIZE_MAX - 2 * kHugePage)
        return nullptr;
    const std::size_t length = MappedLength(bytes == 0 ? 1 : bytes);
    // Mapped with a huge page of slack, then trimmed to start on a huge-page boundary.
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    const std::uintptr_t end = start + length + kHugePage;
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    auto* block = reinterpret_cast<void*>(aligned);
    // Only advice: without huge pages the block still works in small ones.
    madvise(block, length, MADV_HUGEPAGE);
    return block;
}

void LargeBlock::Unmap(void* block, std::size_t bytes)
{
    if (block)
        munmap(block, MappedLength(bytes == 0 ? 1 : bytes));
}

void LargeBlock::Free(void* block, std::size_t bytes)
{
    if (!block)
        return;
    if (bytes < kMappedBytes)
        std::free(block);
    else
        Keep(block, MappedLength(bytes));
}

void* LargeBlock::AllocateArray(std::size_t bytes)
{
    if (bytes < kArrayMappedBytes)
        return ::operator new(bytes);
    void* block = Map(bytes);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void LargeBlock::FreeArray(void* block, std::size_t bytes) noexcept
{
    if (bytes < kArrayMappedBytes)
        ::operator delete(block);
    else
        Unmap(block, bytes);
}
