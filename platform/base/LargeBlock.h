#pragma once
// Zero-filled memory for big pixel and data blocks (a printed page's picture and its
// packed bitmaps, 25 to 35 MB at 300 dpi). The C library maps blocks of that size afresh
// each time, or gives its heap back when they are freed, and the kernel then faults them
// in 4 KB at a time, at a cost far above that of writing the pixels (measured: 35 us a
// fault, 300 ms for one page's picture). Such blocks are mapped here in 2 MB pages where
// the kernel offers them on request (a fifteenth of that). Smaller blocks (a screen's
// bitmap) come from the C library, whose heap reuses them.
//
// A freed mapped block is kept for the next block of the same mapped length: a page
// exported again asks for its picture, its packed bitmap and its RGB pixels in the same
// sizes, and faulting them in afresh (with the kernel compacting memory for huge pages on
// a busy machine) costs more than clearing them. Kept blocks stay the process's memory,
// at most kKeptBlocks of them (about 90 MB after a 300-dpi page); pages handed back for
// the kernel to take when it likes were taken at once on a machine short of free memory,
// and were then faulted in again.
#include <cstddef>

class LargeBlock
{
public:
    // Blocks of this size and more are mapped in huge pages.
    static constexpr std::size_t kMappedBytes = std::size_t(16) << 20;

    // At most this many freed mapped blocks are kept.
    static constexpr int kKeptBlocks = 3;

    // Null when the size cannot be had. A zero size gives a valid, distinct block. The
    // block is zero-filled, except that a kept block handed out again is not cleared
    // when the caller asks not to (it writes every byte before reading it).
    static void* Allocate(std::size_t bytes, bool zeroFilled = true);
    // Frees a block of Allocate with the size it was asked for; null is ignored.
    static void Free(void* block, std::size_t bytes);

    // A block mapped afresh on a 2 MB boundary, with the advice to back it in huge pages,
    // never kept or taken from the kept ones; null when the system has no room. For
    // long-lived slabs that are written through once (the model's object pool).
    static void* Map(std::size_t bytes);
    // Unmaps a block of Map, with the size it was asked for; null is ignored.
    static void Unmap(void* block, std::size_t bytes);

    // Storage of arrays of this size and more is mapped (Map); see MappedAllocator.h.
    static constexpr std::size_t kArrayMappedBytes = std::size_t(256) << 10;
    // The storage of an array: from the heap below kArrayMappedBytes, else mapped (freed,
    // it is unmapped at once, so that a late use faults). Not cleared; throws
    // std::bad_alloc when the size cannot be had.
    static void* AllocateArray(std::size_t bytes);
    // Frees storage of AllocateArray with the size it was asked for; null is ignored.
    static void FreeArray(void* block, std::size_t bytes) noexcept;
};
