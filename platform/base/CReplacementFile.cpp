#include "CReplacementFile.h"
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstdio>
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

// The process that made a new file of the target's, from its name
// ("<prefix><process>-<count>.tmp"); 0 when the name is not of that form.
pid_t MakerOf(const std::string& leaf, const std::string& prefix)
{
    constexpr std::string_view kSuffix = ".tmp";
    if (leaf.size() <= prefix.size() + kSuffix.size() || leaf.compare(0, prefix.size(), prefix) != 0 ||
        leaf.compare(leaf.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return 0;
    const std::string middle = leaf.substr(prefix.size(), leaf.size() - prefix.size() - kSuffix.size());
    const size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 10 || dash + 1 == middle.size() ||
        middle.find_first_not_of("0123456789-") != std::string::npos || middle.find('-', dash + 1) != std::string::npos)
        return 0;
    const long long pid = std::atoll(middle.substr(0, dash).c_str());
    return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// New files of the target's that a process left behind when it died in the middle of a
// save are removed. A file is left alone while the process that made it lives (another
// program saving the same file) and while anyone holds its lock: each new file is locked
// from its making until it replaces the target or is removed.
void RemoveDeadTemporaries(const fs::path& target)
{
    const std::string prefix = TempPrefix(target);
    std::error_code error;
    fs::directory_iterator entries(FolderOf(target), error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string leaf = entries->path().filename().string();
        const pid_t maker = MakerOf(leaf, prefix);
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
}

// A new, empty file in the target's folder that no one else has, locked through the
// descriptor returned; -1 when none can be made there. A hidden name of the target's, the
// process and a count: ".scene.qvd.1234-1.tmp". A file system without locks leaves the
// file unlocked, and then no other save can lock it to remove it either.
int CreateFileBeside(const std::string& target, std::string& name)
{
    const fs::path targetPath(target);
    const std::string stem = TempPrefix(targetPath) + std::to_string(getpid()) + "-";
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = (FolderOf(targetPath) / (stem + std::to_string(++counter) + ".tmp")).string();
        const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST)
            break;
    }
    name.clear();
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
    ::close(fd);
    return synced;
}

// The new file takes the replaced file's permissions, and its owner where the system
// lets it (failing that is harmless).
void TakePermissions(const std::string& name, const std::string& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0)
        return;
    ::chmod(name.c_str(), st.st_mode & 07777);
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
        [[maybe_unused]] const int ignored = ::chown(name.c_str(), st.st_uid, st.st_gid);
}

} // namespace

CReplacementFile::~CReplacementFile()
{
    Discard();
}

bool CReplacementFile::OpenReplacement(const std::string& target)
{
    Discard();
    m_target = ReplacedPath(NativePath(target));
    // A file that may not be written stays as it is, though its folder would let a new
    // file take its place.
    if (::access(m_target.c_str(), F_OK) == 0 && ::access(m_target.c_str(), W_OK) != 0)
        return false;
    RemoveDeadTemporaries(m_target);
    m_lock = CreateFileBeside(m_target, m_temp);
    if (m_lock < 0)
        return false;
    if (!Open(m_temp, modeCreate | modeReadWrite | shareExclusive)) {
        Discard();
        return false;
    }
    return true;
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
    if (m_temp.empty() || !IsOpen())
        return false;
    try {
        // Closing reports data that did not reach the file.
        Close();
    } catch (const CFileException&) {
        Discard();
        return false;
    }
    if (SyncFile(m_temp)) {
        TakePermissions(m_temp, m_target);
        m_committed = FileStamp::Of(m_temp);
        if (std::rename(m_temp.c_str(), m_target.c_str()) == 0) {
            m_temp.clear();
            ReleaseLock();
            return true;
        }
    }
    Discard();
    return false;
}

void CReplacementFile::Discard()
{
    if (IsOpen())
        Abort();
    if (!m_temp.empty()) {
        std::remove(m_temp.c_str());
        m_temp.clear();
    }
    ReleaseLock();
}

void CReplacementFile::ReleaseLock()
{
    if (m_lock >= 0) {
        ::close(m_lock);
        m_lock = -1;
    }
}
