#pragma once
// The base of an automation object: reference counts, IDispatch over the class's dispatch
// table with its type information, and, when the class has events, a connection point for
// them. An object holds a lock on its module from construction to destruction.
#include "CConnectionPoint.h"
#include "CDispatchTable.h"
#include "ComApi.h"
#include "IConnectionPoint.h"
#include "IDispatch.h"
#include <atomic>
#include <memory>
#include <string>
#include <utility>

class CComModule;

class CORVANE_COM_API CDispatchObject : public IDispatch, public IConnectionPointContainer
{
public:
    // self: the object as the table's members expect it (the derived object, of the
    // table's class). source names the object in exceptions (its ProgID).
    template <class T>
    CDispatchObject(CComModule& module, const CDispatchMap<T>& table, TypeAttributes dispatchType, std::string source,
                    T* self)
        : CDispatchObject(module, table.Target(self), std::move(dispatchType), std::move(source))
    {
    }
    CDispatchObject(CComModule& module, DispatchTarget target, TypeAttributes dispatchType, std::string source);
    virtual ~CDispatchObject();
    CDispatchObject(const CDispatchObject&) = delete;
    CDispatchObject& operator=(const CDispatchObject&) = delete;

    // Offers the event interface described by events through a connection point.
    void EnableEvents(const CDispatchTable& events, TypeAttributes eventType);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetTypeInfoCount(std::uint32_t* count) override;
    HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, const OLECHAR* const* names, std::uint32_t count, LCID lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD16 flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, std::uint32_t* argError) override;

    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;
    HRESULT GetDefaultConnectionPoint(IConnectionPoint** point) override;

    // Fires an event with its arguments in declaration order.
    void FireEvent(DISPID id, const std::vector<VARIANT>& arguments = {});

protected:
    // Further interfaces of a derived class; E_NOINTERFACE by default.
    virtual HRESULT QueryExtraInterface(REFIID iid, void** object);

private:
    CComModule& m_module;
    DispatchTarget m_target;
    TypeAttributes m_dispatchType;
    std::string m_source;
    std::unique_ptr<CConnectionPoint> m_events;
    std::atomic<ULONG> m_references{1};
};
