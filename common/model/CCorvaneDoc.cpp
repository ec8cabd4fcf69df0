#include "CCorvaneDoc.h"
#include "kCorruptFileException.h"
#include "kDrawing.h"
#include "kWrkBk.h"
#include "common/foundation/CheckDrawingFileHeader.h"
#include "platform/base/CArchive.h"
#include "platform/base/CFile.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_SERIAL(CCorvaneDoc, CObject, 1)

namespace {

namespace fs = std::filesystem;

// The file a save replaces: a symbolic link is followed, so that the link stays and
// the file it names receives the drawing.
std::string SaveTarget(const std::string& path)
{
    const std::string native = CFile::NativePath(path);
    std::error_code error;
    if (fs::is_symlink(native, error)) {
        const fs::path resolved = fs::weakly_canonical(native, error);
        if (!error)
            return resolved.string();
    }
    return native;
}

// A new, empty file in the target's folder that no one else has; empty when none can
// be made there.
std::string CreateFileBeside(const std::string& target)
{
    const fs::path targetPath(target);
    const fs::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : fs::path(".");
    // A hidden name of the target's, the process and a count: ".scene.qvd.1234-1.tmp".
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

// The new file gets the permissions of the file it replaces.
void TakePermissions(const std::string& name, const std::string& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        ::chmod(name.c_str(), st.st_mode & 07777);
}

} // namespace

CCorvaneDoc::CCorvaneDoc() = default;

CCorvaneDoc::CCorvaneDoc(kWrkBk* workbook) : m_pWrkBk(workbook) {}

CCorvaneDoc::~CCorvaneDoc() = default;

kWrkBk* CCorvaneDoc::GetWrkBk()
{
    if (!m_pWrkBk)
        m_pWrkBk.reset(new (std::nothrow) kWrkBk);
    return m_pWrkBk.get();
}

int CCorvaneDoc::CreateDefaultContents()
{
    m_pWrkBk.reset(new (std::nothrow) kWrkBk);
    if (m_pWrkBk)
        m_pWrkBk->AddDrawing(kDrawing::CreateDefault());
    return 1;
}

bool CCorvaneDoc::OnNewDocument()
{
    DeleteContents();
    SetModifiedFlag(false);
    CreateDefaultContents();
    return true;
}

void CCorvaneDoc::DeleteContents()
{
    m_pWrkBk.reset();
}

void CCorvaneDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreHeader(ar);
        ar.WriteObject(GetWrkBk());
        return;
    }
    if (!LoadHeader(ar)) {
        // Read without the header check: what cannot be read is replaced by a new
        // drawing.
        DeleteContents();
        CreateDefaultContents();
        return;
    }
    // Read aside: the document keeps what it has until the whole workbook is read.
    std::unique_ptr<kWrkBk> workbook(static_cast<kWrkBk*>(ar.ReadOwnedObject(RUNTIME_CLASS(kWrkBk))));
    m_pWrkBk = std::move(workbook);
}

void CCorvaneDoc::StoreHeader(CArchive& ar)
{
    using namespace DrawingFileHeader;
    ar << kVersion;
    ar.Write(kLetters, sizeof kLetters);
    ar << kSignatureWord << kSignatureHalf1 << kSignatureHalf2;
}

bool CCorvaneDoc::LoadHeader(CArchive& ar)
{
    using namespace DrawingFileHeader;
    BYTE version = 0;
    ar >> version;
    if (version > kVersion)
        return false;
    if (version == kUnsignedVersion)
        return true;
    char letters[sizeof kLetters] = {};
    std::int32_t word = 0;
    std::int16_t half1 = 0;
    std::int16_t half2 = 0;
    ar.ReadExact(letters, sizeof letters);
    ar >> word >> half1 >> half2;
    return std::memcmp(letters, kLetters, sizeof letters) == 0 && word == kSignatureWord &&
           half1 == kSignatureHalf1 && half2 == kSignatureHalf2;
}

int CCorvaneDoc::SerializeGuarded(CArchive& ar)
{
    return SerializeGuarded(ar, nullptr);
}

int CCorvaneDoc::SerializeGuarded(CArchive& ar, bool* corrupt)
{
    try {
        Serialize(ar);
        return 1;
    } catch (const kCorruptFileException&) {
        if (corrupt)
            *corrupt = true;
    } catch (const CException&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

int CCorvaneDoc::SaveToPath(const std::string& path)
{
    const std::string target = SaveTarget(path);
    // A file that may not be written stays as it is, though its folder would let a new
    // file take its place.
    if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0)
        return 0;
    const std::string temp = CreateFileBeside(target);
    if (temp.empty())
        return 0;
    bool written = false;
    {
        CFile file;
        if (file.Open(temp, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive)) {
            try {
                CArchive ar(&file, CArchive::store);
                Serialize(ar);
                ar.Close();
                // Closing reports data that did not reach the file.
                file.Close();
                written = true;
            } catch (const CException&) {
            } catch (const std::bad_alloc&) {
            }
            file.Abort();
        }
    }
    if (written && SyncFile(temp)) {
        TakePermissions(temp, target);
        if (std::rename(temp.c_str(), target.c_str()) == 0)
            return 1;
    }
    std::remove(temp.c_str());
    return 0;
}

int CCorvaneDoc::LoadFromFile(CFile& file, std::string& error)
{
    error.clear();
    const int header = [&file] {
        try {
            file.SeekToBegin();
        } catch (const CFileException&) {
            return static_cast<int>(kDrawingFileNotADrawing);
        }
        return CheckDrawingFileHeader(file);
    }();
    if (header != kDrawingFileReadable) {
        error = DrawingFileHeaderMessage(header);
        return 0;
    }
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = nullptr;
    bool corrupt = false;
    const int loaded = SerializeGuarded(ar, &corrupt);
    ar.Close();
    if (corrupt)
        error = DrawingFileHeaderMessage(kDrawingFileNotADrawing);
    return loaded;
}
