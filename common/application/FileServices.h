#pragma once
// Files, folders and the profile's place. Paths are stored texts: backslashes become
// slashes when the file system is touched.
#include "platform/base/GlobalMemory.h"
#include "platform/base/WinTypes.h"
#include "platform/profile/AppProfile.h"
#include <memory>
#include <string>

class CFile;
class CProfile;
class CSharedFile;
class kEnvironment;
class kSettings;

// The deliverable's profile of the file of that name in the Windows directory, with the
// user's profile of that name laid over it: the shared file is read-only input from the
// start.
CProfile ProfileInWindowsDir(const std::string& fileName, Deliverable deliverable);

// The store's profile file becomes the file of that name in the Windows directory (the
// user's profile of the store's deliverable laid over it, as ProfileInWindowsDir gives
// it) and the store starts afresh over it; the new path. A name that is no plain file name
// (empty, ".", "..", with a folder separator or a null character) changes nothing and
// gives an empty path.
std::string SetProfileFileInWindowsDir(kSettings& settings, const std::string& fileName);

// A module's start-up (the program, the control module, the server module), which knows
// its deliverable: unless the environment was given a store (a test's), a store over that
// deliverable's profile in the Windows directory (SetProfileFileInWindowsDir), which the
// caller keeps and the environment is given.
// Null when the environment had one.
std::unique_ptr<kSettings> GiveModuleSettings(kEnvironment& environment, Deliverable deliverable);

// Whether the installation's system folder lacks the profile file: a module copied
// without its share folder, which would show an empty editor. A system folder that
// $CORVANE_SYSTEM_DIR names is taken as it is. When missing, says so on standard error,
// naming the module and the folder.
bool ReportMissingShippedContent(const std::string& modulePath, const std::string& profilePath);

// A new movable, shareable block holding the whole file; null when it cannot be read.
HGLOBAL ReadFileToGlobalMemory(const std::string& path);

// Copies the open file into the memory file in blocks of 1024 bytes and rewinds both.
// False when the file layer fails or memory runs out on the way.
bool CopyFileToSharedFile(CFile& file, CSharedFile& memFile);

// The four numbers of a module's file version; false when the module has none.
bool GetFileVersion(const std::string& modulePath, WORD& major, WORD& minor, WORD& build,
                    WORD& revision);

// The file's modification time in local time as "%Y%m%d %H%M%S" (the stamp icons keep
// of the file they show); false when the file's status cannot be read.
bool GetFileTimeStamp(const std::string& path, std::string& stamp);

// True when the path exists and is a folder.
bool IsDirectory(const std::string& path);

// True unless opening the file for reading fails because it is not there or the path is
// bad; a file that is there but cannot be opened (a folder, no access, in use) counts.
bool FileExists(const std::string& path);
