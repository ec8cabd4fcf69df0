#pragma once
// IClassFactory across the link: a running program's class object makes objects for
// another process, each exported to the caller.
#include "CBusProxy.h"
#include "IClassFactory.h"

class CORVANE_COM_API CClassFactoryProxy : public TBusProxy<IClassFactory>
{
public:
    explicit CClassFactoryProxy(std::shared_ptr<CBusRemoteObject> remote);

    // Tells the link how IClassFactory crosses it (both sides).
    static void RegisterOnLink();

    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT LockServer(bool lock) override;
};
