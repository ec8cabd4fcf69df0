#include "kLayerList.h"
#include "common/foundation/ArchiveVersion.h"
#include "kShape.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include <climits>
#include <new>
#include <zlib.h>

namespace {

// The memory file the body is written into grows in steps of this many bytes.
constexpr UINT kBodyGrowBytes = 1024;
// Deflate cannot shrink data by more than about 1032 to 1; a stated expanded size
// beyond that (with room for the stream's own overhead) cannot be true.
constexpr long long kMaxInflateRatio = 1032;
constexpr long long kInflateSlack = 1024;

} // namespace

void kLayerList::DeleteAll()
{
    DropImage();
    kShapeList::DeleteAll();
}

void kLayerList::Serialize(CArchive& ar)
{
    const BYTE version = ArchiveVersion(ar, kVersion);
    if (ar.IsStoring()) {
        if (!m_image.empty() && m_nCompressedSize != 0) {
            // Read and never touched: the held bytes go back unchanged.
            ar << static_cast<std::int32_t>(m_nExpandedSize) << static_cast<std::int32_t>(m_nCompressedSize);
            ar.Write(m_image.data(), m_image.size());
            return;
        }
        CMemFile file(kBodyGrowBytes);
        {
            CArchive body(&file, CArchive::store);
            StoreBody(body);
            body.Close();
        }
        const ULONGLONG length = file.GetLength();
        if (length > static_cast<ULONGLONG>(INT_MAX))
            ar.Throw(CArchiveException::genericException);
        const auto bodySize = static_cast<std::int32_t>(length);
        if (bodySize == 0) {
            ar << std::int32_t(0) << std::int32_t(0);
            return;
        }
        std::vector<BYTE> packed;
        uLongf packedSize = static_cast<uLongf>(length + length / 100 + 12);
        int rc = Z_MEM_ERROR;
        try {
            packed.resize(packedSize);
            rc = compress2(packed.data(), &packedSize, file.Data(), static_cast<uLong>(length),
                           Z_DEFAULT_COMPRESSION);
        } catch (const std::bad_alloc&) {
            rc = Z_MEM_ERROR;
        }
        if (rc != Z_OK || packedSize >= length) {
            // Nothing gained: the body goes inline, through this archive.
            ar << bodySize << bodySize;
            StoreBody(ar);
            return;
        }
        ar << bodySize << static_cast<std::int32_t>(packedSize);
        ar.Write(packed.data(), packedSize);
        return;
    }

    DeleteAll();
    if (version <= 1) {
        LoadBody(ar);
        return;
    }
    std::int32_t expanded = 0;
    std::int32_t stored = 0;
    ar >> expanded >> stored;
    if (stored == 0)
        return;
    if (stored == expanded) {
        LoadBody(ar);
        return;
    }
    // The sizes of a compressed image are checked against what the data can hold
    // before anything is allocated for them.
    if (stored < 0 || expanded <= 0 ||
        static_cast<long long>(expanded) > static_cast<long long>(stored) * kMaxInflateRatio + kInflateSlack)
        ar.Throw(CArchiveException::genericException);
    ar.CheckCount(static_cast<ULONGLONG>(stored), 1);
    std::vector<BYTE> image(static_cast<size_t>(stored));
    ar.ReadExact(image.data(), image.size());
    m_image = std::move(image);
    m_nExpandedSize = expanded;
    m_nCompressedSize = stored;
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
    if (other.HoldsImage()) {
        m_image = other.m_image;
        m_nExpandedSize = other.m_nExpandedSize;
        m_nCompressedSize = other.m_nCompressedSize;
        return;
    }
    CopyFrom(other);
}

bool kLayerList::Expand()
{
    if (m_image.empty())
        return true;
    // The image is dropped first, whatever comes of it.
    const std::vector<BYTE> image = std::move(m_image);
    const int expanded = m_nExpandedSize;
    DropImage();
    if (expanded <= 0)
        return false;
    std::vector<BYTE> body;
    try {
        body.resize(static_cast<size_t>(expanded));
    } catch (const std::bad_alloc&) {
        return false;
    }
    uLongf bodySize = static_cast<uLongf>(expanded);
    if (uncompress(body.data(), &bodySize, image.data(), static_cast<uLong>(image.size())) != Z_OK ||
        bodySize != static_cast<uLongf>(expanded))
        return false;
    try {
        CMemFile file(body.data(), static_cast<UINT>(bodySize));
        CArchive ar(&file, CArchive::load);
        LoadBody(ar);
    } catch (const CException&) {
        // A body that does not read leaves no half of itself behind.
        m_members.clear();
        return false;
    }
    return true;
}

void kLayerList::EnsureMembers() const
{
    // Expanding changes how the layers are held, not what they are.
    if (!m_image.empty())
        const_cast<kLayerList*>(this)->Expand();
}

void kLayerList::DropImage()
{
    m_image.clear();
    m_image.shrink_to_fit();
    m_nCompressedSize = 0;
    m_nExpandedSize = 0;
}
