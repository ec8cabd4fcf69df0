// What another process sends over the session bus: the values of a call or an answer and
// the dispatch identifiers of named arguments and of names. Any bytes read without a crash
// or a leak; a failed read keeps nothing; what reads writes out again in a form that reads
// back to the same bytes, and identifiers write back as they came.
#include "platform/com/CBusMarshal.h"
#include "platform/com/CDispatchProxy.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Objects in a message become proxies, as they do in a process that serves others.
    CDispatchProxy::RegisterOnLink();
    return 0;
}

namespace {

bool HoldsObjects(const std::vector<VARIANT>& values)
{
    for (const VARIANT& value : values) {
        if (value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    std::vector<VARIANT> values;
    if (FAILED(CBusMarshal::ReadVariants(bytes, values))) {
        if (!values.empty())
            std::abort();
    } else if (!HoldsObjects(values)) {
        // An object is handed on as a reference of this process, not as it came.
        QByteArray written;
        if (FAILED(CBusMarshal::WriteVariants(values.data(), static_cast<std::uint32_t>(values.size()), {}, written)))
            std::abort();
        std::vector<VARIANT> again;
        QByteArray rewritten;
        if (FAILED(CBusMarshal::ReadVariants(written, again)) || again.size() != values.size() ||
            FAILED(CBusMarshal::WriteVariants(again.data(), static_cast<std::uint32_t>(again.size()), {}, rewritten)) ||
            rewritten != written)
            std::abort();
        CBusMarshal::ClearVariants(again);
    }
    CBusMarshal::ClearVariants(values);

    std::vector<DISPID> ids;
    if (CBusMarshal::ReadIds(bytes, ids)) {
        if (CBusMarshal::WriteIds(ids) != bytes)
            std::abort();
    } else if (!ids.empty()) {
        std::abort();
    }
    return 0;
}
