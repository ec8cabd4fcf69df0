// An embedded object served by a program of its own over a session bus of the test's own:
// its interfaces across the link (native data in and out, extent, picture, verbs, advise
// notifications), and the object in the container's process reaching that program when
// shown: the program's update taken in and the container's storage written, its window's
// closing heard, a second show going to the same program, the container's close reaching
// the program with its option before the container lets go, and the program's end reported.
// Only the container reaches its object: every call from another peer is refused.
#include "BytesDocument.h"
#include "platform/com/CBusLink.h"
#include "platform/com/CBusObjectTable.h"
#include "platform/com/CComModule.h"
#include "platform/com/CComPtr.h"
#include "platform/com/CRegistry.h"
#include "platform/com/ComActivation.h"
#include "platform/com/ComLocalServer.h"
#include "platform/olectl/COleObjectProxy.h"
#include "platform/olectl/COleServerObject.h"

#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

const CLSID kBytes = GUID::FromText("{0DDC0DE0-0000-4000-8000-0000000000B5}");
constexpr int kBoundMs = 20000;
const int g_anchor = 0;

bool WaitUntil(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(kBoundMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

std::vector<std::uint8_t> Data(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// What an advise sink heard, in order; it lives until its last reference has gone (the
// link may hold one a little longer than the test).
class Sink final : public IAdviseSink
{
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IAdviseSink)
            return *object = nullptr, E_NOINTERFACE;
        *object = static_cast<IAdviseSink*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override
    {
        const ULONG left = --references;
        if (!left)
            delete this;
        return left;
    }
    void OnDataChange(const std::vector<std::uint8_t>& data) override
    {
        heard += "data " + std::string(data.begin(), data.end()) + ";";
    }
    void OnSave() override { heard += "save;"; }
    void OnClose() override { heard += "close;"; }
    std::string heard;
    ULONG references = 1;
};

// A container's site: what it was asked and told, in order.
class Site : public IOleClientSite
{
public:
    HRESULT QueryInterface(REFIID, void** object) override { return *object = nullptr, E_NOINTERFACE; }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT GetContainerName(std::string* name) override { return *name = "Report", S_OK; }
    HRESULT GetStorageFile(std::string* path) override { return *path = "", E_UNEXPECTED; }
    HRESULT SaveObject() override
    {
        heard += "save;";
        return S_OK;
    }
    HRESULT OnShowWindow(bool shown) override
    {
        heard += shown ? "shown;" : "hidden;";
        return S_OK;
    }
    HRESULT OnServerError(HRESULT reason) override
    {
        heard += "error " + DescribeHResult(reason) + ";";
        return S_OK;
    }
    std::string heard;
    ULONG references = 1;
};

class COleServerObjectLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CoIsLocalServerLinkAvailable()) << "run under dbus-run-session";
        RegistryClass entry;
        entry.clsid = kBytes;
        entry.progId = "CorvaneTest.Bytes";
        entry.localServer = CORVANE_EMBEDDING_TEST_SERVER;
        ASSERT_EQ(CRegistry::RegisterClass(entry), S_OK);
        COleObjectProxy::RegisterEmbeddingInterfaces();
    }
    void TearDown() override
    {
        const QString name = QString::fromStdString(LocalServerBusName(kBytes));
        if (const uint pid = ServerProcess())
            kill(static_cast<pid_t>(pid), SIGKILL);
        EXPECT_TRUE(WaitUntil([&] { return CBusLink::NameOwner(name).isEmpty(); }));
    }
    static uint ServerProcess()
    {
        const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(
            QString::fromStdString(LocalServerBusName(kBytes)));
        return pid.isValid() ? pid.value() : 0;
    }
    // The object as a container's process holds it: a document of its own, its site set.
    COleServerObject* MakeInProcess(Site& site, const std::string& bytes)
    {
        auto* object = new COleServerObject(m_module, kBytes, std::make_unique<BytesDocument>());
        EXPECT_EQ(object->Load(Data(bytes)), S_OK);
        object->SetClientSite(&site);
        return object;
    }
    static std::string Saved(IPersistStreamInit* persist)
    {
        std::vector<std::uint8_t> stream;
        persist->Save(&stream, false);
        return std::string(stream.begin(), stream.end());
    }
    // A call of the object's member as any peer may send it, with arguments of any type:
    // the answer's values (its status code first) as "type value" texts, or the bus's error.
    static std::string Send(const QDBusConnection& from, IUnknown* object, const QString& interface,
                            const QString& member, const QVariantList& args)
    {
        const CBusObjectRef ref = CBusLink::RefOf(object);
        QDBusMessage call = QDBusMessage::createMethodCall(ref.service, ref.path, interface, member);
        call.setArguments(args);
        call.setAutoStartService(false);
        const QDBusMessage reply = from.call(call, QDBus::Block, kBoundMs);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return reply.errorName().toStdString();
        std::string answer;
        for (const QVariant& value : reply.arguments())
            answer += std::string(value.typeName()) + " " + value.toString().toStdString() + ";";
        return answer;
    }
    // The answer of a status code alone.
    static std::string Status(HRESULT hr) { return "int " + std::to_string(int(hr)) + ";"; }

    CComModule m_module{&g_anchor};
    TempDir dir;
    ScopedEnv registry{"CORVANE_REGISTRY", dir.File("registry.ini")};
    ScopedEnv mode{"CORVANE_EMBED_TEST_SERVER", std::nullopt};
};

TEST_F(COleServerObjectLinkTest, TheEmbeddingInterfacesCrossWithTheirData)
{
    ScopedEnv keep{"CORVANE_EMBED_TEST_SERVER", std::string("keep")};
    CComPtr<IOleObject> object;
    ASSERT_EQ(CoCreateInstance(kBytes, nullptr, CLSCTX_LOCAL_SERVER, IID_IOleObject, object.Receive()), S_OK);
    CComPtr<IPersistStreamInit> persist = object.Query<IPersistStreamInit>(IID_IPersistStreamInit);
    CComPtr<IDataObject> data = object.Query<IDataObject>(IID_IDataObject);
    ASSERT_TRUE(persist && data);

    // Native data in and out, a refused stream keeping what was there, the dirty state.
    EXPECT_EQ(persist->InitNew(), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_OK);
    EXPECT_EQ(Saved(persist.Get()), "Dnew");
    const std::string large = "D" + std::string(300000, '\x01') + std::string(1, '\0') + "end";
    EXPECT_EQ(persist->Load(Data(large)), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    EXPECT_EQ(Saved(persist.Get()), large);
    EXPECT_EQ(persist->Load(Data("Xnot")), E_FAIL);
    EXPECT_EQ(persist->Load({}), E_FAIL);
    EXPECT_EQ(Saved(persist.Get()), large);

    // Extent by aspect; the picture as an enhanced metafile; a format it has not.
    SIZE extent{0, 0};
    EXPECT_EQ(object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent.cx, 2540);
    EXPECT_EQ(extent.cy, 1270);
    EXPECT_EQ(object->GetExtent(DVASPECT_ICON, &extent), OLE_E_BLANK);
    std::vector<std::uint8_t> picture;
    EXPECT_EQ(data->GetData(CF_ENHMETAFILE, DVASPECT_CONTENT, &picture), S_OK);
    ASSERT_GT(picture.size(), 8u);
    EXPECT_EQ(picture[0], 1) << "an EMR_HEADER record first";
    EXPECT_EQ(data->GetData(2, DVASPECT_CONTENT, &picture), DV_E_FORMATETC);
    EXPECT_TRUE(picture.empty());

    // Verbs, host names, advise and unadvise.
    EXPECT_EQ(object->SetHostNames("Report"), S_OK);
    CComPtr<Sink> sink = CComPtr<Sink>::Attach(new Sink);
    DWORD connection = 0;
    ASSERT_EQ(object->Advise(sink.Get(), &connection), S_OK);
    EXPECT_NE(connection, 0u);
    // The verbs it serves, and every other number refused, as is a verb that is no number.
    struct Verb
    {
        LONG verb;
        HRESULT hr;
    };
    const Verb verbs[] = {
        {OLEIVERB_OPEN, S_OK},
        {OLEIVERB_PRIMARY, S_OK},
        {OLEIVERB_SHOW, S_OK},
        {OLEIVERB_HIDE, S_OK},
        {OLEIVERB_UIACTIVATE, S_OK},
        {OLEIVERB_INPLACEACTIVATE, S_OK},
        {OLEIVERB_DISCARDUNDOSTATE, OLEOBJ_E_INVALIDVERB},
        {-7, OLEOBJ_E_INVALIDVERB},
        {1, OLEOBJ_E_INVALIDVERB},
        {std::numeric_limits<LONG>::max(), OLEOBJ_E_INVALIDVERB},
        {std::numeric_limits<LONG>::min(), OLEOBJ_E_INVALIDVERB},
    };
    for (const Verb& v : verbs)
        EXPECT_EQ(object->DoVerb(v.verb), v.hr) << v.verb;
    const QString oleObject = CBusLink::InterfaceName(IID_IOleObject);
    for (const QVariant& notANumber : {QVariant(QString("x")), QVariant(QString("0")), QVariant(0u), QVariant(true)}) {
        EXPECT_EQ(Send(QDBusConnection::sessionBus(), object.Get(), oleObject, "DoVerb", {notANumber}),
                  Status(OLEOBJ_E_INVALIDVERB))
            << notANumber.toString().toStdString();
    }
    EXPECT_EQ(object->Unadvise(connection), S_OK);
    EXPECT_EQ(object->Unadvise(connection), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(object->Close(OLECLOSE_PROMPTSAVE + 1), E_INVALIDARG);
    EXPECT_EQ(object->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_EQ(sink->heard, "");
}

TEST_F(COleServerObjectLinkTest, TheProgramsUpdateAndCloseReachTheContainersObjectAndSite)
{
    Site site;
    CComPtr<Sink> held = CComPtr<Sink>::Attach(new Sink);
    Sink& sink = *held;
    CComPtr<COleServerObject> object = CComPtr<COleServerObject>::Attach(MakeInProcess(site, "Dfirst"));
    DWORD connection = 0;
    ASSERT_EQ(object->Advise(&sink, &connection), S_OK);
    // The program gets the document, opens it, sends it back edited and closes it.
    ASSERT_EQ(object->DoVerb(OLEIVERB_OPEN), S_OK);
    EXPECT_EQ(site.heard.rfind("shown;", 0), 0u) << site.heard;
    ASSERT_TRUE(WaitUntil([&] { return sink.heard.find("close;") != std::string::npos; })) << sink.heard;
    EXPECT_EQ(sink.heard, "data Dfirst+;save;close;");
    EXPECT_EQ(site.heard, "shown;save;hidden;");
    EXPECT_EQ(Saved(object.Get()), "Dfirst+");
    // Shown again: the document goes to the program again, as it is now.
    sink.heard.clear();
    site.heard.clear();
    ASSERT_EQ(object->DoVerb(OLEIVERB_SHOW), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return sink.heard.find("close;") != std::string::npos; })) << sink.heard;
    EXPECT_EQ(sink.heard, "data Dfirst++;save;close;");
    object->Close(OLECLOSE_SAVEIFDIRTY);
}

TEST_F(COleServerObjectLinkTest, TheContainersCloseReachesTheProgramBeforeTheContainerLetsGo)
{
    ScopedEnv keep{"CORVANE_EMBED_TEST_SERVER", std::string("keep")};
    struct Case
    {
        const char* how;
        int option; // -1: the last reference let go without a Close
        const char* siteHeard;
        const char* held;
        const char* stream;
        HRESULT closed = S_OK;
    };
    // A close that saves (and a release, which closes as one) has the update delivered and
    // the container's storage written before the call returns; the others only close. A
    // prompt waits for the user's answer past the link's call timeout: Yes stores, Cancel
    // fails the Close with its own code.
    const int timeout = CBusLink::CallTimeout();
    for (const Case& c : {Case{"save", int(OLECLOSE_SAVEIFDIRTY), "shown;save;hidden;", "Da+", "Da"},
                          Case{"no save", int(OLECLOSE_NOSAVE), "shown;hidden;", "Da", "Da"},
                          Case{"prompt", int(OLECLOSE_PROMPTSAVE), "shown;hidden;", "Da", "Da"},
                          Case{"prompt, Yes late", int(OLECLOSE_PROMPTSAVE), "shown;save;hidden;", "Dy+", "Dy"},
                          Case{"prompt, Cancel late", int(OLECLOSE_PROMPTSAVE), "shown;hidden;", "Dc", "Dc",
                               OLE_E_PROMPTSAVECANCELLED},
                          Case{"release", -1, "shown;save;hidden;", nullptr, "Da"}}) {
        Site site;
        COleServerObject* object = MakeInProcess(site, c.stream);
        ASSERT_EQ(object->DoVerb(OLEIVERB_OPEN), S_OK) << c.how;
        if (c.option >= 0) {
            // The late answers come after this timeout.
            CBusLink::SetCallTimeout(500);
            EXPECT_EQ(object->Close(static_cast<DWORD>(c.option)), c.closed) << c.how;
            CBusLink::SetCallTimeout(timeout);
            EXPECT_EQ(site.heard, c.siteHeard) << c.how;
            EXPECT_EQ(Saved(object), c.held) << c.how;
        }
        EXPECT_EQ(object->Release(), 0u) << c.how;
        EXPECT_EQ(site.heard, c.siteHeard) << c.how;
        EXPECT_EQ(site.references, 1u) << c.how << ": the site is let go";
    }
}

TEST_F(COleServerObjectLinkTest, OneProgramServesEveryObjectAndItsEndIsReported)
{
    ScopedEnv keep{"CORVANE_EMBED_TEST_SERVER", std::string("keep")};
    Site siteA;
    Site siteB;
    CComPtr<COleServerObject> a = CComPtr<COleServerObject>::Attach(MakeInProcess(siteA, "Da"));
    CComPtr<COleServerObject> b = CComPtr<COleServerObject>::Attach(MakeInProcess(siteB, "Db"));
    ASSERT_EQ(a->DoVerb(OLEIVERB_OPEN), S_OK);
    const uint program = ServerProcess();
    ASSERT_GT(program, 0u);
    ASSERT_EQ(b->DoVerb(OLEIVERB_OPEN), S_OK);
    EXPECT_EQ(ServerProcess(), program);
    // Showing an open object again opens nothing new.
    ASSERT_EQ(a->DoVerb(OLEIVERB_SHOW), S_OK);
    EXPECT_EQ(siteA.heard, "shown;");
    EXPECT_EQ(siteB.heard, "shown;");

    kill(static_cast<pid_t>(program), SIGKILL);
    for (Site* site : {&siteA, &siteB})
        EXPECT_TRUE(WaitUntil([&] { return site->heard.find("error") != std::string::npos; })) << site->heard;
    EXPECT_EQ(siteA.heard, "shown;hidden;error The server program has ended;");
    EXPECT_EQ(siteB.heard, "shown;hidden;error The server program has ended;");
    // What the container's object holds stays; showing it again starts a new program.
    EXPECT_EQ(Saved(a.Get()), "Da");
    ASSERT_EQ(a->DoVerb(OLEIVERB_SHOW), S_OK);
    EXPECT_NE(ServerProcess(), program);
    a->Close(OLECLOSE_NOSAVE);
    b->Close(OLECLOSE_NOSAVE);
}

TEST_F(COleServerObjectLinkTest, OnlyTheContainerReachesItsObject)
{
    CComPtr<IOleObject> object;
    ASSERT_EQ(CoCreateInstance(kBytes, nullptr, CLSCTX_LOCAL_SERVER, IID_IOleObject, object.Receive()), S_OK);
    CComPtr<IPersistStreamInit> persist = object.Query<IPersistStreamInit>(IID_IPersistStreamInit);
    ASSERT_TRUE(persist);
    ASSERT_EQ(persist->Load(Data("Dmine")), S_OK);
    ASSERT_EQ(object->SetHostNames("Report"), S_OK);
    // No path follows from another: each holds 128 bits of its own.
    CComPtr<IOleObject> other;
    ASSERT_EQ(CoCreateInstance(kBytes, nullptr, CLSCTX_LOCAL_SERVER, IID_IOleObject, other.Receive()), S_OK);
    const QRegularExpression unguessable("^/corvane/o[0-9a-f]{32}$");
    const QString path = CBusLink::RefOf(object.Get()).path;
    EXPECT_TRUE(unguessable.match(path).hasMatch()) << path.toStdString();
    EXPECT_TRUE(unguessable.match(CBusLink::RefOf(other.Get()).path).hasMatch());
    EXPECT_NE(CBusLink::RefOf(other.Get()).path, path);

    // Another peer on the same bus: a connection of its own, with a name of its own.
    const QString intruderName = QStringLiteral("intruder");
    struct Connection
    {
        QDBusConnection bus;
        ~Connection() { QDBusConnection::disconnectFromBus(bus.name()); }
    } intruder{QDBusConnection::connectToBus(QDBusConnection::SessionBus, intruderName)};
    ASSERT_TRUE(intruder.bus.isConnected());
    ASSERT_NE(intruder.bus.baseService(), QDBusConnection::sessionBus().baseService());
    const QString oleObject = CBusLink::InterfaceName(IID_IOleObject);
    const QString persistence = CBusLink::InterfaceName(IID_IPersistStreamInit);
    const QString dataObject = CBusLink::InterfaceName(IID_IDataObject);
    const QString link = CBusObjectTable::ObjectInterface();
    struct Refused
    {
        QString interface;
        const char* member;
        QVariantList args;
    };
    const Refused calls[] = {
        {persistence, "Save", {false}},
        {persistence, "Load", {QByteArray("Dtheirs")}},
        {persistence, "InitNew", {}},
        {persistence, "IsDirty", {}},
        {dataObject, "GetData", {uint(CF_ENHMETAFILE), uint(DVASPECT_CONTENT)}},
        {oleObject, "SetHostNames", {QString("Elsewhere")}},
        {oleObject, "Close", {uint(OLECLOSE_SAVEIFDIRTY)}},
        {oleObject, "DoVerb", {int(OLEIVERB_OPEN)}},
        {oleObject, "GetExtent", {uint(DVASPECT_CONTENT)}},
        {oleObject, "Advise", {intruder.bus.baseService(), path}},
        {oleObject, "Advise", {QString(":1.9999"), QString("/corvane/o1")}},
        {oleObject, "Unadvise", {1u}},
        {link, "QueryInterface", {QString::fromStdString(StringFromGUID(IID_IPersistStreamInit))}},
        {link, "Release", {}},
    };
    for (const Refused& call : calls) {
        SCOPED_TRACE(call.member);
        EXPECT_EQ(Send(intruder.bus, object.Get(), call.interface, call.member, call.args), Status(E_ACCESSDENIED));
    }

    // The container itself advises only a sink of its own.
    EXPECT_EQ(Send(QDBusConnection::sessionBus(), object.Get(), oleObject, "Advise",
                   {QString(":1.9999"), QString("/corvane/o1")}),
              Status(E_ACCESSDENIED));

    // Nothing changed: the container's own calls go through, its drawing is its own, the
    // program's first showing is still to come and its update reaches the container alone.
    EXPECT_EQ(Saved(persist.Get()), "Dmine");
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    CComPtr<Sink> sink = CComPtr<Sink>::Attach(new Sink);
    DWORD connection = 0;
    ASSERT_EQ(object->Advise(sink.Get(), &connection), S_OK);
    EXPECT_EQ(connection, 1u) << "no connection was made before";
    ASSERT_EQ(object->DoVerb(OLEIVERB_OPEN), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return sink->heard.find("close;") != std::string::npos; })) << sink->heard;
    EXPECT_EQ(sink->heard, "data Dmine+;save;close;");
    EXPECT_EQ(Saved(persist.Get()), "Dmine+");
    EXPECT_EQ(object->Unadvise(connection), S_OK);
    EXPECT_EQ(object->Close(OLECLOSE_NOSAVE), S_OK);
}

} // namespace
