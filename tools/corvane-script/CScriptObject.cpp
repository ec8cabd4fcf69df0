/*
 * Presents one IDispatch object to the script, with its members reached by name. Reads, writes and
 * calls all end in Invoke, which resolves the name to a DISPID, converts the script's values to
 * VARIANTs, calls the object and converts the result back. A failure on that path is thrown into
 * the engine and an undefined value is returned. Events travel the other way: Connect hooks a sink
 * to the object's default connection point, and Disconnect, also run by the destructor, undoes it.
 */
#include "CScriptObject.h"

#include "platform/com/CComVariant.h"
#include "platform/com/CDispatchSink.h"
#include "CScriptHost.h"
#include "ScriptValues.h"

#include <vector>

CScriptObject::CScriptObject(CScriptHost& host, IDispatch* object, const QString& name)
    : m_host(host), m_object(object), m_name(name)
{
    CComPtr<ITypeInfo> info;
    TypeAttributes type;
    // Type information is optional: without it the member list stays empty, though calls by name
    // still work. A name given by the caller wins over the type's own.
    if (SUCCEEDED(m_object->GetTypeInfo(0, 0, info.ReceiveTyped())) && info && SUCCEEDED(info->GetTypeAttr(&type))) {
        if (m_name.isEmpty())
            m_name = QString::fromStdString(type.name);
        for (std::uint32_t i = 0; i < type.memberCount; ++i) {
            MemberDescription member;
            if (SUCCEEDED(info->GetMember(i, &member))) {
                const QString memberName = QString::fromStdString(member.name);
                // A name the type describes more than once is listed once.
                if (!m_members.contains(memberName))
                    m_members.append(memberName);
            }
        }
    }
    if (m_name.isEmpty())
        m_name = QStringLiteral("Object");
}

CScriptObject::~CScriptObject()
{
    m_host.Forget(this);
    Disconnect();
}

// The order matters: the object lets go of the sink first, and the type information goes last
// because the sink's handler uses it through a plain pointer. With no connection this does
// nothing, so it may be called at any time.
void CScriptObject::Disconnect()
{
    if (m_point)
        m_point->Unadvise(m_cookie);
    m_point.Reset();
    m_sink.Reset();
    m_events.Reset();
}

// Throws nothing into the script, so kindOf can probe a name with it; Lookup adds the error.
bool CScriptObject::IdOf(const QString& name, DISPID& id) const
{
    std::vector<DISPID> ids;
    const HRESULT hr = DispatchIdsOfNames(m_object.Get(), {name.toStdU16String()}, ids);
    id = ids.empty() ? DISPID_UNKNOWN : ids[0];
    return SUCCEEDED(hr);
}

bool CScriptObject::Lookup(const QString& name, DISPID& id)
{
    if (!IdOf(name, id)) {
        m_host.Engine().throwError(m_host.UnknownNameError(name));
        return false;
    }
    return true;
}

// Empty for an unknown name. A known name counts as a method unless type information says
// otherwise, so an object without any reports only methods.
QString CScriptObject::kindOf(const QString& name)
{
    DISPID id = DISPID_UNKNOWN;
    if (!IdOf(name, id))
        return {};
    CComPtr<ITypeInfo> info;
    MemberDescription member;
    if (SUCCEEDED(m_object->GetTypeInfo(0, 0, info.ReceiveTyped())) && info &&
        SUCCEEDED(info->GetMemberById(id, &member)) && member.kind != DispKind::Method)
        return QStringLiteral("property");
    return QStringLiteral("method");
}

QJSValue CScriptObject::Invoke(const QString& name, WORD16 flags, const QJSValue& arguments, const QJSValue* putValue)
{
    DISPID id = 0;
    if (!Lookup(name, id))
        return {};
    // The platform's order: last argument first.
    std::vector<CComVariant> args;
    std::vector<QJSValue> values;
    if (putValue) {
        values.push_back(*putValue);
    } else if (arguments.isArray()) {
        // For the call f(1, 2, 3) the loop runs i = 2, 1, 0 and values becomes 3, 2, 1.
        const int length = arguments.property(QStringLiteral("length")).toInt();
        for (int i = length - 1; i >= 0; --i)
            values.push_back(arguments.property(static_cast<quint32>(i)));
    }
    for (const QJSValue& value : values) {
        args.emplace_back();
        if (!ToVariant(value, args.back(), [this](const QJSValue& object) { return m_host.Inspect(object); })) {
            m_host.ThrowError(DISP_E_TYPEMISMATCH, QStringLiteral("Type mismatch"));
            return {};
        }
    }
    // The call sees the values; args keeps them.
    std::vector<VARIANT> passed;
    for (const CComVariant& arg : args)
        passed.push_back(arg.Get());
    // A property put must name its new value with DISPID_PROPERTYPUT. A put therefore passes one
    // argument, one of them named; a call with three arguments passes three, none named.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{passed.empty() ? nullptr : passed.data(), putValue ? &named : nullptr,
                      static_cast<std::uint32_t>(passed.size()), putValue ? 1u : 0u};
    CComVariant result;
    EXCEPINFO exception;
    const HRESULT hr = m_object->Invoke(id, GUID_NULL, 0, flags, &params, result.Receive(), &exception, nullptr);
    if (FAILED(hr)) {
        m_host.ThrowInvokeError(hr, exception);
        return {};
    }
    ClearExcepInfo(&exception);
    return FromVariant(m_host.Engine(), result.Get(), [this](IDispatch* object) { return m_host.Wrap(object); });
}

QJSValue CScriptObject::get(const QString& name)
{
    // Both flags let the object answer with a property's value or by running a method that needs
    // no arguments.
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
    const CComPtr<IConnectionPointContainer> container =
        m_object.Query<IConnectionPointContainer>(IID_IConnectionPointContainer);
    CComPtr<IConnectionPoint> point;
    if (container)
        container->GetDefaultConnectionPoint(point.ReceiveTyped());
    CComPtr<ITypeInfo> events;
    // Checked before Disconnect, so an object without events leaves an earlier connection
    // untouched.
    if (!point || FAILED(point->GetEventTypeInfo(events.ReceiveTyped()))) {
        m_host.ThrowError(E_NOINTERFACE, QStringLiteral("The object fires no events"));
        return;
    }
    Disconnect();
    // Each event goes to the script's function prefix + the event's name. The sink's
    // handler names the events by the type information this object keeps.
    CScriptHost& host = m_host;
    ITypeInfo* names = events.Get();
    m_sink = CComPtr<IDispatch>::Attach(
        new CDispatchSink([&host, names, prefix](DISPID id, const std::vector<const VARIANT*>& args) {
            MemberDescription event;
            // An event the type information does not describe has no name to build a function
            // from, so it is dropped.
            if (FAILED(names->GetMemberById(id, &event)))
                return;
            QJSValueList arguments;
            for (const VARIANT* arg : args)
                arguments.append(
                    FromVariant(host.Engine(), *arg, [&host](IDispatch* object) { return host.Wrap(object); }));
            host.CallHandler(prefix + QString::fromStdString(event.name), arguments);
        }));
    // Moving hands over the same pointer, so names stays valid, and m_events already holds it if
    // an event arrives during Advise.
    m_events = std::move(events);
    const HRESULT hr = point->Advise(m_sink.Get(), &m_cookie);
    if (FAILED(hr)) {
        m_host.ThrowError(hr, QStringLiteral("The object refused the connection"));
        return;
    }
    // Set only after Advise succeeded, so Disconnect never passes Unadvise a cookie that was not
    // issued.
    m_point = std::move(point);
}
