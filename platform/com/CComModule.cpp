/*
 * Holds the state behind a module's entry points: a lock count, a list of factories and the
 * reasons not to start. CheckInterface has to run before the first request, because
 * GetClassObject, RegisterServer and RegisterTypeLib refuse as soon as one problem is noted.
 * Unregistering does not look at the problems, so a module that will not start can still be
 * removed from the registry.
 */
#include "CComModule.h"

#include "CClassFactory.h"
#include "CRegistry.h"

#include "CDispatchTable.h"

#include <cstdio>
#include <dlfcn.h>

CComModule::CComModule(const void* anchor) : m_anchor(anchor) {}

CComModule::~CComModule() = default;

void CComModule::Lock() { ++m_locks; }

void CComModule::Unlock()
{
    // Decrement and test are one atomic step, so of several threads unlocking at once only the one
    // that reaches 0 notifies. A later Lock and Unlock can notify again.
    if (--m_locks == 0 && m_onUnlocked)
        m_onUnlocked();
}

void CComModule::AddFactory(CClassFactory* factory) { m_factories.push_back(factory); }

void CComModule::CheckInterface(const std::string& name, const CDispatchTable& table)
{
    for (const std::string& problem : table.Problems()) {
        const std::string line = name + ": " + problem;
        bool known = false;
        // Checking the same interface twice adds and prints each problem only once.
        for (const std::string& noted : m_startProblems)
            known = known || noted == line;
        if (known)
            continue;
        m_startProblems.push_back(line);
        // Said where a developer sees it: the module will not start.
        const std::string path = GetModulePath();
        std::fprintf(stderr, "%s: %s\n", path.empty() ? "automation module" : path.c_str(), line.c_str());
    }
}

std::string CComModule::GetModulePath() const
{
    Dl_info info{};
    if (!dladdr(m_anchor, &info) || !info.dli_fname)
        return {};
    // Resolves links and relative parts to an absolute path. The buffer comes from malloc, hence
    // the free once it is copied.
    char* resolved = realpath(info.dli_fname, nullptr);
    if (!resolved)
        return {};
    std::string path = resolved;
    free(resolved);
    return path;
}

HRESULT CComModule::GetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Start problems are tested before the refusal, so a module with both answers E_UNEXPECTED.
    if (!m_startProblems.empty())
        return E_UNEXPECTED;
    if (FAILED(m_refusal))
        return m_refusal;
    for (CClassFactory* factory : m_factories) {
        if (factory->GetInfo().clsid == clsid)
            return factory->QueryInterface(iid, object);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

// S_FALSE is a success code too, so a caller has to compare with S_OK; FAILED would not tell the
// two answers apart.
HRESULT CComModule::CanUnloadNow() const { return m_locks.load() == 0 ? S_OK : S_FALSE; }

HRESULT CComModule::RegisterServer()
{
    if (!m_startProblems.empty())
        return SELFREG_E_CLASS;
    for (CClassFactory* factory : m_factories) {
        // Stops at the first failure and leaves the classes before it registered.
        if (FAILED(factory->UpdateRegistry(true)))
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

HRESULT CComModule::UnregisterServer()
{
    for (CClassFactory* factory : m_factories) {
        if (FAILED(factory->UpdateRegistry(false)))
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

HRESULT CComModule::RegisterTypeLib(const TypeLibInfo& info)
{
    // A module that refuses to start leaves no trace in the registry, its library neither.
    if (!m_startProblems.empty())
        return SELFREG_E_TYPELIB;
    const std::string path = GetModulePath();
    if (path.empty())
        return SELFREG_E_TYPELIB;
    RegistryTypeLib entry;
    entry.guid = info.guid;
    entry.version = std::to_string(info.majorVersion) + "." + std::to_string(info.minorVersion);
    entry.lcid = info.lcid;
    entry.helpString = info.helpString;
    entry.helpFile = info.helpFile;
    entry.library = path;
    return FAILED(CRegistry::RegisterTypeLib(entry)) ? SELFREG_E_TYPELIB : S_OK;
}

HRESULT CComModule::UnregisterTypeLib(const GUID& guid, std::uint16_t major, std::uint16_t minor, LCID)
{
    // The entry is named by GUID and version text alone, the locale being ignored. The text must
    // be built as in RegisterTypeLib: 2 and 1 give 2.1.
    return FAILED(CRegistry::UnregisterTypeLib(guid, std::to_string(major) + "." + std::to_string(minor)))
               ? SELFREG_E_TYPELIB
               : S_OK;
}
