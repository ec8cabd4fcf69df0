/*
 * Converts single values in both directions between the script engine and VARIANTs. ToVariant
 * tests the script value's type from the simplest up and hands anything that is an object to the
 * caller's inspect function, which finds the dispatch pointer or the bytes behind it. FromVariant
 * switches on the type tag and leaves the wrapping of dispatch objects to the caller's wrap
 * function. Neither keeps any state between calls.
 */
#include "ScriptValues.h"

#include "platform/com/IDispatch.h"

#include <QByteArray>
#include <QJSEngine>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Copies the bytes into a new array with lower bound 0 and hands that array to out, so it is not
// destroyed here. Empty input gives an array of no elements and skips the copy.
bool ToByteArray(const QByteArray& bytes, CComVariant& out)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(bytes.size()));
    if (!array)
        return false;
    void* data = nullptr;
    SafeArrayAccessData(array, &data);
    if (!bytes.isEmpty())
        std::memcpy(data, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    SafeArrayUnaccessData(array);
    VARIANT value;
    value.vt = VT_ARRAY | VT_UI1;
    value.parray = array;
    out = CComVariant(std::move(value));
    return true;
}

} // namespace

bool ToVariant(const QJSValue& value, CComVariant& out, const InspectObject& inspect)
{
    // Clearing first means that undefined becomes VT_EMPTY, and that a value refused further down
    // leaves out empty.
    out.Clear();
    if (value.isUndefined())
        return true;
    if (value.isNull()) {
        out.Receive()->vt = VT_NULL;
        return true;
    }
    if (value.isBool()) {
        out = CComVariant(VariantFromBool(value.toBool()));
        return true;
    }
    if (value.isNumber()) {
        const double number = value.toNumber();
        // 3.0 passes as the long 3, while 2147483648 is one past the range and stays a double. NaN
        // fails the first comparison and infinity the range. Negative zero is kept a double
        // because a long would lose its sign.
        if (std::trunc(number) == number && number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max() && !(number == 0 && std::signbit(number)))
            out = CComVariant(VariantFromI4(static_cast<std::int32_t>(number)));
        else
            out = CComVariant(VariantFromR8(number));
        return true;
    }
    if (value.isString()) {
        out = CComVariant(VariantFromString(value.toString().toStdString()));
        return true;
    }
    if (!value.isObject())
        return false;
    const ScriptObject object = inspect(value);
    if (object.dispatch) {
        // The value holds a reference of its own on the object, as a copy of one would.
        VARIANT reference;
        reference.vt = VT_DISPATCH;
        reference.pdispVal = object.dispatch;
        out = CComVariant::Copy(reference);
        return true;
    }
    if (object.bytes)
        return ToByteArray(*object.bytes, out);
    return false;
}

QJSValue FromVariant(QJSEngine& engine, const VARIANT& value, const WrapDispatch& wrap)
{
    const VARIANT* v = &value;
    // One level of reference is followed; a reference whose pointer is null falls to the default
    // case and becomes undefined.
    if (value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal)
        v = value.pvarVal;
    switch (v->vt) {
    case VT_NULL: return QJSValue(QJSValue::NullValue);
    case VT_I2: return QJSValue(v->iVal);
    case VT_I4: return QJSValue(v->lVal);
    case VT_UI1: return QJSValue(v->bVal);
    case VT_R4: return QJSValue(double(v->fltVal));
    case VT_R8: return QJSValue(v->dblVal);
    case VT_BOOL: return QJSValue(v->boolVal != VARIANT_FALSE);
    case VT_BSTR: return QJSValue(QString::fromStdString(Utf8FromBstr(v->bstrVal)));
    case VT_STR8: return QJSValue(QString::fromUtf8(v->pszVal ? v->pszVal : ""));
    case VT_DISPATCH: return v->pdispVal ? wrap(v->pdispVal) : QJSValue(QJSValue::NullValue);
    default:
        if (v->vt == (VT_ARRAY | VT_UI1) && v->parray) {
            // Bounds 0 and 4 give 4 - 0 + 1 = 5 bytes, and an empty array's 0 and -1 give none.
            // The sum is made in 64 bits so that extreme bounds cannot overflow.
            std::int32_t low = 0, high = -1;
            SafeArrayGetLBound(v->parray, 1, &low);
            SafeArrayGetUBound(v->parray, 1, &high);
            void* data = nullptr;
            SafeArrayAccessData(v->parray, &data);
            // The byte array takes a copy, so it outlives the access that ends on the next line.
            QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(std::int64_t(high) - low + 1));
            SafeArrayUnaccessData(v->parray);
            return engine.toScriptValue(bytes);
        }
        return QJSValue(QJSValue::UndefinedValue);
    }
}
