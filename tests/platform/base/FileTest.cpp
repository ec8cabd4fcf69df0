#include "NotAFile.h"
#include "TempDir.h"
#include "platform/base/CFile.h"
#include "platform/base/CSharedFile.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/LargeBlock.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(File, WriteSeekReadAndLength)
{
    TempDir dir;
    const std::string path = dir.File("a.bin");
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        f.Write("hello world", 11);
        f.Close();
    }
    CFile f(path, CFile::modeRead);
    EXPECT_EQ(f.GetLength(), 11u);
    f.Seek(6, CFile::begin);
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u) << "reading at the end gives nothing";
}

TEST(File, BackslashesReachTheFileSystemAsSlashes)
{
    TempDir dir;
    CFile f;
    ASSERT_TRUE(f.Open(dir.Path() + "\\b.bin", CFile::modeCreate | CFile::modeReadWrite));
    f.Write("x", 1);
    f.Close();
    CFile g;
    EXPECT_TRUE(g.Open(dir.Path() + "/b.bin", CFile::modeRead));
}

TEST(File, OpenFailuresCarryTheirCause)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string path;
        UINT flags;
        int cause;
    };
    const Case cases[] = {
        {"missing file", dir.File("missing.bin"), CFile::modeRead, CFileException::fileNotFound},
        {"folder missing", dir.File("no/such/x.bin"), CFile::modeCreate | CFile::modeWrite,
         CFileException::fileNotFound},
        {"a folder", dir.Path(), CFile::modeRead, CFileException::accessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFile f;
        CFileException error;
        EXPECT_FALSE(f.Open(c.path, c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_THROW(CFile(c.path, c.flags), CFileException);
    }
}

// A pipe, a folder or a device under the name fails the open at once, whatever the mode,
// and the pipe is left as it was.
TEST(File, OnlyARegularFileOpens)
{
    TempDir dir;
    const ReaderDeadline deadline;
    std::vector<std::string> paths = NotAFile(dir, "x.bin");
    ASSERT_EQ(paths.size(), 2u);
    paths.push_back("/dev/zero");
    for (const std::string& path : paths) {
        for (const UINT flags : {UINT(CFile::modeRead), UINT(CFile::modeCreate | CFile::modeWrite),
                                 UINT(CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite)}) {
            SCOPED_TRACE(path + " " + std::to_string(flags));
            CFile f;
            CFileException error;
            EXPECT_FALSE(f.Open(path, flags, &error));
            EXPECT_FALSE(f.IsOpen());
            // There, though it does not open (a pipe without a reader refuses writing).
            EXPECT_NE(error.m_cause, CFileException::fileNotFound);
            EXPECT_NE(error.m_cause, CFileException::badPath);
        }
    }
    struct stat st {};
    ASSERT_EQ(::stat(paths[0].c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still a pipe";
}

TEST(File, NoTruncateKeepsTheContents)
{
    TempDir dir;
    const std::string path = dir.File("c.bin");
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        f.Write("abc", 3);
    }
    CFile f(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
    EXPECT_EQ(f.GetLength(), 3u);
}

TEST(MemFile, GrowsAndReadsBack)
{
    CMemFile f(16);
    std::string text(100, 'z');
    f.Write(text.data(), UINT(text.size()));
    EXPECT_EQ(f.GetLength(), 100u);
    f.SeekToBegin();
    std::string back(100, '\0');
    EXPECT_EQ(f.Read(back.data(), 200), 100u);
    EXPECT_EQ(back, text);
    f.SetLength(10);
    EXPECT_EQ(f.GetLength(), 10u);
    EXPECT_EQ(f.GetPosition(), 10u);
}

TEST(MemFile, FixedBufferCannotGrow)
{
    const BYTE data[4] = {1, 2, 3, 4};
    CMemFile f(data, 4);
    f.SeekToEnd();
    EXPECT_THROW(f.Write("x", 1), CMemoryException);
}

// Room a memory file takes on is not cleared, so what a seek or SetLength leaves between
// the contents and new data must read as zeros, even where earlier contents lay.
TEST(MemFile, GapsReadAsZeros)
{
    CMemFile f(8);
    f.Write("abcdefgh", 8);
    f.SetLength(2);
    f.Seek(5, CFile::begin);
    f.Write("x", 1);
    f.SetLength(9);
    std::string back(9, '?');
    f.SeekToBegin();
    ASSERT_EQ(f.Read(back.data(), 9), 9u);
    EXPECT_EQ(back, std::string("ab\0\0\0x\0\0\0", 9));
}

TEST(MemFile, AdoptedBufferIsTheContentsUncopied)
{
    auto buffer = std::make_unique<BYTE[]>(3);
    std::memcpy(buffer.get(), "xyz", 3);
    const BYTE* address = buffer.get();
    CMemFile f;
    f.Adopt(std::move(buffer), 3);
    EXPECT_EQ(f.Data(), address);
    EXPECT_EQ(f.GetLength(), 3u);
    char back[3] = {};
    EXPECT_EQ(f.Read(back, 3), 3u);
    EXPECT_EQ(std::string(back, 3), "xyz");
    EXPECT_THROW(f.Write("!", 1), CMemoryException); // adopted without room to grow
}

// A buffer lent to a file as room: the file writes into it in place, grows out of it
// when it must, reads its contents where they lie, and hands the buffer back with its
// room and contents.
TEST(MemFile, AdoptedRoomIsWrittenInPlaceAndHandedBack)
{
    auto buffer = std::make_unique<BYTE[]>(8);
    std::memcpy(buffer.get(), "xyz", 3);
    const BYTE* address = buffer.get();
    CMemFile f;
    f.AdoptRoom(std::move(buffer), 8, 3, 4);
    EXPECT_EQ(f.GetLength(), 3u);
    f.SeekToEnd();
    f.Write("abcde", 5);
    EXPECT_EQ(f.Data(), address);
    f.Write("!", 1);
    EXPECT_EQ(f.GetLength(), 9u);

    f.Seek(3, CFile::begin);
    const BYTE* at = f.ReadInPlace(5);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(at), 5), "abcde");
    EXPECT_EQ(f.GetPosition(), 8u);
    EXPECT_EQ(f.ReadInPlace(2), nullptr); // one byte is left: nothing read
    EXPECT_EQ(f.GetPosition(), 8u);

    size_t room = 0;
    const CMemFile::Buffer back = f.ReleaseBuffer(room);
    EXPECT_GE(room, 9u);
    EXPECT_EQ(std::memcmp(back.get(), "xyzabcde!", 9), 0);
    EXPECT_EQ(f.GetLength(), 0u);
    EXPECT_EQ(f.Data(), nullptr);
}

// A buffer of NewBuffer is mapped from the array size on and comes from the heap below
// it; either serves as a file's room, and a file that grows out of a mapped room frees it
// as mapped (a heap free of it is what the sanitizer would report) and keeps every byte.
TEST(MemFile, ANewBufferServesAsRoomWhereverItCameFrom)
{
    constexpr size_t kMapped = LargeBlock::kArrayMappedBytes;
    for (const size_t bytes : {size_t(4096), kMapped - 1, kMapped, size_t(3) << 20}) {
        CMemFile::Buffer buffer = CMemFile::NewBuffer(bytes);
        ASSERT_NE(buffer, nullptr) << bytes;
        const bool mapped = bytes >= kMapped;
        EXPECT_EQ(buffer.get_deleter().mappedBytes, mapped ? bytes : 0u) << bytes;
        if (mapped) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.get()) % (2u << 20), 0u) << bytes;
        }
        const BYTE* address = buffer.get();
        std::vector<BYTE> pattern(bytes + 1);
        for (size_t i = 0; i < pattern.size(); ++i)
            pattern[i] = static_cast<BYTE>(i * 7 + i / 251);

        CMemFile f;
        f.AdoptRoom(std::move(buffer), bytes, 0, 4096);
        f.Write(pattern.data(), static_cast<UINT>(bytes));
        EXPECT_EQ(f.Data(), address) << bytes;
        f.Write(&pattern[bytes], 1);
        EXPECT_NE(f.Data(), address) << bytes;
        size_t room = 0;
        const CMemFile::Buffer back = f.ReleaseBuffer(room);
        EXPECT_EQ(back.get_deleter().mappedBytes, 0u) << bytes;
        ASSERT_GE(room, bytes + 1) << bytes;
        EXPECT_EQ(std::memcmp(back.get(), pattern.data(), pattern.size()), 0) << bytes;
    }
}

TEST(SharedFile, BlockReadTwiceIsNotConsumed)
{
    CSharedFile out(GMEM_MOVEABLE, 256);
    out.Write("memento", 7);
    HGLOBAL block = out.Detach();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 7u);
    EXPECT_EQ(out.GetLength(), 0u);
    for (int round = 0; round < 2; ++round) {
        CSharedFile in;
        in.SetHandle(block, false);
        char buf[8] = {};
        EXPECT_EQ(in.Read(buf, 8), 7u);
        EXPECT_STREQ(buf, "memento");
    }
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, ReAllocKeepsAndZeroFills)
{
    HGLOBAL h = GlobalAlloc(GHND, 4);
    std::memcpy(GlobalLock(h), "abcd", 4);
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 8, GMEM_MOVEABLE), h);
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
    EXPECT_EQ(0, std::memcmp(p, "abcd\0\0\0\0", 8));
    GlobalUnlock(h);
    GlobalFree(h);
}

// Blocks on both sides of the size mapped in huge pages: zero-filled to their last byte,
// and a block grown or shrunk across that size keeps its bytes.
TEST(LargeBlock, ZeroFilledAndKeptAcrossTheMappedSize)
{
    const size_t mapped = LargeBlock::kMappedBytes;
    for (const size_t bytes : {size_t(0), size_t(1), mapped - 1, mapped, mapped + 4099}) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<BYTE*>(LargeBlock::Allocate(bytes));
        ASSERT_NE(block, nullptr);
        if (bytes > 0) {
            EXPECT_EQ(block[0], 0);
            EXPECT_EQ(block[bytes / 2], 0);
            EXPECT_EQ(block[bytes - 1], 0);
            block[bytes - 1] = 7;
        }
        LargeBlock::Free(block, bytes);
    }
    HGLOBAL h = GlobalAlloc(GHND, mapped - 2);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    p[0] = 1;
    p[mapped - 3] = 2;
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, mapped + 2, GMEM_MOVEABLE), h);
    p = static_cast<BYTE*>(GlobalLock(h));
    EXPECT_EQ(GlobalSize(h), mapped + 2);
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[mapped - 3], 2);
    EXPECT_EQ(p[mapped + 1], 0);
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 3, GMEM_MOVEABLE), h);
    EXPECT_EQ(static_cast<const BYTE*>(GlobalLock(h))[0], 1);
    GlobalUnlock(h);
    GlobalFree(h);
}

// A freed block of the mapped size is kept and handed out again for the next block of its
// mapped length, cleared unless the caller fills it whole; more freed blocks than are
// kept let the oldest go, and every block handed out stays usable.
TEST(LargeBlock, FreedMappedBlocksAreReusedAndCleared)
{
    const size_t bytes = LargeBlock::kMappedBytes + 5;
    auto* first = static_cast<BYTE*>(LargeBlock::Allocate(bytes));
    ASSERT_NE(first, nullptr);
    first[0] = 9;
    first[bytes - 1] = 9;
    LargeBlock::Free(first, bytes);
    auto* again = static_cast<BYTE*>(LargeBlock::Allocate(bytes - 3));
    EXPECT_EQ(again, first);
    EXPECT_EQ(again[0], 0);
    EXPECT_EQ(again[bytes - 4], 0);
    LargeBlock::Free(again, bytes - 3);
    auto* uncleared = static_cast<BYTE*>(LargeBlock::Allocate(bytes, false));
    EXPECT_EQ(uncleared, first);
    std::memset(uncleared, 3, bytes);
    LargeBlock::Free(uncleared, bytes);

    std::vector<BYTE*> blocks;
    for (int i = 0; i < LargeBlock::kKeptBlocks + 2; ++i) {
        blocks.push_back(static_cast<BYTE*>(LargeBlock::Allocate(bytes)));
        ASSERT_NE(blocks.back(), nullptr);
        EXPECT_EQ(blocks.back()[bytes / 2], 0);
        blocks.back()[bytes - 1] = static_cast<BYTE>(i);
    }
    for (BYTE* block : blocks)
        LargeBlock::Free(block, bytes);
    for (int i = 0; i < LargeBlock::kKeptBlocks + 1; ++i) {
        auto* block = static_cast<BYTE*>(LargeBlock::Allocate(bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[bytes - 1], 0);
        blocks[static_cast<size_t>(i)] = block;
    }
    for (int i = 0; i < LargeBlock::kKeptBlocks + 1; ++i)
        LargeBlock::Free(blocks[static_cast<size_t>(i)], bytes);
}

} // namespace
