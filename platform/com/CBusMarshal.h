#pragma once
// VARIANTs as they cross the link: a type tag and the value in a byte form of their own;
// texts, byte arrays and object references (exported to the receiving peer, and taken on
// the other side as IDispatch) included.
// What comes in from another process is outside data: a damaged or unknown form fails
// with an error and leaves nothing half made.
#include "CBusLink.h"
#include "ComApi.h"
#include "IDispatch.h"
#include "VARIANT.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

class CORVANE_COM_API CBusMarshal
{
public:
    // The values in their byte form; DISP_E_BADVARTYPE for a type the link cannot carry. A
    // reference (VT_BYREF|VT_VARIANT) travels as the value it refers to; objects are
    // exported to peer.
    static HRESULT WriteVariants(const VARIANT* values, std::uint32_t count, const QString& peer, QByteArray& bytes);
    // The values back; RPC_E_SERVERFAULT (values empty) when the bytes do not read.
    static HRESULT ReadVariants(const QByteArray& bytes, std::vector<VARIANT>& values);
    // Clears each value and empties the list.
    static void ClearVariants(std::vector<VARIANT>& values);

    // Dispatch identifiers as they travel (named arguments, the identifiers of names);
    // more than kMaxIds in one message is no message of ours.
    static constexpr int kMaxIds = 256;
    static QByteArray WriteIds(const std::vector<DISPID>& ids);
    // False (ids empty) when the bytes are not exactly such a list.
    static bool ReadIds(const QByteArray& bytes, std::vector<DISPID>& ids);

    // Byte streams (native data, pictures) as they travel.
    static QByteArray BytesOf(const std::vector<std::uint8_t>& data);
    static std::vector<std::uint8_t> DataOf(const QVariant& bytes);

    // Object references as two texts (service, path).
    static QVariantList WriteRef(const CBusObjectRef& ref);
    static CBusObjectRef ReadRef(const QVariantList& in, int at);
};
