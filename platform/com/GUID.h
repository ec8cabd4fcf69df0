#pragma once
// A 128-bit identifier of a class, interface, type library or category, read from and
// written as the braced text {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
#include "ComApi.h"
#include "HResult.h"
#include <cstdint>
#include <optional>
#include <string>

struct CORVANE_COM_API GUID
{
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    // The braced text in upper case.
    std::string ToString() const;
    // The GUID of a braced text (either case); nothing for any other text.
    static std::optional<GUID> Parse(const std::string& text);
    // For identifiers written in the code: aborts on a malformed text.
    static GUID FromText(const char* text);
    bool IsNull() const;
};

CORVANE_COM_API bool operator==(const GUID& a, const GUID& b);
CORVANE_COM_API bool operator<(const GUID& a, const GUID& b);

using IID = GUID;
using CLSID = GUID;
using CATID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

CORVANE_COM_API bool IsEqualGUID(const GUID& a, const GUID& b);
CORVANE_COM_API HRESULT CLSIDFromString(const char* text, CLSID* clsid);
CORVANE_COM_API std::string StringFromGUID(const GUID& guid);

extern CORVANE_COM_API const GUID GUID_NULL;
