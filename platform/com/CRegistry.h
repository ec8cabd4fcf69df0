#pragma once
// The per-user registry of classes: $CORVANE_REGISTRY, else
// $XDG_DATA_HOME/corvane/registry.ini (default ~/.local/share/corvane/registry.ini). It
// records each class (library, local server program, ProgID, type name, threading, miscellaneous status, toolbox
// bitmap, type library, the categories it implements), ProgIDs, type libraries and
// component categories.
//
// The file is the user's own: it is read only when its path is absolute and names a
// regular file of bounded size; a malformed line is skipped with a message on standard
// error, never half-applied. Every change rewrites the whole file through a new file that
// replaces it when complete, in one fixed order, so registering twice gives the same bytes.
#include "ComApi.h"
#include "GUID.h"
#include "IDispatch.h"
#include <map>
#include <optional>
#include <string>
#include <vector>

struct RegistryClass
{
    CLSID clsid;
    std::string library; // absolute path of the module; empty: categories only
    // Absolute path of the program that serves the class in a process of its own (an
    // embedded object opened for editing); empty: none.
    std::string localServer;
    std::string progId;
    std::string typeName;
    std::string threadingModel;
    std::uint32_t miscStatus = 0;
    int toolboxBitmap = 0;
    bool control = false;
    GUID typeLib;
    std::string typeLibVersion;
    std::vector<CATID> categories; // sorted, each once
};

struct RegistryTypeLib
{
    GUID guid;
    std::string version;
    LCID lcid = 0;
    std::string helpString;
    std::string helpFile;
    std::string library;
};

struct RegistryContents
{
    std::map<CLSID, RegistryClass> classes;
    std::map<std::string, CLSID> progIds; // as written; looked up without case
    std::map<std::pair<GUID, std::string>, RegistryTypeLib> typeLibs;
    std::map<CATID, std::map<LCID, std::string>> categories;
};

class CORVANE_COM_API CRegistry
{
public:
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    // The registry file's path; empty when the environment gives none that is absolute.
    static std::string GetPath();

    // The contents of the file (empty when it does not exist). False when the file exists
    // but may not be read (not a regular file, too large): writes are then refused, so a
    // file we cannot read is never overwritten.
    static bool Load(RegistryContents& contents);
    // The text's contents; what was skipped goes to messages ("line N: why").
    static RegistryContents Parse(const std::string& text, std::vector<std::string>& messages);
    static std::string Format(const RegistryContents& contents);
    static HRESULT Save(const RegistryContents& contents);

    // Registers the class and its ProgID; categories already recorded for it are kept.
    static HRESULT RegisterClass(const RegistryClass& entry);
    // Removes the class and its ProgID (when it names this class); S_OK when absent.
    static HRESULT UnregisterClass(REFCLSID clsid);
    static HRESULT RegisterTypeLib(const RegistryTypeLib& entry);
    static HRESULT UnregisterTypeLib(const GUID& guid, const std::string& version);
    static HRESULT RegisterCategory(const CATID& catid, LCID lcid, const std::string& description);
    static HRESULT UnregisterCategory(const CATID& catid);
    static HRESULT RegisterClassCategory(REFCLSID clsid, const CATID& catid);
    static HRESULT UnregisterClassCategory(REFCLSID clsid, const CATID& catid);

    static std::optional<RegistryClass> FindClass(REFCLSID clsid);
    static std::optional<CLSID> FindProgId(const std::string& progId);
    static bool ClassImplements(REFCLSID clsid, const CATID& catid);
};
