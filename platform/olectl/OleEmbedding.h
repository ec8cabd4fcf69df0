#pragma once
// The interfaces between an embedded object and the container that holds it: the
// object's verbs and extent, its picture, and the container's site, which keeps the
// object's native data as a stream in a file of the container's storage. The object
// persists through IPersistStreamInit (OleInterfaces.h) into that stream. A server opened
// for editing runs as a program of its own: reached over the session bus, it sends its
// updates to the object's advise sinks; without a bus it writes them into the same file.
#include "OleInterfaces.h"
#include "platform/base/WinTypes.h"
#include <cstdint>
#include <string>
#include <vector>

// The enhanced metafile format of a picture.
constexpr UINT CF_ENHMETAFILE = 14;

// How a container closes an object: its server delivers the changes not yet sent first,
// drops them, or asks the user which.
constexpr DWORD OLECLOSE_SAVEIFDIRTY = 0;
constexpr DWORD OLECLOSE_NOSAVE = 1;
constexpr DWORD OLECLOSE_PROMPTSAVE = 2;

struct IOleClientSite : IUnknown
{
    // The container's name for the server's window ("Drawing in <name>").
    virtual HRESULT GetContainerName(std::string* name) = 0;
    // The absolute path of the file that holds the object's stream in the container's
    // storage; a server opened for editing reads it and writes its updates to it.
    virtual HRESULT GetStorageFile(std::string* path) = 0;
    // The container writes the object's stream into its storage now.
    virtual HRESULT SaveObject() = 0;
    // The object was opened in (true) or closed from (false) a window of its server.
    virtual HRESULT OnShowWindow(bool shown) = 0;
    // The object's server program was lost (it ended without closing the object); reason:
    // the status its link gave.
    virtual HRESULT OnServerError(HRESULT reason) = 0;

protected:
    ~IOleClientSite() = default;
};

// Told of what happens to an object: its data changed (the new native data), it was
// saved by its server (the container writes its storage), its server's window closed.
// Notifications are sent and not waited for.
struct IAdviseSink : IUnknown
{
    virtual void OnDataChange(const std::vector<std::uint8_t>& nativeData) = 0;
    virtual void OnSave() = 0;
    virtual void OnClose() = 0;

protected:
    ~IAdviseSink() = default;
};

struct IOleObject : IUnknown
{
    virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
    // S_OK when done, OLEOBJ_E_INVALIDVERB (doing nothing) for a verb the object does not
    // serve, CO_E_SERVER_EXEC_FAILURE when its server could not be started.
    virtual HRESULT DoVerb(LONG verb) = 0;
    // The picture's size in HIMETRIC units (0.01 mm) for the aspect.
    virtual HRESULT GetExtent(DWORD aspect, SIZE* himetric) = 0;
    // The container is done with the object: the window its server opened for it closes
    // (the option says what becomes of changes not yet sent), and the server lets go of
    // the container's site. E_INVALIDARG for an option that is none of the three.
    virtual HRESULT Close(DWORD saveOption) = 0;
    // The container's name for the server's window ("Drawing in <name>").
    virtual HRESULT SetHostNames(const std::string& containerName) = 0;
    // The sink hears of the object's changes until Unadvise with the connection given.
    virtual HRESULT Advise(IAdviseSink* sink, DWORD* connection) = 0;
    virtual HRESULT Unadvise(DWORD connection) = 0;

protected:
    ~IOleObject() = default;
};

struct IDataObject : IUnknown
{
    // The data of the format for the aspect: CF_ENHMETAFILE gives the picture.
    virtual HRESULT GetData(UINT format, DWORD aspect, std::vector<std::uint8_t>* data) = 0;

protected:
    ~IDataObject() = default;
};

extern const IID IID_IOleClientSite;
extern const IID IID_IAdviseSink;
extern const IID IID_IOleObject;
extern const IID IID_IDataObject;
