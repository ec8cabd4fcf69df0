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
#include <QFile>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <limits>
#include <unistd.h>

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
    // document as for a Close that saves. What runs meanwhile may take and give back a
    // reference without ending the object a second time.
    m_references = 1;
    UnwatchContainers();
    CloseInServer(OLECLOSE_SAVEIFDIRTY);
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
    // event loop once the call is answered. A container that closed has not gone.
    if (m_onContainerClose && !m_bContainerClosed && !m_bContainerGone) {
        m_bContainerClosed = true;
        UnwatchContainers();
        m_onContainerGone = nullptr;
        QTimer::singleShot(0, [this, saveOption, alive = CComPtr<IUnknown>(static_cast<IOleObject*>(this))] {
            if (std::function<void(DWORD)> onClose = std::move(m_onContainerClose))
                onClose(saveOption);
        });
    }
    CloseInServer(saveOption);
    DropRemote(true);
    return SetClientSite(nullptr);
}

bool COleServerObject::WaitUntil(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(CBusLink::CallTimeout());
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

void COleServerObject::CloseInServer(DWORD saveOption)
{
    // Over the bus: the program answers at once and closes the window after; its update
    // and its closing come back as notifications, which drop the link when heard.
    if (m_pRemote) {
        if (SUCCEEDED(m_pRemote->Close(saveOption)))
            WaitUntil([this] { return !m_pRemote; });
        return;
    }
    // On the storage file: the program takes the request up, writes its update into the
    // file and removes the request once the window has closed (or the user kept it).
    if (m_serverFile.empty() || !CoIsLocalServerRunning(m_serverProcess))
        return;
    const QString request = QString::fromStdString(CloseRequestFile(m_serverFile));
    QSaveFile file(request);
    if (file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(saveOption)) > 0 && file.commit())
        WaitUntil([&] { return !QFile::exists(request) || !CoIsLocalServerRunning(m_serverProcess); });
    if (m_serverWatch && !CoIsLocalServerRunning(m_serverProcess))
        OnServerEnded();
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
    if (m_bContainerGone || (m_bContainerAdvised && m_sinks.empty()))
        return false;
    // The watch may not have heard yet: every container over the bus is asked for now.
    for (const auto& [connection, sink] : m_sinks) {
        const CBusObjectRef ref = CBusLink::RefOf(sink.Get());
        if (!ref.IsNull() && CBusLink::NameOwner(ref.service).isEmpty())
            return false;
    }
    return true;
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
    if (m_pSite)
        m_pSite->SaveObject();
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
    // A request a program before left unread would close the new one at once.
    QFile::remove(QString::fromStdString(CloseRequestFile(file)));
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
