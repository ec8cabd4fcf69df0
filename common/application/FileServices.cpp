/*
 * Sets up a module's settings profile and answers questions about files. At start-up
 * GiveModuleSettings makes the store, points it through SetProfileFileInWindowsDir at the profile
 * ProfileInWindowsDir builds, and registers it with the environment. ReadFileToGlobalMemory fills
 * its block through CopyFileToSharedFile; both turn exceptions thrown while copying or closing
 * into a null or false result.
 */
#include "FileServices.h"
#include "platform/base/CFile.h"
#include "platform/base/CSharedFile.h"
#include "kEnvironment.h"
#include "kSettings.h"
#include "platform/profile/AppProfile.h"
#include "platform/profile/CProfile.h"
#include "platform/profile/ProfileFolders.h"
#include "platform/services/ProgramInfo.h"
#include <sys/stat.h>
#include <cstdio>
#include <ctime>
#include <new>

CProfile ProfileInWindowsDir(const std::string& fileName, Deliverable deliverable)
{
    CProfile profile(GetWindowsDirectory() + "\\" + fileName, deliverable);
    // The shared file is read-only input from the start: whatever the program writes,
    // before any setting is read too, goes to the user's profile laid over it.
    profile.LayUserProfileOver();
    return profile;
}

std::string SetProfileFileInWindowsDir(kSettings& settings, const std::string& fileName)
{
    // The profile stays in the Windows directory: a name may not lead out of it.
    if (fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find_first_of("/\\") != std::string::npos || fileName.find('\0') != std::string::npos)
        return {};
    CProfile profile = ProfileInWindowsDir(fileName, settings.GetDeliverable());
    // Read before the move below, which may leave the profile without its path.
    std::string path = profile.GetFilePath();
    settings.Restart(std::move(profile));
    return path;
}

std::unique_ptr<kSettings> GiveModuleSettings(kEnvironment& environment, Deliverable deliverable)
{
    const std::string fileName = DeliverableProfileFileName(deliverable);
    if (environment.HasSettings())
        return nullptr;
    // The store needs some profile to be built on; the next call replaces this one with the
    // profile in the Windows directory.
    auto settings = std::make_unique<kSettings>(CProfile(fileName, deliverable));
    SetProfileFileInWindowsDir(*settings, fileName);
    // The environment gets a plain pointer while the caller gets the ownership, so the returned
    // store must live as long as the environment uses it.
    environment.SetSettings(settings.get());
    return settings;
}

bool ReportMissingShippedContent(const std::string& modulePath, const std::string& profilePath)
{
    if (IsSystemFolderNamed() || IsRegularFile(profilePath))
        return false;
    std::fprintf(stderr, "%s: no content to offer: %s is missing (the share folder belongs beside the module)\n",
                 modulePath.c_str(), CFile::NativePath(profilePath).c_str());
    return true;
}

HGLOBAL ReadFileToGlobalMemory(const std::string& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return nullptr;
    CSharedFile memFile(GMEM_MOVEABLE | GMEM_SHARE, 512);
    if (!CopyFileToSharedFile(file, memFile)) {
        file.Abort();
        return nullptr;
    }
    try {
        // Closing comes before detaching: if Close throws, the block stays with memFile instead of
        // being handed out.
        file.Close();
        return memFile.Detach();
    } catch (const CException&) {
        file.Abort();
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool CopyFileToSharedFile(CFile& file, CSharedFile& memFile)
{
    try {
        BYTE buffer[1024];
        // A 2500-byte file passes as blocks of 1024, 1024 and 452 bytes, and the 0 of the next
        // read ends the loop; an empty file copies nothing and still succeeds.
        for (;;) {
            UINT got = file.Read(buffer, sizeof buffer);
            if (got == 0)
                break;
            memFile.Write(buffer, got);
        }
        // Rewinding inside the try makes a failed seek count as a failed copy.
        file.SeekToBegin();
        memFile.SeekToBegin();
        return true;
    } catch (const CException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool GetFileVersion(const std::string& modulePath, WORD& major, WORD& minor, WORD& build,
                    WORD& revision)
{
    FileVersion version;
    // On failure the four outputs keep the values the caller gave them.
    if (!GetModuleFileVersion(modulePath, version))
        return false;
    major = version.major;
    minor = version.minor;
    build = version.build;
    revision = version.revision;
    return true;
}

bool GetFileTimeStamp(const std::string& path, std::string& stamp)
{
    struct stat status {};
    if (path.empty() || ::stat(CFile::NativePath(path).c_str(), &status) != 0)
        return false;
    std::tm local {};
    const std::time_t time = status.st_mtime;
    if (!localtime_r(&time, &local))
        return false;
    char text[32];
    if (std::strftime(text, sizeof text, "%Y%m%d %H%M%S", &local) == 0)
        return false;
    // Assigned last, so a failure at an earlier step leaves the caller's text as it was.
    stamp = text;
    return true;
}

bool IsDirectory(const std::string& path)
{
    return IsFolder(path);
}

bool FileExists(const std::string& path)
{
    CFile file;
    CFileException error;
    // Opened without denying others access, so the probe does not shut out other users of the
    // file.
    if (file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
        file.Close();
        return true;
    }
    return error.m_cause != CFileException::fileNotFound &&
           error.m_cause != CFileException::badPath;
}
