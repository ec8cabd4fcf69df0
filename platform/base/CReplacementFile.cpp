#include "CReplacementFile.h"
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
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

// A new, empty file in the target's folder that no one else has; empty when none can
// be made there. A hidden name of the target's, the process and a count:
// ".scene.qvd.1234-1.tmp".
std::string CreateFileBeside(const std::string& target)
{
    const fs::path targetPath(target);
    const fs::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : fs::path(".");
    std::string stem(1, '.');
    stem.append(targetPath.filename().string()).append(1, '.').append(std::to_string(getpid())).append(1, '-');
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string leaf = stem;
        leaf.append(std::to_string(++counter)).append(".tmp");
        const std::string name = (folder / leaf).string();
        const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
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

void TakePermissions(const std::string& name, const std::string& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        ::chmod(name.c_str(), st.st_mode & 07777);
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
    m_temp = CreateFileBeside(m_target);
    if (m_temp.empty())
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
        if (std::rename(m_temp.c_str(), m_target.c_str()) == 0) {
            m_temp.clear();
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
}
