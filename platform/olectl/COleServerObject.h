#pragma once
// The embedded object a server module hands to containers: it serves the embedded item of
// one document (platform/oleserver) through the embedding interfaces. The container's
// stream loads and saves the document, the item gives the extent and the picture as an
// enhanced metafile. The verbs that show the document reach the class's server program:
// over the session bus when there is one, the running program (or one started for it)
// gets the document and opens it; its updates and its closing come back as notifications,
// which the object takes in and passes on to its own advise sinks, and the site hears
// when the program was lost. Without a bus the program is started on the container's
// storage file ("-Embedding -Item FILE -Container NAME -ContainerProcess PID"), once
// while it runs; it writes its updates into that file, which the container watches, and
// the site hears when the program has ended (the program watches the container's process
// in turn). The container's Close (and its last Release, which closes as one that saves)
// reaches that program with its option, over the bus or as a request file beside the
// storage file, and waits until the program has decided the window's fate (bounded by the
// link's call timeout, but as long as the user takes to answer a prompt), so that the
// update a save delivers reaches the container's storage, through the site the object
// still holds, before it lets go; a save that failed is told to the container.
// In the server program the same object serves a container's document, tells the
// container's sinks of updates and of closing (SendUpdate, SendClose), and hands the
// container's Close on to the program (OnContainerClose).
#include "OleEmbedding.h"
#include "platform/com/CComPtr.h"
#include "platform/com/GUID.h"
#include <atomic>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CComModule;
class COleServerDoc;
class QTimer;

class COleServerObject : public IOleObject, public IDataObject, public IPersistStreamInit
{
    class CAdviseRelay;

public:
    // The object holds a lock on its module while it lives; clsid: the class whose server
    // program opens the document.
    static constexpr int kServerWatchMs = 250;
    // Beside the storage file, the request of a container's Close to the program started
    // on that file (the option's number and the container's process number), and the
    // program's answer (the outcome's status) once the window's fate is decided. Both are
    // made exclusively, readable by the user alone, and read without following a link or
    // blocking; one that is not the user's regular file, or older than its reader's
    // question, is ignored. The container removes both once answered.
    static constexpr const char* kCloseRequestSuffix = ".close";
    static constexpr const char* kCloseAnswerSuffix = ".close-answer";
    static std::string CloseRequestFile(const std::string& storageFile) { return storageFile + kCloseRequestSuffix; }
    static std::string CloseAnswerFile(const std::string& storageFile) { return storageFile + kCloseAnswerSuffix; }
    // In the program started on the storage file: the option of a request the container
    // (its process number, when known) made since notBefore; a request taken is removed,
    // one that is none of the container's is left alone.
    static std::optional<DWORD> TakeCloseRequest(const std::string& storageFile, int containerProcess,
                                                 std::time_t notBefore);
    // In that program: the request's outcome told to the container; false when the answer
    // could not be made.
    static bool AnswerCloseRequest(const std::string& storageFile, HRESULT outcome);
    COleServerObject(CComModule& module, REFCLSID clsid, std::unique_ptr<COleServerDoc> document);
    virtual ~COleServerObject();
    COleServerObject(const COleServerObject&) = delete;
    COleServerObject& operator=(const COleServerObject&) = delete;

    // The arguments the server program is started with to open the document.
    static std::vector<std::string> OpenArguments(const std::string& storageFile, const std::string& containerName);

    COleServerDoc* GetDocument() const { return m_pDocument.get(); }

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IOleObject
    HRESULT SetClientSite(IOleClientSite* site) override;
    HRESULT DoVerb(LONG verb) override;
    HRESULT GetExtent(DWORD aspect, SIZE* himetric) override;
    HRESULT Close(DWORD saveOption) override;
    HRESULT SetHostNames(const std::string& containerName) override;
    HRESULT Advise(IAdviseSink* sink, DWORD* connection) override;
    HRESULT Unadvise(DWORD connection) override;
    const std::string& GetContainerName() const { return m_containerName; }

    // In the server program: the document's new native data (File > Update, or closing a
    // modified window) becomes the object's and goes to every sink, saved; false when the
    // data is refused.
    bool SendUpdate(const std::vector<std::uint8_t>& nativeData);
    // In the server program: the object's window has closed.
    void SendClose();
    // In the server program: whether the containers that advised the object can still be
    // told of its updates (none has left the bus or taken its sink back).
    bool IsContainerReachable() const;
    // In the server program: onGone runs once, from the event loop, when the object's
    // containers have left the bus (ended or crashed) without closing it.
    void WatchContainer(std::function<void()> onGone);
    // In the server program: onClose runs once, from the event loop, with the option of
    // the container's Close; from then on the container's end is not watched. Its status
    // answers the container's Close (over the bus the call waits for it): S_OK once the
    // window has closed, OLE_E_PROMPTSAVECANCELLED when the user kept it, another failure
    // when the update could not be sent.
    void OnContainerClose(std::function<HRESULT(DWORD saveOption)> onClose) { m_onContainerClose = std::move(onClose); }

    // IDataObject
    HRESULT GetData(UINT format, DWORD aspect, std::vector<std::uint8_t>* data) override;

    // IPersistStreamInit: the container's stream of the object.
    HRESULT InitNew() override;
    HRESULT Load(const std::vector<std::uint8_t>& stream) override;
    HRESULT Save(std::vector<std::uint8_t>* stream, bool clearDirty) override;
    HRESULT IsDirty() override;

private:
    // The document shown in the server program (hiding leaves the user's window alone).
    bool ShowInServer(bool show);
    // The server program ended: the site is told its window has gone.
    void OnServerEnded();
    // In the container: the program that shows the document closes it as the option says;
    // waits until it has (its update and its closing heard meanwhile): bounded by the
    // link's call timeout, but as long as the user takes for a prompt. The outcome: S_OK,
    // OLE_E_PROMPTSAVECANCELLED, or why the drawing may not have reached the storage.
    HRESULT CloseInServer(DWORD saveOption);
    HRESULT CloseThroughRequestFile(DWORD saveOption);
    // The files beside the storage: made exclusively (the errno, 0 when made; EEXIST when
    // one is there), and read only as the user's own small regular files.
    static constexpr int kPrivateFileBytes = 64;
    static int CreatePrivateFile(const std::string& path, const std::string& text);
    static bool ReadPrivateFile(const std::string& path, std::time_t notBefore, std::string* text);
    // Runs the event loop until done holds or timeoutMs has passed (never with
    // CBusLink::kNoTimeout).
    static bool WaitUntil(const std::function<bool()>& done, int timeoutMs);
    // The document shown by the program that serves the class on the session bus.
    bool ShowThroughLink();
    // Lets go of that program's object; calls: whether it is still asked to stop telling.
    void DropRemote(bool calls);
    // The containers are gone: the watch told once.
    void OnContainerGone();
    void UnwatchContainers();
    // What that program tells of the document.
    void OnRemoteDataChange(const std::vector<std::uint8_t>& nativeData);
    void OnRemoteSave();
    void OnRemoteClose();
    void OnRemoteLost();

    CComModule& m_module;
    CLSID m_clsid;
    std::unique_ptr<COleServerDoc> m_pDocument;
    CComPtr<IOleClientSite> m_pSite;
    HRESULT m_startResult = S_OK;
    // The server program this object started; while it runs, showing starts no second one
    // (two programs on one file would each write over the other's work).
    int m_serverProcess = 0;
    // Looks whether the server program still runs (the event loop's, while it runs).
    std::unique_ptr<QTimer> m_serverWatch;
    // The program's object over the bus, what tells this object of its changes, and the
    // watch of the program's end.
    CComPtr<IOleObject> m_pRemote;
    CComPtr<CAdviseRelay> m_pRelay;
    DWORD m_remoteConnection = 0;
    int m_remoteWatch = 0;
    // The sinks containers advised, by connection.
    std::map<DWORD, CComPtr<IAdviseSink>> m_sinks;
    DWORD m_nextConnection = 1;
    std::string m_containerName;
    // In the server program: the watches of the containers' processes on the bus, what
    // is told when they have gone, and whether a container advised the object at all.
    std::vector<int> m_containerWatches;
    std::function<void()> m_onContainerGone;
    std::function<HRESULT(DWORD)> m_onContainerClose;
    bool m_bContainerClosed = false;
    // In the container: closed once (a Close, or the last Release as one), and the
    // status of the site's saves the program's updates asked for meanwhile.
    bool m_bClosed = false;
    HRESULT m_siteSaveResult = S_OK;
    // The file the server program was started on.
    std::string m_serverFile;
    bool m_bContainerAdvised = false;
    bool m_bContainerGone = false;
    bool m_bDirty = false;
    std::atomic<ULONG> m_references{1};
};
