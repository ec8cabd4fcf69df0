#pragma once
// A record body stored behind two sizes, E (expanded) and S (stored): the layer list and
// the version 5 drawing body. When E differs from S the S bytes are a zlib stream whose E
// inflated bytes were written by an archive of their own. This holds such a stream as
// read, so that an untouched layer list is written back byte for byte; the body itself
// is inflated and read whole when the stream is read.
//
// Saving and opening a large drawing pass its body through a few buffers of its size
// (the body written, its packed stream, the body inflated again). Taken fresh each time,
// their pages are faulted in afresh by the system at a cost above that of the work done
// in them, so the last of each kind is kept for the next save or open (Room): at most
// one body buffer and one stream buffer, none larger than kKeptRoomBytes, and the zlib
// states of one compression and one inflation (about 300 KB together). A large room is
// mapped in huge pages (CMemFile::NewBuffer): the first open of a large drawing in a
// process inflates its body into fresh memory, which the heap's pages would fault in
// 4 KB at a time, at a cost above that of the inflation itself.
#include "platform/base/CMemFile.h"
#include "platform/base/MappedAllocator.h"
#include "platform/base/WinTypes.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CArchive;

class PackedBody
{
public:
    // Deflate cannot shrink data by more than 1032 to 1 (a 258-byte match in two bits);
    // with room for the stream's header, check value and block overhead, no true stream
    // of S bytes inflates to more than S * 1032 + 1024. A stated E above that is a lie,
    // and nothing is allocated for it.
    static constexpr long long kMaxInflateRatio = 1032;
    static constexpr long long kInflateSlack = 1024;
    // The most a packed body unpacks to. No drawing reaches it: a body larger than this
    // is never packed but written inline, where the file's own length bounds it. A stated
    // E above it is a bomb, refused before anything is allocated or inflated.
    static constexpr std::int32_t kMaxExpandedBytes = std::int32_t(256) << 20;
    // A buffer larger than this is freed after use rather than kept.
    static constexpr std::size_t kKeptRoomBytes = std::size_t(16) << 20;

    class RoomFile;

    // Scratch memory for a body or a stream while it is written, packed or inflated: the
    // kept buffer of its kind when that is large enough, else a new one. Not cleared.
    // When the room goes, its buffer is kept in place of a smaller kept one of its kind
    // (or none), unless it is larger than kKeptRoomBytes.
    class Room
    {
    public:
        enum Kind { kBody, kStream };
        // Data() is null when that many bytes cannot be had, or none were asked for and
        // none are kept.
        Room(Kind kind, std::size_t bytes);
        ~Room();
        Room(const Room&) = delete;
        Room& operator=(const Room&) = delete;

        BYTE* Data() const { return m_buffer.get(); }
        std::size_t Size() const { return m_nSize; }
    private:
        friend class PackedBody::RoomFile;
        Kind m_kind;
        CMemFile::Buffer m_buffer;
        std::size_t m_nSize = 0;
    };

    // A memory file writing into (or reading the first `contents` bytes of) a room's
    // buffer; the room has the buffer back, grown or not, when the file goes.
    class RoomFile
    {
    public:
        RoomFile(Room& room, std::size_t contents, UINT growBytes);
        ~RoomFile();
        RoomFile(const RoomFile&) = delete;
        RoomFile& operator=(const RoomFile&) = delete;

        CMemFile& File() { return m_file; }

    private:
        Room& m_room;
        CMemFile m_file;
    };

    // Reads the S stored bytes of a compressed body (E differs from S, S is not 0),
    // inflates them and lets readBody read the body from a loading archive of its own
    // over the E bytes. Sizes that cannot be true (negative, S beyond what remains of the
    // archive, E beyond what S bytes can give or beyond kMaxExpandedBytes), a stream that
    // does not inflate to exactly E bytes, and a body that does not read or leaves some
    // of the E bytes unread throw CorruptFileException; nothing is held then. Afterwards
    // the stored bytes are held, not the inflated ones.
    void Load(CArchive& ar, std::int32_t expanded, std::int32_t stored,
              const std::function<void(CArchive&)>& readBody);
    // Compresses the body at the default level, as zlib's compress2 does, into the room
    // (which the caller takes as a stream room of L + L / 100 + 12 bytes). False when
    // compression fails or gains nothing, and for a body over kMaxExpandedBytes; else
    // packedSize bytes of the room hold the stream.
    static bool Pack(const BYTE* body, size_t length, const Room& room, size_t& packedSize);
    // The stream room Pack asks for a body of that length.
    static std::size_t PackRoomFor(std::size_t length) { return length + length / 100 + 12; }

    bool IsEmpty() const { return m_packed.empty(); }
    std::int32_t ExpandedSize() const { return m_nExpanded; }
    std::int32_t StoredSize() const { return static_cast<std::int32_t>(m_packed.size()); }
    // The stored bytes, held while the drawing is open; a large drawing's come in huge
    // pages, as they are written through at once when the file is read.
    using Stream = std::vector<BYTE, MappedAllocator<BYTE>>;
    const Stream& Packed() const { return m_packed; }
    void Clear();

private:
    Stream m_packed;
    std::int32_t m_nExpanded = 0;
};
