#pragma once
// Calls a member of a control by name through IDispatch, as a host does: arguments in
// declaration order (handed over reversed), a property write with its named argument.
// Failures throw the automation exception the caller would see.
#include "platform/com/CAutomationException.h"
#include "platform/com/IDispatch.h"

#include <string>
#include <vector>

inline VARIANT InvokeByName(IDispatch* object, const std::string& name, WORD16 flags,
                            std::vector<VARIANT> arguments = {})
{
    const std::u16string wide(name.begin(), name.end());
    const OLECHAR* names[] = {wide.c_str()};
    DISPID id = 0;
    HRESULT hr = object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id);
    if (FAILED(hr))
        throw CAutomationException(hr, "unknown name " + name);
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS params;
    params.rgvarg = reversed.data();
    params.cArgs = static_cast<std::uint32_t>(reversed.size());
    DISPID put = DISPID_PROPERTYPUT;
    if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    VARIANT result;
    EXCEPINFO exception{};
    hr = object->Invoke(id, GUID_NULL, 0, flags, &params, &result, &exception, nullptr);
    for (VARIANT& argument : arguments)
        VariantClear(&argument);
    if (FAILED(hr))
        throw ExceptionFromInvoke(hr, exception);
    return result;
}
