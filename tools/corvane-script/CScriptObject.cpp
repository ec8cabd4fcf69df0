#include "CScriptObject.h"

#include "platform/com/CDispatchSink.h"
#include "CScriptHost.h"
#include "ScriptValues.h"

#include <vector>

CScriptObject::CScriptObject(CScriptHost& host, IDispatch* object) : m_host(host), m_object(object)
{
    m_object->AddRef();
}

CScriptObject::~CScriptObject()
{
    if (m_point) {
        m_point->Unadvise(m_cookie);
        m_point->Release();
    }
    if (m_sink)
        m_sink->Release();
    if (m_events)
        m_events->Release();
    m_object->Release();
}

bool CScriptObject::Lookup(const QString& name, DISPID& id)
{
    const std::u16string text = name.toStdU16String();
    const OLECHAR* names[] = {text.c_str()};
    id = DISPID_UNKNOWN;
    const HRESULT hr = m_object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id);
    if (FAILED(hr)) {
        m_host.Engine().throwError(m_host.unknownNameError(name));
        return false;
    }
    return true;
}

QString CScriptObject::kindOf(const QString& name)
{
    const std::u16string text = name.toStdU16String();
    const OLECHAR* names[] = {text.c_str()};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(m_object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id)))
        return {};
    ITypeInfo* info = nullptr;
    QString kind = QStringLiteral("method");
    if (SUCCEEDED(m_object->GetTypeInfo(0, 0, &info)) && info) {
        MemberDescription member;
        if (SUCCEEDED(info->GetMemberById(id, &member)) && member.kind != DispKind::Method)
            kind = QStringLiteral("property");
        info->Release();
    }
    return kind;
}

QJSValue CScriptObject::Invoke(const QString& name, WORD16 flags, const QJSValue& arguments, const QJSValue* putValue)
{
    DISPID id = 0;
    if (!Lookup(name, id))
        return {};
    std::vector<VARIANT> args;
    const auto clear = [&] {
        for (VARIANT& v : args)
            VariantClear(&v);
    };
    if (putValue) {
        args.emplace_back();
        if (!ToVariant(*putValue, args.back())) {
            clear();
            m_host.ThrowError(DISP_E_TYPEMISMATCH, QStringLiteral("Type mismatch"));
            return {};
        }
    } else if (arguments.isArray()) {
        const int length = arguments.property(QStringLiteral("length")).toInt();
        // The platform's order: last argument first.
        for (int i = length - 1; i >= 0; --i) {
            args.emplace_back();
            if (!ToVariant(arguments.property(static_cast<quint32>(i)), args.back())) {
                clear();
                m_host.ThrowError(DISP_E_TYPEMISMATCH, QStringLiteral("Type mismatch"));
                return {};
            }
        }
    }
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{args.empty() ? nullptr : args.data(), putValue ? &named : nullptr,
                      static_cast<std::uint32_t>(args.size()), putValue ? 1u : 0u};
    VARIANT result;
    EXCEPINFO exception;
    const HRESULT hr = m_object->Invoke(id, GUID_NULL, 0, flags, &params, &result, &exception, nullptr);
    clear();
    if (FAILED(hr)) {
        VariantClear(&result);
        m_host.ThrowInvokeError(hr, exception);
        return {};
    }
    ClearExcepInfo(&exception);
    QJSValue value = FromVariant(m_host.Engine(), result, [this](IDispatch* object) { return m_host.Wrap(object); });
    VariantClear(&result);
    return value;
}

QJSValue CScriptObject::get(const QString& name)
{
    return Invoke(name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, QJSValue(), nullptr);
}

void CScriptObject::put(const QString& name, const QJSValue& value)
{
    Invoke(name, DISPATCH_PROPERTYPUT, QJSValue(), &value);
}

QJSValue CScriptObject::call(const QString& name, const QJSValue& arguments)
{
    return Invoke(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments, nullptr);
}

void CScriptObject::Connect(const QString& prefix)
{
    IConnectionPointContainer* container = nullptr;
    if (FAILED(m_object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) {
        m_host.ThrowError(E_NOINTERFACE, QStringLiteral("The object fires no events"));
        return;
    }
    IConnectionPoint* point = nullptr;
    container->GetDefaultConnectionPoint(&point);
    container->Release();
    ITypeInfo* events = nullptr;
    if (!point || FAILED(point->GetEventTypeInfo(&events))) {
        if (point)
            point->Release();
        m_host.ThrowError(E_NOINTERFACE, QStringLiteral("The object fires no events"));
        return;
    }
    if (m_point) {
        m_point->Unadvise(m_cookie);
        m_point->Release();
        m_point = nullptr;
    }
    if (m_sink)
        m_sink->Release();
    if (m_events)
        m_events->Release();
    // Each event goes to the script's function prefix + the event's name.
    CScriptHost& host = m_host;
    m_sink = new CDispatchSink([&host, events, prefix](DISPID id, const std::vector<const VARIANT*>& args) {
        MemberDescription event;
        if (FAILED(events->GetMemberById(id, &event)))
            return;
        QJSValueList arguments;
        for (const VARIANT* arg : args)
            arguments.append(FromVariant(host.Engine(), *arg, [&host](IDispatch* object) { return host.Wrap(object); }));
        host.CallHandler(prefix + QString::fromStdString(event.name), arguments);
    });
    m_events = events;
    const HRESULT hr = point->Advise(m_sink, &m_cookie);
    if (FAILED(hr)) {
        point->Release();
        m_host.ThrowError(hr, QStringLiteral("The object refused the connection"));
        return;
    }
    m_point = point;
}
