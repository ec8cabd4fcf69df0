#pragma once
// The link between processes: objects of one program called from another over the D-Bus
// session bus. Each process exports the objects it hands to others (one path each, a
// reference held until the other side releases it or its process ends; only that side
// reaches the object) and calls the objects others handed to it through proxies. A call
// names the interface by its identifier; what each interface's methods carry is told to
// the link once per interface (a proxy maker for the caller's side, a stub for the
// server's side). Every call waits for its answer at most CallTimeout() (a call that waits
// for a user's answer, at most until the server leaves the bus): a server that has ended
// or hangs gives the caller an error, never a hang. Calls are answered in the process's
// main thread, while its event loop runs, or later by a stub that took its answer over
// (DeferReply); a notification (Post) waits for no answer. A peer has gone only when the
// bus says so.
#include "ComApi.h"
#include "GUID.h"
#include "IUnknown.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class CBusObjectTable;

// Where an exported object lives: the unique bus name of its process and its path.
struct CORVANE_COM_API CBusObjectRef
{
    QString service;
    QString path;
    bool IsNull() const { return service.isEmpty() || path.isEmpty(); }
};

// The remote object behind one or more proxies; the last proxy's end releases it.
class CORVANE_COM_API CBusRemoteObject
{
public:
    explicit CBusRemoteObject(CBusObjectRef ref) : m_ref(std::move(ref)) {}
    ~CBusRemoteObject();
    CBusRemoteObject(const CBusRemoteObject&) = delete;
    CBusRemoteObject& operator=(const CBusRemoteObject&) = delete;

    const CBusObjectRef& Ref() const { return m_ref; }
    // A method of the interface; out: what the stub answered after its status code.
    // timeoutMs: the longest the answer is awaited, the link's CallTimeout() when negative,
    // CBusLink::kNoTimeout for a call that waits for a user (it still ends with an error
    // when the server leaves the bus).
    HRESULT Call(REFIID iid, const QString& member, const QVariantList& in, QVariantList* out = nullptr,
                 int timeoutMs = -1) const;
    // A notification: sent, no answer awaited.
    void Post(REFIID iid, const QString& member, const QVariantList& in) const;

private:
    CBusObjectRef m_ref;
};

// What the server's side of an interface does with a call: the object's interface
// (already asked for iid), the member, its arguments; out receives the answer after the
// status code. peer: the caller's bus name (objects handed back are exported to it).
using CBusStub = std::function<HRESULT(IUnknown* object, const QString& member, const QVariantList& in,
                                       QVariantList& out, const QString& peer)>;
// The answer to a call a stub took over (CBusLink::DeferReply): the status and what follows
// it, sent once; later calls do nothing.
using CBusReply = std::function<void(HRESULT hr, const QVariantList& out)>;
// A new proxy of the interface for a remote object, with one reference.
using CBusProxyMaker = std::function<IUnknown*(std::shared_ptr<CBusRemoteObject> remote)>;

// Asked of a proxy, it tells where its object lives.
struct CORVANE_COM_API IBusProxy : IUnknown
{
    virtual CBusObjectRef GetObjectRef() const = 0;

protected:
    ~IBusProxy() = default;
};
extern CORVANE_COM_API const IID IID_IBusProxy;

class CORVANE_COM_API CBusLink
{
public:
    // A call's timeout that waits as long as the server takes (the bus's own infinity).
    static constexpr int kNoTimeout = 0x7fffffff;

    // Whether a session bus is reachable (DBUS_SESSION_BUS_ADDRESS set and answering).
    static bool IsAvailable();
    // This process's unique name on the bus; empty without one.
    static QString UniqueName();

    // How an interface crosses the link; registering again replaces it.
    static void RegisterInterface(REFIID iid, CBusProxyMaker proxy, CBusStub stub);
    static bool IsInterfaceRegistered(REFIID iid);

    // Exports the object to the peer: the reference the peer's proxy stands for, which
    // answers no other peer. A null object or peer gives a null reference.
    static CBusObjectRef Export(IUnknown* object, const QString& peer);
    // Exports a class object under a fixed path and a well-known bus name, for anyone on
    // the bus; CO_E_OBJISREG when the name has an owner already.
    static HRESULT ExportClassObject(const QString& busName, const QString& path, IUnknown* object);
    static void RevokeClassObject(const QString& busName, const QString& path);
    // The interface iid of the object the reference names: the object itself when this
    // process exported it, else a proxy (E_NOINTERFACE when the link cannot carry iid).
    // ask: whether the object is asked for the interface first; a reference handed over as
    // that interface needs no asking, and a server answering a call must not ask (its
    // caller waits for the answer and cannot answer back).
    static HRESULT Import(const CBusObjectRef& ref, REFIID iid, void** object, bool ask = true);
    // Another interface of the remote object: a new proxy sharing it, when the object has
    // the interface and the link can carry it.
    static HRESULT QueryRemote(const std::shared_ptr<CBusRemoteObject>& remote, REFIID iid, void** object);
    // Where the proxy's object lives; null when object is no proxy.
    static CBusObjectRef RefOf(IUnknown* object);

    // Waits (bounded) until what this process sent before has left it: a program that
    // ends right after telling its peers makes sure they hear it.
    static void Flush();

    // The owner of a well-known name; empty when it has none or the bus did not say.
    static QString NameOwner(const QString& busName);
    // Whether the bus said the name has no owner: a question that failed or timed out
    // says nothing, and a unique name that lost its owner never gets one again.
    static bool HasNoOwner(const QString& busName);
    // Calls onGone once when the process with this unique name leaves the bus (the bus's
    // signal that the name lost its owner, or its answer that it has none when the watch
    // begins); nothing else ends a watch. The answer identifies the watch for Unwatch.
    static int WatchPeer(const QString& service, std::function<void()> onGone);
    // In a stub, while it handles a call that awaits an answer: the answer is the
    // returned function's to send, once the outcome is known (a user's decision), and
    // not the stub's status. A reply dropped unsent answers RPC_E_DISCONNECTED. Null
    // outside such a call.
    static CBusReply DeferReply();
    // For the tests of a slow bus: the bus's answers to questions about names are held
    // back this long (0: not at all); one held back longer than the call timeout is a
    // question that timed out. Also set by CORVANE_BUS_QUESTION_DELAY_MS.
    static void SetQuestionDelay(int milliseconds);
    static void Unwatch(int watch);

    // The longest a call waits for its answer, in milliseconds.
    static int CallTimeout();
    static void SetCallTimeout(int milliseconds);

    // The bus's interface name of an interface identifier and back.
    static QString InterfaceName(REFIID iid);

    // This process's exported objects and the interfaces the link carries; the bus's
    // calls reach them through it.
    static CBusObjectTable& Objects();
};
