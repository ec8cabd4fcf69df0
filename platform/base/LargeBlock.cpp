#include "LargeBlock.h"
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t MappedLength(std::size_t bytes)
{
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

} // namespace

void* LargeBlock::Allocate(std::size_t bytes)
{
    if (bytes < kMappedBytes)
        return std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (bytes > SIZE_MAX - 2 * kHugePage)
        return nullptr;
    // Mapped with a huge page of slack, then trimmed to start on a huge-page boundary.
    const std::size_t length = MappedLength(bytes);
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

void LargeBlock::Free(void* block, std::size_t bytes)
{
    if (!block)
        return;
    if (bytes < kMappedBytes)
        std::free(block);
    else
        munmap(block, MappedLength(bytes));
}
