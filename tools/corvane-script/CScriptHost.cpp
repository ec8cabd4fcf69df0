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
#include <QStringList>
#include <QUrl>
#include <cstdio>

namespace {

// The script side of the host: the proxy that turns property reads, writes and calls
// into Invoke, and the globals a script uses.
const char kBootstrap[] = R"JS(
(function (host) {
    // The script sees a plain object: a member of the object by its name (in any case),
    // else what every JavaScript object has (toString gives "[object " + its name + "]",
    // hasOwnProperty, valueOf), else undefined, so that typeof and if (obj.X) tell a
    // missing member. Its own keys are its members, for Object.keys, for...in and
    // JSON.stringify: accessors on the proxy's target, since the engine's proxy traps for
    // keys and descriptors refuse what they report. The host's own object behind it is
    // kept out of the script's reach (its text would show where it lies in memory, and it
    // could be destroyed under the proxy): the host finds it again through unwrap, which
    // asks only its own proxies, with a key no script can name.
    var proxies = new WeakSet();
    var inner = Symbol('object');
    function wrap(object) {
        var name = object.name();
        var text = '[object ' + name + ']';
        var shape = Object.create(Object.prototype, {
            toString: { value: function () { return text; } },
            toLocaleString: { value: function () { return text; } }
        });
        shape[Symbol.toStringTag] = name;
        function kindOf(key) { return typeof key === 'string' ? object.kindOf(key) : ''; }
        function read(key, kind) {
            if (kind === 'method')
                return function () { return object.call(key, Array.prototype.slice.call(arguments)); };
            return object.get(key);
        }
        var shell = Object.create(shape);
        object.members().forEach(function (key) {
            Object.defineProperty(shell, key, {
                get: function () { return read(key, object.kindOf(key)); },
                set: function (value) { object.put(key, value); },
                enumerable: true,
                configurable: true
            });
        });
        var proxy = new Proxy(shell, {
            get: function (target, key, receiver) {
                if (key === inner)
                    return object;
                var kind = kindOf(key);
                return kind !== '' ? read(key, kind) : Reflect.get(target, key, receiver);
            },
            set: function (target, key, value) {
                object.put(String(key), value);
                return true;
            },
            has: function (target, key) {
                return kindOf(key) !== '' || Reflect.has(target, key);
            }
        });
        proxies.add(proxy);
        return proxy;
    }
    function unwrap(value) {
        return proxies.has(value) ? value[inner] : null;
    }
    return {
        wrap: wrap,
        unwrap: unwrap,
        ActiveXObject: function (progId, initialisation) {
            return host.create(String(progId), initialisation);
        },
        ConnectObject: function (object, prefix) {
            host.connect(unwrap(object), String(prefix));
        },
        CollectGarbage: function () { host.collectGarbage(); },
        console: {
            log: function () { host.log(Array.prototype.map.call(arguments, String).join(' ')); }
        }
    };
})
)JS";

QString Hex(HRESULT code) { return QString::asprintf("0x%08X", static_cast<unsigned>(code)); }

// The host's own code is named so that no script's file can be taken for it.
const QString kBootstrapName = QStringLiteral("<corvane-script>");

// The line of the innermost frame of the error's stack that lies in the script's file: an
// error raised by an object is made inside the host's own code, but the script's line
// that called it is what the user needs. 0 when no frame lies in the file.
int ScriptLine(const QJSValue& error, const QString& fileName)
{
    const QStringList frames = error.property(QStringLiteral("stack")).toString().split(QLatin1Char('\n'));
    const QString asUrl = QUrl::fromLocalFile(fileName).toString();
    for (const QString& frame : frames) {
        // "function@file:line"
        const int at = frame.indexOf(QLatin1Char('@'));
        const int colon = frame.lastIndexOf(QLatin1Char(':'));
        if (at < 0 || colon <= at)
            continue;
        const QString file = frame.mid(at + 1, colon - at - 1);
        bool number = false;
        const int line = frame.mid(colon + 1).toInt(&number);
        if (number && (file == fileName || file == asUrl))
            return line;
    }
    const QString file = error.property(QStringLiteral("fileName")).toString();
    if (file == fileName || file == asUrl)
        return error.property(QStringLiteral("lineNumber")).toInt();
    return 0;
}

} // namespace

CScriptHost::CScriptHost(bool pageMode) : m_pageMode(pageMode), m_engine(std::make_unique<QJSEngine>())
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    const QJSValue setup = m_engine->evaluate(QString::fromUtf8(kBootstrap), kBootstrapName);
    const QJSValue globals = setup.call({m_engine->newQObject(this)});
    if (globals.isError())
        std::fprintf(stderr, "corvane-script: %s\n", qPrintable(globals.toString()));
    m_wrap = globals.property(QStringLiteral("wrap"));
    m_unwrap = globals.property(QStringLiteral("unwrap"));
    for (const char* name : {"ActiveXObject", "ConnectObject", "CollectGarbage", "console"})
        m_engine->globalObject().setProperty(QString::fromLatin1(name), globals.property(QString::fromLatin1(name)));
}

CScriptHost::~CScriptHost()
{
    // Objects still held by the script are released before the modules go.
    m_wrap = QJSValue();
    m_unwrap = QJSValue();
    m_engine.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CoFreeUnusedLibraries();
}

bool CScriptHost::Run(const QString& fileName, const QString& source)
{
    m_fileName = fileName;
    const QJSValue result = m_engine->evaluate(source, fileName, 1);
    if (result.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(Describe(result)));
        return false;
    }
    return !m_handlerFailed;
}

QString CScriptHost::Describe(const QJSValue& error) const
{
    QString text = error.toString();
    const QJSValue number = error.property(QStringLiteral("number"));
    if (number.isNumber())
        text += QStringLiteral(" (%1)").arg(Hex(static_cast<HRESULT>(number.toInt())));
    return QStringLiteral("%1:%2: %3").arg(m_fileName).arg(ScriptLine(error, m_fileName)).arg(text);
}

IDispatch* CScriptHost::Unwrap(const QJSValue& value)
{
    if (!value.isObject() || !m_unwrap.isCallable())
        return nullptr;
    auto* object = qobject_cast<CScriptObject*>(m_unwrap.call({value}).toQObject());
    return object ? object->GetDispatch() : nullptr;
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
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(Describe(result)));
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
    auto* wrapper = new CScriptObject(*this, object.Get(), progId);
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
