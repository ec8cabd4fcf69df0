#pragma once
// Receives an object's events and calls the script's handler functions: the event of
// dispatch identifier N named E goes to the global function prefix + E.
#include "platform/com/IDispatch.h"
#include "platform/com/ITypeInfo.h"

#include <QString>
#include <atomic>

class CScriptHost;

class CScriptEventSink final : public IDispatch
{
public:
    // Takes a reference on events (the event interface's description).
    CScriptEventSink(CScriptHost& host, ITypeInfo* events, QString prefix);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(std::uint32_t* count) override;
    HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, const OLECHAR* const* names, std::uint32_t count, LCID lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD16 flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, std::uint32_t* argError) override;

private:
    ~CScriptEventSink();

    CScriptHost& m_host;
    ITypeInfo* m_events;
    QString m_prefix;
    std::atomic<ULONG> m_references{1};
};
