/*
 * Publishes class objects on the session bus and finds those that other programs publish. Bus name
 * and object path are both derived from the CLSID, so server and client arrive at the same address
 * without exchanging anything. Registration exports the object and keeps its address under a
 * cookie, which revocation needs to withdraw it. Activation looks up the owner of the name, starts
 * the class's program if there is none, polls until the name appears, and then imports the object
 * from that owner. Both directions first put the standard interfaces on the link.
 */
#include "ComLocalServer.h"

#include "CBusLink.h"
#include "CClassFactoryProxy.h"
#include "CDispatchProxy.h"
#include "ComActivation.h"

#include <QDeadlineTimer>
#include <QThread>
#include <cstdio>
#include <map>

namespace {

constexpr int kDefaultStartTimeoutMs = 30000;
constexpr int kStartPollMs = 20;
int g_startTimeoutMs = kDefaultStartTimeoutMs;

// The address an object was exported under, kept because revocation is given only a cookie.
struct Registration
{
    QString busName;
    QString path;
};

std::map<std::uint32_t, Registration>& Registrations()
{
    static std::map<std::uint32_t, Registration> registrations;
    return registrations;
}

// Takes the part of the interface name after its last dot and drops that part's first character,
// so a name ending in .X00AB would give 00AB.
QString ClassKey(REFCLSID clsid)
{
    // The interface name's digits serve the class's names as well.
    return CBusLink::InterfaceName(clsid).section('.', -1).mid(1);
}

QString ClassPath(REFCLSID clsid)
{
    return QStringLiteral("/corvane/class/C") + ClassKey(clsid);
}

// The link carries the layer's own interfaces from the start.
void RegisterStandardInterfaces()
{
    // The check lets every registration and activation call this without registering an interface
    // twice.
    if (!CBusLink::IsInterfaceRegistered(IID_IClassFactory))
        CClassFactoryProxy::RegisterOnLink();
    if (!CBusLink::IsInterfaceRegistered(IID_IDispatch))
        CDispatchProxy::RegisterOnLink();
}

} // namespace

bool CoIsLocalServerLinkAvailable()
{
    return CBusLink::IsAvailable();
}

std::string LocalServerBusName(REFCLSID clsid)
{
    return (QStringLiteral("org.corvane.Class.C") + ClassKey(clsid)).toStdString();
}

void CoSetLocalServerStartTimeout(int milliseconds)
{
    // Zero or a negative value brings back the default of 30 seconds.
    g_startTimeoutMs = milliseconds > 0 ? milliseconds : kDefaultStartTimeoutMs;
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, std::uint32_t* cookie)
{
    if (!classObject || !cookie)
        return E_POINTER;
    *cookie = 0;
    if (!CBusLink::IsAvailable())
        return RPC_E_DISCONNECTED;
    RegisterStandardInterfaces();
    const QString busName = QString::fromStdString(LocalServerBusName(clsid));
    const QString path = ClassPath(clsid);
    const HRESULT hr = CBusLink::ExportClassObject(busName, path, classObject);
    if (FAILED(hr))
        return hr;
    // Cookies start at 1, so the 0 stored above on failure never matches a registration.
    static std::uint32_t next = 1;
    *cookie = next++;
    Registrations()[*cookie] = Registration{busName, path};
    return S_OK;
}

HRESULT CoRevokeClassObject(std::uint32_t cookie)
{
    auto& registrations = Registrations();
    const auto found = registrations.find(cookie);
    if (found == registrations.end())
        return E_INVALIDARG;
    // Withdrawn before the erase, because found refers to the strings inside the entry.
    CBusLink::RevokeClassObject(found->second.busName, found->second.path);
    registrations.erase(found);
    return S_OK;
}

HRESULT CoGetLocalClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!CBusLink::IsAvailable())
        return CO_E_SERVER_EXEC_FAILURE;
    RegisterStandardInterfaces();
    const QString busName = QString::fromStdString(LocalServerBusName(clsid));
    QString owner = CBusLink::NameOwner(busName);
    if (owner.isEmpty()) {
        int process = 0;
        const HRESULT started = CoStartLocalServer(clsid, {"-Embedding"}, &process);
        if (FAILED(started))
            return started;
        // The program registers its classes once it is up; it may also end first.
        const QDeadlineTimer deadline(g_startTimeoutMs);
        // The name is looked up before the deadline is checked, so a server that is already up is
        // accepted however late it is. With the default timeout and a 20 ms pause, this makes at
        // most about 1500 rounds.
        while ((owner = CBusLink::NameOwner(busName)).isEmpty()) {
            if (deadline.hasExpired() || !CoIsLocalServerRunning(process)) {
                // A program that found the class served already ends; the other one serves.
                if (!(owner = CBusLink::NameOwner(busName)).isEmpty())
                    break;
                std::fprintf(stderr, "activation: the server program did not register %s\n",
                             busName.toStdString().c_str());
                return CO_E_SERVER_EXEC_FAILURE;
            }
            QThread::msleep(kStartPollMs);
        }
    }
    // The reference carries the owner found above, not the class's bus name.
    return CBusLink::Import(CBusObjectRef{owner, ClassPath(clsid)}, iid, object);
}
