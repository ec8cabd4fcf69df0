#pragma once
// A registered class's object as the script sees it: members found by name through
// GetIDsOfNames and called through Invoke. The host puts a proxy around it so that
// obj.Name reads, obj.Name = v writes and obj.Name(...) calls. A failure is thrown into
// the script as an Error with the status code in number and the text in description.
#include "platform/com/IConnectionPoint.h"
#include "platform/com/IDispatch.h"

#include <QJSValue>
#include <QObject>
#include <QVariantList>

class CScriptHost;

class CScriptObject : public QObject
{
    Q_OBJECT
public:
    // Takes a reference of its own on object.
    CScriptObject(CScriptHost& host, IDispatch* object);
    ~CScriptObject() override;

    IDispatch* GetDispatch() const { return m_object; }

    // "method", "property" or "" when the object has no member of the name.
    Q_INVOKABLE QString kindOf(const QString& name);
    Q_INVOKABLE QJSValue get(const QString& name);
    Q_INVOKABLE void put(const QString& name, const QJSValue& value);
    Q_INVOKABLE QJSValue call(const QString& name, const QJSValue& arguments);

    // Events go to the script's functions named prefix + event name.
    void Connect(const QString& prefix);

private:
    // The member's dispatch identifier; throws the unknown-name error when there is none.
    bool Lookup(const QString& name, DISPID& id);
    QJSValue Invoke(const QString& name, WORD16 flags, const QJSValue& arguments, const QJSValue* putValue);

    CScriptHost& m_host;
    IDispatch* m_object;
    IConnectionPoint* m_point = nullptr;
    std::uint32_t m_cookie = 0;
    IDispatch* m_sink = nullptr;
    ITypeInfo* m_events = nullptr; // names the events the sink receives
};
