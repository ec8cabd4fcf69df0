/*
 * Holds one embedded object together with the file its data is stored in, and draws the last
 * picture the object gave. Create makes the object, connects this site and sink to it and loads
 * the stream; the two public ways in differ only in where that stream comes from and whether it is
 * written out at once. Updates arrive either as OnDataChange or as a changed storage file, and
 * both end in UpdatePresentation and onUpdated. m_stored remembers the file's last known bytes,
 * which lets the item ignore changes it made itself. ReleaseObject undoes everything in a fixed
 * order.
 */
#include "COleClientItem.h"

#include "platform/com/ComActivation.h"
#include "platform/com/ComLocalServer.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/MetafilePlayer.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

COleClientItem::COleClientItem(std::string containerName) : m_containerName(std::move(containerName))
{
    // Both signals lead to the same check, which reads the file again and compares its contents,
    // so the path each signal carries is not needed.
    QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { OnStorageChanged(); });
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { OnStorageChanged(); });
}

COleClientItem::~COleClientItem()
{
    ReleaseObject();
}

// The object is let go of whatever Close answers, so a failed status still leaves the item empty.
// Without an object nothing is done.
HRESULT COleClientItem::CloseObject(DWORD saveOption)
{
    if (!m_pObject)
        return E_UNEXPECTED;
    // The sink and the object stay until the window's fate is decided: the update a close
    // sends comes back through them.
    const HRESULT hr = m_pObject->Close(saveOption);
    ReleaseObject();
    return hr;
}

// Notifications are cut off first, then the data and object pointers go, then the persistence
// pointer. The stored bytes and the watched paths are cleared only after that, because a save
// during the last release fills them again through SaveToStorage. Calling it on an empty item does
// no harm, and Create relies on this.
void COleClientItem::ReleaseObject()
{
    if (m_pObject && m_adviseConnection)
        m_pObject->Unadvise(m_adviseConnection);
    m_adviseConnection = 0;
    m_pData.Reset();
    m_pObject.Reset();
    // The persistence pointer goes last and stays usable while it goes: the object's last
    // reference closes it as a Close that saves, whose update is stored through this site
    // (SaveObject), which reads the object through this pointer.
    if (IPersistStreamInit* last = m_pPersist.Get()) {
        // Release runs while m_pPersist still holds the pointer; Detach afterwards empties it
        // without releasing a second time. Reset could clear the member before the object's
        // closing save has used it.
        last->Release();
        m_pPersist.Detach();
    }
    m_extent = SIZE{0, 0};
    m_picture.clear();
    m_stored.clear();
    // Qt prints a warning when asked to remove an empty list of paths, hence the tests.
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
}

// Folders and unreadable files are refused, and so is anything above 256 MiB; a file of exactly
// 268435456 bytes still passes. On false, bytes is left as it was.
bool COleClientItem::ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    QFile file(QString::fromStdString(path));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxStorageBytes)
        return false;
    const QByteArray data = file.readAll();
    bytes.assign(data.begin(), data.end());
    return true;
}

// Any earlier object is released first, so a failure here leaves the item empty rather than with
// its old object. Each error after the object is made goes through ReleaseObject, which also takes
// back the advise connection.
HRESULT COleClientItem::Create(const std::string& progId, const std::string& storageFile,
                               const std::vector<std::uint8_t>& stream)
{
    ReleaseObject();
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(progId, &clsid);
    if (FAILED(hr))
        return hr;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, m_pObject.Receive());
    if (FAILED(hr))
        return hr;
    if (FAILED(hr = m_pObject->QueryInterface(IID_IDataObject, m_pData.Receive())))
        return ReleaseObject(), hr;
    if (FAILED(hr = m_pObject->QueryInterface(IID_IPersistStreamInit, m_pPersist.Receive())))
        return ReleaseObject(), hr;
    // The site and the sink are connected before the stream is loaded, so they are already in
    // place for whatever the object sends while loading.
    m_pObject->SetClientSite(this);
    m_pObject->Advise(this, &m_adviseConnection);
    if (FAILED(hr = m_pPersist->Load(stream)))
        return ReleaseObject(), hr;
    // The path is made absolute so that a later change of the working directory cannot move the
    // storage, and so that Watch gets a full path. It is stored only once the load has succeeded.
    m_storageFile = QFileInfo(QString::fromStdString(storageFile)).absoluteFilePath().toStdString();
    // The status is ignored on purpose of the flow: an object that gives no picture still counts
    // as created, and GetPicture is then empty.
    UpdatePresentation();
    return S_OK;
}

// The file is read before Create is called, so an unreadable one leaves the present object in
// place. If the first save fails the new object is dropped, since it would have no storage behind
// it.
HRESULT COleClientItem::CreateFromFile(const std::string& progId, const std::string& file,
                                       const std::string& storageFile)
{
    std::vector<std::uint8_t> stream;
    if (!ReadFile(file, stream))
        return E_INVALIDARG;
    HRESULT hr = Create(progId, storageFile, stream);
    if (SUCCEEDED(hr) && FAILED(hr = SaveToStorage()))
        ReleaseObject();
    return hr;
}

HRESULT COleClientItem::CreateFromStorage(const std::string& progId, const std::string& storageFile)
{
    std::vector<std::uint8_t> stream;
    if (!ReadFile(storageFile, stream))
        return E_INVALIDARG;
    const HRESULT hr = Create(progId, storageFile, stream);
    if (SUCCEEDED(hr)) {
        // The bytes just loaded are what the file holds, so a notice about the unchanged file will
        // not cause a reload.
        m_stored = std::move(stream);
        Watch();
    }
    return hr;
}

HRESULT COleClientItem::SaveToStorage()
{
    if (!m_pPersist)
        return E_UNEXPECTED;
    std::vector<std::uint8_t> stream;
    HRESULT hr = m_pPersist->Save(&stream, true);
    if (FAILED(hr))
        return hr;
    // QSaveFile writes to a temporary file and renames it in commit; on any earlier failure the
    // old storage file stays untouched.
    QSaveFile file(QString::fromStdString(m_storageFile));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(stream.data()), static_cast<qint64>(stream.size())) !=
            static_cast<qint64>(stream.size()) ||
        !file.commit())
        return E_ACCESSDENIED;
    // Recording the written bytes makes OnStorageChanged see the item's own save as no change,
    // instead of reloading the object and reporting an update.
    m_stored = std::move(stream);
    Watch();
    return S_OK;
}

// May be called any number of times: a path already watched is not added again. It is called after
// each save and on each change because Qt stops watching a file once it has been removed or
// replaced.
void COleClientItem::Watch()
{
    // Over the session bus the object tells of its updates itself.
    if (CoIsLocalServerLinkAvailable())
        return;
    // A server replaces the file by a new one: the folder tells of it too.
    const QString path = QString::fromStdString(m_storageFile);
    if (QFileInfo(path).isFile() && !m_watcher.files().contains(path))
        m_watcher.addPath(path);
    const QString folder = QFileInfo(path).absolutePath();
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
}

void COleClientItem::OnStorageChanged()
{
    if (!m_pPersist)
        return;
    Watch();
    std::vector<std::uint8_t> stream;
    // A folder notice may concern some other file, and a file notice may come from the item's own
    // save; equal bytes end both here. After a refused load m_stored keeps its old value, so the
    // next notice tries the file again.
    if (!ReadFile(m_storageFile, stream) || stream == m_stored)
        return;
    // A file the object refuses (half written, damaged) leaves the object as it was.
    if (FAILED(m_pPersist->Load(stream)))
        return;
    m_stored = std::move(stream);
    UpdatePresentation();
    if (onUpdated)
        onUpdated();
}

HRESULT COleClientItem::DoVerb(LONG verb)
{
    return m_pObject ? m_pObject->DoVerb(verb) : E_UNEXPECTED;
}

// If the extent cannot be had, the old extent and picture both stay. If only the picture fails,
// the new extent is kept with an empty picture, and the failure is returned.
HRESULT COleClientItem::UpdatePresentation()
{
    if (!m_pObject || !m_pData)
        return E_UNEXPECTED;
    constexpr DWORD kContent = 1;
    SIZE extent{0, 0};
    HRESULT hr = m_pObject->GetExtent(kContent, &extent);
    if (FAILED(hr))
        return hr;
    m_extent = extent;
    std::vector<std::uint8_t> picture;
    hr = m_pData->GetData(CF_ENHMETAFILE, kContent, &picture);
    m_picture = SUCCEEDED(hr) ? std::move(picture) : std::vector<std::uint8_t>();
    return hr;
}

// An extent of 2000 x 1000 in the frame (20, 20, 360, 260) scales to 360 x 180 and is centred at
// top left (20, 60). Without a usable extent the whole frame is returned.
QRect COleClientItem::PictureRect(const QRect& frame) const
{
    if (m_extent.cx <= 0 || m_extent.cy <= 0 || frame.isEmpty())
        return frame;
    QSize size(m_extent.cx, m_extent.cy);
    size.scale(frame.size(), Qt::KeepAspectRatio);
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(frame.center());
    return rect;
}

void COleClientItem::Draw(QPainter& painter, const QRect& frame) const
{
    const QRect rect = PictureRect(frame);
    if (!m_picture.empty() && !rect.isEmpty()) {
        QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
        // A metafile need not paint its background, so the image starts white.
        image.fill(Qt::white);
        {
            // The block ends the device context before the finished image is drawn.
            CDC dc;
            if (dc.CreateImageDC(&image))
                MetafilePlayer::PlayInto(dc, m_picture.data(), m_picture.size(),
                                         RECT{0, 0, rect.width(), rect.height()});
        }
        painter.drawImage(rect.topLeft(), image);
    }
    painter.setPen(Qt::gray);
    // A one-pixel outline covers one pixel more than the rectangle's width and height, so both are
    // reduced by one to stay inside.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

// The casts matter: with several base classes each interface has its own address within the item.
// IUnknown is always answered through IOleClientSite, so the identity stays the same.
HRESULT COleClientItem::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
        *object = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IAdviseSink) {
        *object = static_cast<IAdviseSink*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

// The container owns the item; the object's references only keep count.
ULONG COleClientItem::AddRef()
{
    return ++m_references;
}

// The count starts at 1 and never falls below it, and reaching that floor deletes nothing.
ULONG COleClientItem::Release()
{
    return m_references > 1 ? --m_references : 1;
}

HRESULT COleClientItem::GetContainerName(std::string* name)
{
    if (!name)
        return E_POINTER;
    *name = m_containerName;
    return S_OK;
}

// The path is written even when it is empty; the status then tells the caller that there is no
// storage yet.
HRESULT COleClientItem::GetStorageFile(std::string* path)
{
    if (!path)
        return E_POINTER;
    *path = m_storageFile;
    return m_storageFile.empty() ? E_UNEXPECTED : S_OK;
}

// Runs when the object wants its data stored, which includes its closing save during
// ReleaseObject.
HRESULT COleClientItem::SaveObject()
{
    return SaveToStorage();
}

HRESULT COleClientItem::OnShowWindow(bool shown)
{
    if (onShowWindow)
        onShowWindow(shown);
    return S_OK;
}

HRESULT COleClientItem::OnServerError(HRESULT reason)
{
    if (onServerError)
        onServerError(reason);
    return S_OK;
}

void COleClientItem::OnDataChange(const std::vector<std::uint8_t>&)
{
    // The object has taken the new data in already: the picture is drawn again at once.
    UpdatePresentation();
    if (onUpdated)
        onUpdated();
}

void COleClientItem::OnSave()
{
    // The object asked the site to write the storage (SaveObject) before it said so.
}

void COleClientItem::OnClose()
{
    // The site heard of it (OnShowWindow).
}
