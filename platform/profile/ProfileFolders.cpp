/*
 * Finds the profile's folders from environment variables and the running program's location, and
 * wraps the file-system calls so that failures come back as false or an empty text. The one shared
 * state is the installation folder set by SetInstallationFolder. It is read again at each call, so
 * GetInstallationDataFolder, and GetWindowsDirectory when its variable is unset, follow a change
 * at once, while texts returned earlier do not.
 */
#include "ProfileFolders.h"
#include "platform/base/CFile.h"
#include "platform/base/CReplacementFile.h"
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string EnvValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

fs::path Native(const std::string& path)
{
    return fs::path(CFile::NativePath(path));
}

// A static inside the function is built at first use, so code running during start-up of other
// files can call this too.
std::string& InstallationFolder()
{
    static std::string folder;
    return folder;
}

} // namespace

std::string GetWindowsDirectory()
{
    std::string dir = EnvValue("CORVANE_SYSTEM_DIR");
    if (!dir.empty())
        return dir;
    return GetInstallationDataFolder();
}

bool IsSystemFolderNamed()
{
    return !EnvValue("CORVANE_SYSTEM_DIR").empty();
}

std::string GetProgramFolder()
{
    std::error_code ec;
    // The link names the running executable; when it cannot be read, the empty result makes
    // GetInstallationDataFolder fall back to "share", relative to the current folder.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return exe.parent_path().string();
}

std::string GetInstallationFolder()
{
    return InstallationFolder().empty() ? GetProgramFolder() : InstallationFolder();
}

void SetInstallationFolder(const std::string& folder)
{
    InstallationFolder() = folder;
}

std::string GetInstallationDataFolder()
{
    std::string installation = GetInstallationFolder();
    return installation.empty() ? std::string("share") : installation + "/share";
}

namespace {

// The XDG folder named by the variable, else the home folder's default one; made when
// missing (with the folders above it).
bool XdgFolder(const char* variable, const char* underHome, std::string& folder)
{
    // With the variable unset and HOME=/home/u, the suffix "/.config" gives /home/u/.config. The
    // caller's text is assigned only after the folder exists, so a false result leaves it
    // unchanged.
    std::string dir = EnvValue(variable);
    // Relative values are invalid by the XDG rules and are ignored.
    if (dir.empty() || dir[0] != '/') {
        std::string home = EnvValue("HOME");
        if (home.empty())
            return false;
        dir = home + underHome;
    }
    if (!CreateFolders(dir))
        return false;
    folder = dir;
    return true;
}

} // namespace

bool GetUserAppDataFolder(std::string& folder)
{
    return XdgFolder("XDG_CONFIG_HOME", "/.config", folder);
}

bool GetUserDataFolder(std::string& folder)
{
    return XdgFolder("XDG_DATA_HOME", "/.local/share", folder);
}

bool GetUserCacheFolder(std::string& folder)
{
    return XdgFolder("XDG_CACHE_HOME", "/.cache", folder);
}

namespace {

bool Canonical(const std::string& path, fs::path& canonical)
{
    if (path.empty())
        return false;
    std::error_code ec;
    const fs::path absolute = fs::absolute(Native(path), ec);
    if (ec)
        return false;
    // weakly_canonical resolves the part that exists and tidies the rest as text, so the path need
    // not exist. "/a/b/" then loses its trailing separator, while "/" has no relative part and
    // stays. On failure the path is empty, the trimming does nothing, and the final test of ec
    // reports it.
    canonical = fs::weakly_canonical(absolute, ec);
    // A trailing separator does not make another folder.
    if (!canonical.has_filename() && canonical.has_relative_path())
        canonical = canonical.parent_path();
    return !ec;
}

} // namespace

std::string CanonicalPath(const std::string& path)
{
    fs::path canonical;
    return Canonical(path, canonical) ? canonical.string() : std::string();
}

std::string FolderTag(const std::string& key)
{
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    // The bytes are taken as unsigned, because a sign-extended byte above 127 would change the
    // hash and so the tag. The product wraps modulo 2^64.
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Either separator ends the folder part: "/home/u/My Docs" gives "My_Docs-" and the digits. A
    // key ending in a separator leaves an empty name, so only the hash tells it apart.
    const std::size_t cut = key.find_last_of("\\/");
    std::string name = cut == std::string::npos ? key : key.substr(cut + 1);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    char digest[20];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(hash));
    return name + "-" + digest;
}

bool IsInsideFolder(const std::string& path, const std::string& folder)
{
    fs::path whole, root;
    if (!Canonical(path, whole) || !Canonical(folder, root))
        return false;
    // Whole names are compared rather than characters, so "/a/bc" is not inside "/a/b" although
    // its text begins that way.
    auto w = whole.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++w) {
        // A trailing separator leaves an empty last name.
        if (r->empty())
            continue;
        if (w == whole.end() || *w != *r)
            return false;
    }
    return true;
}

bool CreateFolders(const std::string& path)
{
    std::error_code ec;
    fs::path native = Native(path);
    // The result is ignored because it is also false for a folder already there; the is_directory
    // test that follows decides, and overwrites ec.
    fs::create_directories(native, ec);
    return fs::is_directory(native, ec);
}

bool CreateFolder(const std::string& path)
{
    std::error_code ec;
    fs::path native = Native(path);
    // Makes the last level only, so a missing parent folder ends in false.
    fs::create_directory(native, ec);
    return fs::is_directory(native, ec);
}

bool IsFolder(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(Native(path), ec);
}

bool IsRegularFile(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(Native(path), ec);
}

bool CopyFileNoOverwrite(const std::string& from, const std::string& to)
{
    std::error_code ec;
    // Spares the copying when the name is already taken; CommitNew still decides at the end, since
    // the name can be taken during the copy.
    if (fs::exists(Native(to), ec))
        return false;
    CFile source;
    if (!source.Open(from, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    // The copy appears whole or not at all, with the permissions of a file the user
    // makes, and never over a file that took the name meanwhile.
    CReplacementFile copy;
    if (!copy.OpenReplacement(to))
        return false;
    try {
        char buffer[65536];
        // A read of 0 bytes ends the loop, so an empty source gives an empty copy. A failed read
        // or write returns before CommitNew.
        while (const UINT got = source.Read(buffer, sizeof buffer))
            copy.Write(buffer, got);
    } catch (const CFileException&) {
        return false;
    }
    return copy.CommitNew();
}

bool IsReadOnlyFile(const std::string& path)
{
    struct stat st;
    // A file that cannot be examined counts as not read-only. Only the owner's write bit is
    // tested, not whether this process may write.
    if (stat(Native(path).c_str(), &st) != 0)
        return false;
    return (st.st_mode & S_IWUSR) == 0;
}

bool ClearReadOnly(const std::string& path)
{
    struct stat st;
    std::string native = Native(path).string();
    if (stat(native.c_str(), &st) != 0)
        return false;
    // The mask drops the file-type bits and keeps the permission and special bits: mode 0100444
    // becomes 0444, then 0644 with the owner's write bit.
    return chmod(native.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool CreateTempFileIn(const std::string& folder, const std::string& prefix,
                      std::string& tempPath)
{
    std::string pattern = (Native(folder) / (prefix + "XXXXXX.tmp")).string();
    // mkstemps fills in the six X's in place and creates the file in the same step, so the name is
    // unique. The 4 is the length of ".tmp" and must change with that suffix.
    int fd = mkstemps(pattern.data(), 4);
    if (fd < 0)
        return false;
    close(fd);
    tempPath = pattern;
    return true;
}

bool RemoveFile(const std::string& path)
{
    std::error_code ec;
    // Removing a name that does not exist also gives false.
    return fs::remove(Native(path), ec) && !ec;
}

bool CanListFolder(const std::string& folder)
{
    std::error_code ec;
    fs::directory_iterator it(Native(folder), ec);
    return !ec;
}
