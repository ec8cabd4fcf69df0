/*
 * Carries IDispatch calls over the bus in two halves. On the caller's side CDispatchProxy packs
 * the arguments and sends them with Call; on the server's side DispatchStub unpacks them, calls
 * the real object and packs the answer. Both halves must agree on the positions in the lists:
 * Invoke sends five values and gets eight back, GetIDsOfNames sends one list of names and gets
 * back one packed list of identifiers. RegisterOnLink hands the link the proxy factory and the
 * stub together.
 */
#include "CDispatchProxy.h"

#include "CBusMarshal.h"
#include "ComBoundary.h"

#include <QStringList>
#include <vector>

namespace {

QString BstrText(BSTR text)
{
    return QString::fromStdString(Utf8FromBstr(text));
}

// An empty text becomes a null BSTR, so nothing is allocated for it; otherwise the caller owns the
// new string.
BSTR BstrOf(const QVariant& text)
{
    const QString value = text.toString();
    return value.isEmpty() ? nullptr : BstrFromUtf8(value.toStdString());
}

HRESULT DispatchStub(IUnknown* object, const QString& member, const QVariantList& in, QVariantList& out, const QString& peer)
{
    // The cast is unchecked: object must be the IUnknown of an IDispatch pointer.
    auto* dispatch = static_cast<IDispatch*>(object);
    if (member == QLatin1String("GetIDsOfNames") && in.size() == 1) {
        const QStringList names = in[0].toStringList();
        if (names.isEmpty() || names.size() > CBusMarshal::kMaxIds)
            return E_INVALIDARG;
        // A name from the bus may hold a null character, which would cut it short.
        std::vector<std::u16string> texts;
        for (const QString& name : names)
            texts.push_back(name.toStdU16String());
        std::vector<DISPID> ids;
        const HRESULT hr = DispatchIdsOfNames(dispatch, texts, ids);
        // Sent even when hr is a failure, so that with one unknown name among several the other
        // identifiers can still reach the caller.
        out = {CBusMarshal::WriteIds(ids)};
        return hr;
    }
    if (member == QLatin1String("Invoke") && in.size() == 5) {
        std::vector<VARIANT> args;
        std::vector<DISPID> named;
        // ReadVariants may already have filled args when the identifiers turn out unreadable,
        // hence the clearing below. Named arguments are part of the total, so two identifiers for
        // one argument are refused.
        if (FAILED(CBusMarshal::ReadVariants(in[3].toByteArray(), args)) ||
            !CBusMarshal::ReadIds(in[4].toByteArray(), named) || named.size() > args.size()) {
            CBusMarshal::ClearVariants(args);
            return E_INVALIDARG;
        }
        DISPPARAMS params{args.empty() ? nullptr : args.data(), named.empty() ? nullptr : named.data(),
                          static_cast<std::uint32_t>(args.size()), static_cast<std::uint32_t>(named.size())};
        VARIANT result;
        EXCEPINFO exception;
        std::uint32_t argError = 0;
        const HRESULT hr = dispatch->Invoke(in[0].toInt(), GUID_NULL, in[1].toUInt(), static_cast<WORD16>(in[2].toUInt()),
                                            &params, &result, &exception, &argError);
        // Invoke leaves its arguments to the caller, so they are freed here whatever it returned.
        CBusMarshal::ClearVariants(args);
        QByteArray resultBytes;
        const HRESULT written = CBusMarshal::WriteVariants(&result, 1, peer, resultBytes);
        VariantClear(&result);
        // The order is fixed by the indexes the proxy reads: 0 the result, 1 to 6 the exception, 7
        // the argument in error. The texts are copied before ClearExcepInfo frees them.
        out = {resultBytes,
               int(exception.wCode),
               BstrText(exception.bstrSource),
               BstrText(exception.bstrDescription),
               BstrText(exception.bstrHelpFile),
               uint(exception.dwHelpContext),
               int(exception.scode),
               uint(argError)};
        ClearExcepInfo(&exception);
        // A result that cannot be packed turns a success into that failure; a failure of the call
        // itself keeps its own code.
        return SUCCEEDED(hr) && FAILED(written) ? written : hr;
    }
    return E_NOTIMPL;
}

} // namespace

CDispatchProxy::CDispatchProxy(std::shared_ptr<CBusRemoteObject> remote) : TBusProxy(std::move(remote), IID_IDispatch)
{
}

void CDispatchProxy::RegisterOnLink()
{
    CBusLink::RegisterInterface(
        IID_IDispatch, [](std::shared_ptr<CBusRemoteObject> remote) -> IUnknown* {
            return static_cast<IDispatch*>(new CDispatchProxy(std::move(remote)));
        },
        DispatchStub);
}

HRESULT CDispatchProxy::GetTypeInfoCount(std::uint32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CDispatchProxy::GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT CDispatchProxy::GetIDsOfNames(REFIID, const OLECHAR* const* names, std::uint32_t count, LCID, DISPID* ids)
{
    if (!names || !ids || count == 0)
        return E_POINTER;
    // Set first, so that a failed call leaves no identifier undefined.
    for (std::uint32_t i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    // The caller is no C++ code of ours: nothing it cannot catch leaves the call.
    try {
        QStringList texts;
        for (std::uint32_t i = 0; i < count; ++i)
            texts << QString::fromUtf16(names[i] ? names[i] : u"");
        QVariantList out;
        const HRESULT hr = Call("GetIDsOfNames", {texts}, &out);
        std::vector<DISPID> answered;
        // Three names need exactly three identifiers; a reply with two is refused with the
        // server's own error or, if it reported success, with RPC_E_SERVERFAULT.
        if (out.size() != 1 || !CBusMarshal::ReadIds(out[0].toByteArray(), answered) || answered.size() != count)
            return FAILED(hr) ? hr : RPC_E_SERVERFAULT;
        for (std::uint32_t i = 0; i < count; ++i)
            ids[i] = answered[i];
        return hr;
    } catch (...) {
        for (std::uint32_t i = 0; i < count; ++i)
            ids[i] = DISPID_UNKNOWN;
        return CurrentError().code;
    }
}

HRESULT CDispatchProxy::Invoke(DISPID id, REFIID, LCID lcid, WORD16 flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO* exception, std::uint32_t* argError)
{
    // Only initialised, not cleared: a value the caller left in it would not be freed.
    if (result)
        VariantInit(result);
    // What the reply carries is held here until the call has nothing left that can fail,
    // so that a failure on the way frees it and the caller receives nothing half made.
    std::vector<VARIANT> values;
    EXCEPINFO raised;
    try {
        QByteArray args;
        std::vector<DISPID> named;
        if (params) {
            if (params->cArgs && !params->rgvarg)
                return E_INVALIDARG;
            HRESULT hr = CBusMarshal::WriteVariants(params->rgvarg, params->cArgs, GetObjectRef().service, args);
            if (FAILED(hr))
                return hr;
            if (params->cNamedArgs && params->rgdispidNamedArgs)
                named.assign(params->rgdispidNamedArgs, params->rgdispidNamedArgs + params->cNamedArgs);
        } else {
            // A call without params still sends an empty list, as the stub accepts Invoke only
            // with five values.
            CBusMarshal::WriteVariants(nullptr, 0, {}, args);
        }
        QVariantList out;
        const HRESULT hr = Call("Invoke", {int(id), uint(lcid), uint(flags), args, CBusMarshal::WriteIds(named)}, &out);
        if (out.size() != 8)
            return FAILED(hr) ? hr : RPC_E_SERVERFAULT;
        // One result, no more and no less: anything else is no answer of ours.
        if (FAILED(CBusMarshal::ReadVariants(out[0].toByteArray(), values)) || values.size() != 1) {
            CBusMarshal::ClearVariants(values);
            return RPC_E_SERVERFAULT;
        }
        // Built in raised, not in the caller's structure: if a later string fails, the catch block
        // frees the earlier ones.
        if (exception && hr == DISP_E_EXCEPTION) {
            raised.wCode = static_cast<WORD16>(out[1].toInt());
            raised.bstrSource = BstrOf(out[2]);
            raised.bstrDescription = BstrOf(out[3]);
            raised.bstrHelpFile = BstrOf(out[4]);
            raised.dwHelpContext = out[5].toUInt();
            raised.scode = out[6].toInt();
        }
        if (result)
            *result = values[0];
        else
            VariantClear(&values[0]);
        // The value was given to result or freed above. Emptying the list keeps the catch block
        // from freeing it a second time.
        values.clear();
        if (exception && hr == DISP_E_EXCEPTION)
            *exception = raised;
        if (argError)
            *argError = out[7].toUInt();
        return hr;
    } catch (...) {
        CBusMarshal::ClearVariants(values);
        ClearExcepInfo(&raised);
        return ReportCurrentError(exception, {});
    }
}
