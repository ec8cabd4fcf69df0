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
// host's own objects, and no text it can read shows where anything lies in memory.
#include "ScriptValues.h"
#include "platform/com/IDispatch.h"

#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

class CScriptObject;

class CScriptHost : public QObject
{
    Q_OBJECT
public:
    explicit CScriptHost(bool pageMode);
    ~CScriptHost() override;

    // Runs the script; false after an uncaught error (printed to standard error).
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
    // An uncaught error as "file:line: text (code)", at the line of the running script.
    QString Describe(const QJSValue& error) const;
    // Calls the script's global function name, if there is one; an error it throws is
    // printed and makes the run fail.
    void CallHandler(const QString& name, const QJSValueList& arguments);

    // Called by the host's own script code only: a script never reaches this object, and it
    // names the objects it made by their numbers.
    Q_INVOKABLE QJSValue create(const QString& progId, bool initialise);
    Q_INVOKABLE void put(double number, const QString& name, const QJSValue& value);
    Q_INVOKABLE void connect(double number, const QString& prefix);
    Q_INVOKABLE void collectGarbage();
    Q_INVOKABLE void log(const QString& text);

    // An Error with the status code in number and the text in description.
    QJSValue NewError(HRESULT code, const QString& text);
    // The error of a name the object does not have (returned, for the caller to throw).
    QJSValue UnknownNameError(const QString& name);
    // A wrapper going away (the engine collected the script's object) is no longer found by its number.
    void Forget(qint64 number);

private:
    CScriptObject* Find(double number) const;

    bool m_pageMode;
    bool m_handlerFailed = false;
    std::unique_ptr<QJSEngine> m_engine;
    QJSValue m_wrap;
    QJSValue m_numberOf;
    QJSValue m_bytesOf;
    QJSValue m_error;
    QString m_fileName;
    std::map<qint64, QPointer<CScriptObject>> m_objects;
};
