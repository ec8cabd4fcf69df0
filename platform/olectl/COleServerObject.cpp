#include "COleServerObject.h"
#include "platform/base/CMemFile.h"
#include "platform/com/CComModule.h"
#include "platform/com/CBusLink.h"
#include "platform/com/ComActivation.h"
#include "platform/com/ComBoundary.h"
#include "platform/com/ComLocalServer.h"
#include "COleObjectProxy.h"
#include "platform/oleserver/COleServerDoc.h"
#include "platform/oleserver/COleServerItem.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <limits>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// Hears what the program serving the document tells and passes it to its object while
// that holds it (the program may hold the relay a little longer than the object lives).
class COleServerObject::CAdviseRelay : public IAdviseSink
{
public:
    explicit CAdviseRelay(COleServerObject* owner) : m_owner(owner) {}
    virtual ~CAdviseRelay() = default;
    void Detach() { m_owner = nullptr; }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_IAdviseSink)
            return *object = nullptr, E_NOINTERFACE;
        *object = static_cast<IAdviseSink*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    void OnDataChange(const std::vector<std::uint8_t>& nativeData) override
    {
        if (m_owner)
            m_owner->OnRemoteDataChange(nativeData);
    }
    void OnSave() override
    {
        if (m_owner)
            m_owner->OnRemoteSave();
    }
    void OnClose() override
    {
        if (m_owner)
            m_owner->OnRemoteClose();
    }

private:
    COleServerObject* m_owner;
    std::atomic<ULONG> m_references{1};
};

COleServerObject::COleServerObject(CComModule& module, REFCLSID clsid, std::unique_ptr<COleServerDoc> document)
    : m_module(module), m_clsid(clsid), m_pDocument(std::move(document))
{
    m_module.Lock();
    if (m_pDocument)
        m_pDocument->SetShowHandler([this](bool show) { return ShowInServer(show); });
}

COleServerObject::~COleServerObject()
{
    // The container's last reference went without a Close: the program closes the
    // document as for a Close that saves, while the object still holds the site its update
    // is stored through. What runs meanwhile may take and give back a reference without
    // ending the object a second time.
    m_references = 1;
    UnwatchContainers();
    if (!std::exchange(m_bClosed, true)) {
        const HRESULT hr = CloseInServer(OLECLOSE_SAVEIFDIRTY);
        if (FAILED(hr) && m_pSite)
            m_pSite->OnServerError(hr);
    }
    m_serverWatch.reset();
    DropRemote(true);
    m_pSite.Reset();
    m_sinks.clear();
    m_pDocument.reset();
    m_module.Unlock();
}

std::vector<std::string> COleServerObject::OpenArguments(const std::string& storageFile,
                                                         const std::string& containerName)
{
    // The program watches this process: when the container ends, the user hears that
    // updates reach it no more.
    return {"-Embedding", "-Item", storageFile, "-Container", containerName, "-ContainerProcess",
            std::to_string(getpid())};
}

HRESULT COleServerObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOleObject)
        *object = static_cast<IOleObject*>(this);
    else if (iid == IID_IDataObject)
        *object = static_cast<IDataObject*>(this);
    else if (iid == IID_IPersistStreamInit)
        *object = static_cast<IPersistStreamInit*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG COleServerObject::AddRef()
{
    return ++m_references;
}

ULONG COleServerObject::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT COleServerObject::SetClientSite(IOleClientSite* site)
{
    m_pSite = CComPtr<IOleClientSite>(site);
    return S_OK;
}

HRESULT COleServerObject::Close(DWORD saveOption)
{
    if (saveOption > OLECLOSE_PROMPTSAVE)
        return E_INVALIDARG;
    // In the server program: the window closes as the container asks, told from the
    // event loop; over the bus the call is answered once the window's fate is decided
    // (a prompt waits for the user). A container that closed has not gone.
    if (m_onContainerClose && !m_bContainerClosed && !m_bContainerGone) {
        m_bContainerClosed = true;
        UnwatchContainers();
        m_onContainerGone = nullptr;
        CBusReply reply = CBusLink::DeferReply();
        QTimer::singleShot(0, [this, saveOption, reply, alive = CComPtr<IUnknown>(static_cast<IOleObject*>(this))] {
            HRESULT hr = S_OK;
            if (std::function<HRESULT(DWORD)> onClose = std::move(m_onContainerClose))
                hr = onClose(saveOption);
            if (reply)
                reply(hr, {});
        });
    }
    // In the container: closed once; its last Release closes nothing more.
    const HRESULT hr = std::exchange(m_bClosed, true) ? S_OK : CloseInServer(saveOption);
    DropRemote(true);
    SetClientSite(nullptr);
    return hr;
}

bool COleServerObject::WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline = timeoutMs == CBusLink::kNoTimeout ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                                      : QDeadlineTimer(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        if (!QCoreApplication::instance()) {
            QThread::msleep(20);
            continue;
        }
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

HRESULT COleServerObject::CloseInServer(DWORD saveOption)
{
    m_siteSaveResult = S_OK;
    // Over the bus: the program answers once the window's fate is decided; its update and
    // its closing were sent before the answer and are heard now, the closing dropping the
    // link.
    if (m_pRemote) {
        const HRESULT hr = m_pRemote->Close(saveOption);
        if (hr != RPC_E_TIMEOUT && hr != RPC_E_DISCONNECTED && hr != RPC_E_SERVERFAULT)
            WaitUntil([this] { return !m_pRemote; }, CBusLink::CallTimeout());
        return FAILED(hr) ? hr : m_siteSaveResult;
    }
    const HRESULT hr = CloseThroughRequestFile(saveOption);
    return FAILED(hr) ? hr : m_siteSaveResult;
}

HRESULT COleServerObject::CloseThroughRequestFile(DWORD saveOption)
{
    // On the storage file: the program takes the request up, writes its update into the
    // file and answers once the window's fate is decided.
    if (m_serverFile.empty() || !CoIsLocalServerRunning(m_serverProcess))
        return S_OK;
    const std::string request = CloseRequestFile(m_serverFile);
    const std::string answer = CloseAnswerFile(m_serverFile);
    // An answer left from before says nothing of this close.
    ::unlink(answer.c_str());
    const std::time_t asked = std::time(nullptr);
    const std::string text = std::to_string(saveOption) + " " + std::to_string(getpid()) + "\n";
    int error = CreatePrivateFile(request, text);
    // A request of another's in the container's folder is taken away once.
    if (error == EEXIST && ::unlink(request.c_str()) == 0)
        error = CreatePrivateFile(request, text);
    if (error != 0) {
        std::fprintf(stderr, "embedding: the close request could not be made: %s\n", std::strerror(error));
        return E_ACCESSDENIED;
    }
    HRESULT outcome = RPC_E_DISCONNECTED;
    const bool heard = WaitUntil(
        [&] {
            std::string said;
            // Whole seconds of a clock the file system reads coarsely: a second's slack.
            if (ReadPrivateFile(answer, asked - 1, &said)) {
                char* end = nullptr;
                const unsigned long status = std::strtoul(said.c_str(), &end, 16);
                if (end != said.c_str() && status <= 0xFFFFFFFFUL) {
                    outcome = static_cast<HRESULT>(static_cast<std::uint32_t>(status));
                    return true;
                }
            }
            return !CoIsLocalServerRunning(m_serverProcess);
        },
        saveOption == OLECLOSE_PROMPTSAVE ? CBusLink::kNoTimeout : CBusLink::CallTimeout());
    // Nothing is left beside the storage, answered or not.
    ::unlink(request.c_str());
    ::unlink(answer.c_str());
    if (m_serverWatch && !CoIsLocalServerRunning(m_serverProcess))
        OnServerEnded();
    return heard ? outcome : RPC_E_TIMEOUT;
}

int COleServerObject::CreatePrivateFile(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const int error = written ? 0 : errno ? errno : EIO;
    if (::close(fd) != 0 || !written) {
        ::unlink(path.c_str());
        return error ? error : EIO;
    }
    return 0;
}

bool COleServerObject::ReadPrivateFile(const std::string& path, std::time_t notBefore, std::string* text)
{
    text->clear();
    // A link, a pipe or a device is never opened through; nothing here waits.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    char buffer[kPrivateFileBytes + 1];
    ssize_t read = -1;
    // The user's own regular file, private and single, made since it was asked for.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        (info.st_mode & 077) == 0 && info.st_nlink == 1 && info.st_size <= kPrivateFileBytes &&
        info.st_mtime >= notBefore)
        read = ::read(fd, buffer, kPrivateFileBytes);
    ::close(fd);
    if (read <= 0)
        return false;
    text->assign(buffer, static_cast<size_t>(read));
    return true;
}

std::optional<DWORD> COleServerObject::TakeCloseRequest(const std::string& storageFile, int containerProcess,
                                                        std::time_t notBefore)
{
    const std::string request = CloseRequestFile(storageFile);
    std::string text;
    if (!ReadPrivateFile(request, notBefore, &text))
        return std::nullopt;
    // "OPTION PROCESS": made by the container this program watches.
    char* end = nullptr;
    const unsigned long option = std::strtoul(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != ' ' || option > OLECLOSE_PROMPTSAVE)
        return std::nullopt;
    const char* processText = end + 1;
    const long process = std::strtol(processText, &end, 10);
    if (end == processText || (*end != '\n' && *end != 0) || process <= 0 ||
        (containerProcess > 0 && process != containerProcess))
        return std::nullopt;
    ::unlink(request.c_str());
    return static_cast<DWORD>(option);
}

bool COleServerObject::AnswerCloseRequest(const std::string& storageFile, HRESULT outcome)
{
    const std::string answer = CloseAnswerFile(storageFile);
    char text[16];
    std::snprintf(text, sizeof text, "%08X\n", static_cast<unsigned>(outcome));
    int error = CreatePrivateFile(answer, text);
    // An answer the container never read was for a close before this one.
    if (error == EEXIST && ::unlink(answer.c_str()) == 0)
        error = CreatePrivateFile(answer, text);
    return error == 0;
}

HRESULT COleServerObject::SetHostNames(const std::string& containerName)
{
    m_containerName = containerName;
    return S_OK;
}

HRESULT COleServerObject::Advise(IAdviseSink* sink, DWORD* connection)
{
    if (!sink || !connection)
        return E_POINTER;
    *connection = m_nextConnection++;
    m_sinks[*connection] = CComPtr<IAdviseSink>(sink);
    m_bContainerAdvised = true;
    return S_OK;
}

HRESULT COleServerObject::Unadvise(DWORD connection)
{
    // A container takes its sink back before it closes the object: that is no end of the
    // container, though no update reaches it from now on.
    if (!m_sinks.erase(connection))
        return CONNECT_E_NOCONNECTION;
    return S_OK;
}

bool COleServerObject::IsContainerReachable() const
{
    // Only the bus's word that a container's name lost its owner (the watch), or the
    // container's own Unadvise, ends the link; a question to the bus that fails or times
    // out under load says nothing, so none is asked here.
    return !m_bContainerGone && !(m_bContainerAdvised && m_sinks.empty());
}

void COleServerObject::WatchContainer(std::function<void()> onGone)
{
    UnwatchContainers();
    m_onContainerGone = std::move(onGone);
    if (!m_onContainerGone)
        return;
    for (const auto& [connection, sink] : m_sinks) {
        const CBusObjectRef ref = CBusLink::RefOf(sink.Get());
        if (!ref.IsNull())
            m_containerWatches.push_back(CBusLink::WatchPeer(ref.service, [this] { OnContainerGone(); }));
    }
}

void COleServerObject::OnContainerGone()
{
    if (m_bContainerGone || m_bContainerClosed)
        return;
    m_bContainerGone = true;
    UnwatchContainers();
    if (std::function<void()> onGone = std::move(m_onContainerGone))
        onGone();
}

void COleServerObject::UnwatchContainers()
{
    for (const int watch : m_containerWatches) {
        if (watch)
            CBusLink::Unwatch(watch);
    }
    m_containerWatches.clear();
}

bool COleServerObject::SendUpdate(const std::vector<std::uint8_t>& nativeData)
{
    // A container that has gone hears nothing: the update is not reported as delivered.
    if (!IsContainerReachable())
        return false;
    if (FAILED(Load(nativeData)))
        return false;
    // A sink may let go of the object while it is told: the list is copied first.
    const auto sinks = m_sinks;
    for (const auto& [connection, sink] : sinks)
        sink->OnDataChange(nativeData);
    for (const auto& [connection, sink] : sinks)
        sink->OnSave();
    return true;
}

void COleServerObject::SendClose()
{
    const auto sinks = m_sinks;
    for (const auto& [connection, sink] : sinks)
        sink->OnClose();
}

bool COleServerObject::ShowThroughLink()
{
    // Open already: the program brings its window forward.
    if (m_pRemote) {
        if (SUCCEEDED(m_startResult = m_pRemote->DoVerb(OLEIVERB_SHOW)))
            return true;
        // That program is gone or does not answer: the drawing goes to a new one.
        DropRemote(false);
    }
    COleObjectProxy::RegisterEmbeddingInterfaces();
    COleServerItem* item = m_pDocument ? m_pDocument->GetEmbeddedItem() : nullptr;
    std::vector<BYTE> stream;
    std::string name;
    if (!item || !item->SaveEmbedding(stream) || !m_pSite || FAILED(m_pSite->GetContainerName(&name))) {
        m_startResult = E_FAIL;
        return false;
    }
    CComPtr<IOleObject> remote;
    m_startResult = CoCreateInstance(m_clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IOleObject, remote.Receive());
    if (FAILED(m_startResult))
        return false;
    CComPtr<IPersistStreamInit> persist = remote.Query<IPersistStreamInit>(IID_IPersistStreamInit);
    if (!persist) {
        m_startResult = E_NOINTERFACE;
        return false;
    }
    m_pRelay = CComPtr<CAdviseRelay>::Attach(new CAdviseRelay(this));
    if (FAILED(m_startResult = persist->Load(stream)) || FAILED(m_startResult = remote->SetHostNames(name)) ||
        FAILED(m_startResult = remote->Advise(m_pRelay.Get(), &m_remoteConnection))) {
        m_pRelay->Detach();
        m_pRelay.Reset();
        return false;
    }
    m_pRemote = remote;
    m_remoteWatch = CBusLink::WatchPeer(CBusLink::RefOf(remote.Get()).service, [this] {
        m_remoteWatch = 0;
        OnRemoteLost();
    });
    if (FAILED(m_startResult = m_pRemote->DoVerb(OLEIVERB_OPEN))) {
        DropRemote(true);
        return false;
    }
    m_pSite->OnShowWindow(true);
    return true;
}

void COleServerObject::DropRemote(bool calls)
{
    if (m_remoteWatch)
        CBusLink::Unwatch(m_remoteWatch);
    m_remoteWatch = 0;
    if (m_pRelay)
        m_pRelay->Detach();
    m_pRelay.Reset();
    if (m_pRemote && calls)
        m_pRemote->Unadvise(m_remoteConnection);
    m_remoteConnection = 0;
    m_pRemote.Reset();
}

void COleServerObject::OnRemoteDataChange(const std::vector<std::uint8_t>& nativeData)
{
    // The program's data is read as the container's stream is: whole or not at all.
    if (FAILED(Load(nativeData)))
        return;
    const auto sinks = m_sinks;
    for (const auto& [connection, sink] : sinks)
        sink->OnDataChange(nativeData);
}

void COleServerObject::OnRemoteSave()
{
    // The container's storage takes the update through its site; a failure is kept for
    // the Close under way and told to the container at once otherwise.
    if (m_pSite) {
        if (const HRESULT hr = m_pSite->SaveObject(); FAILED(hr)) {
            std::fprintf(stderr, "embedding: the container's storage did not take the update\n");
            m_siteSaveResult = hr;
            if (!m_bClosed)
                m_pSite->OnServerError(hr);
        }
    }
    const auto sinks = m_sinks;
    for (const auto& [connection, sink] : sinks)
        sink->OnSave();
}

void COleServerObject::OnRemoteClose()
{
    DropRemote(false);
    if (m_pSite)
        m_pSite->OnShowWindow(false);
    const auto sinks = m_sinks;
    for (const auto& [connection, sink] : sinks)
        sink->OnClose();
}

void COleServerObject::OnRemoteLost()
{
    DropRemote(false);
    std::fprintf(stderr, "embedding: the server program has ended\n");
    if (m_pSite) {
        m_pSite->OnShowWindow(false);
        m_pSite->OnServerError(RPC_E_DISCONNECTED);
    }
}

bool COleServerObject::ShowInServer(bool show)
{
    if (!show)
        return true;
    if (CoIsLocalServerLinkAvailable())
        return ShowThroughLink();
    // The program started before still has the drawing open: that window is the user's.
    if (CoIsLocalServerRunning(m_serverProcess))
        return true;
    std::string file;
    std::string name;
    if (!m_pSite || FAILED(m_pSite->SaveObject()) || FAILED(m_pSite->GetStorageFile(&file)) || file.empty() ||
        FAILED(m_pSite->GetContainerName(&name))) {
        m_startResult = E_FAIL;
        return false;
    }
    // A request or an answer a program before left would be taken for this one's.
    ::unlink(CloseRequestFile(file).c_str());
    ::unlink(CloseAnswerFile(file).c_str());
    m_startResult = CoStartLocalServer(m_clsid, OpenArguments(file, name), &m_serverProcess);
    if (FAILED(m_startResult))
        return false;
    m_serverFile = file;
    m_pSite->OnShowWindow(true);
    if (!m_serverWatch) {
        m_serverWatch = std::make_unique<QTimer>();
        QObject::connect(m_serverWatch.get(), &QTimer::timeout, [this] {
            if (!CoIsLocalServerRunning(m_serverProcess))
                OnServerEnded();
        });
    }
    m_serverWatch->start(kServerWatchMs);
    return true;
}

void COleServerObject::OnServerEnded()
{
    // The watch and a close that waited for the program may both see its end: the
    // container hears of it once.
    if (m_serverProcess == 0)
        return;
    m_serverWatch->stop();
    m_serverProcess = 0;
    if (m_pSite)
        m_pSite->OnShowWindow(false);
}

HRESULT COleServerObject::DoVerb(LONG verb)
{
    if (!COleServerItem::IsServedVerb(verb))
        return OLEOBJ_E_INVALIDVERB;
    // The document's code runs here: nothing it throws goes back to the container.
    return GuardEntryPoint([&] {
        COleServerItem* item = m_pDocument ? m_pDocument->GetEmbeddedItem() : nullptr;
        if (!item)
            return E_FAIL;
        m_startResult = S_OK;
        if (item->OnDoVerb(verb))
            return S_OK;
        return FAILED(m_startResult) ? m_startResult : E_FAIL;
    });
}

HRESULT COleServerObject::GetExtent(DWORD aspect, SIZE* himetric)
{
    if (!himetric)
        return E_POINTER;
    return GuardEntryPoint([&] {
        COleServerItem* item = m_pDocument ? m_pDocument->GetEmbeddedItem() : nullptr;
        SIZE size{0, 0};
        if (!item || !item->OnGetExtent(static_cast<DVASPECT>(aspect), size))
            return OLE_E_BLANK;
        *himetric = size;
        return S_OK;
    });
}

HRESULT COleServerObject::GetData(UINT format, DWORD aspect, std::vector<std::uint8_t>* data)
{
    if (!data)
        return E_POINTER;
    data->clear();
    if (format != CF_ENHMETAFILE)
        return DV_E_FORMATETC;
    const HRESULT hr = GuardEntryPoint([&] {
        COleServerItem* item = m_pDocument ? m_pDocument->GetEmbeddedItem() : nullptr;
        if (!item || !item->GetEnhMetafileData(static_cast<DVASPECT>(aspect), *data))
            return OLE_E_BLANK;
        return S_OK;
    });
    if (FAILED(hr))
        data->clear();
    return hr;
}

HRESULT COleServerObject::InitNew()
{
    return GuardEntryPoint([&] {
        if (!m_pDocument || !m_pDocument->OnNewEmbedding())
            return E_FAIL;
        m_bDirty = true;
        return S_OK;
    });
}

HRESULT COleServerObject::Load(const std::vector<std::uint8_t>& stream)
{
    if (!m_pDocument)
        return E_FAIL;
    if (stream.size() > std::numeric_limits<UINT>::max())
        return E_OUTOFMEMORY;
    // The container's file is outside data: the document's checked reader takes it whole
    // or not at all.
    return GuardEntryPoint([&] {
        CMemFile file(stream.data(), static_cast<UINT>(stream.size()));
        std::string error;
        if (!m_pDocument->OnOpenEmbedding(file, error)) {
            std::fprintf(stderr, "embedding: the stream is refused: %s\n", error.c_str());
            return E_FAIL;
        }
        m_bDirty = false;
        return S_OK;
    });
}

HRESULT COleServerObject::Save(std::vector<std::uint8_t>* stream, bool clearDirty)
{
    if (!stream)
        return E_POINTER;
    const HRESULT hr = GuardEntryPoint([&] {
        COleServerItem* item = m_pDocument ? m_pDocument->GetEmbeddedItem() : nullptr;
        if (!item || !item->SaveEmbedding(*stream))
            return E_FAIL;
        if (clearDirty)
            m_bDirty = false;
        return S_OK;
    });
    // A save that broke off hands out no part of a stream.
    if (FAILED(hr))
        stream->clear();
    return hr;
}

HRESULT COleServerObject::IsDirty()
{
    return m_bDirty ? S_OK : S_FALSE;
}
