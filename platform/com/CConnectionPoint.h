#pragma once
// The connection point of one event interface of an object: sinks advised here receive
// each fired event as Invoke with the event's dispatch identifier. It lives inside its
// object and counts its references there.
#include "CDispatchTable.h"
#include "ComApi.h"
#include "IConnectionPoint.h"
#include <vector>

class CORVANE_COM_API CConnectionPoint final : public IConnectionPoint
{
public:
    CConnectionPoint(IUnknown& owner, const CDispatchTable& events, TypeAttributes type);
    ~CConnectionPoint();
    CConnectionPoint(const CConnectionPoint&) = delete;
    CConnectionPoint& operator=(const CConnectionPoint&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;
    HRESULT GetEventTypeInfo(ITypeInfo** info) override;

    // Fires the event to every sink with the arguments in declaration order; a sink's
    // failure does not stop the others.
    void Fire(DISPID id, const std::vector<VARIANT>& arguments);
    // Drops every sink (the object is going away).
    void UnadviseAll();

private:
    struct Sink
    {
        std::uint32_t cookie;
        IDispatch* sink;
    };

    IUnknown& m_owner;
    const CDispatchTable& m_events;
    TypeAttributes m_type;
    std::vector<Sink> m_sinks;
    std::uint32_t m_nextCookie = 1;
};
