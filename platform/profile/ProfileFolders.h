#pragma once
// The folders the profile lives in and the few file-system steps its fall-backs take.
// Paths are stored texts: they may hold backslashes, which become slashes on access.
#include <string>

// The system folder that holds the shared profile: $CORVANE_SYSTEM_DIR when set (and not
// empty), else the installation's data folder.
std::string GetWindowsDirectory();
// Whether $CORVANE_SYSTEM_DIR names the system folder (else it is the installation's).
bool IsSystemFolderNamed();
// The folder of the running program (empty when it cannot be found).
std::string GetProgramFolder();
// The folder the installation's files lie in: the running program's, unless a module
// loaded into another program's process named its own (its files lie beside it, not
// beside the program that hosts it). An empty text goes back to the program's.
std::string GetInstallationFolder();
void SetInstallationFolder(const std::string& folder);
// The installation's data folder: the "share" folder in the installation folder.
std::string GetInstallationDataFolder();

// The per-user application-data folder: $XDG_CONFIG_HOME (an absolute path), else
// $HOME/.config; created when missing. False when there is none or it cannot be created.
bool GetUserAppDataFolder(std::string& folder);
// The user's data folder ($XDG_DATA_HOME, else $HOME/.local/share) and cache folder
// ($XDG_CACHE_HOME, else $HOME/.cache), made when missing; false as above.
bool GetUserDataFolder(std::string& folder);
bool GetUserCacheFolder(std::string& folder);

// The path made absolute (from the current folder) with ".", ".." and the links that
// exist resolved, in slashes: one name for a file or folder however it is reached. Empty
// when it cannot be had.
std::string CanonicalPath(const std::string& path);
// A name that stands for a folder in the user's folders, the same in every run: the
// key's last name (letters and digits kept, anything else "_"), "-", and 16 hex digits of
// a hash of the whole key, so that two folders of one last name never meet.
std::string FolderTag(const std::string& key);

// Whether the path is the folder itself or lies inside it (after resolving "..", links
// where they exist, and separators of either kind).
bool IsInsideFolder(const std::string& path, const std::string& folder);
// Makes the folder and any missing folders above it; true when it exists afterwards.
bool CreateFolders(const std::string& path);

// True when the folder exists afterwards (made now or there before).
bool CreateFolder(const std::string& path);
bool IsFolder(const std::string& path);
bool IsRegularFile(const std::string& path);
// Copies a file; fails when the target exists already (the existing copy is kept). The
// copy is new to the user's folder: it gets the permissions the umask gives.
bool CopyFileNoOverwrite(const std::string& from, const std::string& to);
// The read-only attribute: no write permission for the owner.
bool IsReadOnlyFile(const std::string& path);
bool ClearReadOnly(const std::string& path);
// Creates a new empty file "<prefix>XXXXXX.tmp" in the folder; its path in tempPath.
bool CreateTempFileIn(const std::string& folder, const std::string& prefix,
                      std::string& tempPath);
bool RemoveFile(const std::string& path);
// Whether the folder can be searched for entries at all (an existing, listable folder
// counts even when it is empty).
bool CanListFolder(const std::string& folder);
