#pragma once
// The test container's side of one embedded object: the container's site of the object.
// The object's native data lives as a stream in a file of the container's storage; the
// container keeps the object's extent and its picture (an enhanced metafile) and draws
// that, sends the object verbs, and hears of the object's updates: over the session bus
// from the object's notifications (redrawing at once), without one by watching the
// storage file, where the server program writes its updates, reloading the object from it.
#include "platform/com/CComPtr.h"
#include "platform/olectl/OleEmbedding.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QRect>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPainter;

class COleClientItem : public QObject, public IOleClientSite, public IAdviseSink
{
public:
    // A storage file larger than this is refused.
    static constexpr std::int64_t kMaxStorageBytes = 256LL << 20;

    explicit COleClientItem(std::string containerName);
    ~COleClientItem() override;
    COleClientItem(const COleClientItem&) = delete;
    COleClientItem& operator=(const COleClientItem&) = delete;

    // A new object of the class whose contents come from the file (a document of its
    // server's own format), its storage the stream file, written at once.
    HRESULT CreateFromFile(const std::string& progId, const std::string& file, const std::string& storageFile);
    // The object of the class read back from its stream file.
    HRESULT CreateFromStorage(const std::string& progId, const std::string& storageFile);
    // The object's stream written into its storage file (a new file replacing the old one
    // only when complete).
    HRESULT SaveToStorage();
    HRESULT DoVerb(LONG verb);
    // The extent and the picture asked of the object again.
    HRESULT UpdatePresentation();
    // Lets go of the object without closing it (its last reference closes it as a Close
    // that saves would).
    void ReleaseObject();
    // Closes the object with the option (OLECLOSE_SAVEIFDIRTY, OLECLOSE_NOSAVE,
    // OLECLOSE_PROMPTSAVE), then lets go of it; the status of the Close.
    HRESULT CloseObject(DWORD saveOption);

    // The name the container goes by in the server's window title.
    void SetContainerName(const std::string& name) { m_containerName = name; }

    bool HasObject() const { return static_cast<bool>(m_pObject); }
    const SIZE& GetExtent() const { return m_extent; }
    const std::vector<std::uint8_t>& GetPicture() const { return m_picture; }
    const std::string& GetStorageFile() const { return m_storageFile; }
    // Where the picture goes in a frame: the extent's proportions, centred.
    QRect PictureRect(const QRect& frame) const;
    // The picture played into the frame (an empty frame when there is none).
    void Draw(QPainter& painter, const QRect& frame) const;

    // The storage file changed under the container and the object was read back from it.
    std::function<void()> onUpdated;
    // The object's server program was opened (true) or has ended (false).
    std::function<void(bool shown)> onShowWindow;
    // The object's server program was lost, with the link's status.
    std::function<void(HRESULT reason)> onServerError;

    // IOleClientSite
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetContainerName(std::string* name) override;
    HRESULT GetStorageFile(std::string* path) override;
    HRESULT SaveObject() override;
    HRESULT OnShowWindow(bool shown) override;
    HRESULT OnServerError(HRESULT reason) override;

    // IAdviseSink
    void OnDataChange(const std::vector<std::uint8_t>& nativeData) override;
    void OnSave() override;
    void OnClose() override;

private:
    HRESULT Create(const std::string& progId, const std::string& storageFile, const std::vector<std::uint8_t>& stream);
    // The file's bytes; false when it cannot be read or is too large.
    static bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes);
    void OnStorageChanged();
    void Watch();

    std::string m_containerName;
    std::string m_storageFile;
    CComPtr<IOleObject> m_pObject;
    CComPtr<IDataObject> m_pData;
    CComPtr<IPersistStreamInit> m_pPersist;
    DWORD m_adviseConnection = 0;
    SIZE m_extent{0, 0};
    std::vector<std::uint8_t> m_picture;
    // What the storage file holds as far as the container knows.
    std::vector<std::uint8_t> m_stored;
    QFileSystemWatcher m_watcher;
    ULONG m_references = 1;
};
