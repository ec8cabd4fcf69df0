#pragma once
// IDispatch across the link: names to dispatch identifiers and Invoke with its arguments,
// result and exception texts. Type information stays with the server (a proxy offers
// none). Whatever fails on the caller's side comes back as a status code, and an answer
// that is not exactly one result frees what it carried.
#include "CBusProxy.h"
#include "IDispatch.h"

class CORVANE_COM_API CDispatchProxy : public TBusProxy<IDispatch>
{
public:
    explicit CDispatchProxy(std::shared_ptr<CBusRemoteObject> remote);

    // Tells the link how IDispatch crosses it (both sides).
    static void RegisterOnLink();

    HRESULT GetTypeInfoCount(std::uint32_t* count) override;
    HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, const OLECHAR* const* names, std::uint32_t count, LCID lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD16 flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, std::uint32_t* argError) override;
};
