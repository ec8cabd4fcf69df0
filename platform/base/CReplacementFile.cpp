#include "CReplacementFile.h"
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The file a save replaces: a symbolic link is followed, so that the link stays and
// the file it names receives the data.
std::string ReplacedPath(const std::string& native)
{
    std::error_code error;
    if (fs::is_symlink(native, error)) {
        const fs::path resolved = fs::weakly_canonical(native, error);
        if (!error)
            return resolved.string();
    }
    return native;
}

fs::path FolderOf(const fs::path& target)
{
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// The hidden name of the target's new files up to the process: ".scene.qvd.".
std::string TempPrefix(const fs::path& target)
{
    return "." + target.filename().string() + ".";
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

// The permissions of the new file while it is written: the owner's reading and writing,
// less what the target itself does not allow.
mode_t WritingMode(const std::string& target)
{
    struct stat st {};
    const mode_t owner = S_IRUSR | S_IWUSR;
    return ::stat(target.c_str(), &st) == 0 ? (st.st_mode & owner) : owner;
}

// A new, empty file in the target's folder that no one else has, locked through the
// descriptor returned; -1 when none can be made there, with errno telling why. A hidden
// name of the target's, the process and a count: ".scene.qvd.1234-1.tmp". A file system
// without locks leaves the file unlocked, and then no other save can lock it to remove it
// either.
int CreateFileBeside(const std::string& target, std::string& name)
{
    const fs::path targetPath(target);
    const std::string stem = TempPrefix(targetPath) + std::to_string(getpid()) + "-";
    const mode_t mode = WritingMode(target);
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = (FolderOf(targetPath) / (stem + std::to_string(++counter) + ".tmp")).string();
        const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDONLY | O_CLOEXEC, mode);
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

// The written file's data reaches the disk before it replaces the target, so a crash
// cannot leave a renamed but empty file.
bool SyncFile(const std::string& name)
{
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

// The new file takes the replaced file's owner where the system lets it (failing that is
// harmless), then its permissions: in this order, so that the group's rights never
// reach another group. A file new to the folder gets what the umask gives.
void TakePermissions(const std::string& name, const std::string& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        ::chmod(name.c_str(), NewFileMode());
        return;
    }
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
        [[maybe_unused]] const int ignored = ::chown(name.c_str(), st.st_uid, st.st_gid);
    ::chmod(name.c_str(), st.st_mode & 07777);
}

// Puts the new file in the target's place; with `replace` false only while the name is
// free. A file system without the no-replace rename takes the name by a link instead.
bool PutInPlace(const std::string& name, const std::string& target, bool replace)
{
    if (replace)
        return std::rename(name.c_str(), target.c_str()) == 0;
    if (::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(name.c_str(), target.c_str()) != 0)
        return false;
    ::unlink(name.c_str());
    return true;
}

CReplacementFile::BeforeCommitHook& CommitHook()
{
    static CReplacementFile::BeforeCommitHook hook;
    return hook;
}

// New files that a process left behind when it died in the middle of a save are removed.
// A file is left alone while the process that made it lives (another program saving into
// the folder) and while anyone holds its lock: each new file is locked from its making
// until it replaces the target or is removed.
void RemoveDeadIn(const fs::path& folder)
{
    const int saved = errno;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string leaf = entries->path().filename().string();
        const pid_t maker = MakerOf(leaf);
        if (maker == 0 || (maker != getpid() && (::kill(maker, 0) == 0 || errno != ESRCH)))
            continue;
        const std::string name = entries->path().string();
        const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(name.c_str());
        ::close(fd);
    }
    errno = saved;
}

} // namespace

void CReplacementFile::RemoveDeadTemporaries(const std::string& folder)
{
    RemoveDeadIn(NativePath(folder));
}

void CReplacementFile::SetBeforeCommitHook(BeforeCommitHook hook)
{
    CommitHook() = std::move(hook);
}

CReplacementFile::~CReplacementFile()
{
    Discard();
}

bool CReplacementFile::OpenReplacement(const std::string& target)
{
    Discard();
    m_error = 0;
    m_target = ReplacedPath(NativePath(target));
    // A file that may not be written stays as it is, though its folder would let a new
    // file take its place.
    // Asked with the rights the writing will have (the effective ones), as the open is.
    if (::access(m_target.c_str(), F_OK) == 0 && ::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0)
        return Fail(errno);
    RemoveDeadIn(FolderOf(m_target));
    m_lock = CreateFileBeside(m_target, m_temp);
    if (m_lock < 0)
        return Fail(errno);
    CFileException reason;
    if (!Open(m_temp, modeCreate | modeReadWrite | shareExclusive, &reason)) {
        const int error = reason.m_lOsError > 0 ? static_cast<int>(reason.m_lOsError) : EIO;
        Discard();
        return Fail(error);
    }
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
    if (m_temp.empty() || !stream || std::fflush(stream) != 0)
        return;
    // Only advice: a failure shows in Commit's own sync.
    ::sync_file_range(fileno(stream), 0, 0, SYNC_FILE_RANGE_WRITE);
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
    if (m_temp.empty() || !IsOpen())
        return Fail(m_error ? m_error : EBADF);
    try {
        // Closing reports data that did not reach the file.
        Close();
    } catch (const CFileException& e) {
        Discard();
        return Fail(e.m_lOsError > 0 ? static_cast<int>(e.m_lOsError) : EIO);
    }
    // A copy: the hook may replace itself while it runs.
    if (const BeforeCommitHook hook = CommitHook())
        hook(m_temp);
    if (SyncFile(m_temp)) {
        TakePermissions(m_temp, m_target);
        m_committed = FileStamp::Of(m_temp);
        if (PutInPlace(m_temp, m_target, replace)) {
            m_temp.clear();
            ReleaseLock();
            return true;
        }
    }
    const int error = errno;
    Discard();
    return Fail(error);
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

void CReplacementFile::Discard()
{
    const int saved = errno;
    if (IsOpen())
        Abort();
    if (!m_temp.empty()) {
        std::remove(m_temp.c_str());
        m_temp.clear();
    }
    ReleaseLock();
    errno = saved;
}

void CReplacementFile::ReleaseLock()
{
    if (m_lock >= 0) {
        ::close(m_lock);
        m_lock = -1;
    }
}
