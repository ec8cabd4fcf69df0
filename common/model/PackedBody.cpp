#include "PackedBody.h"
#include "CorruptFileException.h"
#include "platform/base/CArchive.h"
#include "platform/base/CFile.h"
#include "platform/base/CMemFile.h"
#include <memory>
#include <new>
#include <zlib.h>

namespace {

[[noreturn]] void ThrowCorrupt(const CArchive& ar)
{
    throw CorruptFileException(ar.GetFile() ? ar.GetFile()->GetFilePath() : std::string());
}

} // namespace

void PackedBody::Load(CArchive& ar, std::int32_t expanded, std::int32_t stored,
                       const std::function<void(CArchive&)>& readBody)
{
    Clear();
    if (stored <= 0 || expanded <= 0 ||
        static_cast<long long>(expanded) > static_cast<long long>(stored) * kMaxInflateRatio + kInflateSlack ||
        static_cast<ULONGLONG>(stored) > ar.Remaining())
        ThrowCorrupt(ar);
    std::vector<BYTE> packed(static_cast<size_t>(stored));
    ar.ReadExact(packed.data(), packed.size());
    // Not zero-filled: only what inflation writes is ever read.
    std::unique_ptr<BYTE[]> body(new (std::nothrow) BYTE[static_cast<size_t>(expanded)]);
    if (!body)
        ThrowCorrupt(ar);
    uLongf size = static_cast<uLongf>(expanded);
    // A stream that ends early, runs past E or is damaged is a damaged file.
    if (uncompress(body.get(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        size != static_cast<uLongf>(expanded))
        ThrowCorrupt(ar);
    // What the inflated bytes hold is read now, so that a file is either read whole or
    // refused: a body that cannot be read is as damaged as a stream that cannot be
    // inflated.
    try {
        CMemFile file;
        file.Adopt(std::move(body), static_cast<size_t>(expanded));
        CArchive inner(&file, CArchive::load);
        readBody(inner);
    } catch (const CException&) {
        ThrowCorrupt(ar);
    }
    m_packed = std::move(packed);
    m_nExpanded = expanded;
}

bool PackedBody::Pack(const BYTE* body, size_t length, std::unique_ptr<BYTE[]>& packed, size_t& packedSize)
{
    packedSize = 0;
    uLongf size = static_cast<uLongf>(length + length / 100 + 12);
    packed.reset(new (std::nothrow) BYTE[size]);
    if (!packed)
        return false;
    if (compress2(packed.get(), &size, body, static_cast<uLong>(length), Z_DEFAULT_COMPRESSION) != Z_OK ||
        size >= length) {
        packed.reset();
        return false;
    }
    packedSize = size;
    return true;
}

void PackedBody::Clear()
{
    m_packed.clear();
    m_packed.shrink_to_fit();
    m_nExpanded = 0;
}
