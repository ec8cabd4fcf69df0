#include "CBusLink.h"

#include "CBusObjectTable.h"
#include "CComPtr.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

const IID IID_IBusProxy = GUID::FromText("{6C1E52A0-3B7D-4E0B-9A52-1D0C4F0E7A30}");

namespace {

constexpr int kDefaultCallTimeoutMs = 20000;

struct PeerWatch
{
    QString service;
    std::function<void()> onGone;
};

QDBusConnection Bus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A connection made in the main thread holds back what arrives until the main loop
    // has turned once, and then hands on what it held and what arrives meanwhile in no
    // sure order: a peer's update could come after its close. That first turn is let
    // happen now, before anything is sent, so calls come in the order peers sent them.
    static bool started = false;
    QCoreApplication* application = QCoreApplication::instance();
    if (!started && application && QThread::currentThread() == application->thread()) {
        started = true;
        // The application's call posts the connection's own; both run here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    return bus;
}

// The process's end of the bus: the calls that reach its exported objects, answered in the
// main thread (the bus may hand a message over in a thread of its own: it is passed on),
// and the watches of the peers.
class ObjectTable : public QDBusVirtualObject
{
public:
    CBusObjectTable objects;
    std::map<int, PeerWatch> watches;
    QDBusServiceWatcher watcher;
    int nextWatch = 1;
    bool registered = false;
    int callTimeout = kDefaultCallTimeoutMs;
    int questionDelay = QuestionDelayOfEnvironment();
    // The call a stub runs for, while it runs, and whether the stub took its answer over.
    const QDBusMessage* current = nullptr;
    bool deferred = false;

    ObjectTable()
    {
        watcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, this,
                         [this](const QString& service) { OnPeerGone(service); });
    }

    bool Register()
    {
        if (registered)
            return true;
        if (!CBusLink::IsAvailable())
            return false;
        watcher.setConnection(Bus());
        registered = Bus().registerVirtualObject(CBusObjectTable::RootPath(), this, QDBusConnection::SubPath);
        return registered;
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        // In the main thread at once, keeping the order of what comes from the bus.
        if (QThread::currentThread() == thread())
            Dispatch(message);
        else
            QMetaObject::invokeMethod(this, [this, message] { Dispatch(message); }, Qt::QueuedConnection);
        return true;
    }

    void Watch(const QString& service)
    {
        if (!service.isEmpty() && !watcher.watchedServices().contains(service))
            watcher.addWatchedService(service);
    }

    void OnPeerGone(const QString& service)
    {
        watcher.removeWatchedService(service);
        // What the peer held is let go; its objects' users hear of the end.
        std::vector<CComPtr<IUnknown>> released = objects.TakePeer(service);
        std::vector<std::function<void()>> gone;
        for (auto it = watches.begin(); it != watches.end();) {
            if (it->second.service == service) {
                gone.push_back(std::move(it->second.onGone));
                it = watches.erase(it);
            } else {
                ++it;
            }
        }
        released.clear();
        for (auto& onGone : gone)
            onGone();
    }

private:
    static int QuestionDelayOfEnvironment()
    {
        const char* text = std::getenv("CORVANE_BUS_QUESTION_DELAY_MS");
        if (!text || !*text)
            return 0;
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        return *end == 0 && value > 0 && value <= std::numeric_limits<int>::max() ? static_cast<int>(value) : 0;
    }

    void Dispatch(const QDBusMessage& message)
    {
        QVariantList out;
        HRESULT hr = E_FAIL;
        // A stub may run the event loop (a user's answer), which hands on further calls.
        const QDBusMessage* outer = std::exchange(current, &message);
        const bool outerDeferred = std::exchange(deferred, false);
        try {
            // The bus daemon names the sender: no peer can pass for another.
            hr = objects.Handle(message.service(), message.path(), message.interface(), message.member(),
                                message.arguments(), out);
        } catch (...) {
            // No exception crosses the link: the caller gets a failure.
            hr = E_FAIL;
            out.clear();
        }
        const bool answered = std::exchange(deferred, outerDeferred);
        current = outer;
        if (message.isReplyRequired() && !answered) {
            QVariantList reply{static_cast<int>(hr)};
            reply += out;
            Bus().send(message.createReply(reply));
        }
    }
};

ObjectTable& Table()
{
    // Lives as long as the process: objects may be released by the bus's last messages.
    static ObjectTable* table = new ObjectTable;
    return *table;
}

HRESULT StatusOfError(const QDBusMessage& reply)
{
    const QString name = reply.errorName();
    if (name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        name == QLatin1String("org.freedesktop.DBus.Error.Timeout") ||
        name == QLatin1String("org.freedesktop.DBus.Error.TimedOut"))
        return RPC_E_TIMEOUT;
    return RPC_E_DISCONNECTED;
}

// The answer a stub took over: sent once, or a failure when dropped unsent.
class DeferredReply
{
public:
    explicit DeferredReply(QDBusMessage call) : m_call(std::move(call)) {}
    ~DeferredReply() { Send(RPC_E_DISCONNECTED, {}); }
    DeferredReply(const DeferredReply&) = delete;
    DeferredReply& operator=(const DeferredReply&) = delete;

    void Send(HRESULT hr, const QVariantList& out)
    {
        if (std::exchange(m_sent, true) || !CBusLink::IsAvailable())
            return;
        QVariantList reply{static_cast<int>(hr)};
        reply += out;
        Bus().send(m_call.createReply(reply));
    }

private:
    QDBusMessage m_call;
    bool m_sent = false;
};

enum class Owner { Has, None, Unknown };

// What the bus says of the name's owner; Unknown when the question failed or timed out.
Owner AskOwner(const QString& busName, QString* owner)
{
    owner->clear();
    if (!CBusLink::IsAvailable())
        return Owner::Unknown;
    // The tests' delay holds back questions about processes (unique names) only.
    const int delay = busName.startsWith(':') ? Table().questionDelay : 0;
    if (delay >= CBusLink::CallTimeout())
        return Owner::Unknown;
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ask.setArguments({busName});
    const QDBusMessage reply = Bus().call(ask, QDBus::Block, CBusLink::CallTimeout() - delay);
    if (delay > 0)
        QThread::msleep(static_cast<unsigned long>(delay));
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1) {
        *owner = reply.arguments()[0].toString();
        return owner->isEmpty() ? Owner::Unknown : Owner::Has;
    }
    if (reply.type() == QDBusMessage::ErrorMessage &&
        reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return Owner::None;
    return Owner::Unknown;
}

} // namespace

CBusRemoteObject::~CBusRemoteObject()
{
    QDBusMessage release =
        QDBusMessage::createMethodCall(m_ref.service, m_ref.path, CBusObjectTable::ObjectInterface(), "Release");
    release.setAutoStartService(false);
    if (CBusLink::IsAvailable())
        Bus().send(release);
}

HRESULT CBusRemoteObject::Call(REFIID iid, const QString& member, const QVariantList& in, QVariantList* out,
                               int timeoutMs) const
{
    if (out)
        out->clear();
    if (!CBusLink::IsAvailable())
        return RPC_E_DISCONNECTED;
    QDBusMessage call = QDBusMessage::createMethodCall(m_ref.service, m_ref.path, CBusLink::InterfaceName(iid), member);
    call.setArguments(in);
    call.setAutoStartService(false);
    const QDBusMessage reply = Bus().call(call, QDBus::Block, timeoutMs < 0 ? CBusLink::CallTimeout() : timeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return StatusOfError(reply);
    QVariantList answer = reply.arguments();
    if (reply.type() != QDBusMessage::ReplyMessage || answer.isEmpty() ||
        answer[0].metaType() != QMetaType::fromType<int>())
        return RPC_E_SERVERFAULT;
    const HRESULT hr = answer[0].toInt();
    if (out) {
        answer.removeFirst();
        *out = std::move(answer);
    }
    return hr;
}

void CBusRemoteObject::Post(REFIID iid, const QString& member, const QVariantList& in) const
{
    if (!CBusLink::IsAvailable())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(m_ref.service, m_ref.path, CBusLink::InterfaceName(iid), member);
    call.setArguments(in);
    call.setAutoStartService(false);
    Bus().send(call);
}

bool CBusLink::IsAvailable()
{
    // Without an address the platform's library would try to start a bus of its own.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address || !QCoreApplication::instance())
        return false;
    return Bus().isConnected();
}

QString CBusLink::UniqueName()
{
    return IsAvailable() ? Bus().baseService() : QString();
}

QString CBusLink::InterfaceName(REFIID iid)
{
    // A bus interface name: letters and digits after a dot, never a digit first.
    QString hex;
    for (const char c : StringFromGUID(iid)) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            hex += QChar(c);
    }
    return QStringLiteral("org.corvane.Com.I") + hex;
}

CBusObjectTable& CBusLink::Objects()
{
    return Table().objects;
}

void CBusLink::RegisterInterface(REFIID iid, CBusProxyMaker proxy, CBusStub stub)
{
    Table().objects.RegisterInterface(iid, std::move(proxy), std::move(stub));
}

bool CBusLink::IsInterfaceRegistered(REFIID iid)
{
    return Table().objects.IsInterfaceRegistered(iid);
}

CBusObjectRef CBusLink::Export(IUnknown* object, const QString& peer)
{
    ObjectTable& table = Table();
    if (!object || !table.Register())
        return {};
    // A proxy handed on names the object where it lives.
    const CBusObjectRef remote = RefOf(object);
    if (!remote.IsNull())
        return remote;
    const QString path = table.objects.Export(object, peer);
    if (path.isEmpty())
        return {};
    table.Watch(peer);
    return {Bus().baseService(), path};
}

HRESULT CBusLink::ExportClassObject(const QString& busName, const QString& path, IUnknown* object)
{
    ObjectTable& table = Table();
    if (!object || !path.startsWith(CBusObjectTable::RootPath() + "/"))
        return E_INVALIDARG;
    if (!table.Register())
        return RPC_E_DISCONNECTED;
    if (!table.objects.ExportClassObject(path, object))
        return CO_E_OBJISREG;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = Bus().interface()->registerService(
        busName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        table.objects.Revoke(path);
        return CO_E_OBJISREG;
    }
    return S_OK;
}

void CBusLink::RevokeClassObject(const QString& busName, const QString& path)
{
    ObjectTable& table = Table();
    if (IsAvailable())
        Bus().interface()->unregisterService(busName);
    table.objects.Revoke(path);
}

HRESULT CBusLink::Import(const CBusObjectRef& ref, REFIID iid, void** object, bool ask)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (ref.IsNull())
        return S_OK;
    ObjectTable& table = Table();
    if (ref.service == UniqueName()) {
        IUnknown* local = table.objects.Find(ref.path);
        if (!local)
            return RPC_E_DISCONNECTED;
        return local->QueryInterface(iid, object);
    }
    auto remote = std::make_shared<CBusRemoteObject>(ref);
    if (ask)
        return QueryRemote(remote, iid, object);
    const CBusProxyMaker* maker = table.objects.ProxyMaker(iid);
    if (!maker)
        return E_NOINTERFACE;
    *object = (*maker)(std::move(remote));
    return *object ? S_OK : E_OUTOFMEMORY;
}

HRESULT CBusLink::QueryRemote(const std::shared_ptr<CBusRemoteObject>& remote, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    ObjectTable& table = Table();
    const CBusProxyMaker* maker = table.objects.ProxyMaker(iid);
    if (iid != IID_IUnknown && !maker)
        return E_NOINTERFACE;
    QDBusMessage ask = QDBusMessage::createMethodCall(remote->Ref().service, remote->Ref().path,
                                                      CBusObjectTable::ObjectInterface(), "QueryInterface");
    ask.setArguments({QString::fromStdString(StringFromGUID(iid))});
    ask.setAutoStartService(false);
    if (!IsAvailable())
        return RPC_E_DISCONNECTED;
    const QDBusMessage reply = Bus().call(ask, QDBus::Block, CallTimeout());
    if (reply.type() == QDBusMessage::ErrorMessage)
        return StatusOfError(reply);
    if (reply.arguments().isEmpty())
        return RPC_E_SERVERFAULT;
    const HRESULT hr = reply.arguments()[0].toInt();
    if (FAILED(hr))
        return hr;
    if (iid == IID_IUnknown) {
        // Any proxy of the object stands for its identity; the first interface will do.
        for (const IID& known : table.objects.Interfaces()) {
            QDBusMessage probe = ask;
            probe.setArguments({QString::fromStdString(StringFromGUID(known))});
            const QDBusMessage answer = Bus().call(probe, QDBus::Block, CallTimeout());
            if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() &&
                SUCCEEDED(answer.arguments()[0].toInt())) {
                *object = (*table.objects.ProxyMaker(known))(remote);
                return *object ? S_OK : E_OUTOFMEMORY;
            }
        }
        return E_NOINTERFACE;
    }
    *object = (*maker)(remote);
    return *object ? S_OK : E_OUTOFMEMORY;
}

CBusObjectRef CBusLink::RefOf(IUnknown* object)
{
    CComPtr<IBusProxy> proxy;
    if (!object || FAILED(object->QueryInterface(IID_IBusProxy, proxy.Receive())) || !proxy)
        return {};
    return proxy->GetObjectRef();
}

void CBusLink::Flush()
{
    // Messages leave in the order sent: the answer to a later call means they are out.
    if (IsAvailable())
        NameOwner(QStringLiteral("org.freedesktop.DBus"));
}

QString CBusLink::NameOwner(const QString& busName)
{
    QString owner;
    AskOwner(busName, &owner);
    return owner;
}

bool CBusLink::HasNoOwner(const QString& busName)
{
    QString owner;
    return AskOwner(busName, &owner) == Owner::None;
}

CBusReply CBusLink::DeferReply()
{
    ObjectTable& table = Table();
    if (!table.current || !table.current->isReplyRequired() || table.deferred)
        return {};
    table.deferred = true;
    auto reply = std::make_shared<DeferredReply>(*table.current);
    return [reply](HRESULT hr, const QVariantList& out) { reply->Send(hr, out); };
}

void CBusLink::SetQuestionDelay(int milliseconds)
{
    Table().questionDelay = std::max(0, milliseconds);
}

int CBusLink::WatchPeer(const QString& service, std::function<void()> onGone)
{
    ObjectTable& table = Table();
    if (!table.Register())
        return 0;
    const int watch = table.nextWatch++;
    table.watches[watch] = PeerWatch{service, std::move(onGone)};
    table.Watch(service);
    // Gone before the watch began (the bus says the name has no owner; a question it
    // did not answer says nothing): told from the event loop all the same.
    if (HasNoOwner(service))
        QMetaObject::invokeMethod(&table, [&table, service] { table.OnPeerGone(service); }, Qt::QueuedConnection);
    return watch;
}

void CBusLink::Unwatch(int watch)
{
    Table().watches.erase(watch);
}

int CBusLink::CallTimeout()
{
    return Table().callTimeout;
}

void CBusLink::SetCallTimeout(int milliseconds)
{
    Table().callTimeout = milliseconds > 0 ? milliseconds : kDefaultCallTimeoutMs;
}
