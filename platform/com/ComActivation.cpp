#include "ComActivation.h"

#include "CRegistry.h"
#include "IClassFactory.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <sys/stat.h>

namespace {

struct LoadedModule
{
    void* handle = nullptr;
    DllCanUnloadNowFunction canUnload = nullptr;
};

// Modules loaded by activation, by their resolved paths.
std::map<std::string, LoadedModule>& Modules()
{
    static std::map<std::string, LoadedModule> modules;
    return modules;
}

HRESULT LoadModule(const std::string& library, DllGetClassObjectFunction& getClassObject)
{
    std::string why;
    const std::string path = CheckedLibraryPath(library, &why);
    if (path.empty()) {
        std::fprintf(stderr, "activation: %s: %s; not loaded\n", library.c_str(), why.c_str());
        return CO_E_DLLNOTFOUND;
    }
    auto& modules = Modules();
    auto found = modules.find(path);
    if (found == modules.end()) {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            std::fprintf(stderr, "activation: %s\n", dlerror());
            return CO_E_DLLNOTFOUND;
        }
        LoadedModule module;
        module.handle = handle;
        module.canUnload = reinterpret_cast<DllCanUnloadNowFunction>(dlsym(handle, "DllCanUnloadNow"));
        found = modules.emplace(path, module).first;
    }
    getClassObject = reinterpret_cast<DllGetClassObjectFunction>(dlsym(found->second.handle, "DllGetClassObject"));
    if (!getClassObject)
        return CO_E_ERRORINDLL;
    return S_OK;
}

} // namespace

std::string CheckedLibraryPath(const std::string& path, std::string* why)
{
    if (path.empty() || path[0] != '/') {
        if (why)
            *why = "not an absolute path";
        return {};
    }
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) {
        if (why)
            *why = "no such file";
        return {};
    }
    std::string result = resolved;
    std::free(resolved);
    struct stat st{};
    if (stat(result.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (why)
            *why = "not a regular file";
        return {};
    }
    return result;
}

HRESULT CoGetClassObject(REFCLSID clsid, std::uint32_t context, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(context & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    const auto entry = CRegistry::FindClass(clsid);
    if (!entry || entry->library.empty())
        return REGDB_E_CLASSNOTREG;
    DllGetClassObjectFunction getClassObject = nullptr;
    const HRESULT hr = LoadModule(entry->library, getClassObject);
    if (FAILED(hr))
        return hr;
    return getClassObject(clsid, iid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, std::uint32_t context, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, context, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(outer, iid, object);
    factory->Release();
    return hr;
}

HRESULT CLSIDFromProgID(const std::string& progId, CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    if (const auto guid = GUID::Parse(progId)) {
        *clsid = *guid;
        return S_OK;
    }
    const auto found = CRegistry::FindProgId(progId);
    if (!found)
        return progId.empty() ? CO_E_CLASSSTRING : REGDB_E_CLASSNOTREG;
    *clsid = *found;
    return S_OK;
}

void CoFreeUnusedLibraries()
{
    auto& modules = Modules();
    for (auto it = modules.begin(); it != modules.end();) {
        if (it->second.canUnload && it->second.canUnload() == S_OK) {
            dlclose(it->second.handle);
            it = modules.erase(it);
        } else {
            ++it;
        }
    }
}

bool CoIsModuleLoaded(const std::string& path)
{
    const std::string resolved = CheckedLibraryPath(path);
    return !resolved.empty() && Modules().count(resolved) != 0;
}

std::string DescribeHResult(HRESULT hr)
{
    struct Text
    {
        HRESULT code;
        const char* text;
    };
    static const Text texts[] = {
        {S_OK, "The operation completed successfully"},
        {E_NOTIMPL, "Not implemented"},
        {E_NOINTERFACE, "No such interface supported"},
        {E_POINTER, "Invalid pointer"},
        {E_FAIL, "Unspecified error"},
        {E_ACCESSDENIED, "Access is denied"},
        {E_OUTOFMEMORY, "Out of memory"},
        {E_INVALIDARG, "The parameter is incorrect"},
        {DISP_E_MEMBERNOTFOUND, "Member not found"},
        {DISP_E_PARAMNOTFOUND, "Parameter not found"},
        {DISP_E_TYPEMISMATCH, "Type mismatch"},
        {DISP_E_UNKNOWNNAME, "Unknown name"},
        {DISP_E_NONAMEDARGS, "No named arguments"},
        {DISP_E_BADVARTYPE, "Bad variable type"},
        {DISP_E_EXCEPTION, "Exception occurred"},
        {DISP_E_OVERFLOW, "Out of present range"},
        {DISP_E_BADPARAMCOUNT, "Invalid number of parameters"},
        {CLASS_E_NOAGGREGATION, "Class does not support aggregation"},
        {CLASS_E_CLASSNOTAVAILABLE, "The module does not offer the class"},
        {REGDB_E_WRITEREGDB, "The registry cannot be written"},
        {REGDB_E_CLASSNOTREG, "Class not registered"},
        {CO_E_CLASSSTRING, "Invalid class string"},
        {CO_E_DLLNOTFOUND, "The module of the class could not be loaded"},
        {CO_E_ERRORINDLL, "The module of the class lacks its entry points"},
        {SELFREG_E_TYPELIB, "The type library could not be registered"},
        {SELFREG_E_CLASS, "A class could not be registered"},
        {CTL_E_SETNOTSUPPORTED, "Property is read-only"},
    };
    for (const Text& text : texts) {
        if (text.code == hr)
            return text.text;
    }
    char number[32];
    std::snprintf(number, sizeof number, "Error 0x%08X", static_cast<unsigned>(hr));
    return number;
}
