#pragma once
// A registered class's object as the script sees it: members found by name through
// GetIDsOfNames and called through Invoke. The host gives the script an object of its own
// for it (members as accessors, any other name through a proxy) so that obj.Name reads,
// obj.Name = v writes and obj.Name(...) calls; only that object's own functions hold the
// wrapper, the script never does. A failure is thrown into
// the script as an Error with the status code in number and the text in description.
// Its name (the ProgID it was made by, else its interface's name) is what it shows as a
// string: "[object QVD2CO.QVD]".
#include "platform/com/CComPtr.h"
#include "platform/com/IConnectionPoint.h"
#include "platform/com/IDispatch.h"
#include "platform/com/ITypeInfo.h"

#include <QJSValue>
#include <QObject>
#include <QStringList>
#include <QVariantList>

class CScriptHost;

class CScriptObject : public QObject
{
    Q_OBJECT
public:
    // Takes a reference of its own on object; name empty: the name of its interface.
    CScriptObject(CScriptHost& host, IDispatch* object, const QString& name = {});
    ~CScriptObject() override;

    IDispatch* GetDispatch() const { return m_object.Get(); }

    // "method", "property" or "" when the object has no member of the name.
    Q_INVOKABLE QString kindOf(const QString& name);
    Q_INVOKABLE QString name() const { return m_name; }
    // The names of the object's members as its type information lists them, each once
    // (none without type information); one at a time, so that no list passes through
    // anything a script could have changed.
    Q_INVOKABLE int memberCount() const { return static_cast<int>(m_members.size()); }
    Q_INVOKABLE QString memberName(int index) const { return m_members.value(index); }
    Q_INVOKABLE QJSValue get(const QString& name);
    Q_INVOKABLE void put(const QString& name, const QJSValue& value);
    Q_INVOKABLE QJSValue call(const QString& name, const QJSValue& arguments);

    // Events go to the script's functions named prefix + event name.
    void Connect(const QString& prefix);

private:
    // The member's dispatch identifier; false when the object has no member of the name
    // (a name holding a null character names none).
    bool IdOf(const QString& name, DISPID& id) const;
    // The member's dispatch identifier; throws the unknown-name error when there is none.
    bool Lookup(const QString& name, DISPID& id);
    QJSValue Invoke(const QString& name, WORD16 flags, const QJSValue& arguments, const QJSValue* putValue);

    // Stops the events going to the sink.
    void Disconnect();

    CScriptHost& m_host;
    CComPtr<IDispatch> m_object;
    QString m_name;
    QStringList m_members;
    CComPtr<IConnectionPoint> m_point;
    std::uint32_t m_cookie = 0;
    CComPtr<IDispatch> m_sink;
    CComPtr<ITypeInfo> m_events; // names the events the sink receives
};
