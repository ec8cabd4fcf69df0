#pragma once
// Events: an object offers a connection point per event interface; a client hands it a
// sink (an IDispatch) and gets a cookie back; the object fires an event as Invoke on every
// sink.
#include "ComApi.h"
#include "IDispatch.h"
#include "ITypeInfo.h"

struct CORVANE_COM_API IConnectionPoint : IUnknown
{
    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;
    // The description of the event interface, so a host can name the events it receives.
    virtual HRESULT GetEventTypeInfo(ITypeInfo** info) = 0;

protected:
    ~IConnectionPoint() = default;
};

struct CORVANE_COM_API IConnectionPointContainer : IUnknown
{
    virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) = 0;
    // The connection point of the object's default event interface.
    virtual HRESULT GetDefaultConnectionPoint(IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

extern CORVANE_COM_API const IID IID_IConnectionPoint;
extern CORVANE_COM_API const IID IID_IConnectionPointContainer;
