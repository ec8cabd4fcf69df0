/*
 * Makes objects of one class through a creator function and writes that class's registry entry.
 * The factory enters itself in its module's list when constructed, which is how CComModule finds
 * it by CLSID and updates its registration. It has no count of its own: references lock m_module,
 * while LockServer locks m_locked, which may be another module.
 */
#include "CClassFactory.h"

#include "CComModule.h"
#include "CComPtr.h"
#include "ComBoundary.h"
#include "CRegistry.h"

#include <utility>

CClassFactory::CClassFactory(CComModule& module, ClassInfo info, Creator create)
    : m_module(module), m_locked(&module), m_info(std::move(info)), m_create(std::move(create))
{
    // The module keeps this bare pointer, so it must be constructed before the factory, and the
    // factory must outlive the module's use of its list.
    m_module.AddFactory(this);
}

CClassFactory::~CClassFactory() = default;

HRESULT CClassFactory::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// A static object: a reference counts as a lock of its module.
ULONG CClassFactory::AddRef()
{
    m_module.Lock();
    return 2;
}

ULONG CClassFactory::Release()
{
    m_module.Unlock();
    return 1;
}

HRESULT CClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    return GuardEntryPoint([&] {
        // Attach takes over the creator's one reference. A successful QueryInterface makes it two,
        // and leaving the scope brings it back to the client's one; if iid is not supported, the
        // count falls to zero and the new object goes.
        const CComPtr<IUnknown> created = CComPtr<IUnknown>::Attach(m_create ? m_create() : nullptr);
        if (!created)
            return E_OUTOFMEMORY;
        return created->QueryInterface(iid, object);
    });
}

HRESULT CClassFactory::LockServer(bool lock)
{
    if (lock)
        m_locked->Lock();
    else
        m_locked->Unlock();
    return S_OK;
}

HRESULT CClassFactory::UpdateRegistry(bool registering)
{
    if (!registering)
        return CRegistry::UnregisterClass(m_info.clsid);
    RegistryClass entry;
    entry.clsid = m_info.clsid;
    entry.library = m_module.GetModulePath();
    if (entry.library.empty())
        return E_FAIL;
    entry.progId = m_info.progId;
    entry.typeName = m_info.typeName;
    entry.threadingModel = m_info.threadingModel;
    entry.miscStatus = m_info.miscStatus;
    entry.toolboxBitmap = m_info.toolboxBitmap;
    entry.control = m_info.control;
    entry.typeLib = m_info.typeLib;
    entry.typeLibVersion = m_info.typeLibVersion;
    if (!m_info.localServer.empty()) {
        entry.localServer = m_info.localServer;
        // A bare file name is put in the module's directory: with /usr/lib/a.so and srv, the last
        // slash is at 8, the first 9 characters are kept, and the result is /usr/lib/srv.
        if (entry.localServer[0] != '/')
            entry.localServer = entry.library.substr(0, entry.library.rfind('/') + 1) + entry.localServer;
    }
    return CRegistry::RegisterClass(entry);
}
