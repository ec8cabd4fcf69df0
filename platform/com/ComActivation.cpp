/*
 * Turns a class identifier into a live object. CoCreateInstance asks CoGetClassObject for a
 * factory, and that looks the class up in the registry and either loads its library into this
 * process or turns to the local-server path. Loaded libraries sit in one process-wide map that
 * LoadModule fills, CoFreeUnusedLibraries prunes and CoIsModuleLoaded queries. CoStartLocalServer
 * launches a server program through two forks, and the process number it yields can later be
 * passed to CoIsLocalServerRunning.
 */
#include "ComActivation.h"

#include "CRegistry.h"
#include "ComLocalServer.h"
#include "IClassFactory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct LoadedModule
{
    void* handle = nullptr;
    // Null when the module does not export DllCanUnloadNow; CoFreeUnusedLibraries then keeps the
    // module loaded.
    DllCanUnloadNowFunction canUnload = nullptr;
};

// Modules loaded by activation, by their resolved paths.
std::map<std::string, LoadedModule>& Modules()
{
    static std::map<std::string, LoadedModule> modules;
    return modules;
}

HRESULT LoadModule(const std::string& library, DllGetClassObjectFunction& getClassObject)
{
    std::string why;
    const std::string path = CheckedLibraryPath(library, &why);
    if (path.empty()) {
        std::fprintf(stderr, "activation: %s: %s; not loaded\n", library.c_str(), why.c_str());
        return CO_E_DLLNOTFOUND;
    }
    auto& modules = Modules();
    // The key is the resolved path, so two links to one file share a single entry and a single
    // dlopen, which the one dlclose in CoFreeUnusedLibraries balances.
    auto found = modules.find(path);
    if (found == modules.end()) {
        // RTLD_NOW makes an unresolved function fail here instead of at a later call; RTLD_LOCAL
        // keeps the module's symbols from satisfying references of modules loaded after it.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            std::fprintf(stderr, "activation: %s\n", dlerror());
            return CO_E_DLLNOTFOUND;
        }
        LoadedModule module;
        module.handle = handle;
        module.canUnload = reinterpret_cast<DllCanUnloadNowFunction>(dlsym(handle, "DllCanUnloadNow"));
        found = modules.emplace(path, module).first;
    }
    // The module is already in the map at this point, so one that lacks this entry point stays
    // loaded even though the activation fails.
    getClassObject = reinterpret_cast<DllGetClassObjectFunction>(dlsym(found->second.handle, "DllGetClassObject"));
    if (!getClassObject)
        return CO_E_ERRORINDLL;
    return S_OK;
}

} // namespace

std::string CheckedLibraryPath(const std::string& path, std::string* why)
{
    if (path.empty() || path[0] != '/') {
        if (why)
            *why = "not an absolute path";
        return {};
    }
    // realpath follows links and removes dot segments, so the file type check below and the
    // caller's later dlopen or execv work on the same final name. The buffer it allocates is freed
    // once copied.
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) {
        if (why)
            *why = "no such file";
        return {};
    }
    std::string result = resolved;
    std::free(resolved);
    struct stat st{};
    if (stat(result.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (why)
            *why = "not a regular file";
        return {};
    }
    return result;
}

HRESULT CoGetClassObject(REFCLSID clsid, std::uint32_t context, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    const auto entry = CRegistry::FindClass(clsid);
    // The library wins when both contexts are allowed: the local server is used only if in-process
    // activation was not requested or the class has no library. A library that then fails to load
    // returns its error, with no fallback to the server.
    if (!(context & CLSCTX_INPROC_SERVER) || !entry || entry->library.empty()) {
        // A program of its own serves the class to other processes.
        if (context & CLSCTX_LOCAL_SERVER)
            return CoGetLocalClassObject(clsid, iid, object);
        return REGDB_E_CLASSNOTREG;
    }
    DllGetClassObjectFunction getClassObject = nullptr;
    const HRESULT hr = LoadModule(entry->library, getClassObject);
    if (FAILED(hr))
        return hr;
    return getClassObject(clsid, iid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, std::uint32_t context, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, context, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(outer, iid, object);
    // The factory was needed for this one call only; its reference is given back whether or not
    // CreateInstance succeeded.
    factory->Release();
    return hr;
}

HRESULT CLSIDFromProgID(const std::string& progId, CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    if (const auto guid = GUID::Parse(progId)) {
        *clsid = *guid;
        return S_OK;
    }
    const auto found = CRegistry::FindProgId(progId);
    // An empty string that matches nothing is reported as malformed, any other unknown name as
    // unregistered.
    if (!found)
        return progId.empty() ? CO_E_CLASSSTRING : REGDB_E_CLASSNOTREG;
    *clsid = *found;
    return S_OK;
}

void CoFreeUnusedLibraries()
{
    auto& modules = Modules();
    for (auto it = modules.begin(); it != modules.end();) {
        // canUnload points into the module itself, so the entry must go together with the dlclose.
        // erase returns the next valid iterator, which is why only the other branch advances.
        if (it->second.canUnload && it->second.canUnload() == S_OK) {
            dlclose(it->second.handle);
            it = modules.erase(it);
        } else {
            ++it;
        }
    }
}

bool CoIsModuleLoaded(const std::string& path)
{
    const std::string resolved = CheckedLibraryPath(path);
    return !resolved.empty() && Modules().count(resolved) != 0;
}

HRESULT CoStartLocalServer(REFCLSID clsid, const std::vector<std::string>& arguments, int* processId)
{
    if (processId)
        *processId = 0;
    const std::optional<RegistryClass> entry = CRegistry::FindClass(clsid);
    if (!entry || entry->localServer.empty())
        return REGDB_E_CLASSNOTREG;
    std::string why;
    const std::string program = CheckedLibraryPath(entry->localServer, &why);
    if (program.empty() || access(program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "activation: %s: %s; not started\n", entry->localServer.c_str(),
                     program.empty() ? why.c_str() : "not executable");
        return CO_E_SERVER_EXEC_FAILURE;
    }
    // Everything the child needs is made before it exists: after fork only exec and exit.
    std::vector<std::string> words;
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not be changed or resized between here
    // and the execv.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The server's process number, then the exec's failure, come back through a pipe that
    // a successful exec closes.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return CO_E_SERVER_EXEC_FAILURE;
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return CO_E_SERVER_EXEC_FAILURE;
    }
    if (child == 0) {
        // The server belongs to no one: the intermediate child ends at once, so the
        // caller leaves no zombie behind and the server outlives it.
        setsid();
        const pid_t server = fork();
        if (server == 0) {
            // The caller's fork returned only the intermediate child's number, so the server
            // reports its own, which execv keeps. It has to be written before any exec error,
            // since the caller reads the two integers in that order.
            const int self = getpid();
            (void)!write(report[1], &self, sizeof self);
            // No console of the caller's: a pipe the caller reads would break under it.
            const int nothing = open("/dev/null", O_RDWR);
            if (nothing >= 0) {
                dup2(nothing, 0);
                dup2(nothing, 1);
                dup2(nothing, 2);
                // If the caller ran with one of descriptors 0 to 2 closed, open may have returned
                // that very number; closing it would take away the stream just set up.
                if (nothing > 2)
                    close(nothing);
            }
            execv(argv[0], argv.data());
            const int error = errno;
            (void)!write(report[1], &error, sizeof error);
            // _exit skips the exit handlers and the buffered output copied from the caller, which
            // would otherwise run or be written a second time.
            _exit(127);
        }
        _exit(server < 0 ? 1 : 0);
    }
    // The caller's own copy of the write end must go before the reads, or they would never see end
    // of file after a successful exec.
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const auto readInt = [&report](int& value) {
        ssize_t got = 0;
        do {
            got = read(report[0], &value, sizeof value);
        } while (got < 0 && errno == EINTR);
        return got;
    };
    int server = 0;
    int error = 0;
    const bool started = readInt(server) == static_cast<ssize_t>(sizeof server);
    // Waits until the exec has succeeded or failed. Zero bytes mean that it closed the pipe; a
    // full integer is its errno, so a failed exec gives failed = 4 with a four-byte int.
    const ssize_t failed = started ? readInt(error) : 0;
    close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !started || failed > 0) {
        std::fprintf(stderr, "activation: %s could not be started\n", program.c_str());
        return CO_E_SERVER_EXEC_FAILURE;
    }
    if (processId)
        *processId = server;
    return S_OK;
}

bool CoIsLocalServerRunning(int processId)
{
    if (processId <= 0)
        return false;
    // The process's state as the system shows it: gone, or ended and not yet collected
    // ('Z'), is not running.
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", processId);
    FILE* file = std::fopen(path, "r");
    if (!file)
        return false;
    char text[512] = {};
    const size_t size = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    const char* end = nullptr;
    for (size_t i = 0; i < size; ++i) {
        // The program name stands in parentheses and may itself contain ')', so the last one
        // counts: in "42 (a) b) S 1" the state is the S two characters after the second ')'.
        if (text[i] == ')')
            end = text + i;
    }
    return end && end + 2 < text + size && end[2] != 'Z' && end[2] != 'X';
}

std::string DescribeHResult(HRESULT hr)
{
    struct Text
    {
        HRESULT code;
        const char* text;
    };
    static const Text texts[] = {
        {S_OK, "The operation completed successfully"},
        {E_NOTIMPL, "Not implemented"},
        {E_NOINTERFACE, "No such interface supported"},
        {E_POINTER, "Invalid pointer"},
        {E_FAIL, "Unspecified error"},
        {E_ACCESSDENIED, "Access is denied"},
        {E_OUTOFMEMORY, "Out of memory"},
        {E_INVALIDARG, "The parameter is incorrect"},
        {DISP_E_MEMBERNOTFOUND, "Member not found"},
        {DISP_E_PARAMNOTFOUND, "Parameter not found"},
        {DISP_E_TYPEMISMATCH, "Type mismatch"},
        {DISP_E_UNKNOWNNAME, "Unknown name"},
        {DISP_E_NONAMEDARGS, "No named arguments"},
        {DISP_E_BADVARTYPE, "Bad variable type"},
        {DISP_E_EXCEPTION, "Exception occurred"},
        {DISP_E_OVERFLOW, "Out of present range"},
        {DISP_E_BADPARAMCOUNT, "Invalid number of parameters"},
        {CLASS_E_NOAGGREGATION, "Class does not support aggregation"},
        {CLASS_E_CLASSNOTAVAILABLE, "The module does not offer the class"},
        {REGDB_E_WRITEREGDB, "The registry cannot be written"},
        {REGDB_E_CLASSNOTREG, "Class not registered"},
        {CO_E_CLASSSTRING, "Invalid class string"},
        {CO_E_DLLNOTFOUND, "The module of the class could not be loaded"},
        {CO_E_SERVER_EXEC_FAILURE, "The server program could not be started"},
        {E_PATH_NOT_FOUND, "The module's content was not found (the share folder beside it)"},
        {CO_E_OBJISREG, "The class object is already registered"},
        {RPC_E_DISCONNECTED, "The server program has ended"},
        {RPC_E_TIMEOUT, "The server program did not answer in time"},
        {RPC_E_SERVERFAULT, "The server program sent back an unreadable answer"},
        {OLEOBJ_E_INVALIDVERB, "The object does not serve this verb"},
        {OLE_E_BLANK, "The object has nothing to show"},
        {OLE_E_PROMPTSAVECANCELLED, "The user cancelled the save prompt"},
        {DV_E_FORMATETC, "The object offers no such format"},
        {CO_E_ERRORINDLL, "The module of the class lacks its entry points"},
        {SELFREG_E_TYPELIB, "The type library could not be registered"},
        {SELFREG_E_CLASS, "A class could not be registered"},
        {CTL_E_SETNOTSUPPORTED, "Property is read-only"},
    };
    for (const Text& text : texts) {
        if (text.code == hr)
            return text.text;
    }
    char number[32];
    // The cast shows a negative code as its bit pattern in eight hexadecimal digits: an unlisted
    // -1 reads "Error 0xFFFFFFFF".
    std::snprintf(number, sizeof number, "Error 0x%08X", static_cast<unsigned>(hr));
    return number;
}
