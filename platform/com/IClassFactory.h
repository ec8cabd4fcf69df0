#pragma once
// Makes the objects of one class; LockServer keeps the module loaded without an object.
#include "ComApi.h"
#include "IUnknown.h"

struct CORVANE_COM_API IClassFactory : IUnknown
{
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

extern CORVANE_COM_API const IID IID_IClassFactory;
