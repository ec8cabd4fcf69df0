#pragma once
// Activation: finding a class in the registry, loading its module and asking the module's
// factory for an object. A module is loaded only from an absolute path that names a
// regular file; it stays loaded until CoFreeUnusedLibraries finds that DllCanUnloadNow
// allows unloading.
#include "ComApi.h"
#include "GUID.h"
#include "IUnknown.h"
#include <string>
#include <vector>

constexpr std::uint32_t CLSCTX_INPROC_SERVER = 0x1;

// The entry points every module exports.
using DllGetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisterServerFunction = HRESULT (*)();

CORVANE_COM_API HRESULT CoGetClassObject(REFCLSID clsid, std::uint32_t context, REFIID iid, void** object);
CORVANE_COM_API HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, std::uint32_t context, REFIID iid,
                                         void** object);
// The class of a ProgID (REGDB_E_CLASSNOTREG when unknown); a braced class identifier is
// taken as it stands.
CORVANE_COM_API HRESULT CLSIDFromProgID(const std::string& progId, CLSID* clsid);
// Starts the program the registry names as the class's local server with the arguments,
// in a process of its own that outlives the caller; the arguments reach it as they stand,
// through no shell. processId, when given, receives the server's process.
// REGDB_E_CLASSNOTREG when the class has no local server, CO_E_SERVER_EXEC_FAILURE when
// the program is no executable regular file or cannot start.
CORVANE_COM_API HRESULT CoStartLocalServer(REFCLSID clsid, const std::vector<std::string>& arguments,
                                           int* processId = nullptr);
// Whether the server process CoStartLocalServer started still runs.
CORVANE_COM_API bool CoIsLocalServerRunning(int processId);
// Unloads every module loaded by activation whose DllCanUnloadNow says S_OK.
CORVANE_COM_API void CoFreeUnusedLibraries();
// Whether activation holds the module of this path loaded (for hosts and tests).
CORVANE_COM_API bool CoIsModuleLoaded(const std::string& path);
// The absolute path of a library file that may be loaded, or empty (with the reason in
// why) when the path is not absolute or does not name a regular file.
CORVANE_COM_API std::string CheckedLibraryPath(const std::string& path, std::string* why = nullptr);
// A message for a status code: the layer's own texts for its codes, else the number.
CORVANE_COM_API std::string DescribeHResult(HRESULT hr);
