/*
 * Turns call arguments into bytes for the bus and back. WriteVariants and ReadVariants carry a
 * counted run of VARIANTs through WriteOne and ReadOne, which must agree, type by type, on a
 * 16-bit type tag and the payload after it. Interface pointers cross as object references:
 * CBusLink exports them on writing and imports them on reading. A list that cannot be carried or
 * read whole is dropped whole. The remaining functions do the same for DISPID lists, raw bytes and
 * references placed among a call's arguments.
 */
#include "CBusMarshal.h"

#include "CComPtr.h"
#include "IDispatch.h"

#include <QDataStream>
#include <QIODevice>
#include <cstdlib>
#include <cstring>

namespace {

// More values than this in one call is no call of ours.
constexpr quint32 kMaxValues = 4096;

// False means the type cannot be carried; part of the value may already be in the stream by then,
// so the caller has to discard the bytes.
bool WriteOne(QDataStream& out, const VARIANT& value, const QString& peer)
{
    const VARTYPE vt = value.vt;
    // A reference to a VARIANT is followed before any tag is written, so the reader gets the plain
    // value. One level only: a null target, or a reference to a further reference, fails.
    if (vt == (VT_BYREF | VT_VARIANT))
        return value.pvarVal && value.pvarVal->vt != (VT_BYREF | VT_VARIANT) && WriteOne(out, *value.pvarVal, peer);
    out << quint16(vt);
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
        return true;
    case VT_I2:
        out << qint16(value.iVal);
        return true;
    case VT_I4:
        out << qint32(value.lVal);
        return true;
    case VT_ERROR:
        out << qint32(value.scode);
        return true;
    case VT_R4:
        out << value.fltVal;
        return true;
    case VT_R8:
        out << value.dblVal;
        return true;
    case VT_BOOL:
        out << qint16(value.boolVal);
        return true;
    case VT_UI1:
        out << quint8(value.bVal);
        return true;
    case VT_BSTR:
        // Taken by byte length, so embedded zeros survive. A null BSTR gives a null QByteArray,
        // which QDataStream keeps apart from an empty one.
        out << QByteArray(reinterpret_cast<const char*>(value.bstrVal), static_cast<int>(SysStringByteLen(value.bstrVal)));
        return true;
    case VT_STR8:
        // Only the characters before the terminator travel, and a null pointer arrives as an empty
        // string.
        out << QByteArray(value.pszVal ? value.pszVal : "");
        return true;
    case VT_ARRAY | VT_UI1: {
        QByteArray data;
        if (value.parray) {
            void* bytes = nullptr;
            if (FAILED(SafeArrayAccessData(value.parray, &bytes)))
                return false;
            data = QByteArray(static_cast<const char*>(bytes), static_cast<int>(value.parray->rgsabound[0].cElements));
            SafeArrayUnaccessData(value.parray);
        }
        // The flag tells a null array from an empty one. Three bytes with lower bound 1 go out as
        // true, 1 and the data.
        out << bool(value.parray) << qint32(value.parray ? value.parray->rgsabound[0].lLbound : 0);
        out << data;
        return true;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        // The export is for this peer alone. A null pointer yields an empty service and path,
        // which the reader turns back into null.
        const CBusObjectRef ref = CBusLink::Export(value.punkVal, peer);
        out << ref.service << ref.path;
        return true;
    }
    default:
        return false;
    }
}

bool ReadOne(QDataStream& in, VARIANT& value)
{
    quint16 vt = 0;
    in >> vt;
    // Done before the first return, because the caller clears the value even when reading fails.
    // Most cases set vt only once the payload is in place, so a failure leaves VT_EMPTY and
    // nothing to free.
    VariantInit(&value);
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
        value.vt = vt;
        return in.status() == QDataStream::Ok;
    case VT_I2:
    case VT_BOOL: {
        qint16 v = 0;
        in >> v;
        // iVal and boolVal share their storage in the VARIANT, so one assignment serves both
        // types; lVal and scode do likewise below.
        value.iVal = v;
        break;
    }
    case VT_I4:
    case VT_ERROR: {
        qint32 v = 0;
        in >> v;
        value.lVal = v;
        break;
    }
    case VT_R4:
        in >> value.fltVal;
        break;
    case VT_R8:
        in >> value.dblVal;
        break;
    case VT_UI1: {
        quint8 v = 0;
        in >> v;
        value.bVal = v;
        break;
    }
    case VT_BSTR:
    case VT_STR8: {
        QByteArray text;
        in >> text;
        if (in.status() != QDataStream::Ok)
            return false;
        if (vt == VT_BSTR) {
            value.bstrVal = text.isNull() ? nullptr
                                          : SysAllocStringByteLen(text.constData(), static_cast<std::uint32_t>(text.size()));
        } else {
            // One byte more than was sent, for the terminator: "abc" travels as 3 bytes and takes
            // 4 here.
            value.pszVal = static_cast<char*>(std::malloc(static_cast<size_t>(text.size()) + 1));
            if (!value.pszVal)
                return false;
            std::memcpy(value.pszVal, text.constData(), static_cast<size_t>(text.size()));
            value.pszVal[text.size()] = '\0';
        }
        value.vt = vt;
        return true;
    }
    case VT_ARRAY | VT_UI1: {
        bool present = false;
        qint32 lower = 0;
        QByteArray data;
        in >> present >> lower >> data;
        if (in.status() != QDataStream::Ok)
            return false;
        value.vt = vt;
        value.parray = nullptr;
        if (!present)
            return true;
        value.parray = SafeArrayCreateVector(VT_UI1, lower, static_cast<std::uint32_t>(data.size()));
        // vt was set ahead of the allocation, so it goes back to VT_EMPTY before failing.
        if (!value.parray)
            return value.vt = VT_EMPTY, false;
        if (!data.isEmpty())
            std::memcpy(value.parray->pvData, data.constData(), static_cast<size_t>(data.size()));
        return true;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        CBusObjectRef ref;
        in >> ref.service >> ref.path;
        if (in.status() != QDataStream::Ok)
            return false;
        void* object = nullptr;
        // Objects travel as IDispatch and are taken as such without asking: the reader may
        // be a server whose caller waits for its answer.
        if (!ref.IsNull() && FAILED(CBusLink::Import(ref, IID_IDispatch, &object, false)))
            return false;
        // The reference gained by the import now belongs to the value, and VariantClear releases
        // it.
        value.punkVal = static_cast<IUnknown*>(object);
        value.vt = vt;
        return true;
    }
    default:
        return false;
    }
    if (in.status() != QDataStream::Ok)
        return false;
    value.vt = vt;
    return true;
}

} // namespace

// A single VT_I4 of 7 becomes 10 bytes: 4 for the count, 2 for the tag and 4 for the number.
HRESULT CBusMarshal::WriteVariants(const VARIANT* values, std::uint32_t count, const QString& peer, QByteArray& bytes)
{
    bytes.clear();
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint32(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!WriteOne(out, values[i], peer)) {
            bytes.clear();
            return DISP_E_BADVARTYPE;
        }
    }
    return S_OK;
}

// Whatever values held is cleared first, so it must contain initialised VARIANTs. On failure it
// comes back empty.
HRESULT CBusMarshal::ReadVariants(const QByteArray& bytes, std::vector<VARIANT>& values)
{
    ClearVariants(values);
    QDataStream in(bytes);
    quint32 count = 0;
    in >> count;
    // Checked before reserve, so a damaged count cannot ask for a huge allocation.
    if (in.status() != QDataStream::Ok || count > kMaxValues)
        return RPC_E_SERVERFAULT;
    // A proxy made for an object on the way may throw: what was read before goes with it.
    try {
        values.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            VARIANT value;
            if (!ReadOne(in, value)) {
                VariantClear(&value);
                ClearVariants(values);
                return RPC_E_SERVERFAULT;
            }
            // Copies the bare structure and hands its contents to the vector, so the local is not
            // cleared. The reserve above means no reallocation can throw here and lose them.
            values.push_back(value);
        }
    } catch (...) {
        ClearVariants(values);
        throw;
    }
    // Bytes left over mean the two sides disagree on the layout, so the values already read are
    // not kept.
    if (!in.atEnd()) {
        ClearVariants(values);
        return RPC_E_SERVERFAULT;
    }
    return S_OK;
}

void CBusMarshal::ClearVariants(std::vector<VARIANT>& values)
{
    for (VARIANT& value : values)
        VariantClear(&value);
    values.clear();
}

QByteArray CBusMarshal::WriteIds(const std::vector<DISPID>& ids)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint32(ids.size());
    for (DISPID id : ids)
        out << qint32(id);
    return bytes;
}

bool CBusMarshal::ReadIds(const QByteArray& bytes, std::vector<DISPID>& ids)
{
    ids.clear();
    QDataStream in(bytes);
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > quint32(kMaxIds))
        return false;
    ids.resize(count);
    // Reads past the end yield zeros and set the stream's status, so one check after the loop is
    // enough.
    for (DISPID& id : ids) {
        qint32 value = 0;
        in >> value;
        id = value;
    }
    if (in.status() != QDataStream::Ok || !in.atEnd()) {
        ids.clear();
        return false;
    }
    return true;
}

QByteArray CBusMarshal::BytesOf(const std::vector<std::uint8_t>& data)
{
    return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

std::vector<std::uint8_t> CBusMarshal::DataOf(const QVariant& bytes)
{
    const QByteArray data = bytes.toByteArray();
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

QVariantList CBusMarshal::WriteRef(const CBusObjectRef& ref)
{
    return {ref.service, ref.path};
}

// Takes two neighbouring strings, as WriteRef lays them out. With 3 arguments, at = 1 reads items
// 1 and 2, while at = 2 lacks a path and gives a null reference.
CBusObjectRef CBusMarshal::ReadRef(const QVariantList& in, int at)
{
    if (at < 0 || at + 1 >= in.size())
        return {};
    return {in[at].toString(), in[at + 1].toString()};
}
