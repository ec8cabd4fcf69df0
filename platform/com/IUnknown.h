#pragma once
// The base of every object of the layer: reference counts and asking for an interface by
// its identifier. An object lives until its last reference is released.
#include "ComApi.h"
#include "GUID.h"
#include "HResult.h"
#include <cstdint>

using ULONG = std::uint32_t;

struct CORVANE_COM_API IUnknown
{
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

extern CORVANE_COM_API const IID IID_IUnknown;
