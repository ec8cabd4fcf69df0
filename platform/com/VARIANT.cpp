/*
 * Clears, copies and converts tagged VARIANT values under one rule: the VARIANT that holds a
 * string, array or object pointer owns it. Conversions enter through VariantChangeType, which
 * resolves one level of reference and hands the value to Convert; that goes through a double for
 * numeric targets and through UTF-8 text for string targets. Results are built in a local VARIANT,
 * and target is cleared and overwritten only once that has succeeded, so a failed copy or
 * conversion leaves it alone. VARIANT has no destructor, so whoever receives a value must pass it
 * to VariantClear when done.
 */
#include "VARIANT.h"

#include "IDispatch.h"
#include "IUnknown.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

bool IsByteArray(VARTYPE vt) { return vt == (VT_ARRAY | VT_UI1); }

// Rounds half to even, as the platform's conversions do.
double RoundHalfEven(double value) { return std::nearbyint(value); }

HRESULT ToDouble(const VARIANT& v, double& out);

// Numeric text with optional blanks around it: an integer or a decimal with an exponent.
HRESULT ParseNumber(const std::string& text, double& out)
{
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    // Text that is empty or all blanks is no number and gives a mismatch, although VT_EMPTY
    // converts to 0.
    if (begin == std::string::npos)
        return DISP_E_TYPEMISMATCH;
    std::string trimmed = text.substr(begin, end - begin + 1);
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    // std::from_chars accepts a leading minus but no leading plus, so the plus is stepped over
    // here: "+7" is parsed as "7".
    if (*first == '+')
        ++first;
    if (first == last)
        return DISP_E_TYPEMISMATCH;
    // Letters would read as "inf" or "nan": a number only.
    for (const char* p = first; p != last; ++p) {
        if (!(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == '-' || *p == '+' || *p == 'e' || *p == 'E'))
            return DISP_E_TYPEMISMATCH;
    }
    const auto result = std::from_chars(first, last, out, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        return DISP_E_OVERFLOW;
    // Parsing can stop early, as in "1-2", where only the "1" is consumed; the text counts as a
    // number only when it is used up to its end.
    if (result.ec != std::errc() || result.ptr != last)
        return DISP_E_TYPEMISMATCH;
    return S_OK;
}

bool EqualsNoCase(const std::string& a, const char* b)
{
    const std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Reads the two string types and converts nothing, so Convert can also use its failure to tell
// that a value is not text. A null VT_STR8 pointer reads as empty text.
HRESULT TextOf(const VARIANT& v, std::string& out)
{
    if (v.vt == VT_BSTR)
        out = Utf8FromBstr(v.bstrVal);
    else if (v.vt == VT_STR8)
        out = v.pszVal ? v.pszVal : "";
    else
        return DISP_E_TYPEMISMATCH;
    return S_OK;
}

// The common route to a number for integer, floating and boolean targets. VT_NULL, objects and
// arrays reach the default and are a type mismatch.
HRESULT ToDouble(const VARIANT& v, double& out)
{
    switch (v.vt) {
    case VT_EMPTY: out = 0; return S_OK;
    case VT_I2: out = v.iVal; return S_OK;
    case VT_I4: out = v.lVal; return S_OK;
    case VT_R4: out = v.fltVal; return S_OK;
    case VT_R8: out = v.dblVal; return S_OK;
    // True counts as -1, like VARIANT_TRUE, so it becomes -1 in a VT_I2 but overflows in a VT_UI1,
    // whose range starts at 0.
    case VT_BOOL: out = v.boolVal ? -1 : 0; return S_OK;
    case VT_UI1: out = v.bVal; return S_OK;
    case VT_BSTR:
    case VT_STR8: {
        std::string text;
        TextOf(v, text);
        return ParseNumber(text, out);
    }
    default: return DISP_E_TYPEMISMATCH;
    }
}

// An integer in [low, high] from any number, rounding half to even.
HRESULT ToInteger(const VARIANT& v, double low, double high, std::int64_t& out)
{
    double value = 0;
    const HRESULT hr = ToDouble(v, value);
    if (FAILED(hr))
        return hr;
    // NaN compares false with both limits and would pass the range test below, and casting it to
    // an integer is undefined.
    if (std::isnan(value))
        return DISP_E_OVERFLOW;
    // Halves go to the even neighbour in the default rounding mode: 2.5 becomes 2 and 3.5 becomes
    // 4. The range is tested after rounding, so for VT_I2 32767.4 passes as 32767 while 32767.5
    // becomes 32768 and overflows.
    value = RoundHalfEven(value);
    if (value < low || value > high)
        return DISP_E_OVERFLOW;
    out = static_cast<std::int64_t>(value);
    return S_OK;
}

std::string NumberText(double value, bool single)
{
    // Zero has one text: -0 is "0", as a script shows it.
    if (value == 0)
        return "0";
    char buffer[64];
    // Gives the shortest text that reads back as the same value. A float is formatted as a float:
    // 0.1f gives "0.1", where the same value widened to double would give "0.10000000149011612".
    std::to_chars_result result = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                                         : std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text == "inf")
        return "1.#INF";
    if (text == "-inf")
        return "-1.#INF";
    if (text == "nan" || text == "-nan")
        return "1.#QNAN";
    return text;
}

HRESULT ToText(const VARIANT& v, std::uint16_t flags, std::string& out)
{
    switch (v.vt) {
    case VT_EMPTY: out.clear(); return S_OK;
    case VT_I2: out = std::to_string(v.iVal); return S_OK;
    case VT_I4: out = std::to_string(v.lVal); return S_OK;
    case VT_UI1: out = std::to_string(v.bVal); return S_OK;
    case VT_R4: out = NumberText(v.fltVal, true); return S_OK;
    case VT_R8: out = NumberText(v.dblVal, false); return S_OK;
    case VT_BOOL:
        if (flags & VARIANT_ALPHABOOL)
            out = v.boolVal ? "True" : "False";
        else
            out = v.boolVal ? "-1" : "0";
        return S_OK;
    case VT_BSTR:
    case VT_STR8: return TextOf(v, out);
    default: return DISP_E_TYPEMISMATCH;
    }
}

// The copy comes from malloc because VariantClear releases VT_STR8 with free. The extra byte takes
// the terminating null; a null result means out of memory.
char* DuplicateText(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Converts a value that is not by reference; result is a fresh value.
HRESULT Convert(const VARIANT& source, std::uint16_t flags, VARTYPE type, VARIANT& result)
{
    // An equal type needs only a copy of its own. A byte array or a VT_ERROR value can pass here
    // although the switch below creates neither.
    if (source.vt == type && !(type & VT_BYREF))
        return VariantCopy(&result, &source);
    switch (type) {
    case VT_EMPTY: return S_OK;
    case VT_NULL:
        return source.vt == VT_NULL ? S_OK : DISP_E_TYPEMISMATCH;
    case VT_I2:
    case VT_I4:
    case VT_UI1: {
        std::int64_t value = 0;
        const double low = type == VT_I2 ? -32768.0 : type == VT_I4 ? -2147483648.0 : 0.0;
        const double high = type == VT_I2 ? 32767.0 : type == VT_I4 ? 2147483647.0 : 255.0;
        const HRESULT hr = ToInteger(source, low, high, value);
        if (FAILED(hr))
            return hr;
        result.vt = type;
        if (type == VT_I2)
            result.iVal = static_cast<std::int16_t>(value);
        else if (type == VT_I4)
            result.lVal = static_cast<std::int32_t>(value);
        else
            result.bVal = static_cast<std::uint8_t>(value);
        return S_OK;
    }
    case VT_R4:
    case VT_R8: {
        double value = 0;
        const HRESULT hr = ToDouble(source, value);
        if (FAILED(hr))
            return hr;
        if (type == VT_R4) {
            // Finite values beyond the float range, such as 1e39, overflow; infinities and NaN
            // have float forms and pass.
            if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
                return DISP_E_OVERFLOW;
            result.vt = VT_R4;
            result.fltVal = static_cast<float>(value);
        } else {
            result.vt = VT_R8;
            result.dblVal = value;
        }
        return S_OK;
    }
    case VT_BOOL: {
        double value = 0;
        std::string text;
        if (SUCCEEDED(TextOf(source, text)) && (EqualsNoCase(text, "true") || EqualsNoCase(text, "false"))) {
            result.vt = VT_BOOL;
            result.boolVal = EqualsNoCase(text, "true") ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
        const HRESULT hr = ToDouble(source, value);
        if (FAILED(hr))
            return hr;
        result.vt = VT_BOOL;
        result.boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    case VT_BSTR:
    case VT_STR8: {
        std::string text;
        const HRESULT hr = ToText(source, flags, text);
        if (FAILED(hr))
            return hr;
        if (type == VT_BSTR) {
            // The tag is set only after the allocation has succeeded; on failure result stays
            // VT_EMPTY and the VariantClear in VariantChangeType has nothing to free.
            result.bstrVal = BstrFromUtf8(text);
            if (!result.bstrVal)
                return E_OUTOFMEMORY;
        } else {
            result.pszVal = DuplicateText(text);
            if (!result.pszVal)
                return E_OUTOFMEMORY;
        }
        result.vt = type;
        return S_OK;
    }
    // As a target, VT_VARIANT accepts the value as it is: the copy keeps the tag of the source.
    case VT_VARIANT: return VariantCopy(&result, &source);
    case VT_DISPATCH:
    case VT_UNKNOWN:
        if (source.vt != VT_DISPATCH && source.vt != VT_UNKNOWN)
            return DISP_E_TYPEMISMATCH;
        if (!source.punkVal) {
            result.vt = type;
            result.punkVal = nullptr;
            return S_OK;
        }
        {
            void* object = nullptr;
            // A successful QueryInterface returns a counted reference. The result takes it over,
            // so no AddRef follows, and VariantClear releases it later.
            const HRESULT hr = source.punkVal->QueryInterface(type == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &object);
            if (FAILED(hr))
                return DISP_E_TYPEMISMATCH;
            result.vt = type;
            result.punkVal = static_cast<IUnknown*>(object);
        }
        return S_OK;
    default:
        if (IsByteArray(type))
            return DISP_E_TYPEMISMATCH;
        return DISP_E_BADVARTYPE;
    }
}

} // namespace

// Overwrites the value without freeing what it owned, so it suits fresh memory or a value just
// released, as at the end of VariantClear. Zeroing llReserved clears all eight bytes of the union.
void VariantInit(VARIANT* value)
{
    value->vt = VT_EMPTY;
    std::memset(value->wReserved, 0, sizeof value->wReserved);
    value->llReserved = 0;
}

// Releases by tag. By-reference tags match no case, so the data referred to stays with its owner
// and only the reference is dropped.
HRESULT VariantClear(VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;
    switch (value->vt) {
    case VT_BSTR: SysFreeString(value->bstrVal); break;
    case VT_STR8: std::free(value->pszVal); break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        if (value->punkVal)
            value->punkVal->Release();
        break;
    default:
        if (IsByteArray(value->vt)) {
            // A locked array cannot be destroyed. Returning here keeps tag and pointer, so the
            // call can be repeated after unlocking.
            const HRESULT hr = SafeArrayDestroy(value->parray);
            if (FAILED(hr))
                return hr;
        }
        break;
    }
    VariantInit(value);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source)
{
    if (!target || !source)
        return E_INVALIDARG;
    if (target == source)
        return S_OK;
    VARIANT copy;
    copy.vt = source->vt;
    // Takes the raw bytes of the union. For plain numbers that completes the copy; for owned
    // pointers the cases below make a duplicate or count a new reference.
    copy.llReserved = source->llReserved;
    switch (source->vt) {
    case VT_BSTR:
        copy.bstrVal = nullptr;
        if (source->bstrVal) {
            // Copied by byte length, not up to the first null, so embedded nulls survive.
            copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<const char*>(source->bstrVal), SysStringByteLen(source->bstrVal));
            if (!copy.bstrVal)
                return E_OUTOFMEMORY;
        }
        break;
    case VT_STR8:
        copy.pszVal = source->pszVal ? DuplicateText(source->pszVal) : nullptr;
        if (source->pszVal && !copy.pszVal)
            return E_OUTOFMEMORY;
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        if (copy.punkVal)
            copy.punkVal->AddRef();
        break;
    default:
        if (IsByteArray(source->vt)) {
            const HRESULT hr = SafeArrayCopy(source->parray, &copy.parray);
            if (FAILED(hr))
                return hr;
        } else if (source->vt & (VT_ARRAY | VT_BYREF)) {
            // A by-reference value is copied as the reference it is.
            if (!(source->vt & VT_BYREF))
                return DISP_E_BADVARTYPE;
        }
        break;
    }
    // Clearing comes after the last step that returns an error, so such a return leaves target as
    // it was. The plain assignment then hands the contents of copy to target; copy has no
    // destructor that would free them.
    VariantClear(target);
    *target = copy;
    return S_OK;
}

HRESULT VariantCopyInd(VARIANT* target, const VARIANT* source)
{
    if (!target || !source)
        return E_INVALIDARG;
    if (source->vt == (VT_BYREF | VT_VARIANT)) {
        // A reference to a further reference is refused, so following stops after one level.
        if (!source->pvarVal || (source->pvarVal->vt & VT_BYREF))
            return DISP_E_TYPEMISMATCH;
        return VariantCopy(target, source->pvarVal);
    }
    if (source->vt & VT_BYREF)
        return DISP_E_BADVARTYPE;
    return VariantCopy(target, source);
}

// Example: the text " 12.5 " changed to VT_I2 is trimmed, parsed to 12.5, rounded to 12, checked
// against the range and stored in iVal.
HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, std::uint16_t flags, VARTYPE type)
{
    if (!target || !source)
        return E_INVALIDARG;
    const VARIANT* from = source;
    // One level of reference to a VARIANT is followed; deeper ones are refused.
    if (source->vt == (VT_BYREF | VT_VARIANT)) {
        from = source->pvarVal;
        if (!from || (from->vt & VT_BYREF))
            return DISP_E_TYPEMISMATCH;
    } else if (source->vt & VT_BYREF) {
        return DISP_E_BADVARTYPE;
    }
    if ((from->vt & VT_ARRAY) && !IsByteArray(from->vt))
        return DISP_E_BADVARTYPE;
    // The separate result lets source and target be the same VARIANT: Convert reads the old value
    // while it is still intact, and target is cleared afterwards.
    VARIANT result;
    const HRESULT hr = Convert(*from, flags, type, result);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    VariantClear(target);
    *target = result;
    return S_OK;
}

VARIANT VariantFromI2(std::int16_t value)
{
    VARIANT v;
    v.vt = VT_I2;
    v.iVal = value;
    return v;
}

VARIANT VariantFromI4(std::int32_t value)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT VariantFromR4(float value)
{
    VARIANT v;
    v.vt = VT_R4;
    v.fltVal = value;
    return v;
}

VARIANT VariantFromR8(double value)
{
    VARIANT v;
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

VARIANT VariantFromBool(bool value)
{
    VARIANT v;
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// The returned value owns the new BSTR, so the caller must release it with VariantClear or pass it
// on.
VARIANT VariantFromString(const std::string& text)
{
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = BstrFromUtf8(text);
    return v;
}
