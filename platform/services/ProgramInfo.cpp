#include "ProgramInfo.h"
#include "platform/base/CFile.h"
#include "platform/profile/AppProfile.h"
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <link.h>
#include <system_error>

namespace {

// Minor, build and revision of this release; the major number lives with the profile.
constexpr WORD kVersionMinor = 0;
constexpr WORD kVersionBuild = 0;
constexpr WORD kVersionRevision = 0;

} // namespace

std::string ProgramModulePath()
{
    // The file this copy of the code was loaded from: a loadable module carries its own
    // copy of the engine, and its files (version, folder) are the module's.
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(reinterpret_cast<void*>(&ProgramModulePath), &info, reinterpret_cast<void**>(&map),
                RTLD_DL_LINKMAP) &&
        map && map->l_name && map->l_name[0]) {
        char* resolved = realpath(map->l_name, nullptr);
        if (resolved) {
            std::string path = resolved;
            std::free(resolved);
            return path;
        }
    }
    std::error_code ec;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

bool GetModuleFileVersion(const std::string& modulePath, FileVersion& version)
{
    std::string self = ProgramModulePath();
    if (self.empty() || modulePath.empty())
        return false;
    std::error_code ec;
    if (!std::filesystem::equivalent(CFile::NativePath(modulePath), self, ec) || ec)
        return false;
    version.major = WORD(ProgramVersionMajor());
    version.minor = kVersionMinor;
    version.build = kVersionBuild;
    version.revision = kVersionRevision;
    return true;
}

SystemVersion GetSystemVersion()
{
    return {10, 0, true};
}
