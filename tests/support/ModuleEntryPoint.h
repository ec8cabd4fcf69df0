#pragma once
// Calls a module's registration entry point ("DllRegisterServer" or
// "DllUnregisterServer") as corvane-regsvr does, for tests that set up their registry.
#include "platform/com/ComActivation.h"

#include <dlfcn.h>

inline HRESULT CallModuleEntryPoint(const char* library, const char* name)
{
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return CO_E_DLLNOTFOUND;
    auto entry = reinterpret_cast<DllRegisterServerFunction>(dlsym(handle, name));
    const HRESULT hr = entry ? entry() : CO_E_ERRORINDLL;
    dlclose(handle);
    return hr;
}
