// Local servers over a session bus of the test's own: the sample counter served by a
// program of its own, found or started by activation, called through IDispatch; a
// program that ends, hangs or never registers gives the caller an error in bounded time.
#include "platform/com/CBusLink.h"
#include "platform/com/CComPtr.h"
#include "platform/com/CDispatchProxy.h"
#include "platform/com/CRegistry.h"
#include "platform/com/ComActivation.h"
#include "platform/com/ComLocalServer.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/IDispatch.h"

#include "ModuleEntryPoint.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QThread>
#include <csignal>
#include <limits>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

const CLSID kCounter = GUID::FromText("{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E5F6}");
const CLSID kHanging = GUID::FromText("{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E5A0}");
constexpr int kBoundMs = 20000;

// Runs the event loop until the condition holds or the bound has passed.
bool WaitUntil(const std::function<bool()>& condition, int boundMs = kBoundMs)
{
    const QDeadlineTimer deadline(boundMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

struct Call
{
    HRESULT hr = S_OK;
    VARIANT value;
    EXCEPINFO exception;
    ~Call()
    {
        VariantClear(&value);
        ClearExcepInfo(&exception);
    }
};

class ComLocalServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CoIsLocalServerLinkAvailable()) << "run under dbus-run-session";
        ASSERT_EQ(CallModuleEntryPoint(CORVANE_COUNTER_MODULE, "DllRegisterServer"), S_OK);
        for (const CLSID& clsid : {kCounter, kHanging}) {
            RegistryClass entry = CRegistry::FindClass(clsid).value_or(RegistryClass{});
            entry.clsid = clsid;
            entry.localServer = CORVANE_BUS_TEST_SERVER;
            ASSERT_EQ(CRegistry::RegisterClass(entry), S_OK);
        }
    }

    void TearDown() override
    {
        // The server of each case ends with it.
        const QString name = QString::fromStdString(LocalServerBusName(kCounter));
        const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(name);
        if (pid.isValid() && pid.value() > 0)
            kill(static_cast<pid_t>(pid.value()), SIGKILL);
        EXPECT_TRUE(WaitUntil([&] { return CBusLink::NameOwner(name).isEmpty(); }));
        CBusLink::SetCallTimeout(0);
        CoSetLocalServerStartTimeout(0);
    }

    static CComPtr<IDispatch> Activate(const CLSID& clsid, HRESULT* result = nullptr)
    {
        CComPtr<IDispatch> object;
        const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, object.Receive());
        if (result)
            *result = hr;
        return object;
    }

    static DISPID IdOf(IDispatch* object, const char16_t* name)
    {
        const OLECHAR* names[] = {name};
        DISPID id = DISPID_UNKNOWN;
        object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id);
        return id;
    }

    // args in declaration order.
    static void Invoke(IDispatch* object, const char16_t* name, WORD16 flags, std::vector<VARIANT> args, Call& out)
    {
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPID put = DISPID_PROPERTYPUT;
        DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                          static_cast<std::uint32_t>(reversed.size()), 0};
        if (flags & DISPATCH_PROPERTYPUT) {
            params.rgdispidNamedArgs = &put;
            params.cNamedArgs = 1;
        }
        out.hr = object->Invoke(IdOf(object, name), GUID_NULL, 0, flags, &params, &out.value, &out.exception, nullptr);
        for (VARIANT& v : reversed)
            VariantClear(&v);
    }

    static uint ServerProcess()
    {
        const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(
            QString::fromStdString(LocalServerBusName(kCounter)));
        return pid.isValid() ? pid.value() : 0;
    }

    TempDir dir;
    ScopedEnv registry{"CORVANE_REGISTRY", dir.File("registry.ini")};
    ScopedEnv mode{"CORVANE_BUS_TEST_SERVER", std::nullopt};
};

TEST_F(ComLocalServerTest, OneProgramServesEveryActivationAndCallsCrossWithTheirValues)
{
    HRESULT hr = E_FAIL;
    CComPtr<IDispatch> first = Activate(kCounter, &hr);
    ASSERT_EQ(hr, S_OK);
    const uint process = ServerProcess();
    ASSERT_GT(process, 0u);
    CComPtr<IDispatch> second = Activate(kCounter, &hr);
    ASSERT_EQ(hr, S_OK);
    // Found running, not started again; two objects of their own.
    EXPECT_EQ(ServerProcess(), process);
    EXPECT_NE(CBusLink::RefOf(first.Get()).path, CBusLink::RefOf(second.Get()).path);

    Call put;
    Invoke(first.Get(), u"Step", DISPATCH_PROPERTYPUT, {VariantFromI2(3)}, put);
    EXPECT_EQ(put.hr, S_OK);
    Call increment;
    Invoke(first.Get(), u"Increment", DISPATCH_METHOD, {VariantFromString("2")}, increment);
    ASSERT_EQ(increment.hr, S_OK);
    EXPECT_EQ(increment.value.vt, VT_I4);
    EXPECT_EQ(increment.value.lVal, 6);
    Call other;
    Invoke(second.Get(), u"Value", DISPATCH_PROPERTYGET, {}, other);
    EXPECT_EQ(other.value.lVal, 0);

    // Every argument type the server coerces, and a text with characters beyond Latin-1.
    Call describe;
    Invoke(first.Get(), u"Describe", DISPATCH_METHOD,
           {VariantFromI4(7), VariantFromR8(2.5), VariantFromBool(true), VariantFromString("Stra\xc3\x9f" "e \xe2\x86\x92")},
           describe);
    ASSERT_EQ(describe.hr, S_OK);
    EXPECT_EQ(Utf8FromBstr(describe.value.bstrVal), "7|2.5|true|Stra\xc3\x9f" "e \xe2\x86\x92");

    // Byte arrays both ways.
    Call bytes;
    Invoke(first.Get(), u"MakeBytes", DISPATCH_METHOD, {VariantFromI4(300)}, bytes);
    ASSERT_EQ(bytes.value.vt, VT_ARRAY | VT_UI1);
    ASSERT_EQ(bytes.value.parray->rgsabound[0].cElements, 300u);
    EXPECT_EQ(static_cast<unsigned char*>(bytes.value.parray->pvData)[299], 299 % 256);
    VARIANT copy;
    ASSERT_EQ(VariantCopy(&copy, &bytes.value), S_OK);
    Call count;
    Invoke(first.Get(), u"ByteCount", DISPATCH_METHOD, {copy}, count);
    EXPECT_EQ(count.value.lVal, 300);

    // An error with its code and text; names the object has not.
    Call failed;
    Invoke(first.Get(), u"Fail", DISPATCH_METHOD, {VariantFromI4(1234), VariantFromString("Out of paper")}, failed);
    EXPECT_EQ(failed.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(failed.exception.scode, CustomControlError(1234));
    EXPECT_EQ(Utf8FromBstr(failed.exception.bstrDescription), "Out of paper");
    EXPECT_EQ(Utf8FromBstr(failed.exception.bstrSource), "CorvaneTest.Counter");
    EXPECT_EQ(IdOf(first.Get(), u"NoSuchMember"), DISPID_UNKNOWN);
    Call readOnly;
    Invoke(first.Get(), u"Version", DISPATCH_PROPERTYPUT, {VariantFromString("2.0")}, readOnly);
    EXPECT_TRUE(FAILED(readOnly.hr));

    // The proxy answers for IDispatch and refuses what the link cannot carry.
    CComPtr<IUnknown> unknown = first.Query<IUnknown>(IID_IUnknown);
    EXPECT_TRUE(unknown);
    EXPECT_FALSE(first.Query<IUnknown>(GUID::FromText("{00000000-1111-2222-3333-444444444444}")));
}

TEST_F(ComLocalServerTest, AProgramThatEndsGivesErrorsAndTellsItsWatchers)
{
    CComPtr<IDispatch> counter = Activate(kCounter);
    ASSERT_TRUE(counter);
    const QString owner = CBusLink::RefOf(counter.Get()).service;
    bool gone = false;
    CBusLink::WatchPeer(owner, [&gone] { gone = true; });
    ASSERT_GT(ServerProcess(), 0u);
    kill(static_cast<pid_t>(ServerProcess()), SIGKILL);
    EXPECT_TRUE(WaitUntil([&] { return gone; }));
    Call after;
    QDeadlineTimer quick(kBoundMs);
    Invoke(counter.Get(), u"Value", DISPATCH_PROPERTYGET, {}, after);
    EXPECT_EQ(after.hr, RPC_E_DISCONNECTED);
    EXPECT_FALSE(quick.hasExpired());
    // A watch of a process gone already is told as well.
    bool late = false;
    CBusLink::WatchPeer(owner, [&late] { late = true; });
    EXPECT_TRUE(WaitUntil([&] { return late; }));
    // The next activation starts a new program.
    HRESULT hr = E_FAIL;
    CComPtr<IDispatch> again = Activate(kCounter, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_NE(CBusLink::RefOf(again.Get()).service, owner);
}

TEST_F(ComLocalServerTest, OnlyTheBusSignalOfAPeersEndEndsItsWatch)
{
    CComPtr<IDispatch> counter = Activate(kCounter);
    ASSERT_TRUE(counter);
    const QString owner = CBusLink::RefOf(counter.Get()).service;
    // The bus answers questions about processes later than a call waits: a watch begun
    // then, and the question itself, take the live peer for nothing but alive.
    struct SlowBus
    {
        SlowBus() { CBusLink::SetQuestionDelay(std::numeric_limits<int>::max()); }
        ~SlowBus() { CBusLink::SetQuestionDelay(0); }
    };
    auto slow = std::make_unique<SlowBus>();
    bool gone = false;
    const int watch = CBusLink::WatchPeer(owner, [&gone] { gone = true; });
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(gone) << "a question that timed out ended the watch";
    EXPECT_FALSE(CBusLink::HasNoOwner(owner));
    Call alive;
    Invoke(counter.Get(), u"Value", DISPATCH_PROPERTYGET, {}, alive);
    EXPECT_EQ(alive.hr, S_OK);
    // The bus's signal still tells the peer's real end.
    ASSERT_GT(ServerProcess(), 0u);
    kill(static_cast<pid_t>(ServerProcess()), SIGKILL);
    EXPECT_TRUE(WaitUntil([&] { return gone; }));
    slow.reset();
    EXPECT_TRUE(CBusLink::HasNoOwner(owner));
    CBusLink::Unwatch(watch);
}

TEST_F(ComLocalServerTest, ACallThatHangsEndsInATimeout)
{
    CComPtr<IDispatch> hanging = Activate(kHanging);
    ASSERT_TRUE(hanging);
    CBusLink::SetCallTimeout(300);
    Call call;
    QDeadlineTimer bound(5000);
    Invoke(hanging.Get(), u"Anything", DISPATCH_METHOD, {}, call);
    EXPECT_EQ(call.hr, RPC_E_TIMEOUT);
    EXPECT_FALSE(bound.hasExpired());
}

TEST_F(ComLocalServerTest, AProgramThatNeverRegistersOrEndsAtOnceFailsTheActivation)
{
    CoSetLocalServerStartTimeout(500);
    struct Case
    {
        const char* mode;
    };
    for (const Case& c : {Case{"silent"}, Case{"end"}}) {
        SCOPED_TRACE(c.mode);
        ScopedEnv server{"CORVANE_BUS_TEST_SERVER", std::string(c.mode)};
        QDeadlineTimer bound(10000);
        HRESULT hr = S_OK;
        EXPECT_FALSE(Activate(kCounter, &hr));
        EXPECT_EQ(hr, CO_E_SERVER_EXEC_FAILURE);
        EXPECT_FALSE(bound.hasExpired());
    }
    // A class without a program to start.
    RegistryClass entry = *CRegistry::FindClass(kCounter);
    entry.localServer.clear();
    ASSERT_EQ(CRegistry::RegisterClass(entry), S_OK);
    HRESULT hr = S_OK;
    EXPECT_FALSE(Activate(kCounter, &hr));
    EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
}

// A server that answers in forms no sound server gives: the caller gets a failure and
// nothing half made, no exception leaves the proxy, and nothing the answer carried is kept
// (the sanitized build reports what leaks when the program ends).
TEST_F(ComLocalServerTest, AnOddAnswerIsAFailureThatKeepsNothing)
{
    ScopedEnv server{"CORVANE_BUS_TEST_SERVER", std::string("odd")};
    CComPtr<IDispatch> odd = Activate(kCounter);
    ASSERT_TRUE(odd);

    const OLECHAR* names[] = {u"Value", u"Step"};
    DISPID ids[2] = {5, 5};
    EXPECT_EQ(odd->GetIDsOfNames(GUID_NULL, names, 2, 0, ids), RPC_E_SERVERFAULT);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);

    // Objects in an answer now get a proxy that cannot be made; the link's own comes back
    // at the end of the test, whatever happens in between.
    struct MakerThatThrows
    {
        MakerThatThrows()
        {
            CBusLink::RegisterInterface(
                IID_IDispatch,
                [](std::shared_ptr<CBusRemoteObject>) -> IUnknown* { throw std::runtime_error("No proxy today"); },
                nullptr);
        }
        ~MakerThatThrows() { CDispatchProxy::RegisterOnLink(); }
    } maker;

    struct Case
    {
        DISPID id;
        HRESULT hr;
        const char* description; // of the error the caller is told, when there is one
    };
    const Case cases[] = {{1, RPC_E_SERVERFAULT, nullptr},
                          {2, DISP_E_EXCEPTION, "No proxy today"},
                          {3, RPC_E_SERVERFAULT, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        VARIANT result = VariantFromI4(99);
        EXCEPINFO exception;
        std::uint32_t argError = 0;
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        HRESULT hr = S_OK;
        EXPECT_NO_THROW(hr = odd->Invoke(c.id, GUID_NULL, 0, DISPATCH_METHOD, &none, &result, &exception, &argError));
        EXPECT_EQ(hr, c.hr);
        EXPECT_EQ(result.vt, VT_EMPTY);
        EXPECT_EQ(Utf8FromBstr(exception.bstrDescription), c.description ? c.description : "");
        ClearExcepInfo(&exception);
        // Without a place for the result or the error, the same.
        EXPECT_EQ(odd->Invoke(c.id, GUID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), c.hr);
    }
}

TEST_F(ComLocalServerTest, AClassIsServedByOneProgramOnly)
{
    CComPtr<IDispatch> counter = Activate(kCounter);
    ASSERT_TRUE(counter);
    // This process cannot take the name the running program holds.
    CComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(kCounter, CLSCTX_INPROC_SERVER, IID_IClassFactory, factory.Receive()), S_OK);
    std::uint32_t cookie = 0;
    EXPECT_EQ(CoRegisterClassObject(kCounter, factory.Get(), &cookie), CO_E_OBJISREG);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(CoRevokeClassObject(12345), E_INVALIDARG);
}

TEST_F(ComLocalServerTest, WithoutABusNothingIsReachedAndNothingStarts)
{
    ScopedEnv noBus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
    EXPECT_FALSE(CoIsLocalServerLinkAvailable());
    HRESULT hr = S_OK;
    EXPECT_FALSE(Activate(kCounter, &hr));
    EXPECT_EQ(hr, CO_E_SERVER_EXEC_FAILURE);
    EXPECT_EQ(ServerProcess(), 0u);
    CComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(kCounter, CLSCTX_INPROC_SERVER, IID_IClassFactory, factory.Receive()), S_OK);
    std::uint32_t cookie = 0;
    EXPECT_EQ(CoRegisterClassObject(kCounter, factory.Get(), &cookie), RPC_E_DISCONNECTED);
}

} // namespace
