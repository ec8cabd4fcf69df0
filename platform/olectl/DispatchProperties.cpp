#include "DispatchProperties.h"

DISPID DispatchIdOfName(IDispatch* object, const std::string& name)
{
    if (!object)
        return DISPID_UNKNOWN;
    BSTR text = BstrFromUtf8(name);
    const OLECHAR* names[] = {text ? text : u""};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id)))
        id = DISPID_UNKNOWN;
    SysFreeString(text);
    return id;
}

bool GetDispatchProperty(IDispatch* object, DISPID id, VARTYPE type, VARIANT& value)
{
    if (!object || id == DISPID_UNKNOWN)
        return false;
    DISPPARAMS none;
    VARIANT result;
    EXCEPINFO exception;
    const HRESULT hr = object->Invoke(id, GUID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, &exception, nullptr);
    ClearExcepInfo(&exception);
    const bool read = SUCCEEDED(hr) && SUCCEEDED(VariantChangeType(&value, &result, 0, type));
    VariantClear(&result);
    return read;
}

bool PutDispatchProperty(IDispatch* object, DISPID id, const VARIANT& value)
{
    if (!object || id == DISPID_UNKNOWN)
        return false;
    VARIANT copy;
    VariantCopy(&copy, &value);
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&copy, &named, 1, 1};
    EXCEPINFO exception;
    const HRESULT hr = object->Invoke(id, GUID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, &exception, nullptr);
    ClearExcepInfo(&exception);
    VariantClear(&copy);
    return SUCCEEDED(hr);
}
