#pragma once
// An event sink that hands every event it receives to a function: the event's dispatch
// identifier and its arguments in declaration order.
#include "ComApi.h"
#include "IDispatch.h"
#include <atomic>
#include <functional>
#include <vector>

class CORVANE_COM_API CDispatchSink final : public IDispatch
{
public:
    using Handler = std::function<void(DISPID id, const std::vector<const VARIANT*>& arguments)>;

    explicit CDispatchSink(Handler handler);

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
    ~CDispatchSink();

    Handler m_handler;
    std::atomic<ULONG> m_references{1};
};
