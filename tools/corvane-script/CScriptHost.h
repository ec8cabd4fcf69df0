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
#include "platform/com/IDispatch.h"

#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <memory>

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
    QJSValue Wrap(IDispatch* object);
    // The object behind a value the host wrapped; null for any other value.
    IDispatch* Unwrap(const QJSValue& value);
    // An uncaught error as "file:line: text (code)", at the line of the running script.
    QString Describe(const QJSValue& error) const;
    // Calls the script's global function name, if there is one; an error it throws is
    // printed and makes the run fail.
    void CallHandler(const QString& name, const QJSValueList& arguments);

    Q_INVOKABLE QJSValue create(const QString& progId, const QJSValue& initialisation);
    // The error of a name the object does not have (returned, for the script to throw).
    Q_INVOKABLE QJSValue unknownNameError(const QString& name);
    Q_INVOKABLE void connect(QObject* object, const QString& prefix);
    Q_INVOKABLE void collectGarbage();
    Q_INVOKABLE void log(const QString& text);

private:
    bool m_pageMode;
    bool m_handlerFailed = false;
    std::unique_ptr<QJSEngine> m_engine;
    QJSValue m_wrap;
    QJSValue m_unwrap;
    QString m_fileName;
};
