#pragma once
// The self-describing value that travels through IDispatch: a type tag and its value.
// Strings, arrays and object references are owned by the VARIANT: VariantClear frees or
// releases them, VariantCopy duplicates them.
#include "BSTR.h"
#include "ComApi.h"
#include "HResult.h"
#include "SAFEARRAY.h"
#include <cstdint>

struct IUnknown;
struct IDispatch;

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    // An 8-bit string: UTF-8 here, null-terminated, from malloc.
    VT_STR8 = 14,
    VT_UI1 = 17,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

struct CORVANE_COM_API VARIANT
{
    VARTYPE vt = VT_EMPTY;
    std::uint16_t wReserved[3] = {};
    union {
        std::int16_t iVal;
        std::int32_t lVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        std::uint8_t bVal;
        BSTR bstrVal;
        char* pszVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        VARIANT* pvarVal;
        std::int64_t llReserved;
    };

    VARIANT() : llReserved(0) {}
};

// Flags of VariantChangeType: booleans become "True"/"False" instead of "-1"/"0".
constexpr std::uint16_t VARIANT_ALPHABOOL = 0x2;

CORVANE_COM_API void VariantInit(VARIANT* value);
// Frees what the value owns and leaves it empty.
CORVANE_COM_API HRESULT VariantClear(VARIANT* value);
// A deep copy of source into target (cleared first).
CORVANE_COM_API HRESULT VariantCopy(VARIANT* target, const VARIANT* source);
// A deep copy of what source holds, by-reference values followed one level.
CORVANE_COM_API HRESULT VariantCopyInd(VARIANT* target, const VARIANT* source);
// Converts source to type into target (which may be source itself). Numbers that do not
// fit give DISP_E_OVERFLOW, values that cannot convert DISP_E_TYPEMISMATCH; target is left
// untouched on failure.
CORVANE_COM_API HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, std::uint16_t flags, VARTYPE type);

// Short-hands for building values.
CORVANE_COM_API VARIANT VariantFromI2(std::int16_t value);
CORVANE_COM_API VARIANT VariantFromI4(std::int32_t value);
CORVANE_COM_API VARIANT VariantFromR4(float value);
CORVANE_COM_API VARIANT VariantFromR8(double value);
CORVANE_COM_API VARIANT VariantFromBool(bool value);
// A new BSTR of the UTF-8 text.
CORVANE_COM_API VARIANT VariantFromString(const std::string& text);
