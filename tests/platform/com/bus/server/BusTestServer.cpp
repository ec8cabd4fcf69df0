// A small local server for the link's tests: it serves the sample counter (from its module,
// through the registry the test wrote) and a class whose calls never come back, under
// their bus names, until killed, until its bus has gone, or at the latest after a minute.
// CORVANE_BUS_TEST_SERVER=silent: it starts and never registers; =end: it ends at once;
// =odd: its objects answer every call in a form no sound server gives (OddDispatchStub).
#include "platform/com/CBusLink.h"
#include "platform/com/CBusMarshal.h"
#include "platform/com/CComPtr.h"
#include "platform/com/ComActivation.h"
#include "platform/com/ComLocalServer.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/IDispatch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

const CLSID kCounter = GUID::FromText("{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E5F6}");
const CLSID kHanging = GUID::FromText("{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E5A0}");
constexpr int kLifetimeMs = 60000;

// An object whose every call hangs: the caller must give up on its own.
class CHanging final : public IDispatch
{
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IDispatch)
            return *object = nullptr, E_NOINTERFACE;
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        const ULONG left = --m_references;
        if (!left)
            delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(std::uint32_t* count) override { return *count = 0, S_OK; }
    HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const OLECHAR* const*, std::uint32_t count, LCID, DISPID* ids) override
    {
        for (std::uint32_t i = 0; i < count; ++i)
            ids[i] = 1;
        return S_OK;
    }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD16, DISPPARAMS*, VARIANT*, EXCEPINFO*, std::uint32_t*) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(kLifetimeMs));
        return S_OK;
    }

private:
    std::atomic<ULONG> m_references{1};
};

class CHangingFactory : public IClassFactory
{
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IClassFactory)
            return *object = nullptr, E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override
    {
        auto* made = new CHanging;
        const HRESULT hr = made->QueryInterface(iid, object);
        made->Release();
        return hr;
    }
    HRESULT LockServer(bool) override { return S_OK; }
};

// Answers as a damaged or hostile server might: names get one identifier too many; Invoke
// of 1 gives two results, of 2 a text and then the object itself (the caller's proxy
// maker is about to be made to fail), of 3 an error with its texts and two results.
HRESULT OddDispatchStub(IUnknown* object, const QString& member, const QVariantList& in, QVariantList& out,
                        const QString& peer)
{
    if (member == QLatin1String("GetIDsOfNames") && in.size() == 1) {
        out = {CBusMarshal::WriteIds(std::vector<DISPID>(in[0].toStringList().size() + 1, 1))};
        return S_OK;
    }
    if (member != QLatin1String("Invoke") || in.size() != 5)
        return E_NOTIMPL;
    const DISPID id = in[0].toInt();
    VARIANT values[2] = {VariantFromString("first"), VariantFromString("second")};
    if (id == 2) {
        VariantClear(&values[1]);
        values[1].vt = VT_DISPATCH;
        values[1].pdispVal = static_cast<IDispatch*>(object);
    }
    QByteArray bytes;
    const HRESULT written = CBusMarshal::WriteVariants(values, 2, peer, bytes);
    VariantClear(&values[0]);
    if (id != 2)
        VariantClear(&values[1]);
    if (FAILED(written))
        return written;
    const HRESULT hr = id == 3 ? DISP_E_EXCEPTION : S_OK;
    out = {bytes, 0, QString("Odd"), QString("Two results"), QString("odd.hlp"), 7u, int(E_FAIL), 0u};
    return id >= 1 && id <= 3 ? hr : DISP_E_MEMBERNOTFOUND;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const char* mode = std::getenv("CORVANE_BUS_TEST_SERVER");
    if (mode && std::strcmp(mode, "end") == 0)
        return 3;
    QTimer::singleShot(kLifetimeMs, &app, [] { QCoreApplication::exit(0); });
    // The session's bus gone, nobody can reach the server any more.
    QTimer busWatch;
    QObject::connect(&busWatch, &QTimer::timeout, &app, [] {
        if (!QDBusConnection::sessionBus().isConnected())
            QCoreApplication::exit(0);
    });
    busWatch.start(200);
    if (mode && std::strcmp(mode, "silent") == 0)
        return app.exec();

    CComPtr<IUnknown> counter;
    if (FAILED(CoGetClassObject(kCounter, CLSCTX_INPROC_SERVER, IID_IClassFactory, counter.Receive())))
        return 4;
    CHangingFactory hanging;
    std::uint32_t counterCookie = 0;
    std::uint32_t hangingCookie = 0;
    if (FAILED(CoRegisterClassObject(kCounter, counter.Get(), &counterCookie)) ||
        FAILED(CoRegisterClassObject(kHanging, &hanging, &hangingCookie)))
        return 5;
    if (mode && std::strcmp(mode, "odd") == 0)
        CBusLink::RegisterInterface(IID_IDispatch, [](std::shared_ptr<CBusRemoteObject>) -> IUnknown* { return nullptr; },
                                    OddDispatchStub);
    const int result = app.exec();
    CoRevokeClassObject(hangingCookie);
    CoRevokeClassObject(counterCookie);
    return result;
}
