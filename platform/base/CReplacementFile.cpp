#include "CReplacementFile.h"
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The file a save replaces: a symbolic link of the user's own or the system's is
// followed, so that the link stays and the file it names receives the data; false with
// the reason when the path leads through another user's link, which would send the data
// wherever that user chose, or through too many links. Each link's owner is read from the
// link whose text is then followed, so no other link can be put in its place meanwhile.
bool FollowOwnLinks(std::string& path, int& error)
{
    for (int depth = 0; depth < 40; ++depth) {
        const int link = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (link < 0)
            return true; // nothing there: a new file, or the later steps say why not
        struct stat st {};
        if (::fstat(link, &st) != 0 || !S_ISLNK(st.st_mode)) {
            ::close(link);
            return true;
        }
        if (st.st_uid != ::geteuid() && st.st_uid != 0) {
            ::close(link);
            error = EACCES;
            return false;
        }
        char text[PATH_MAX];
        const ssize_t size = ::readlinkat(link, "", text, sizeof text);
        error = size < 0 ? errno : ENAMETOOLONG;
        ::close(link);
        if (size <= 0 || size >= static_cast<ssize_t>(sizeof text))
            return false;
        const fs::path next(std::string(text, static_cast<size_t>(size)));
        path = (next.is_absolute() ? next : fs::path(path).parent_path() / next).string();
    }
    error = ELOOP;
    return false;
}

fs::path FolderOf(const fs::path& target)
{
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// The hidden name of the target's new files up to the process: ".scene.qvd.".
std::string TempPrefix(const std::string& leaf)
{
    return "." + leaf + ".";
}

// The process that made a new file, from its name ("." + target + "." + process + "-" +
// count + ".tmp", as ".scene.qvd.1234-1.tmp"); 0 when the name is not of that form.
pid_t MakerOf(const std::string& leaf)
{
    constexpr std::string_view kSuffix = ".tmp";
    if (leaf.size() < 3 + kSuffix.size() || leaf[0] != '.' ||
        leaf.compare(leaf.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return 0;
    const std::string stem = leaf.substr(0, leaf.size() - kSuffix.size());
    const size_t dot = stem.rfind('.');
    // A target name of one character at least between the leading dot and this one.
    if (dot == std::string::npos || dot < 2)
        return 0;
    const std::string middle = stem.substr(dot + 1);
    const size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 10 || dash + 1 == middle.size() ||
        middle.find_first_not_of("0123456789-") != std::string::npos || middle.find('-', dash + 1) != std::string::npos)
        return 0;
    const long long pid = std::atoll(middle.substr(0, dash).c_str());
    return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// The permissions a file new to a folder gets: what the user's umask leaves of 0666.
// Read from the process's status, as setting the umask to learn it would change it for
// a moment under anyone else.
mode_t NewFileMode()
{
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

// Whether the name in the folder is, itself and not through a link, the file `file`
// describes.
bool Names(int folder, const std::string& name, const struct stat& file)
{
    struct stat st {};
    return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           st.st_dev == file.st_dev && st.st_ino == file.st_ino;
}

// The target as the folder holds it, when it is a file; false for nothing, a link or any
// other kind of entry.
bool TargetFile(int folder, const std::string& leaf, struct stat& st)
{
    return ::fstatat(folder, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// The permissions of the new file while it is written: the owner's reading and writing,
// less what the target itself does not allow.
mode_t WritingMode(int folder, const std::string& leaf)
{
    struct stat st {};
    const mode_t owner = S_IRUSR | S_IWUSR;
    return TargetFile(folder, leaf, st) ? (st.st_mode & owner) : owner;
}

// A new, empty file in the target's folder that no one else has, locked through the
// descriptor returned; -1 when none can be made there, with errno telling why. A hidden
// name of the target's, the process and a count: ".scene.qvd.1234-1.tmp". A file system
// without locks leaves the file unlocked, and then no other save can lock it to remove it
// either.
int CreateFileBeside(int folder, const std::string& leaf, std::string& name)
{
    const std::string stem = TempPrefix(leaf) + std::to_string(getpid()) + "-";
    const mode_t mode = WritingMode(folder, leaf);
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + std::to_string(++counter) + ".tmp";
        const int fd = ::openat(folder, name.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_RDWR | O_CLOEXEC, mode);
        if (fd >= 0) {
            // Exactly that mode, whatever the umask took away: the owner writes it next.
            ::fchmod(fd, mode);
            ::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    name.clear();
    errno = error;
    return -1;
}

// The new file takes the replaced file's owner where the system lets it (failing that is
// harmless), then its permissions: in this order, so that the group's rights never
// reach another group. A file new to the folder gets what the umask gives.
void TakePermissions(int file, int folder, const std::string& leaf)
{
    struct stat st {};
    if (!TargetFile(folder, leaf, st)) {
        ::fchmod(file, NewFileMode());
        return;
    }
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
        [[maybe_unused]] const int ignored = ::fchown(file, st.st_uid, st.st_gid);
    ::fchmod(file, st.st_mode & 07777);
}

// Puts the new file in the target's place; with `replace` false only while the name is
// free. A file system without the no-replace rename takes the name by a link instead.
bool PutInPlace(int folder, const std::string& name, const std::string& target, bool replace)
{
    if (replace)
        return ::renameat(folder, name.c_str(), folder, target.c_str()) == 0;
    if (::renameat2(folder, name.c_str(), folder, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::linkat(folder, name.c_str(), folder, target.c_str(), 0) != 0)
        return false;
    ::unlinkat(folder, name.c_str(), 0);
    return true;
}

CReplacementFile::StepHook& Hook()
{
    static CReplacementFile::StepHook hook;
    return hook;
}

// New files that a process left behind when it died in the middle of a save are removed.
// A file is left alone while the process that made it lives (another program saving into
// the folder) and while anyone holds its lock: each new file is locked from its making
// until it replaces the target or is removed. Only files are removed, and only while
// their name still is the file found.
void RemoveDeadIn(int folder)
{
    const int saved = errno;
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries && listing >= 0)
        ::close(listing);
    while (entries) {
        const dirent* entry = ::readdir(entries);
        if (!entry)
            break;
        const std::string leaf = entry->d_name;
        const pid_t maker = MakerOf(leaf);
        if (maker == 0 || (maker != getpid() && (::kill(maker, 0) == 0 || errno != ESRCH)))
            continue;
        const int fd = ::openat(folder, leaf.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            Names(folder, leaf, st))
            ::unlinkat(folder, leaf.c_str(), 0);
        ::close(fd);
    }
    if (entries)
        ::closedir(entries);
    errno = saved;
}

} // namespace

void CReplacementFile::RemoveDeadTemporaries(const std::string& folder)
{
    const int fd = ::open(NativePath(folder).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    RemoveDeadIn(fd);
    ::close(fd);
}

void CReplacementFile::SetStepHook(StepHook hook)
{
    Hook() = std::move(hook);
}

void CReplacementFile::Notify(Step step) const
{
    // A copy: the hook may replace itself while it runs.
    if (Hook()) {
        const StepHook hook = Hook();
        hook(step, m_temp);
    }
}

CReplacementFile::~CReplacementFile()
{
    Discard();
}

bool CReplacementFile::OpenReplacement(const std::string& target)
{
    Discard();
    m_error = 0;
    m_target = NativePath(target);
    int error = 0;
    if (!FollowOwnLinks(m_target, error))
        return Fail(error);
    const fs::path targetPath(m_target);
    m_leaf = targetPath.filename().string();
    if (m_leaf.empty() || m_leaf == "." || m_leaf == "..")
        return Fail(EISDIR);
    m_folder = ::open(FolderOf(targetPath).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return Fail(errno);
    // A file that may not be written stays as it is, though its folder would let a new
    // file take its place.
    // Asked with the rights the writing will have (the effective ones), as the open is.
    struct stat st {};
    if (::fstatat(m_folder, m_leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        ::faccessat(m_folder, m_leaf.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
        error = errno;
        Discard();
        return Fail(error);
    }
    RemoveDeadIn(m_folder);
    m_fd = CreateFileBeside(m_folder, m_leaf, m_tempLeaf);
    if (m_fd < 0) {
        error = errno;
        Discard();
        return Fail(error);
    }
    m_temp = (FolderOf(targetPath) / m_tempLeaf).string();
    // The stream writes through the same open file as the descriptor the create gave.
    const int stream = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    CFileException reason;
    if (stream < 0 || !OpenDescriptor(stream, m_temp, modeReadWrite, &reason)) {
        error = stream < 0 ? errno : reason.m_lOsError > 0 ? static_cast<int>(reason.m_lOsError) : EIO;
        Discard();
        return Fail(error);
    }
    Notify(Step::Created);
    return true;
}

void CReplacementFile::Write(const void* buffer, UINT count)
{
    try {
        CFile::Write(buffer, count);
    } catch (const CFileException& e) {
        if (e.m_lOsError > 0)
            Fail(static_cast<int>(e.m_lOsError));
        throw;
    }
}

void CReplacementFile::Flush()
{
    try {
        CFile::Flush();
    } catch (const CFileException& e) {
        if (e.m_lOsError > 0)
            Fail(static_cast<int>(e.m_lOsError));
        throw;
    }
}

void CReplacementFile::StartSync()
{
    FILE* const stream = Stream();
    if (m_fd < 0 || !stream || std::fflush(stream) != 0)
        return;
    // Only advice: a failure shows in Commit's own sync.
    ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool CReplacementFile::Commit()
{
    return Finish(true);
}

bool CReplacementFile::CommitNew()
{
    return Finish(false);
}

bool CReplacementFile::Finish(bool replace)
{
    if (m_fd < 0 || !IsOpen())
        return Fail(m_error ? m_error : EBADF);
    try {
        // Closing reports data that did not reach the file.
        Close();
    } catch (const CFileException& e) {
        Discard();
        return Fail(e.m_lOsError > 0 ? static_cast<int>(e.m_lOsError) : EIO);
    }
    Notify(Step::Written);
    // The data reaches the disk before the file replaces the target, so a crash cannot
    // leave a renamed but empty file.
    struct stat written {};
    bool ready = ::fsync(m_fd) == 0;
    if (ready) {
        TakePermissions(m_fd, m_folder, m_leaf);
        ready = ::fstat(m_fd, &written) == 0;
    }
    if (!ready) {
        const int error = errno;
        Discard();
        return Fail(error);
    }
    m_committed = FileStamp::OfOpenFile(m_fd);
    Notify(Step::Committing);
    // Only the file written takes the target's name, and it must hold it afterwards.
    if (!Names(m_folder, m_tempLeaf, written)) {
        Discard();
        return Fail(ESTALE);
    }
    if (!PutInPlace(m_folder, m_tempLeaf, m_leaf, replace)) {
        const int error = errno;
        Discard();
        return Fail(error);
    }
    m_temp.clear();
    m_tempLeaf.clear();
    const bool inPlace = Names(m_folder, m_leaf, written);
    Release();
    return inPlace || Fail(ESTALE);
}

bool CReplacementFile::Fail(int error)
{
    m_error = error;
    // Callers that ask the system, as the image writers' users do, find the reason there.
    errno = error;
    return false;
}

std::string CReplacementFile::GetFailureText() const
{
    if (m_error == 0)
        return m_target;
    return m_target + ": " + std::strerror(m_error);
}

std::string CReplacementFile::GetDescriptorPath() const
{
    return m_fd < 0 ? std::string() : "/proc/self/fd/" + std::to_string(m_fd);
}

void CReplacementFile::Discard()
{
    const int saved = errno;
    if (IsOpen())
        Abort();
    // The new file's name goes only while it still is the new file: whatever another
    // put there stays.
    struct stat st {};
    if (!m_tempLeaf.empty() && ::fstat(m_fd, &st) == 0 && Names(m_folder, m_tempLeaf, st))
        ::unlinkat(m_folder, m_tempLeaf.c_str(), 0);
    m_temp.clear();
    m_tempLeaf.clear();
    Release();
    errno = saved;
}

void CReplacementFile::Release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_folder >= 0) {
        ::close(m_folder);
        m_folder = -1;
    }
}
