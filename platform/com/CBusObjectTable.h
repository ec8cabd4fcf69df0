#pragma once
// The objects a process has exported on the link and how a call reaches them. Each object
// answers only the peer it was handed to, under a path drawn at random (no peer finds
// another's object by counting); a class object answers anyone, as anyone on the bus may
// create objects of their own. It needs no bus: CBusLink hands it the bus's messages, and
// the dispatch can be driven as it stands.
#include "CBusLink.h"
#include "CComPtr.h"
#include "ComApi.h"

#include <QString>
#include <QVariantList>
#include <map>
#include <vector>

class CORVANE_COM_API CBusObjectTable
{
public:
    // Every exported object lives under this path; the link's own members (QueryInterface,
    // Release) come under this interface.
    static QString RootPath();
    static QString ObjectInterface();

    // How an interface crosses the link; registering again replaces it.
    void RegisterInterface(REFIID iid, CBusProxyMaker proxy, CBusStub stub);
    bool IsInterfaceRegistered(REFIID iid) const;
    // The proxy maker of iid; null when the link cannot carry it.
    const CBusProxyMaker* ProxyMaker(REFIID iid) const;
    // The interfaces the link carries, in a fixed order.
    std::vector<IID> Interfaces() const;

    // Exports the object to peer (a unique bus name) under a new path of its own; empty
    // (nothing exported) without an object or a peer.
    QString Export(IUnknown* object, const QString& peer);
    // A class object under a fixed path of the root; false when the path is no such path
    // or is taken.
    bool ExportClassObject(const QString& path, IUnknown* object);
    void Revoke(const QString& path);
    // The object under path; null when there is none.
    IUnknown* Find(const QString& path) const;
    // What peer held, taken out of the table: released by the caller once the table is
    // consistent again (a release may call back into the link).
    std::vector<CComPtr<IUnknown>> TakePeer(const QString& peer);

    // Answers sender's call of member of interface on the object under path: its status
    // code, and in out what the stub answered after it. A call from any peer but the
    // object's own is refused with E_ACCESSDENIED and reaches nothing; no object under
    // the path gives RPC_E_DISCONNECTED.
    HRESULT Handle(const QString& sender, const QString& path, const QString& interface, const QString& member,
                   const QVariantList& in, QVariantList& out);

private:
    struct InterfaceEntry
    {
        CBusProxyMaker proxy;
        CBusStub stub;
    };
    struct ExportEntry
    {
        CComPtr<IUnknown> object;
        QString peer; // empty: a class object, kept until revoked
    };
    std::map<IID, InterfaceEntry> m_interfaces;
    std::map<QString, IID> m_interfaceIds;
    std::map<QString, ExportEntry> m_exports;
};
