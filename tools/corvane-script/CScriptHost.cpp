#include "CScriptHost.h"
#include "platform/com/CComPtr.h"

#include "CScriptObject.h"
#include "platform/com/CAutomationException.h"
#include "platform/com/CRegistry.h"
#include "platform/com/ComActivation.h"
#include "platform/com/ICatRegister.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJSValueIterator>
#include <cstdio>

namespace {

// The script side of the host: the proxy that turns property reads, writes and calls
// into Invoke, and the globals a script uses.
const char kBootstrap[] = R"JS(
(function (host) {
    function wrap(object) {
        return new Proxy(object, {
            get: function (target, name) {
                if (typeof name !== 'string')
                    return undefined;
                if (name === '__corvaneObject')
                    return target;
                var kind = target.kindOf(name);
                if (kind === 'method')
                    return function () { return target.call(name, Array.prototype.slice.call(arguments)); };
                if (kind === 'property')
                    return target.get(name);
                // An error thrown here would reach a call expression as the callee (the
                // engine's proxy handling loses it), so a name the object does not have
                // fails when it is called or used as a value.
                var fail = function () { throw host.unknownNameError(name); };
                fail.valueOf = fail;
                fail.toString = fail;
                fail[Symbol.toPrimitive] = fail;
                return fail;
            },
            set: function (target, name, value) {
                target.put(String(name), value);
                return true;
            },
            has: function (target, name) {
                return name === '__corvaneObject' || (typeof name === 'string' && target.kindOf(name) !== '');
            }
        });
    }
    return {
        wrap: wrap,
        ActiveXObject: function (progId, initialisation) {
            return host.create(String(progId), initialisation);
        },
        ConnectObject: function (object, prefix) {
            host.connect(object.__corvaneObject, String(prefix));
        },
        CollectGarbage: function () { host.collectGarbage(); },
        console: {
            log: function () { host.log(Array.prototype.map.call(arguments, String).join(' ')); }
        }
    };
})
)JS";

QString Hex(HRESULT code) { return QString::asprintf("0x%08X", static_cast<unsigned>(code)); }

} // namespace

CScriptHost::CScriptHost(bool pageMode) : m_pageMode(pageMode), m_engine(std::make_unique<QJSEngine>())
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    const QJSValue setup = m_engine->evaluate(QString::fromUtf8(kBootstrap), QStringLiteral("host"));
    const QJSValue globals = setup.call({m_engine->newQObject(this)});
    if (globals.isError())
        std::fprintf(stderr, "corvane-script: %s\n", qPrintable(globals.toString()));
    m_wrap = globals.property(QStringLiteral("wrap"));
    for (const char* name : {"ActiveXObject", "ConnectObject", "CollectGarbage", "console"})
        m_engine->globalObject().setProperty(QString::fromLatin1(name), globals.property(QString::fromLatin1(name)));
}

CScriptHost::~CScriptHost()
{
    // Objects still held by the script are released before the modules go.
    m_wrap = QJSValue();
    m_engine.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CoFreeUnusedLibraries();
}

bool CScriptHost::Run(const QString& fileName, const QString& source)
{
    const QJSValue result = m_engine->evaluate(source, fileName, 1);
    if (result.isError()) {
        QString text = result.toString();
        const QJSValue number = result.property(QStringLiteral("number"));
        if (number.isNumber())
            text += QStringLiteral(" (%1)").arg(Hex(static_cast<HRESULT>(number.toInt())));
        std::fprintf(stderr, "%s:%d: %s\n", qPrintable(fileName), result.property(QStringLiteral("lineNumber")).toInt(),
                     qPrintable(text));
        return false;
    }
    return !m_handlerFailed;
}

void CScriptHost::ThrowError(HRESULT code, const QString& text)
{
    QJSValue error = m_engine->newErrorObject(QJSValue::GenericError, text);
    error.setProperty(QStringLiteral("number"), static_cast<double>(code));
    error.setProperty(QStringLiteral("description"), text);
    m_engine->throwError(error);
}

void CScriptHost::ThrowInvokeError(HRESULT hr, EXCEPINFO& exception)
{
    const CAutomationException error = ExceptionFromInvoke(hr, exception);
    ThrowError(error.GetCode(), QString::fromStdString(error.GetDescription()));
}

QJSValue CScriptHost::Wrap(IDispatch* object)
{
    auto* wrapper = new CScriptObject(*this, object);
    return m_wrap.call({m_engine->newQObject(wrapper)});
}

void CScriptHost::CallHandler(const QString& name, const QJSValueList& arguments)
{
    QJSValue handler = m_engine->globalObject().property(name);
    if (!handler.isCallable())
        return;
    const QJSValue result = handler.call(arguments);
    if (result.isError()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(result.toString()));
        m_handlerFailed = true;
    }
}

QJSValue CScriptHost::create(const QString& progId, const QJSValue& initialisation)
{
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(progId.toStdString(), &clsid);
    if (FAILED(hr)) {
        ThrowError(hr, QStringLiteral("Automation server can't create object: %1 (%2)")
                           .arg(progId, QString::fromStdString(DescribeHResult(hr))));
        return {};
    }
    // A page's host creates only what is marked safe for scripting, and initialises only
    // what is marked safe for initialisation.
    if (m_pageMode && !CRegistry::ClassImplements(clsid, CATID_SafeForScripting)) {
        ThrowError(E_ACCESSDENIED, QStringLiteral("The class is not marked safe for scripting: %1").arg(progId));
        return {};
    }
    const bool initialise = initialisation.isObject();
    if (initialise && m_pageMode && !CRegistry::ClassImplements(clsid, CATID_SafeForInitializing)) {
        ThrowError(E_ACCESSDENIED, QStringLiteral("The class is not marked safe for initialization: %1").arg(progId));
        return {};
    }
    CComPtr<IDispatch> object;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.Receive());
    if (FAILED(hr)) {
        ThrowError(hr, QStringLiteral("Automation server can't create object: %1 (%2)")
                           .arg(progId, QString::fromStdString(DescribeHResult(hr))));
        return {};
    }
    auto* wrapper = new CScriptObject(*this, object.Get());
    const QJSValue wrapped = m_wrap.call({m_engine->newQObject(wrapper)});
    if (initialise) {
        QJSValueIterator it(initialisation);
        while (it.hasNext()) {
            it.next();
            wrapper->put(it.name(), it.value());
            if (m_engine->hasError())
                return {};
        }
    }
    return wrapped;
}

QJSValue CScriptHost::unknownNameError(const QString& name)
{
    const QString text = QStringLiteral("Object doesn't support this property or method: %1").arg(name);
    QJSValue error = m_engine->newErrorObject(QJSValue::GenericError, text);
    error.setProperty(QStringLiteral("number"), static_cast<double>(DISP_E_UNKNOWNNAME));
    error.setProperty(QStringLiteral("description"), text);
    return error;
}

void CScriptHost::connect(QObject* object, const QString& prefix)
{
    auto* wrapper = qobject_cast<CScriptObject*>(object);
    if (!wrapper) {
        ThrowError(DISP_E_TYPEMISMATCH, QStringLiteral("ConnectObject needs an object made by ActiveXObject"));
        return;
    }
    wrapper->Connect(prefix);
}

void CScriptHost::collectGarbage()
{
    m_engine->collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CoFreeUnusedLibraries();
}

void CScriptHost::log(const QString& text)
{
    std::fputs(qPrintable(text), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
