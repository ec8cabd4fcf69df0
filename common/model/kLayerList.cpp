#include "kLayerList.h"
#include "kShape.h"
#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include <climits>

namespace {

// The memory file the body is written into grows in steps of this many bytes.
constexpr UINT kBodyGrowBytes = 1024;

} // namespace

void kLayerList::DeleteAll()
{
    m_packed.Clear();
    kShapeList::DeleteAll();
}

void kLayerList::Serialize(CArchive& ar)
{
    const BYTE version = ArchiveVersion(ar, kVersion);
    if (ar.IsStoring()) {
        if (!m_packed.IsEmpty()) {
            // Read and never touched: the held bytes go back unchanged.
            ar << m_packed.ExpandedSize() << m_packed.StoredSize();
            ar.Write(m_packed.Packed().data(), m_packed.Packed().size());
            return;
        }
        StoreCompressedOrInline(ar);
        return;
    }

    DeleteAll();
    if (version <= 1) {
        ReadLayers(ar);
        return;
    }
    std::int32_t expanded = 0;
    std::int32_t stored = 0;
    ar >> expanded >> stored;
    if (stored == 0)
        return;
    if (stored == expanded) {
        ReadLayers(ar);
        return;
    }
    m_packed.Load(ar, expanded, stored, [this](CArchive& body) { ReadLayers(body); });
    m_nLastBodySize = static_cast<size_t>(expanded);
}

void kLayerList::ReadLayers(CArchive& ar)
{
    struct Reading {
        Reading() { ++s_nReading; }
        ~Reading() { --s_nReading; }
    } reading;
    LoadBody(ar);
}

void kLayerList::StoreCompressedOrInline(CArchive& ar)
{
    // Room for the body as large as it was last time, and some: a drawing saved again
    // has mostly grown a little, and its body is then written without being moved.
    PackedBody::Room bodyRoom(PackedBody::Room::kBody, m_nLastBodySize + m_nLastBodySize / 8);
    PackedBody::RoomFile file(bodyRoom, 0, kBodyGrowBytes);
    {
        CArchive body(&file.File(), CArchive::store);
        StoreBody(body);
        body.Close();
    }
    const ULONGLONG length = file.File().GetLength();
    if (length > static_cast<ULONGLONG>(INT_MAX))
        ar.Throw(CArchiveException::genericException);
    const auto bodySize = static_cast<std::int32_t>(length);
    m_nLastBodySize = static_cast<size_t>(length);
    if (bodySize == 0) {
        ar << std::int32_t(0) << std::int32_t(0);
        return;
    }
    // A body too large to pack takes no room for a stream.
    const bool packable = length <= static_cast<ULONGLONG>(PackedBody::kMaxExpandedBytes);
    PackedBody::Room streamRoom(PackedBody::Room::kStream,
                                packable ? PackedBody::PackRoomFor(static_cast<size_t>(length)) : 0);
    size_t packedSize = 0;
    if (!PackedBody::Pack(file.File().Data(), static_cast<size_t>(length), streamRoom, packedSize)) {
        // Nothing gained: the body goes inline, through this archive.
        ar << bodySize << bodySize;
        StoreBody(ar);
        return;
    }
    ar << bodySize << static_cast<std::int32_t>(packedSize);
    ar.Write(streamRoom.Data(), packedSize);
}

void kLayerList::Clear()
{
    kLayerList::DeleteAll();
}

void kLayerList::Assign(const kLayerList& other)
{
    if (&other == this)
        return;
    Clear();
    CopyMembers(other.m_members, other.m_nNextId);
    m_packed = other.m_packed;
}

void kLayerList::Expand()
{
    m_packed.Clear();
}

const kShape* kLayerList::PeekByName(const std::string& name) const
{
    for (const auto& member : m_members) {
        if (member->GetName() == name)
            return member.get();
    }
    return nullptr;
}

void kLayerList::EnsureMembers() const
{
    // Dropping the image changes how the layers are written, not what they are.
    if (!m_packed.IsEmpty())
        const_cast<kLayerList*>(this)->Expand();
}
