#pragma once
// One loadable module's side of the layer: its lock count (objects alive, factories held,
// LockServer), its class factories and their registration. Each module has its own static
// instance; the module may be unloaded only while the count is 0 (DllCanUnloadNow).
#include "ComApi.h"
#include "ComBoundary.h"
#include "GUID.h"
#include "IDispatch.h"
#include <atomic>
#include <functional>
#include <string>
#include <vector>

class CClassFactory;
class CDispatchTable;

// What the registry records of a type library: its help string and version.
struct TypeLibInfo
{
    GUID guid;
    std::uint16_t majorVersion = 1;
    std::uint16_t minorVersion = 0;
    LCID lcid = 0;
    std::string helpString;
    std::string helpFile;
};

class CORVANE_COM_API CComModule
{
public:
    // anchor: any address inside the module, so the module can find its own file.
    explicit CComModule(const void* anchor);
    ~CComModule();
    CComModule(const CComModule&) = delete;
    CComModule& operator=(const CComModule&) = delete;

    void Lock();
    void Unlock();
    long GetLockCount() const { return m_locks.load(); }
    // Called by each Unlock that leaves the module unlocked: a program serving objects to
    // others ends once its clients hold nothing more. Empty: nobody is told.
    void SetOnUnlocked(std::function<void()> notify) { m_onUnlocked = std::move(notify); }

    void AddFactory(CClassFactory* factory);

    // Takes note of what does not match in an interface the module serves (a described
    // member without code, code for a member not described): such a module fails at its
    // start, handing out no class object and registering nothing, rather than when a
    // client first calls the member.
    void CheckInterface(const std::string& name, const CDispatchTable& table);
    const std::vector<std::string>& GetStartProblems() const { return m_startProblems; }
    // A module that cannot serve objects (it found no content) hands out no class object:
    // each request fails with the reason. It still registers and unregisters.
    void RefuseObjects(HRESULT reason) { m_refusal = reason; }

    // The module's file (absolute); empty when it cannot be found.
    std::string GetModulePath() const;

    // The four entry points' work; nothing they run throws past them.
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object);
    HRESULT CanUnloadNow() const;
    // Every factory's registry update; SELFREG_E_CLASS when one fails.
    HRESULT RegisterServer();
    HRESULT UnregisterServer();
    // The type library's registry entry; SELFREG_E_TYPELIB when it cannot be written.
    HRESULT RegisterTypeLib(const TypeLibInfo& info);
    HRESULT UnregisterTypeLib(const GUID& guid, std::uint16_t major, std::uint16_t minor, LCID lcid);

private:
    const void* m_anchor;
    std::atomic<long> m_locks{0};
    std::vector<CClassFactory*> m_factories;
    std::vector<std::string> m_startProblems;
    HRESULT m_refusal = S_OK;
    std::function<void()> m_onUnlocked;
};

// The entry points a module exports, written out by each module with its module object.
#define CORVANE_MODULE_ENTRY_POINTS(module)                                                                            \
    extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid,           \
                                                                                 void** object)                        \
    {                                                                                                                  \
        return GuardEntryPoint([&] { return (module).GetClassObject(clsid, iid, object); });                           \
    }                                                                                                                  \
    extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow()                                       \
    {                                                                                                                  \
        return GuardEntryPoint([&] { return (module).CanUnloadNow(); });                                               \
    }
