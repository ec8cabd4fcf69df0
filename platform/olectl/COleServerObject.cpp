#include "COleServerObject.h"
#include "platform/base/CMemFile.h"
#include "platform/com/CComModule.h"
#include "platform/com/ComActivation.h"
#include "platform/oleserver/COleServerDoc.h"
#include "platform/oleserver/COleServerItem.h"
#include <QTimer>
#include <cstdio>
#include <limits>

COleServerObject::COleServerObject(CComModule& module, REFCLSID clsid, std::unique_ptr<COleServerDoc> document)
    : m_module(module), m_clsid(clsid), m_pDocument(std::move(document))
{
    m_module.Lock();
    if (m_pDocument)
        m_pDocument->SetShowHandler([this](bool show) { return ShowInServer(show); });
}

COleServerObject::~COleServerObject()
{
    m_serverWatch.reset();
    Close();
    m_pDocument.reset();
    m_module.Unlock();
}

std::vector<std::string> COleServerObject::OpenArguments(const std::string& storageFile,
                                                         const std::string& containerName)
{
    return {"-Embedding", "-Item", storageFile, "-Container", containerName};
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

HRESULT COleServerObject::Close()
{
    return SetClientSite(nullptr);
}

bool COleServerObject::ShowInServer(bool show)
{
    if (!show)
        return true;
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
    m_startResult = CoStartLocalServer(m_clsid, OpenArguments(file, name), &m_serverProcess);
    if (FAILED(m_startResult))
        return false;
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
    COleServerItem* item = m_pDocument ? m_pDocument->GetEmbeddedItem() : nullptr;
    if (!item)
        return E_FAIL;
    m_startResult = S_OK;
    if (item->OnDoVerb(verb))
        return S_OK;
    return FAILED(m_startResult) ? m_startResult : OLEOBJ_S_INVALIDVERB;
}

HRESULT COleServerObject::GetExtent(DWORD aspect, SIZE* himetric)
{
    if (!himetric)
        return E_POINTER;
    COleServerItem* item = m_pDocument ? m_pDocument->GetEmbeddedItem() : nullptr;
    SIZE size{0, 0};
    if (!item || !item->OnGetExtent(static_cast<DVASPECT>(aspect), size))
        return OLE_E_BLANK;
    *himetric = size;
    return S_OK;
}

HRESULT COleServerObject::GetData(UINT format, DWORD aspect, std::vector<std::uint8_t>* data)
{
    if (!data)
        return E_POINTER;
    data->clear();
    if (format != CF_ENHMETAFILE)
        return DV_E_FORMATETC;
    COleServerItem* item = m_pDocument ? m_pDocument->GetEmbeddedItem() : nullptr;
    if (!item || !item->GetEnhMetafileData(static_cast<DVASPECT>(aspect), *data))
        return OLE_E_BLANK;
    return S_OK;
}

HRESULT COleServerObject::InitNew()
{
    if (!m_pDocument || !m_pDocument->OnNewEmbedding())
        return E_FAIL;
    m_bDirty = true;
    return S_OK;
}

HRESULT COleServerObject::Load(const std::vector<std::uint8_t>& stream)
{
    if (!m_pDocument)
        return E_FAIL;
    if (stream.size() > std::numeric_limits<UINT>::max())
        return E_OUTOFMEMORY;
    // The container's file is outside data: the document's checked reader takes it whole
    // or not at all.
    CMemFile file(stream.data(), static_cast<UINT>(stream.size()));
    std::string error;
    if (!m_pDocument->OnOpenEmbedding(file, error)) {
        std::fprintf(stderr, "embedding: the stream is refused: %s\n", error.c_str());
        return E_FAIL;
    }
    m_bDirty = false;
    return S_OK;
}

HRESULT COleServerObject::Save(std::vector<std::uint8_t>* stream, bool clearDirty)
{
    if (!stream)
        return E_POINTER;
    COleServerItem* item = m_pDocument ? m_pDocument->GetEmbeddedItem() : nullptr;
    if (!item || !item->SaveEmbedding(*stream))
        return E_FAIL;
    if (clearDirty)
        m_bDirty = false;
    return S_OK;
}

HRESULT COleServerObject::IsDirty()
{
    return m_bDirty ? S_OK : S_FALSE;
}
