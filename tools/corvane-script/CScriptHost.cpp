#include "CScriptHost.h"
#include "platform/com/CComPtr.h"

#include "CScriptObject.h"
#include "platform/com/CAutomationException.h"
#include "platform/com/CRegistry.h"
#include "platform/com/ComActivation.h"
#include "platform/com/ICatRegister.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QEvent>
#include <QStringList>
#include <QUrl>
#include <cstdio>

namespace {

// The script side of the host: the objects that turn property reads, writes and calls
// into Invoke, and the globals a script uses.
//
// A script may replace or redefine any built-in, put accessors on any prototype and hand
// over proxies that run its code on every look: the host's own code therefore takes every
// built-in it uses before any script runs and calls them directly, builds its records
// without a prototype, and reads from a script's value only through the checks below,
// which run none of the script's code. Its objects stay in these closures: the script
// reaches an object only through its wrapper's members, and the host finds the object
// behind a wrapper by a value the engine keeps inside the wrapper, never by asking it.
const char kBootstrap[] = R"JS(
(function (host) {
    'use strict';
    var create = Object.create;
    var defineProperty = Object.defineProperty;
    var freeze = Object.freeze;
    var getOwnPropertyDescriptor = Object.getOwnPropertyDescriptor;
    var ownKeys = Reflect.ownKeys;
    var reflectGet = Reflect.get;
    var reflectHas = Reflect.has;
    var objectPrototype = Object.prototype;
    var ProxyType = Proxy;
    var ErrorType = Error;
    var DateType = Date;
    var ArrayBufferType = ArrayBuffer;
    var Uint8ArrayType = Uint8Array;
    var toText = String;
    var toStringTag = Symbol.toStringTag;
    var uncurry = Function.prototype.bind.bind(Function.prototype.call);
    var setPrototypeOf = Object.setPrototypeOf;
    var timeOf = uncurry(Date.prototype.getTime);
    var hasOwn = uncurry(Object.prototype.hasOwnProperty);
    var bufferLength = uncurry(getOwnPropertyDescriptor(ArrayBuffer.prototype, 'byteLength').get);

    // Records and property descriptors without a prototype: nothing a script puts on
    // Object.prototype is read or called through them.
    function record() { return create(null); }
    function fixed(value) { var d = record(); d.value = value; return d; }
    // As an assignment makes it.
    function field(value) {
        var d = fixed(value);
        d.writable = true;
        d.enumerable = true;
        d.configurable = true;
        return d;
    }
    function accessor(get, set) {
        var d = record();
        d.get = get;
        d.set = set;
        d.enumerable = true;
        return d;
    }

    // The script sees a plain object: a member of the object by its name (in any case),
    // else what every JavaScript object has (toString gives "[object " + its name + "]",
    // hasOwnProperty, valueOf), else undefined, so that typeof and if (obj.X) tell a
    // missing member. Its own keys are its members, for Object.keys, for...in and
    // JSON.stringify: accessors of its own; any other name goes to the proxy it inherits
    // from. It is frozen, so no script swaps its members, its name or its prototype.
    //
    // It is a Date whose time is the object's number: the host tells its own objects by
    // that internal value, which the engine reads without asking the value anything (no
    // proxy's trap, no accessor runs), and which no weak collection has to keep (the
    // engine's lose track of their keys). The number is drawn at random, so a script that
    // holds no object cannot name one, and the host finds only objects still alive by it.
    function wrap(object, number) {
        var name = object.name();
        var text = '[object ' + name + ']';
        function show() { return text; }
        var shape = create(objectPrototype);
        defineProperty(shape, 'toString', fixed(show));
        defineProperty(shape, 'toLocaleString', fixed(show));
        defineProperty(shape, toStringTag, fixed(name));
        freeze(shape);
        function kindOf(key) { return typeof key === 'string' ? object.kindOf(key) : ''; }
        function read(key, kind) {
            if (kind === 'method')
                return function (...values) { return object.call(key, values); };
            return object.get(key);
        }
        function member(key) {
            return accessor(function () { return read(key, object.kindOf(key)); },
                            function (value) { object.put(key, value); });
        }
        var shell = create(shape);
        freeze(shell);
        var traps = record();
        traps.get = function (target, key, receiver) {
            var kind = kindOf(key);
            return kind !== '' ? read(key, kind) : reflectGet(target, key, receiver);
        };
        traps.set = function (target, key, value) {
            object.put(toText(key), value);
            return true;
        };
        traps.has = function (target, key) {
            return kindOf(key) !== '' || reflectHas(target, key);
        };
        freeze(traps);
        var wrapper = new DateType(number);
        setPrototypeOf(wrapper, new ProxyType(shell, traps));
        for (var i = 0, count = object.memberCount(); i < count; ++i) {
            var key = object.memberName(i);
            defineProperty(wrapper, key, member(key));
        }
        freeze(wrapper);
        return wrapper;
    }
    // The number of the object behind one of the host's wrappers (any other Date's time,
    // which finds nothing); -1 for anything else.
    function numberOf(value) {
        try {
            return timeOf(value);
        } catch (e) {
            return -1;
        }
    }
    // An ArrayBuffer's bytes, or those of a plain array (the host passes only real arrays)
    // whose every element is its own whole number from 0 to 255; null for anything else.
    function bytesOf(value, array) {
        if (!array) {
            try {
                bufferLength(value);
                return value;
            } catch (e) {
                return null;
            }
        }
        var length = value.length;
        var items = record();
        for (var i = 0; i < length; ++i) {
            var d = getOwnPropertyDescriptor(value, i);
            if (d === undefined || !hasOwn(d, 'value'))
                return null;
            var item = d.value;
            if (typeof item !== 'number' || !(item >= 0 && item <= 255) || item % 1 !== 0)
                return null;
            items[i] = item;
        }
        var buffer = new ArrayBufferType(length);
        var view = new Uint8ArrayType(buffer);
        for (i = 0; i < length; ++i)
            view[i] = items[i];
        return buffer;
    }
    // The own enumerable properties of an initialisation object, as its getters give them.
    function settingsOf(value) {
        if (value === null || (typeof value !== 'object' && typeof value !== 'function'))
            return null;
        var keys = ownKeys(value);
        var settings = record();
        var count = 0;
        for (var i = 0; i < keys.length; ++i) {
            var key = keys[i];
            if (typeof key !== 'string')
                continue;
            var d = getOwnPropertyDescriptor(value, key);
            if (d === undefined || !d.enumerable)
                continue;
            var setting = record();
            setting.name = key;
            setting.value = value[key];
            settings[count++] = setting;
        }
        settings.count = count;
        return settings;
    }
    // The error an object raises: its text, and the status code in number.
    function error(text, code) {
        var e = new ErrorType(text);
        defineProperty(e, 'number', field(code));
        defineProperty(e, 'description', field(text));
        return e;
    }
    var globals = record();
    globals.wrap = wrap;
    globals.error = error;
    globals.numberOf = numberOf;
    globals.bytesOf = bytesOf;
    globals.ActiveXObject = function (progId, initialisation) {
        var name = toText(progId);
        var settings = settingsOf(initialisation);
        var object = host.create(name, settings !== null);
        for (var i = 0; settings !== null && i < settings.count; ++i)
            host.put(numberOf(object), settings[i].name, settings[i].value);
        return object;
    };
    globals.ConnectObject = function (object, prefix) {
        host.connect(numberOf(object), toText(prefix));
    };
    globals.CollectGarbage = function () { host.collectGarbage(); };

    // The engine's WeakMap and WeakSet keep the keys it collects and then read freed
    // memory: a script gets stand-ins that keep their keys instead (given back when the
    // run ends). Each one's entries are found by the collection itself, never by a key
    // asked of a value.
    var MapType = Map;
    var TypeErrorType = TypeError;
    var storeGet = uncurry(Map.prototype.get);
    var storeSet = uncurry(Map.prototype.set);
    var storeHas = uncurry(Map.prototype.has);
    var storeDelete = uncurry(Map.prototype.delete);
    var stores = new MapType();
    function isKey(value) {
        return (typeof value === 'object' && value !== null) || typeof value === 'function';
    }
    function storeOf(collection, method) {
        var store = isKey(collection) ? storeGet(stores, collection) : undefined;
        if (store === undefined)
            throw new TypeErrorType(method + ' called on an object of another kind');
        return store;
    }
    function keyOf(key) {
        if (!isKey(key))
            throw new TypeErrorType('Invalid value used as a weak key');
        return key;
    }
    class WeakMap {
        constructor(entries) {
            storeSet(stores, this, new MapType());
            if (entries !== undefined && entries !== null)
                for (var entry of entries)
                    this.set(entry[0], entry[1]);
        }
        get(key) {
            var store = storeOf(this, 'WeakMap.prototype.get');
            return isKey(key) ? storeGet(store, key) : undefined;
        }
        set(key, value) {
            storeSet(storeOf(this, 'WeakMap.prototype.set'), keyOf(key), value);
            return this;
        }
        has(key) {
            var store = storeOf(this, 'WeakMap.prototype.has');
            return isKey(key) && storeHas(store, key);
        }
        delete(key) {
            var store = storeOf(this, 'WeakMap.prototype.delete');
            return isKey(key) && storeDelete(store, key);
        }
    }
    class WeakSet {
        constructor(values) {
            storeSet(stores, this, new MapType());
            if (values !== undefined && values !== null)
                for (var value of values)
                    this.add(value);
        }
        add(value) {
            storeSet(storeOf(this, 'WeakSet.prototype.add'), keyOf(value), true);
            return this;
        }
        has(value) {
            var store = storeOf(this, 'WeakSet.prototype.has');
            return isKey(value) && storeHas(store, value);
        }
        delete(value) {
            var store = storeOf(this, 'WeakSet.prototype.delete');
            return isKey(value) && storeDelete(store, value);
        }
    }
    defineProperty(WeakMap.prototype, toStringTag, fixed('WeakMap'));
    defineProperty(WeakSet.prototype, toStringTag, fixed('WeakSet'));
    globals.WeakMap = WeakMap;
    globals.WeakSet = WeakSet;
    globals.console = {
        log: function (...values) {
            var text = '';
            for (var i = 0; i < values.length; ++i)
                text += (i > 0 ? ' ' : '') + toText(values[i]);
            host.log(text);
        }
    };
    return globals;
})
)JS";

// Object numbers lie below 2^52: whole, and within a Date's range of times.
constexpr double kNumbers = 4503599627370496.0;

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

// The line of the innermost frame of an uncaught exception's stack trace ("function:line:
// column:file") that lies in the script's file; 0 when none does.
int TraceLine(const QStringList& trace, const QString& fileName)
{
    const QString asUrl = QUrl::fromLocalFile(fileName).toString();
    for (const QString& frame : trace) {
        const QStringList parts = frame.split(QLatin1Char(':'));
        if (parts.size() < 4)
            continue;
        const QString file = frame.section(QLatin1Char(':'), 3);
        if (file == fileName || file == asUrl || file == QStringLiteral("file:") + fileName)
            return parts[1].toInt();
    }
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
    m_numberOf = globals.property(QStringLiteral("numberOf"));
    m_bytesOf = globals.property(QStringLiteral("bytesOf"));
    m_error = globals.property(QStringLiteral("error"));
    for (const char* name : {"ActiveXObject", "ConnectObject", "CollectGarbage", "console", "WeakMap", "WeakSet"})
        m_engine->globalObject().setProperty(QString::fromLatin1(name), globals.property(QString::fromLatin1(name)));
}

CScriptHost::~CScriptHost()
{
    // Objects still held by the script are released before the modules go.
    m_wrap = QJSValue();
    m_numberOf = QJSValue();
    m_bytesOf = QJSValue();
    m_error = QJSValue();
    m_engine.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CoFreeUnusedLibraries();
}

bool CScriptHost::Run(const QString& fileName, const QString& source)
{
    m_fileName = fileName;
    // Whatever the script throws ends it as failed, an Error or any other value.
    QStringList thrown;
    const QJSValue result = m_engine->evaluate(source, fileName, 1, &thrown);
    if (result.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(Describe(result)));
        return false;
    }
    if (!thrown.isEmpty()) {
        // Only a primitive is shown: asking an object for its text could run the script's
        // code once more.
        const QString text = result.isObject() ? QString() : QStringLiteral(": ") + result.toString();
        std::fprintf(stderr, "%s:%d: uncaught exception%s\n", qPrintable(m_fileName), TraceLine(thrown, m_fileName),
                     qPrintable(text));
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

CScriptObject* CScriptHost::Find(double number) const
{
    if (!(number >= 0 && number < kNumbers))
        return nullptr;
    const auto found = m_objects.find(static_cast<qint64>(number));
    return found == m_objects.end() || static_cast<double>(found->first) != number ? nullptr : found->second.data();
}

void CScriptHost::Forget(qint64 number) { m_objects.erase(number); }

ScriptObject CScriptHost::Inspect(const QJSValue& value)
{
    ScriptObject object;
    if (!value.isObject())
        return object;
    if (CScriptObject* wrapper = Find(m_numberOf.call({value}).toNumber())) {
        object.dispatch = wrapper->GetDispatch();
        return object;
    }
    // Only a real array is looked into (a proxy of one would run the script's traps).
    const QJSValue bytes = m_bytesOf.call({value, value.isArray()});
    if (bytes.isObject())
        object.bytes = bytes.toVariant().toByteArray();
    return object;
}

QJSValue CScriptHost::NewError(HRESULT code, const QString& text)
{
    return m_error.call({text, static_cast<double>(code)});
}

void CScriptHost::ThrowError(HRESULT code, const QString& text)
{
    m_engine->throwError(NewError(code, text));
}

void CScriptHost::ThrowInvokeError(HRESULT hr, EXCEPINFO& exception)
{
    const CAutomationException error = ExceptionFromInvoke(hr, exception);
    ThrowError(error.GetCode(), QString::fromStdString(error.GetDescription()));
}

QJSValue CScriptHost::Wrap(IDispatch* object, const QString& name)
{
    // The wrapper lives as long as the script's object around it: only that object's own
    // functions hold it, and the engine deletes it once they are gone. Its number is drawn
    // at random (whole, and exact as a Date's time), so that no script guesses another's.
    qint64 number = 0;
    do
        number = static_cast<qint64>(QRandomGenerator::system()->bounded(static_cast<quint64>(kNumbers)));
    while (m_objects.count(number));
    auto* wrapper = new CScriptObject(*this, object, number, name);
    m_objects[number] = wrapper;
    return m_wrap.call({m_engine->newQObject(wrapper), static_cast<double>(number)});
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

QJSValue CScriptHost::create(const QString& progId, bool initialise)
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
    return Wrap(object.Get(), progId);
}

void CScriptHost::put(double number, const QString& name, const QJSValue& value)
{
    if (CScriptObject* wrapper = Find(number))
        wrapper->put(name, value);
}

QJSValue CScriptHost::UnknownNameError(const QString& name)
{
    return NewError(DISP_E_UNKNOWNNAME, QStringLiteral("Object doesn't support this property or method: %1").arg(name));
}

void CScriptHost::connect(double number, const QString& prefix)
{
    CScriptObject* wrapper = Find(number);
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
