// The embedded object a server module hands to containers, over a small document of its
// own: its interfaces, the stream loaded (a refused one keeps nothing) and saved with the
// dirty state, the extent and the picture by aspect and format, the verbs' results, the
// module held while the object lives, a document whose code throws reaching the
// container as a status code, updates that report a container that let go, the
// container's close handed to the program with its option, and the request files of a
// close without a bus, taken only when they are the container's own.
#include "platform/base/CArchive.h"
#include "platform/base/CFile.h"
#include "platform/com/CComModule.h"
#include "platform/gdi/CDC.h"
#include "platform/olectl/COleServerObject.h"
#include "platform/oleserver/COleServerDoc.h"
#include "platform/oleserver/COleServerItem.h"

#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

// A document whose native data is its bytes, the first of them 'D'.
class BytesDoc : public COleServerDoc
{
public:
    bool OnNewEmbedding() override
    {
        bytes = {'D', 'n', 'e', 'w'};
        return true;
    }
    bool OnOpenEmbedding(CFile& stream, std::string& error) override
    {
        std::vector<BYTE> read(static_cast<size_t>(stream.GetLength()));
        if (!read.empty())
            stream.Read(read.data(), static_cast<UINT>(read.size()));
        if (read.empty() || read[0] != 'D') {
            error = "not a document";
            return false;
        }
        bytes = std::move(read);
        return true;
    }
    std::vector<BYTE> bytes;

protected:
    COleServerItem* OnGetEmbeddedItem() override;
};

class BytesItem : public COleServerItem
{
public:
    explicit BytesItem(BytesDoc* doc) : COleServerItem(doc), m_doc(doc) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring() && !m_doc->bytes.empty())
            ar.Write(m_doc->bytes.data(), static_cast<UINT>(m_doc->bytes.size()));
    }
    bool OnGetExtent(DVASPECT aspect, SIZE& size) override
    {
        if (aspect != DVASPECT_CONTENT)
            return false;
        size = SIZE{2540, 1270};
        return true;
    }
    bool OnDraw(CDC* dc, SIZE&) override { return dc->Rectangle(0, 0, 300, 150) != 0; }

private:
    BytesDoc* m_doc;
};

COleServerItem* BytesDoc::OnGetEmbeddedItem()
{
    return new BytesItem(this);
}

// A container's site: its storage file and what it was asked.
class Site : public IOleClientSite
{
public:
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT GetContainerName(std::string* name) override
    {
        *name = "Report";
        return S_OK;
    }
    HRESULT GetStorageFile(std::string* path) override
    {
        *path = file;
        return file.empty() ? E_UNEXPECTED : S_OK;
    }
    HRESULT SaveObject() override
    {
        ++saves;
        return S_OK;
    }
    HRESULT OnShowWindow(bool) override { return S_OK; }
    HRESULT OnServerError(HRESULT) override { return S_OK; }
    std::string file;
    int saves = 0;
    ULONG references = 1;
};

// A document and item whose every piece of code throws what no one expects.
class ThrowingDoc : public COleServerDoc
{
public:
    bool OnNewEmbedding() override { throw std::runtime_error("no new document"); }
    bool OnOpenEmbedding(CFile&, std::string&) override { throw std::runtime_error("no document read"); }

protected:
    COleServerItem* OnGetEmbeddedItem() override;
};

class ThrowingItem : public COleServerItem
{
public:
    explicit ThrowingItem(ThrowingDoc* doc) : COleServerItem(doc) {}
    void Serialize(CArchive&) override { throw std::runtime_error("no bytes"); }
    bool OnDoVerb(LONG) override { throw std::runtime_error("no verb"); }
    bool OnGetExtent(DVASPECT, SIZE&) override { throw std::runtime_error("no extent"); }
    bool OnDraw(CDC*, SIZE&) override { throw std::runtime_error("no picture"); }
};

COleServerItem* ThrowingDoc::OnGetEmbeddedItem()
{
    return new ThrowingItem(this);
}

const int g_anchor = 0;

class COleServerObjectTest : public ::testing::Test
{
protected:
    COleServerObject* Make()
    {
        auto doc = std::make_unique<BytesDoc>();
        m_doc = doc.get();
        return new COleServerObject(m_module, GUID::FromText("{0DDC0DE0-0000-4000-8000-000000000001}"),
                                    std::move(doc));
    }
    CComModule m_module{&g_anchor};
    BytesDoc* m_doc = nullptr;
    TempDir dir;
    ScopedEnv env{"CORVANE_REGISTRY", dir.File("registry.ini")};
};

// A container's sink in this process: counts the updates it hears.
class CountingSink final : public IAdviseSink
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
    ULONG Release() override { return --references; }
    void OnDataChange(const std::vector<std::uint8_t>&) override { ++changes; }
    void OnSave() override {}
    void OnClose() override {}
    ULONG references = 1;
    int changes = 0;
};

TEST_F(COleServerObjectTest, AnUpdateIsDeliveredOnlyWhileItsContainerHoldsOn)
{
    COleServerObject* object = Make();
    // Nobody advised yet: nothing says a container has gone.
    EXPECT_TRUE(object->IsContainerReachable());
    CountingSink sink;
    DWORD connection = 0;
    ASSERT_EQ(object->Advise(&sink, &connection), S_OK);
    int gone = 0;
    object->WatchContainer([&] { ++gone; });
    std::vector<DWORD> closes;
    object->OnContainerClose([&](DWORD option) {
        closes.push_back(option);
        return S_OK;
    });
    EXPECT_TRUE(object->SendUpdate({'D', '1'}));
    EXPECT_EQ(sink.changes, 1);

    // The container takes its sink back, as it does before it closes: updates fail, but
    // the container has not gone.
    ASSERT_EQ(object->Unadvise(connection), S_OK);
    EXPECT_FALSE(object->IsContainerReachable());
    EXPECT_FALSE(object->SendUpdate({'D', '2'}));
    std::vector<std::uint8_t> stream;
    ASSERT_EQ(object->Save(&stream, false), S_OK);
    EXPECT_EQ(stream, (std::vector<std::uint8_t>{'D', '1'})) << "an undelivered update is not the object's";

    // Its close reaches the program once, with its option, from the event loop; an option
    // that is none of the three is refused.
    EXPECT_EQ(object->Close(OLECLOSE_PROMPTSAVE + 1), E_INVALIDARG);
    EXPECT_EQ(object->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_TRUE(closes.empty());
    const QDeadlineTimer deadline(10000);
    while (closes.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(object->Close(OLECLOSE_SAVEIFDIRTY), S_OK);
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, std::vector<DWORD>{OLECLOSE_NOSAVE});
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(sink.references, 1u);
}

TEST_F(COleServerObjectTest, ItsInterfacesAreOneObjectThatHoldsTheModule)
{
    COleServerObject* object = Make();
    EXPECT_EQ(m_module.GetLockCount(), 1);
    void* unknown = nullptr;
    void* data = nullptr;
    void* persist = nullptr;
    void* other = reinterpret_cast<void*>(1);
    ASSERT_EQ(object->QueryInterface(IID_IUnknown, &unknown), S_OK);
    ASSERT_EQ(object->QueryInterface(IID_IDataObject, &data), S_OK);
    ASSERT_EQ(object->QueryInterface(IID_IPersistStreamInit, &persist), S_OK);
    EXPECT_EQ(unknown, static_cast<IOleObject*>(object));
    EXPECT_EQ(object->QueryInterface(IID_IDispatch, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    static_cast<IUnknown*>(unknown)->Release();
    static_cast<IDataObject*>(data)->Release();
    static_cast<IPersistStreamInit*>(persist)->Release();
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(m_module.GetLockCount(), 0);
}

TEST_F(COleServerObjectTest, TheStreamLoadsWholeOrNotAtAllAndSavesWithTheDirtyState)
{
    COleServerObject* object = Make();
    ASSERT_EQ(object->InitNew(), S_OK);
    EXPECT_EQ(object->IsDirty(), S_OK);
    std::vector<std::uint8_t> stream;
    ASSERT_EQ(object->Save(&stream, false), S_OK);
    EXPECT_EQ(stream, (std::vector<std::uint8_t>{'D', 'n', 'e', 'w'}));
    EXPECT_EQ(object->IsDirty(), S_OK);
    ASSERT_EQ(object->Save(&stream, true), S_OK);
    EXPECT_EQ(object->IsDirty(), S_FALSE);

    ASSERT_EQ(object->Load({'D', '1', '2'}), S_OK);
    EXPECT_EQ(object->Load({'X', '1', '2'}), E_FAIL);
    EXPECT_EQ(object->Load({}), E_FAIL);
    ASSERT_EQ(object->Save(&stream, true), S_OK);
    EXPECT_EQ(stream, (std::vector<std::uint8_t>{'D', '1', '2'}));
    EXPECT_EQ(object->Save(nullptr, true), E_POINTER);
    object->Release();
}

TEST_F(COleServerObjectTest, ExtentAndPictureByAspectAndFormat)
{
    COleServerObject* object = Make();
    SIZE size{0, 0};
    ASSERT_EQ(object->GetExtent(DVASPECT_CONTENT, &size), S_OK);
    EXPECT_EQ(size.cx, 2540);
    EXPECT_EQ(size.cy, 1270);
    EXPECT_EQ(object->GetExtent(DVASPECT_ICON, &size), OLE_E_BLANK);
    std::vector<std::uint8_t> picture;
    ASSERT_EQ(object->GetData(CF_ENHMETAFILE, DVASPECT_CONTENT, &picture), S_OK);
    ASSERT_GT(picture.size(), 88u);
    EXPECT_EQ(picture[0], 1); // the header record
    EXPECT_EQ(object->GetData(3, DVASPECT_CONTENT, &picture), DV_E_FORMATETC);
    EXPECT_TRUE(picture.empty());
    EXPECT_EQ(object->GetData(CF_ENHMETAFILE, DVASPECT_ICON, &picture), OLE_E_BLANK);
    object->Release();
}

TEST_F(COleServerObjectTest, VerbsThatShowNeedASiteWithAFileAndARegisteredServer)
{
    // The program is started on the site's storage file only where no session bus links
    // the two.
    ScopedEnv noBus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
    COleServerObject* object = Make();
    // Nobody to ask for the storage: nothing starts.
    EXPECT_EQ(object->DoVerb(OLEIVERB_OPEN), E_FAIL);
    Site site;
    ASSERT_EQ(object->SetClientSite(&site), S_OK);
    EXPECT_EQ(site.references, 2u);
    EXPECT_EQ(object->DoVerb(OLEIVERB_PRIMARY), E_FAIL) << "the site has no storage file";
    site.file = dir.File("item.qvd");
    // The site writes its storage first; the class names no server program.
    EXPECT_EQ(object->DoVerb(OLEIVERB_PRIMARY), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(site.saves, 2);
    EXPECT_EQ(object->DoVerb(OLEIVERB_HIDE), S_OK);
    // Verbs it does not serve are refused and reach neither the site nor a program.
    for (const LONG verb : {-7, -6, 1, 0x7FFFFFFF})
        EXPECT_EQ(object->DoVerb(verb), OLEOBJ_E_INVALIDVERB) << verb;
    EXPECT_EQ(site.saves, 2);
    ASSERT_EQ(object->Close(OLECLOSE_SAVEIFDIRTY), S_OK);
    EXPECT_EQ(site.references, 1u);
    object->Release();
}

TEST_F(COleServerObjectTest, WhatTheDocumentThrowsReachesTheContainerAsAStatusCode)
{
    auto* object = new COleServerObject(m_module, GUID::FromText("{0DDC0DE0-0000-4000-8000-000000000002}"),
                                        std::make_unique<ThrowingDoc>());
    EXPECT_EQ(object->InitNew(), E_FAIL);
    EXPECT_EQ(object->Load({'D', '1'}), E_FAIL);
    std::vector<std::uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(object->Save(&bytes, true), E_FAIL);
    EXPECT_TRUE(bytes.empty()) << "no part of a stream";
    EXPECT_EQ(object->DoVerb(OLEIVERB_PRIMARY), E_FAIL);
    SIZE size{1, 1};
    EXPECT_EQ(object->GetExtent(DVASPECT_CONTENT, &size), E_FAIL);
    EXPECT_EQ(object->GetData(CF_ENHMETAFILE, DVASPECT_CONTENT, &bytes), E_FAIL);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(m_module.GetLockCount(), 0);
}

} // namespace

TEST_F(COleServerObjectTest, ACloseRequestIsTakenOnlyWhenTheContainerMadeIt)
{
    TempDir folder;
    const std::string storage = folder.File("item.qvd");
    const std::string request = COleServerObject::CloseRequestFile(storage);
    const std::string elsewhere = folder.File("elsewhere");
    constexpr int kContainer = 4242;
    const std::time_t since = std::time(nullptr) - 1;
    const auto make = [](const std::string& path, const std::string& text, mode_t mode) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ASSERT_EQ(::fchmod(fd, mode), 0);
        ::close(fd);
    };
    struct Case
    {
        const char* what;
        std::function<void()> place;
        std::optional<DWORD> taken;
    };
    std::vector<Case> cases = {
        {"the container's own", [&] { make(request, "2 4242\n", 0600); }, OLECLOSE_PROMPTSAVE},
        {"another process's", [&] { make(request, "1 999\n", 0600); }, std::nullopt},
        {"readable by others", [&] { make(request, "1 4242\n", 0644); }, std::nullopt},
        {"no option", [&] { make(request, "7 4242\n", 0600); }, std::nullopt},
        {"no process", [&] { make(request, "1\n", 0600); }, std::nullopt},
        {"stale",
         [&] {
             make(request, "1 4242\n", 0600);
             const utimbuf old{since - 600, since - 600};
             ::utime(request.c_str(), &old);
         },
         std::nullopt},
        {"a link to a good request",
         [&] {
             make(elsewhere, "1 4242\n", 0600);
             ASSERT_EQ(::symlink(elsewhere.c_str(), request.c_str()), 0);
         },
         std::nullopt},
        {"a second name of a good request",
         [&] {
             make(elsewhere, "1 4242\n", 0600);
             ASSERT_EQ(::link(elsewhere.c_str(), request.c_str()), 0);
         },
         std::nullopt},
        // Read without blocking: a pipe of that name would freeze a blocking reader.
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(request.c_str(), 0600), 0); }, std::nullopt},
    };
    // Only root can give a file to another user.
    if (::geteuid() == 0)
        cases.push_back({"another user's",
                         [&] {
                             make(request, "1 4242\n", 0600);
                             ASSERT_EQ(::chown(request.c_str(), 4321, static_cast<gid_t>(-1)), 0);
                         },
                         std::nullopt});
    for (const Case& c : cases) {
        c.place();
        EXPECT_EQ(COleServerObject::TakeCloseRequest(storage, kContainer, since), c.taken) << c.what;
        struct stat info {};
        // A request taken is removed; anything else is left to whoever made it.
        EXPECT_EQ(::lstat(request.c_str(), &info) == 0, !c.taken.has_value()) << c.what;
        ::unlink(request.c_str());
        ::unlink(elsewhere.c_str());
    }

    // The answer: made exclusively and private, the status in hexadecimal; a later answer
    // takes the place of one never read.
    const std::string answer = COleServerObject::CloseAnswerFile(storage);
    ASSERT_TRUE(COleServerObject::AnswerCloseRequest(storage, S_OK));
    ASSERT_TRUE(COleServerObject::AnswerCloseRequest(storage, OLE_E_PROMPTSAVECANCELLED));
    struct stat info {};
    ASSERT_EQ(::lstat(answer.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    char text[32] = {};
    FILE* file = std::fopen(answer.c_str(), "r");
    ASSERT_TRUE(file);
    EXPECT_GT(std::fread(text, 1, sizeof text - 1, file), 0u);
    std::fclose(file);
    EXPECT_STREQ(text, "8004000C\n");
    ::unlink(answer.c_str());
}
