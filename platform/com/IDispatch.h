#pragma once
// Late-bound calls by name: a client asks for the dispatch identifiers of names, then
// calls Invoke with the identifier, the kind of call and the arguments (last argument
// first, as the platform passes them). A member's failure with a text comes back as
// DISP_E_EXCEPTION with an EXCEPINFO.
#include "BSTR.h"
#include "ComApi.h"
#include "IUnknown.h"
#include "VARIANT.h"
#include <cstdint>
#include <string>
#include <vector>

struct ITypeInfo;

using DISPID = std::int32_t;
using LCID = std::uint32_t;
using WORD16 = std::uint16_t;

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_PROPERTYPUT = -3;

// The kinds of Invoke.
constexpr WORD16 DISPATCH_METHOD = 0x1;
constexpr WORD16 DISPATCH_PROPERTYGET = 0x2;
constexpr WORD16 DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD16 DISPATCH_PROPERTYPUTREF = 0x8;

struct DISPPARAMS
{
    VARIANT* rgvarg = nullptr;            // the arguments, last one first
    DISPID* rgdispidNamedArgs = nullptr;  // identifiers of the named ones (at the front)
    std::uint32_t cArgs = 0;
    std::uint32_t cNamedArgs = 0;
};

// What a failing member reports: its status code and texts. The receiver frees the texts.
struct EXCEPINFO
{
    WORD16 wCode = 0;
    WORD16 wReserved = 0;
    BSTR bstrSource = nullptr;
    BSTR bstrDescription = nullptr;
    BSTR bstrHelpFile = nullptr;
    std::uint32_t dwHelpContext = 0;
    void* pvReserved = nullptr;
    void* pfnDeferredFillIn = nullptr;
    SCODE scode = 0;
};

struct CORVANE_COM_API IDispatch : IUnknown
{
    virtual HRESULT GetTypeInfoCount(std::uint32_t* count) = 0;
    virtual HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info) = 0;
    // names[0] is the member, the rest its argument names; unknown names get
    // DISPID_UNKNOWN and the call DISP_E_UNKNOWNNAME.
    virtual HRESULT GetIDsOfNames(REFIID iid, const OLECHAR* const* names, std::uint32_t count, LCID lcid,
                                  DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD16 flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* exception, std::uint32_t* argError) = 0;

protected:
    ~IDispatch() = default;
};

extern CORVANE_COM_API const IID IID_IDispatch;

// Frees the texts of an EXCEPINFO and empties it.
CORVANE_COM_API void ClearExcepInfo(EXCEPINFO* info);

// GetIDsOfNames for names of any text: names[0] the member, the rest its argument names;
// ids receives one identifier for each. The interface's names end at their first null
// character, so a name holding one names nothing (it would find what stands before the
// null): it gets DISPID_UNKNOWN and is never asked for, and the call DISP_E_UNKNOWNNAME.
CORVANE_COM_API HRESULT DispatchIdsOfNames(IDispatch* object, const std::vector<std::u16string>& names,
                                           std::vector<DISPID>& ids);
