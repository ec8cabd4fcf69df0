/*
 * Wraps the object's Invoke and name lookup for callers that want a plain answer. DispatchIdOfName
 * gives the identifier that the other two take, and they turn down DISPID_UNKNOWN, so a failed
 * lookup can be passed straight on.
 */
#include "DispatchProperties.h"

#include "platform/com/CComVariant.h"

DISPID DispatchIdOfName(IDispatch* object, const std::string& name)
{
    if (!object)
        return DISPID_UNKNOWN;
    const CComVariant text(VariantFromString(name));
    const BSTR value = text.Get().bstrVal;
    std::vector<DISPID> ids;
    // One name is asked for, so the answer is the first identifier. A null string is looked up as
    // an empty name.
    if (FAILED(DispatchIdsOfNames(object, {value ? std::u16string(value, SysStringLen(value)) : std::u16string()}, ids)))
        return DISPID_UNKNOWN;
    return ids[0];
}

// On failure value is not touched. On success it is overwritten without being cleared, so it
// should hold nothing that needs freeing.
bool GetDispatchProperty(IDispatch* object, DISPID id, VARTYPE type, VARIANT& value)
{
    if (!object || id == DISPID_UNKNOWN)
        return false;
    DISPPARAMS none;
    CComVariant result;
    EXCEPINFO exception;
    const HRESULT hr = object->Invoke(id, GUID_NULL, 0, DISPATCH_PROPERTYGET, &none, result.Receive(), &exception,
                                      nullptr);
    // Cleared whether or not the call succeeded, before any return, so strings the object put
    // there are freed.
    ClearExcepInfo(&exception);
    CComVariant converted;
    if (FAILED(hr) || FAILED(VariantChangeType(converted.Receive(), &result.Get(), 0, type)))
        return false;
    // The caller owns what it reads.
    value = converted.Detach();
    return true;
}

bool PutDispatchProperty(IDispatch* object, DISPID id, const VARIANT& value)
{
    if (!object || id == DISPID_UNKNOWN)
        return false;
    CComVariant copy = CComVariant::Copy(value);
    // A plain second view of the same value: copy owns its contents and frees them, so argument
    // must not be cleared.
    VARIANT argument = copy.Get();
    // A property write passes its new value as an argument named DISPID_PROPERTYPUT, hence one
    // argument and one name in params.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&argument, &named, 1, 1};
    EXCEPINFO exception;
    const HRESULT hr = object->Invoke(id, GUID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, &exception, nullptr);
    ClearExcepInfo(&exception);
    return SUCCEEDED(hr);
}
