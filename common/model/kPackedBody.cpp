#include "kPackedBody.h"
#include "kCorruptFileException.h"
#include "platform/base/CArchive.h"
#include "platform/base/CFile.h"
#include "platform/base/CMemFile.h"
#include <memory>
#include <new>
#include <zlib.h>

namespace {

[[noreturn]] void ThrowCorrupt(const CArchive& ar)
{
    throw kCorruptFileException(ar.GetFile() ? ar.GetFile()->GetFilePath() : std::string());
}

} // namespace

void kPackedBody::Load(CArchive& ar, std::int32_t expanded, std::int32_t stored,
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
        CMemFile file(body.get(), static_cast<UINT>(expanded));
        body.reset();
        CArchive inner(&file, CArchive::load);
        readBody(inner);
    } catch (const CException&) {
        ThrowCorrupt(ar);
    }
    m_packed = std::move(packed);
    m_nExpanded = expanded;
}

bool kPackedBody::Pack(const BYTE* body, size_t length, std::vector<BYTE>& packed)
{
    packed.clear();
    uLongf packedSize = static_cast<uLongf>(length + length / 100 + 12);
    try {
        packed.resize(packedSize);
    } catch (const std::bad_alloc&) {
        packed.clear();
        return false;
    }
    if (compress2(packed.data(), &packedSize, body, static_cast<uLong>(length), Z_DEFAULT_COMPRESSION) != Z_OK ||
        packedSize >= length) {
        packed.clear();
        return false;
    }
    packed.resize(packedSize);
    return true;
}

void kPackedBody::Clear()
{
    m_packed.clear();
    m_packed.shrink_to_fit();
    m_nExpanded = 0;
}
