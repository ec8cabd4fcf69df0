// corvane-regsvr [-u] LIBRARY: loads a module and calls its registration entry point
// (DllRegisterServer, or DllUnregisterServer with -u); the message and the exit status
// say what its status code was.
#include "platform/com/ComActivation.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace {

int Usage()
{
    // Status 2 marks a wrong command line; a module that can't be loaded or whose entry point is
    // missing or fails ends with 1.
    std::fprintf(stderr, "usage: corvane-regsvr [-u] LIBRARY\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool unregister = false;
    const char* library = nullptr;
    for (int i = 1; i < argc; ++i) {
        // The switch may stand before or after the library, and giving it twice changes nothing; a
        // second argument that is no switch is refused.
        if (std::strcmp(argv[i], "-u") == 0 || std::strcmp(argv[i], "/u") == 0)
            unregister = true;
        else if (!library)
            library = argv[i];
        else
            return Usage();
    }
    if (!library)
        return Usage();

    std::error_code error;
    const std::string absolute = std::filesystem::absolute(library, error).string();
    std::string why;
    const std::string path = CheckedLibraryPath(absolute, &why);
    if (path.empty()) {
        std::fprintf(stderr, "corvane-regsvr: %s: %s\n", library, why.c_str());
        return 1;
    }
    // RTLD_NOW binds the functions the module needs here, so a missing one fails with dlerror's
    // message instead of stopping the registration half way.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "corvane-regsvr: %s\n", dlerror());
        return 1;
    }
    const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto entry = reinterpret_cast<DllRegisterServerFunction>(dlsym(handle, entryName));
    if (!entry) {
        std::fprintf(stderr, "corvane-regsvr: %s has no entry point %s\n", path.c_str(), entryName);
        dlclose(handle);
        return 1;
    }
    const HRESULT hr = entry();
    // The module can go before the result is printed: hr is a plain number and entryName points at
    // this program's own literal.
    dlclose(handle);
    if (FAILED(hr)) {
        std::fprintf(stderr, "%s in %s failed: 0x%08X (%s)\n", entryName, path.c_str(), static_cast<unsigned>(hr),
                     DescribeHResult(hr).c_str());
        return 1;
    }
    std::printf("%s in %s succeeded.\n", entryName, path.c_str());
    return 0;
}
