/*
 * Runs one script in a JavaScript engine and lets it create, use and listen to automation objects.
 * The constructor runs the bootstrap code first, with the host as its argument, and keeps the
 * functions it returns; the script's globals call back into the host's lower-case methods. Wrap
 * ties each automation object to a script object and Find leads back from one to the other. Run
 * evaluates the source, then the promise jobs, then reports rejections left over. Errors pass
 * through NewError on their way to the script and through Describe on their way to stderr.
 */
#include "CScriptHost.h"
#include "platform/com/CComPtr.h"

#include "CScriptObject.h"
#include "platform/com/CAutomationException.h"
#include "platform/com/CRegistry.h"
#include "platform/com/ComActivation.h"
#include "platform/com/ICatRegister.h"

#include <QCoreApplication>
#include <QJSManagedValue>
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
// reaches an object only through its wrapper's members, and the host knows a wrapper by
// the very object it is (see CScriptHost::Find), never by anything the script can read,
// make or change.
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
    var ArrayBufferType = ArrayBuffer;
    var Uint8ArrayType = Uint8Array;
    var toText = String;
    var toStringTag = Symbol.toStringTag;
    var uncurry = Function.prototype.bind.bind(Function.prototype.call);
    var setPrototypeOf = Object.setPrototypeOf;
    var callOf = uncurry;
    var mapGet = uncurry(Map.prototype.get);
    var mapSet = uncurry(Map.prototype.set);
    var mapHas = uncurry(Map.prototype.has);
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
    // As a built-in's method is defined.
    function method(value) {
        var d = fixed(value);
        d.writable = true;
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
    // It is an ordinary object with no internal value of its own: no built-in (a Date's
    // setTime, a Map's set) changes anything on it.
    function wrap(object) {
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
        var wrapper = create(new ProxyType(shell, traps));
        for (var i = 0, count = object.memberCount(); i < count; ++i) {
            var key = object.memberName(i);
            defineProperty(wrapper, key, member(key));
        }
        freeze(wrapper);
        // The engine's object for the host's keeps the script's object in turn (defined, so
        // that no setter a script put on a prototype is asked), for the host to compare.
        defineProperty(object, 'scriptObject', fixed(wrapper));
        return wrapper;
    }
    // An own data property's value as a record { value }; null for a missing key or an
    // accessor (whose getter is never called). Only for values that are no proxy.
    function ownData(value, key) {
        var d = getOwnPropertyDescriptor(value, key);
        if (d === undefined || !hasOwn(d, 'value'))
            return null;
        var found = record();
        found.value = d.value;
        return found;
    }
    // What the engine's own stack accessor of an Error gives; '' when the error has none
    // of its own (a script's accessor is never called).
    var stackGetter = getOwnPropertyDescriptor(new ErrorType(''), 'stack').get;
    function stackOf(value) {
        var d = getOwnPropertyDescriptor(value, 'stack');
        if (d === undefined || hasOwn(d, 'value') || d.get !== stackGetter)
            return '';
        var text = callOf(stackGetter)(value);
        return typeof text === 'string' ? text : '';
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
    // The own enumerable properties of an initialisation object, each a value as it is
    // (data properties only: an accessor refuses the whole object, and no getter runs);
    // null for anything but an object that is no proxy and no function.
    function settingsOf(value) {
        if (value === null || typeof value !== 'object' || !host.isPlain(value))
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
            if (!hasOwn(d, 'value'))
                return null;
            var setting = record();
            setting.name = key;
            setting.value = d.value;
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
    // Where an error the host raises arose: the page's line that called the host (the
    // innermost frame of its stack in the page's file), as the engine gives a page's own
    // errors their file and line.
    function place(e, file, line) {
        defineProperty(e, 'fileName', field(file));
        defineProperty(e, 'lineNumber', field(line));
    }
    var globals = record();
    globals.wrap = wrap;
    globals.error = error;
    globals.place = place;
    globals.bytesOf = bytesOf;
    globals.ownData = ownData;
    globals.stackOf = stackOf;
    // A ProgID as text and, optionally, the data that initialises the object (its own
    // properties by name); nothing else is read, and nothing of the script's is called:
    // no conversion to text, no getter, no trap.
    globals.ActiveXObject = function ActiveXObject(progId, initialisation) {
        if (typeof progId !== 'string')
            throw host.mismatch('ActiveXObject needs a ProgID as text');
        var settings = null;
        if (initialisation !== undefined && initialisation !== null) {
            settings = settingsOf(initialisation);
            if (settings === null)
                throw host.mismatch('ActiveXObject initialises an object only from an object of values');
        }
        var object = host.create(progId, settings !== null);
        for (var i = 0; settings !== null && i < settings.count; ++i)
            host.put(object, settings[i].name, settings[i].value);
        return object;
    };
    globals.ConnectObject = function ConnectObject(object, prefix) {
        if (typeof prefix !== 'string')
            throw host.mismatch('ConnectObject needs a prefix as text');
        host.connect(object, prefix);
    };
    globals.CollectGarbage = function CollectGarbage() { host.collectGarbage(); };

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
    // A value as console.log shows it, without calling anything of the script's: a
    // primitive as String gives it, one of the host's objects by its name, an Error by its
    // own name and message, a real array by its elements (as join gives them, to a depth),
    // any other object as "[object Object]".
    function shown(value, depth) {
        if ((typeof value !== 'object' || value === null) && typeof value !== 'function')
            return toText(value);
        var text = host.describe(value);
        if (text !== '' || !host.isArray(value) || depth > 4)
            return text !== '' ? text : '[object Object]';
        var length = value.length, joined = '';
        for (var i = 0; i < length && i < 10000; ++i) {
            var item = ownData(value, i);
            joined += (i > 0 ? ',' : '') +
                      (item === null || item.value === undefined || item.value === null ? '' : shown(item.value, depth + 1));
        }
        return joined;
    }
    var consoleObject = record();
    consoleObject.log = function log(...values) {
        var text = '';
        for (var i = 0; i < values.length; ++i)
            text += (i > 0 ? ' ' : '') + shown(values[i], 0);
        host.log(text);
    };
    setPrototypeOf(consoleObject, objectPrototype);
    globals.console = consoleObject;

    // A promise's reaction runs as a job once the script has run: one that throws rejects
    // the promise its then made. The host wraps each reaction the script gives then, to
    // note the promise a throw rejects (calling nothing of the script's beyond what then
    // itself calls), and follows where the rejection goes: to a then that reacts to it, or
    // on through thens that do not. A rejection that reaches no reaction when every job has
    // run fails the run.
    var PromisePrototype = Promise.prototype;
    var promiseThen = uncurry(PromisePrototype.then);
    var MapOfPromises = Map;
    var handled = new MapOfPromises();  // a promise: true once a then reacts to its rejection
    var onward = new MapOfPromises();   // a promise: the promises that thens without a reaction made of it
    var thrown = record(), thrownCount = 0;
    function then(onFulfilled, onRejected) {
        var derived;
        function watched(reaction) {
            if (typeof reaction !== 'function')
                return reaction;
            return function (value) {
                try {
                    return reaction(value);
                } catch (e) {
                    var rejection = record();
                    rejection.promise = derived;
                    rejection.reason = e;
                    thrown[thrownCount++] = rejection;
                    throw e;
                }
            };
        }
        derived = promiseThen(this, watched(onFulfilled), watched(onRejected));
        if (typeof onRejected === 'function') {
            mapSet(handled, this, true);
        } else {
            var next = mapGet(onward, this);
            if (next === undefined) {
                next = record();
                next.count = 0;
                mapSet(onward, this, next);
            }
            next[next.count++] = derived;
        }
        return derived;
    }
    defineProperty(PromisePrototype, 'then', method(then));
    // Whether a rejection of the promise reaches a promise with no reaction to it.
    function unreacted(promise) {
        var pending = record(), count = 0;
        pending[count++] = promise;
        while (count > 0) {
            var p = pending[--count];
            if (mapHas(handled, p))
                continue;
            var next = mapGet(onward, p);
            if (next === undefined || next.count === 0)
                return true;
            for (var i = 0; i < next.count; ++i)
                pending[count++] = next[i];
        }
        return false;
    }
    // The reasons of the rejections nothing reacted to, one at a time (undefined past them).
    globals.unhandled = function (index) {
        for (var i = 0, found = 0; i < thrownCount; ++i) {
            if (!unreacted(thrown[i].promise))
                continue;
            if (found++ === index) {
                var reason = record();
                reason.value = thrown[i].reason;
                return reason;
            }
        }
        return undefined;
    };
    return globals;
})
)JS";

// The cast prints the code's bits rather than a negative number: -2147352571 comes out as
// 0x80020005.
QString Hex(HRESULT code) { return QString::asprintf("0x%08X", static_cast<unsigned>(code)); }

// The host's own code is named so that no script's file can be taken for it.
const QString kBootstrapName = QStringLiteral("<corvane-script>");

// Where a host's object keeps its script object (on the engine's own object for it, which
// no script ever holds; the host's script code defines it): the host finds a wrapper by
// comparing that very object.
const QString kScriptObjectKey = QStringLiteral("scriptObject");

// What the engine says when a script recurses too deep: its innermost frame is the call
// that could not start, at the called function's first line, not the line that called it.
const QString kStackOverflow = QStringLiteral("Maximum call stack size exceeded.");

// One frame of an error's stack ("function@file:line"): its file and line.
bool StackFrame(const QString& frame, QString& file, int& line)
{
    // The first '@' ends the function's name and the last ':' starts the line, so colons inside a
    // file URL stay in the file. In "f@/tmp/a.js:12" they stand at 1 and 11: the nine characters
    // from 2 are "/tmp/a.js", and the rest gives 12.
    const int at = frame.indexOf(QLatin1Char('@'));
    const int colon = frame.lastIndexOf(QLatin1Char(':'));
    // Both searches give -1 when they find nothing; a frame with its only colon before the '@' is
    // refused here too. Neither output has been written at this point.
    if (at < 0 || colon <= at)
        return false;
    file = frame.mid(at + 1, colon - at - 1);
    bool number = false;
    // The file is already set when the text after the colon turns out to be no number, so callers
    // may use the outputs only after a true result.
    line = frame.mid(colon + 1).toInt(&number);
    return number;
}

bool IsFile(const QString& file, const QString& fileName)
{
    return file == fileName || file == QUrl::fromLocalFile(fileName).toString() ||
           file == QStringLiteral("file:") + fileName;
}

// The line of the innermost frame of a stack that lies in the script's file (skipping the
// first frame when the stack overflowed); 0 when no frame lies there.
int StackLine(const QString& stack, const QString& fileName, bool overflow)
{
    const QStringList frames = stack.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = overflow ? 1 : 0; i < frames.size(); ++i) {
        QString file;
        int line = 0;
        if (StackFrame(frames[i], file, line) && IsFile(file, fileName))
            return line;
    }
    return 0;
}

// The line of the innermost frame of an uncaught exception's stack trace ("function:line:
// column:file") that lies in the script's file; 0 when none does.
int TraceLine(const QStringList& trace, const QString& fileName)
{
    for (const QString& frame : trace) {
        const QStringList parts = frame.split(QLatin1Char(':'));
        if (parts.size() < 4)
            continue;
        if (IsFile(frame.section(QLatin1Char(':'), 3), fileName))
            return parts[1].toInt();
    }
    return 0;
}

const char* ErrorName(QJSValue::ErrorType type)
{
    // The name comes from the engine's own type for the error, so it can be had without reading
    // the name property, which a script may have replaced on the prototype. Kinds without a case
    // here read "Error".
    switch (type) {
    case QJSValue::EvalError: return "EvalError";
    case QJSValue::RangeError: return "RangeError";
    case QJSValue::ReferenceError: return "ReferenceError";
    case QJSValue::SyntaxError: return "SyntaxError";
    case QJSValue::TypeError: return "TypeError";
    case QJSValue::URIError: return "URIError";
    default: return "Error";
    }
}

} // namespace

CScriptHost::CScriptHost(bool pageMode) : m_pageMode(pageMode), m_engine(std::make_unique<QJSEngine>())
{
    // The host has to be marked as owned by C++ before newQObject sees it: the engine takes an
    // object without a parent as its own, and its garbage collector would then delete the host.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    // The bootstrap source is one function expression in parentheses, so evaluating it only yields
    // the function. Its body, which picks up the built-ins, runs in the call on the next line,
    // before Run can evaluate anything of the script's.
    const QJSValue setup = m_engine->evaluate(QString::fromUtf8(kBootstrap), kBootstrapName);
    const QJSValue globals = setup.call({m_engine->newQObject(this)});
    if (globals.isError())
        std::fprintf(stderr, "corvane-script: %s\n", qPrintable(globals.toString()));
    // The functions for the host's own use stay in members and are not put on the global object,
    // so a script can neither call them by name nor put others in their place.
    m_wrap = globals.property(QStringLiteral("wrap"));
    m_bytesOf = globals.property(QStringLiteral("bytesOf"));
    m_error = globals.property(QStringLiteral("error"));
    m_place = globals.property(QStringLiteral("place"));
    m_ownData = globals.property(QStringLiteral("ownData"));
    m_stackOf = globals.property(QStringLiteral("stackOf"));
    m_unhandled = globals.property(QStringLiteral("unhandled"));
    // A sample proxy for isPlain to compare other values with. It is made here because the script
    // may replace the global Proxy later.
    m_proxyShape = m_engine->evaluate(QStringLiteral("new Proxy({}, {})"), kBootstrapName);
    // Only these become visible to the script, as ordinary globals it may overwrite; that changes
    // nothing for the functions kept in the members above.
    for (const char* name : {"ActiveXObject", "ConnectObject", "CollectGarbage", "console", "WeakMap", "WeakSet"})
        m_engine->globalObject().setProperty(QString::fromLatin1(name), globals.property(QString::fromLatin1(name)));
}

CScriptHost::~CScriptHost()
{
    // Objects still held by the script are released before the modules go.
    m_wrap = QJSValue();
    // Each value kept in a member belongs to the engine and can keep objects in it alive, so all
    // of them are let go before the engine is.
    m_bytesOf = QJSValue();
    m_error = QJSValue();
    m_place = QJSValue();
    m_ownData = QJSValue();
    m_stackOf = QJSValue();
    m_unhandled = QJSValue();
    m_proxyShape = QJSValue();
    // The engine is destroyed by hand, ahead of the other members, because the two steps after it
    // have to come once the script's objects are gone.
    m_engine.reset();
    // An object given up through deleteLater lives until its event is delivered, and no event loop
    // may be running to do so. A null receiver delivers these events for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Comes last: a module can be unloaded only once no object of its code is left.
    CoFreeUnusedLibraries();
}

bool CScriptHost::Run(const QString& fileName, const QString& source)
{
    // Set before the evaluation, since errors raised while the script runs are already matched
    // against this name to find their line.
    m_fileName = fileName;
    // Whatever the script throws ends it as failed, an Error or any other value.
    QStringList thrown;
    // The list is what tells a thrown primitive from a result: after "throw 5" the returned value
    // is the plain number 5, just as for a script that ends in the expression 5, but the trace has
    // entries.
    const QJSValue result = m_engine->evaluate(source, fileName, 1, &thrown);
    if (!thrown.isEmpty() || result.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(Describe(result, thrown)));
        // A script that fails here ends the run at once: its promise jobs are not run and its
        // rejections are not looked at.
        return false;
    }
    // Has to come before the question for unhandled rejections: reactions run only as jobs, and
    // one of them may still attach the handler that takes care of a rejection.
    RunJobs();
    // A rejection nothing handled, as a page's host reports one.
    bool rejected = false;
    // Index 0 gives the first rejection nobody reacted to, 1 the next, until undefined comes back.
    // Each reason arrives inside a record, so a promise rejected with undefined still gives an
    // object here and does not end the loop early.
    for (int i = 0;; ++i) {
        const QJSValue reason = m_unhandled.call({i});
        if (!reason.isObject())
            break;
        // No trace is passed, as the throw is long over; the line comes from the stack the error
        // itself carries, and is 0 for a reason that is no Error.
        std::fprintf(stderr, "%s (in a promise)\n", qPrintable(Describe(reason.property(QStringLiteral("value")))));
        rejected = true;
    }
    // m_handlerFailed may have been set at any moment of the run, by an event handler whose error
    // never reached the script's own code.
    return !m_handlerFailed && !rejected;
}

void CScriptHost::RunJobs()
{
    // The engine posts each job as an event; one that runs may post more.
    QCoreApplication::instance()->installEventFilter(this);
    // The filter counts what each pass delivers, and a pass that counts nothing shows the queue is
    // empty. If one pass runs a job that leaves another behind, the count is above zero and a
    // further pass picks that one up.
    do {
        m_delivered = 0;
        QCoreApplication::sendPostedEvents();
    } while (m_delivered > 0);
    // Outside this loop the count has no meaning, so the filter does not stay installed on the
    // whole application.
    QCoreApplication::instance()->removeEventFilter(this);
}

bool CScriptHost::eventFilter(QObject* watched, QEvent* event)
{
    // Counts each event the application delivers while the filter is installed, whether it is a
    // promise job or not; an extra one costs no more than another pass.
    ++m_delivered;
    // The base class returns false, so the event goes on to its receiver. Returning true would
    // swallow the very jobs that RunJobs is there to run.
    return QObject::eventFilter(watched, event);
}

QJSValue CScriptHost::OwnData(const QJSValue& value, const QString& key) const
{
    // The script side answers with a record or null. Null turns into undefined here, so a caller
    // can't tell a missing key or an accessor from a property that holds undefined; callers
    // therefore check the type they need.
    const QJSValue found = m_ownData.call({value, key});
    return found.isObject() ? found.property(QStringLiteral("value")) : QJSValue();
}

QString CScriptHost::ErrorText(const QJSValue& error) const
{
    // Only what the error holds as its own data: its getters, its prototype's and any
    // conversion of the script's stay uncalled.
    if (!error.isError())
        return {};
    // An ordinary error has no name of its own, only its prototype's, so the engine's type usually
    // decides. A name the script set on the error itself wins, provided it is text.
    const QJSValue ownName = OwnData(error, QStringLiteral("name"));
    const QString name = ownName.isString() ? ownName.toString() : QString::fromLatin1(ErrorName(error.errorType()));
    const QJSValue message = OwnData(error, QStringLiteral("message"));
    if (!message.isString() || message.toString().isEmpty())
        return name;
    // A TypeError with the message "bad" gives "TypeError: bad"; with an empty message, or one
    // that is no text, the name alone has been returned above.
    return name + QStringLiteral(": ") + message.toString();
}

int CScriptHost::ErrorLine(const QJSValue& error) const
{
    // An overflow is recognised by kind and exact text together, because only then is the
    // innermost frame to be skipped. The message is read as own data, so a getter in its place
    // isn't run.
    const QJSValue message = OwnData(error, QStringLiteral("message"));
    const bool overflow = error.errorType() == QJSValue::RangeError && message.isString() &&
                          message.toString() == kStackOverflow;
    return StackLine(m_stackOf.call({error}).toString(), m_fileName, overflow);
}

QString CScriptHost::Describe(const QJSValue& error, const QStringList& trace) const
{
    if (!error.isError()) {
        // Only a primitive is shown: asking an object for its text could run the script's
        // code once more.
        const QString text = error.isObject() ? QString() : QStringLiteral(": ") + error.toString();
        return QStringLiteral("%1:%2: uncaught exception%3").arg(m_fileName).arg(TraceLine(trace, m_fileName)).arg(text);
    }
    QString text = ErrorText(error);
    // Errors made by NewError carry their status code in this property; it is shown in hexadecimal
    // after the text, as in "Error: ... (0x80020005)". A script's own error gets the same
    // treatment if it has a number there.
    const QJSValue number = OwnData(error, QStringLiteral("number"));
    if (number.isNumber())
        text += QStringLiteral(" (%1)").arg(Hex(static_cast<HRESULT>(number.toInt())));
    // The error's stack comes first because it names the place where the error was made. The trace
    // stands in when the stack has no frame in the script's file, and 0 is printed when neither
    // has one.
    int line = ErrorLine(error);
    if (line == 0)
        line = TraceLine(trace, m_fileName);
    return QStringLiteral("%1:%2: %3").arg(m_fileName).arg(line).arg(text);
}

bool CScriptHost::isPlain(const QJSValue& value) const
{
    // The bootstrap's settingsOf asks this before it lists a value's keys, since listing the keys
    // of a proxy would already run a trap. Primitives and functions are turned away first.
    if (!value.isObject() || value.isCallable())
        return false;
    // Every proxy a script makes shares one shape with the host's own, and no other object
    // does: a proxy's traps are never reached through one.
    const QJSManagedValue managed(value, m_engine.get());
    // Compares the engine's internal type of the two values, which is read without touching a
    // property of either.
    const QJSManagedValue proxy(m_proxyShape, m_engine.get());
    return !managed.jsMetaType().strictlyEquals(proxy.jsMetaType());
}

QString CScriptHost::describe(const QJSValue& value) const
{
    // The host's objects are looked for first; to the tests below, a wrapper is just another
    // object and would lose its name.
    if (CScriptObject* wrapper = Find(value))
        return QStringLiteral("[object %1]").arg(wrapper->name());
    if (value.isError())
        return ErrorText(value);
    if (value.isCallable())
        return QStringLiteral("[object Function]");
    // Empty text hands the decision back to the bootstrap's shown, which joins the elements of a
    // real array and writes "[object Object]" for the rest.
    return {};
}

CScriptObject* CScriptHost::Find(const QJSValue& value) const
{
    // The engine keeps one object for each of the host's objects while anything holds it;
    // the wrapper is kept on it, and compared as the very object, never asked anything.
    if (!value.isObject())
        return nullptr;
    // Walks through all live wrappers, so the cost of a lookup grows with their number.
    for (CScriptObject* wrapper : m_objects) {
        // For a wrapper the engine already knows, newQObject gives back the existing engine
        // object, the one that wrap defined scriptObject on. A fresh object would have no such
        // property.
        const QJSValue own = m_engine->newQObject(wrapper);
        // Asking for an own property keeps out anything a script put on a prototype under the same
        // key, and strictlyEquals on objects compares identity, which runs no conversion.
        if (own.isQObject() && own.hasOwnProperty(kScriptObjectKey) && own.property(kScriptObjectKey).strictlyEquals(value))
            return wrapper;
    }
    return nullptr;
}

// m_objects does not own its wrappers. One that is deleted without being taken out would leave a
// dangling pointer for the loop in Find.
void CScriptHost::Forget(CScriptObject* wrapper) { m_objects.erase(wrapper); }

ScriptObject CScriptHost::Inspect(const QJSValue& value)
{
    // Stays as it is for a primitive and for an object that is neither a wrapper nor bytes, so a
    // caller sees from the empty fields that there is nothing to pass on.
    ScriptObject object;
    if (!value.isObject())
        return object;
    if (CScriptObject* wrapper = Find(value)) {
        object.dispatch = wrapper->GetDispatch();
        return object;
    }
    // Only a real array is looked into (a proxy of one would run the script's traps).
    const QJSValue bytes = m_bytesOf.call({value, value.isArray()});
    // An ArrayBuffer counts as an object, the null for a refused value does not. [1, 2, 255]
    // becomes three bytes; [1, 2.5] and [256] are refused, as one element is no whole number and
    // the other is above 255.
    if (bytes.isObject())
        object.bytes = bytes.toVariant().toByteArray();
    return object;
}

QJSValue CScriptHost::NewError(HRESULT code, const QString& text)
{
    // The script sees the code as a signed number: 0x80070005 reads as -2147024891. Describe
    // converts it back for the message.
    QJSValue error = m_error.call({text, static_cast<double>(code)});
    // Made inside the host's own code: it names the page's line that called the host.
    const QStringList frames = m_stackOf.call({error}).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The innermost frames belong to the bootstrap, whose name is not the script's file, so the
    // first match is the script's line that led here. Without a match the error keeps the position
    // the engine gave it.
    for (const QString& frame : frames) {
        QString file;
        int line = 0;
        if (StackFrame(frame, file, line) && IsFile(file, m_fileName)) {
            m_place.call({error, file, line});
            break;
        }
    }
    return error;
}

QJSValue CScriptHost::mismatch(const QString& text)
{
    // Returned and not raised: the bootstrap throws it with its own throw statement. ThrowError is
    // for C++ code that is called from the script.
    return NewError(DISP_E_TYPEMISMATCH, text);
}

void CScriptHost::ThrowError(HRESULT code, const QString& text)
{
    // The exception takes effect in the script once the C++ method returns, so a caller has to
    // stop its work and return right after this; the value it returns is not used.
    m_engine->throwError(NewError(code, text));
}

void CScriptHost::ThrowInvokeError(HRESULT hr, EXCEPINFO& exception)
{
    // The code and the text both come from the helper's result, not straight from hr, so that what
    // the object reported in its EXCEPINFO can reach the script.
    const CAutomationException error = ExceptionFromInvoke(hr, exception);
    ThrowError(error.GetCode(), QString::fromStdString(error.GetDescription()));
}

QJSValue CScriptHost::Wrap(IDispatch* object, const QString& name)
{
    // The wrapper lives as long as the script's object around it: only that object's own
    // functions hold it, and the engine deletes it once they are gone. The engine's object
    // for the wrapper keeps the script's object in turn, which the script never reaches.
    auto* wrapper = new CScriptObject(*this, object, name);
    // During this call the bootstrap asks the wrapper for its name and members, defines their
    // accessors and notes the finished script object on the engine's object, where Find looks for
    // it.
    const QJSValue script = m_wrap.call({m_engine->newQObject(wrapper)});
    // No search for an earlier wrapper is made: wrapping the same object twice gives two script
    // objects that are not equal to each other, and Find knows both.
    m_objects.insert(wrapper);
    return script;
}

void CScriptHost::CallHandler(const QString& name, const QJSValueList& arguments)
{
    // The script's own function of that name (a getter in its place is never called).
    QJSValue handler = OwnData(m_engine->globalObject(), name);
    // An event without a handler is no error, so a script writes functions only for the events it
    // wants. A function held in a top-level let or const is no property of the global object and
    // is not found.
    if (!handler.isCallable())
        return;
    const QJSValue result = handler.call(arguments);
    if (result.isError()) {
        // The message starts with the handler's name, as the script's own code did not make the
        // call and its call stack would not tell which event it was.
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(Describe(result)));
        // The error stops here and does not reach the object that fired the event; the flag is
        // what makes Run report failure in the end.
        m_handlerFailed = true;
    }
}

QJSValue CScriptHost::create(const QString& progId, bool initialise)
{
    CLSID clsid;
    // Only looks the ProgID up; nothing of the class is loaded yet, so an unknown name fails
    // before the marks are asked for.
    HRESULT hr = CLSIDFromProgID(progId.toStdString(), &clsid);
    if (FAILED(hr)) {
        ThrowError(hr, QStringLiteral("Automation server can't create object: %1 (%2)")
                           .arg(progId, QString::fromStdString(DescribeHResult(hr))));
        return {};
    }
    // A page's host creates only what is marked safe for scripting, and initialises only
    // what is marked safe for initialisation.
    if (m_pageMode && !CRegistry::ClassImplements(clsid, CATID_SafeForScripting)) {
        // The marks are read from the registry ahead of CoCreateInstance, so a refused class is
        // not created first and asked afterwards.
        ThrowError(E_ACCESSDENIED, QStringLiteral("The class is not marked safe for scripting: %1").arg(progId));
        return {};
    }
    // The flag is set as soon as the script passes an initialisation object, even one without
    // properties: in page mode, new ActiveXObject(progId, {}) needs this mark as well.
    if (initialise && m_pageMode && !CRegistry::ClassImplements(clsid, CATID_SafeForInitializing)) {
        ThrowError(E_ACCESSDENIED, QStringLiteral("The class is not marked safe for initialization: %1").arg(progId));
        return {};
    }
    CComPtr<IDispatch> object;
    // Only a server that loads into this process is accepted, and IDispatch is asked for at once:
    // a class that does not offer it fails here and not at its first use.
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.Receive());
    if (FAILED(hr)) {
        ThrowError(hr, QStringLiteral("Automation server can't create object: %1 (%2)")
                           .arg(progId, QString::fromStdString(DescribeHResult(hr))));
        return {};
    }
    // The local pointer gives up its reference on return, so the wrapper has to hold one of its
    // own for as long as the script uses the object.
    return Wrap(object.Get(), progId);
}

void CScriptHost::put(const QJSValue& object, const QString& name, const QJSValue& value)
{
    // The bootstrap calls this once for each setting, in the order of the object's own keys. A
    // value that is no wrapper is passed over without an error.
    if (CScriptObject* wrapper = Find(object))
        wrapper->put(name, value);
}

QJSValue CScriptHost::UnknownNameError(const QString& name)
{
    // Builds the error without raising it, so the caller chooses whether and when the script gets
    // to see it.
    return NewError(DISP_E_UNKNOWNNAME, QStringLiteral("Object doesn't support this property or method: %1").arg(name));
}

void CScriptHost::connect(const QJSValue& object, const QString& prefix)
{
    // The script passes any value it likes here. A plain object, or one that merely inherits from
    // a wrapper, is not the wrapper itself and ends in a type mismatch, 0x80020005.
    CScriptObject* wrapper = Find(object);
    if (!wrapper) {
        ThrowError(DISP_E_TYPEMISMATCH, QStringLiteral("ConnectObject needs an object made by ActiveXObject"));
        return;
    }
    wrapper->Connect(prefix);
}

void CScriptHost::collectGarbage()
{
    // The three steps depend on their order: the collection gives up wrappers the script no longer
    // holds, the events finish deletions that were put off, and only then can modules without
    // objects be unloaded.
    m_engine->collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CoFreeUnusedLibraries();
}

void CScriptHost::log(const QString& text)
{
    // fputs takes the text as it is, so a percent sign in a script's output has no special
    // meaning.
    std::fputs(qPrintable(text), stdout);
    std::fputc('\n', stdout);
    // Errors go to stderr; flushing each line keeps the two streams in order when both end up in
    // one file or pipe, where stdout would otherwise be held back.
    std::fflush(stdout);
}
