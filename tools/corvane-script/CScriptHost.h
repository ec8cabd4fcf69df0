#pragma once
// The script host: a JavaScript engine in which new ActiveXObject(progId) makes any
// registered class and binds its members by name. console.log prints to standard output;
// ConnectObject(obj, prefix) sends events to the functions prefix + event name;
// CollectGarbage() releases objects nothing refers to any more and unloads the modules
// they leave unused.
//
// As a web page's host (page mode) it creates only classes registered as safely
// scriptable and initialises them from data only when they are safely initialisable;
// anything else is refused with E_ACCESSDENIED.
//
// A script reaches an object only through its members: nothing it does through the
// language (replacing built-ins, accessors on prototypes, proxies handed over) reaches the
// host's own objects, and no text it can read shows where anything lies in memory. The
// host runs none of the script's code on the script's behalf: it takes the script's values
// as they are (no conversion, getter or trap), and knows its own objects by identity.
#include "ScriptValues.h"
#include "platform/com/IDispatch.h"

#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QStringList>
#include <set>
#include <memory>

class CScriptObject;

class CScriptHost : public QObject
{
    Q_OBJECT
public:
    explicit CScriptHost(bool pageMode);
    ~CScriptHost() override;

    // Runs the script, then the promise jobs it left; false after an uncaught error, or a
    // rejection that nothing handled (printed to standard error).
    bool Run(const QString& fileName, const QString& source);

    QJSEngine& Engine() { return *m_engine; }
    // Throws an Error with the status code and text into the running script.
    void ThrowError(HRESULT code, const QString& text);
    // The Error thrown for a failed Invoke (the exception's code and text when it has one).
    void ThrowInvokeError(HRESULT hr, EXCEPINFO& exception);
    // The script's object around a new wrapper of the object (name as CScriptObject takes it).
    QJSValue Wrap(IDispatch* object, const QString& name = {});
    // What the host sees of an object the script passed: the object behind one of its own
    // wrappers, else the bytes of an ArrayBuffer or of a plain array of byte values. Looking
    // runs none of the script's code.
    ScriptObject Inspect(const QJSValue& value);
    // An uncaught error as "file:line: text (code)", at the line of the running script;
    // trace: where the engine caught it, for a value that is no Error.
    QString Describe(const QJSValue& error, const QStringList& trace = {}) const;
    // Calls the script's global function name, if there is one; an error it throws is
    // printed and makes the run fail.
    void CallHandler(const QString& name, const QJSValueList& arguments);

    // Called by the host's own script code only: a script never reaches this object. The
    // objects it passes are the script's values as they are, looked at only by identity.
    Q_INVOKABLE QJSValue create(const QString& progId, bool initialise);
    Q_INVOKABLE void put(const QJSValue& object, const QString& name, const QJSValue& value);
    Q_INVOKABLE void connect(const QJSValue& object, const QString& prefix);
    Q_INVOKABLE void collectGarbage();
    Q_INVOKABLE void log(const QString& text);
    // An object that is neither a proxy nor a function, whose own properties can be looked
    // at without running anything of the script's.
    Q_INVOKABLE bool isPlain(const QJSValue& value) const;
    // The type mismatch error with the text, for the host's script code to throw.
    Q_INVOKABLE QJSValue mismatch(const QString& text);
    // A real array (no proxy of one).
    Q_INVOKABLE bool isArray(const QJSValue& value) const { return value.isArray(); }
    // The text the host shows for an object without asking it: one of its own objects' name,
    // an Error's own name and message, "[object Function]"; "" for any other object.
    Q_INVOKABLE QString describe(const QJSValue& value) const;

    // An Error with the status code in number and the text in description.
    QJSValue NewError(HRESULT code, const QString& text);
    // The error of a name the object does not have (returned, for the caller to throw).
    QJSValue UnknownNameError(const QString& name);
    // A wrapper going away (the engine collected the script's object) is no longer found.
    void Forget(CScriptObject* wrapper);

private:
    // The wrapper whose script object is this very value; null for anything else.
    CScriptObject* Find(const QJSValue& value) const;
    // An own data property of a value that is no proxy; undefined when there is none.
    QJSValue OwnData(const QJSValue& value, const QString& key) const;
    // A genuine Error's text as "name: message" from what it holds itself; "" for any other value.
    QString ErrorText(const QJSValue& error) const;
    // The line of the script's file at which a genuine Error arose (0 when none of its frames lies there).
    int ErrorLine(const QJSValue& error) const;
    // Runs the promise jobs until none is left.
    void RunJobs();
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool m_pageMode;
    bool m_handlerFailed = false;
    std::unique_ptr<QJSEngine> m_engine;
    QJSValue m_wrap;
    QJSValue m_bytesOf;
    QJSValue m_error;
    QJSValue m_place;
    QJSValue m_ownData;
    QJSValue m_stackOf;
    QJSValue m_unhandled;
    QJSValue m_proxyShape; // what every proxy the script can make shares
    QString m_fileName;
    std::set<CScriptObject*> m_objects;
    int m_delivered = 0;
};
