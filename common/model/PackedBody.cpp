#include "PackedBody.h"
#include "CorruptFileException.h"
#include "platform/base/CArchive.h"
#include "platform/base/ReadWholeObject.h"
#include "platform/base/CFile.h"
#include <new>
#include <utility>
#include <zlib.h>

namespace {

[[noreturn]] void ThrowCorrupt(const CArchive& ar)
{
    throw CorruptFileException(ar.GetFile() ? ar.GetFile()->GetFilePath() : std::string());
}

// The buffer kept of each kind of room.
struct KeptRoom
{
    CMemFile::Buffer buffer;
    std::size_t size = 0;
};

KeptRoom& Kept(PackedBody::Room::Kind kind)
{
    static KeptRoom kept[2];
    return kept[kind];
}

// zlib's compress2 at the default level and its uncompress, on states made once and reset
// for each body instead of made and freed each time (the compression's is 270 KB).
// Resetting a state leaves it as new, so a body packs to the same bytes.
class KeptStreams
{
public:
    ~KeptStreams()
    {
        if (m_bDeflating)
            deflateEnd(&m_deflate);
        if (m_bInflating)
            inflateEnd(&m_inflate);
    }

    // The stream's size, or 0 when it does not fit in the room or compression fails.
    std::size_t Compress(BYTE* room, std::size_t roomSize, const BYTE* body, std::size_t length)
    {
        if (m_bDeflating ? deflateReset(&m_deflate) != Z_OK : deflateInit(&m_deflate, Z_DEFAULT_COMPRESSION) != Z_OK)
            return 0;
        m_bDeflating = true;
        m_deflate.next_in = const_cast<Bytef*>(body);
        m_deflate.avail_in = static_cast<uInt>(length);
        m_deflate.next_out = room;
        m_deflate.avail_out = static_cast<uInt>(roomSize);
        return deflate(&m_deflate, Z_FINISH) == Z_STREAM_END ? static_cast<std::size_t>(m_deflate.total_out) : 0;
    }

    // True when the stream inflates to exactly the body's size.
    bool Inflate(BYTE* body, std::size_t length, const BYTE* stream, std::size_t streamSize)
    {
        if (m_bInflating ? inflateReset(&m_inflate) != Z_OK : inflateInit(&m_inflate) != Z_OK)
            return false;
        m_bInflating = true;
        m_inflate.next_in = const_cast<Bytef*>(stream);
        m_inflate.avail_in = static_cast<uInt>(streamSize);
        m_inflate.next_out = body;
        m_inflate.avail_out = static_cast<uInt>(length);
        // A stream that ends early, runs past the size or is damaged does not end here.
        return inflate(&m_inflate, Z_NO_FLUSH) == Z_STREAM_END && m_inflate.total_out == length;
    }

private:
    z_stream m_deflate{};
    z_stream m_inflate{};
    bool m_bDeflating = false;
    bool m_bInflating = false;
};

KeptStreams& Streams()
{
    static KeptStreams streams;
    return streams;
}

} // namespace

PackedBody::Room::Room(Kind kind, std::size_t bytes) : m_kind(kind)
{
    KeptRoom& kept = Kept(kind);
    if (kept.buffer && kept.size >= bytes) {
        m_buffer = std::move(kept.buffer);
        m_nSize = kept.size;
        kept.size = 0;
        return;
    }
    // Too small to serve: freed before the larger one is taken.
    kept.buffer.reset();
    kept.size = 0;
    if (bytes == 0)
        return;
    m_buffer = CMemFile::NewBuffer(bytes);
    m_nSize = m_buffer ? bytes : 0;
}

PackedBody::Room::~Room()
{
    KeptRoom& kept = Kept(m_kind);
    if (!m_buffer || m_nSize > kKeptRoomBytes || (kept.buffer && kept.size >= m_nSize))
        return;
    kept.buffer = std::move(m_buffer);
    kept.size = m_nSize;
}

PackedBody::RoomFile::RoomFile(Room& room, std::size_t contents, UINT growBytes) : m_room(room)
{
    m_file.AdoptRoom(std::move(room.m_buffer), room.m_nSize, contents, growBytes);
    room.m_nSize = 0;
}

PackedBody::RoomFile::~RoomFile()
{
    m_room.m_buffer = m_file.ReleaseBuffer(m_room.m_nSize);
}

void PackedBody::Load(CArchive& ar, std::int32_t expanded, std::int32_t stored,
                       const std::function<void(CArchive&)>& readBody)
{
    Clear();
    if (stored <= 0 || expanded <= 0 || expanded > kMaxExpandedBytes ||
        static_cast<long long>(expanded) > static_cast<long long>(stored) * kMaxInflateRatio + kInflateSlack ||
        static_cast<ULONGLONG>(stored) > ar.Remaining())
        ThrowCorrupt(ar);
    // Inflated where it lies when the archive reads memory, else from a copy.
    Stream packed;
    const BYTE* stream = ar.ReadInPlace(static_cast<size_t>(stored));
    if (!stream) {
        packed.resize(static_cast<size_t>(stored));
        ar.ReadExact(packed.data(), packed.size());
        stream = packed.data();
    }
    Room body(Room::kBody, static_cast<size_t>(expanded));
    if (!body.Data() || !Streams().Inflate(body.Data(), static_cast<size_t>(expanded), stream, static_cast<size_t>(stored)))
        ThrowCorrupt(ar);
    // What the inflated bytes hold is read now, so that a file is either read whole or
    // refused: a body that cannot be read is as damaged as a stream that cannot be
    // inflated, and so is one that leaves bytes over (no writer pads a body).
    bool whole = false;
    try {
        RoomFile file(body, static_cast<size_t>(expanded), 0);
        CArchive inner(&file.File(), CArchive::load);
        // The body's objects live where the outer archive's do.
        inner.m_pReaderContext = ar.m_pReaderContext;
        readBody(inner);
        CheckReadWhole(inner);
        whole = true;
    } catch (const CException&) {
    }
    if (!whole)
        ThrowCorrupt(ar);
    if (packed.empty())
        packed.assign(stream, stream + stored);
    m_packed = std::move(packed);
    m_nExpanded = expanded;
}

bool PackedBody::Pack(const BYTE* body, size_t length, const Room& room, size_t& packedSize)
{
    const bool packable = room.Data() && length <= static_cast<size_t>(kMaxExpandedBytes);
    packedSize = packable ? Streams().Compress(room.Data(), room.Size(), body, length) : 0;
    if (packedSize == 0 || packedSize >= length) {
        packedSize = 0;
        return false;
    }
    return true;
}

void PackedBody::Clear()
{
    m_packed.clear();
    m_packed.shrink_to_fit();
    m_nExpanded = 0;
}
