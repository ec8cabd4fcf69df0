#pragma once
// The application's profile file: where it lives, which deliverable is running, and the
// profile functions every part of the program reads and writes it through.
#include "platform/base/WinTypes.h"
#include <string>

// The deliverables that carry the editor; each has its own profile file and its own
// per-user folder.
enum class Deliverable { DesktopProgram, Control, InternetControl };

// Set once by the application at start-up; the desktop program by default.
void SetDeliverable(Deliverable kind);
Deliverable GetDeliverable();
// True inside either control: the shared windows and dialogs then take their control form
// (no print margins in the options, the editor's own toolbar, text fitted to the control's
// print rectangle).
bool IsControlBuild();
// "DE", "XS" or "XI": the deliverable's sub-folder of the per-user folder.
std::string DeliverableFolderName();
// "qvd2de.ini", "qvd2xs.ini" or "qvd2xi.ini".
std::string DeliverableProfileFileName();

// The major number of the running program's version ("QVD" + this names the per-user folder).
int ProgramVersionMajor();

// The user's own folders of this deliverable: the XDG config, data or cache folder +
// "\Halvorn\QVD<major>\<deliverable>", made when missing. Options and recent files live in
// the config one, the user's templates in the data one, what can be made again (icon
// caches) in the cache one. False when there is no such folder.
enum class UserFolder { Config, Data, Cache };
bool GetPerUserFolder(UserFolder kind, std::string& folder);

// The full path of the profile file in use (a stored text: may hold backslashes). Until the
// application places it, the deliverable's file in the Windows directory. Setting it takes
// away the user's profile laid over it.
const std::string& GetProfileFilePath();
void SetProfileFilePath(const std::string& path);

// The user's profile laid over the profile file in use, which then is read-only input:
// a read answers the user's value where the user's file has the key, else the shared
// file's; every write goes to the user's file. An empty path lays an empty profile over
// it that takes no writes (no per-user folder): the shared file is still never written.
void SetUserProfileFilePath(const std::string& path);
// Whether a user's profile is laid over the shared one, and its path (empty when none).
bool HasUserProfileLayer();
const std::string& GetUserProfileFilePath();
// Lays the user's profile of the same file name in the per-user config folder over the
// profile file in use; false (and an empty layer that takes no writes) when there is no
// per-user folder.
bool LayUserProfileOver();

// The private-profile calls on the profile in use.
std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& defaultText);
int GetProfileInt(const std::string& section, const std::string& key, int defaultValue);
// A null text deletes the key.
BOOL WriteProfileString(const std::string& section, const std::string& key, const char* text);
BOOL WriteProfileInt(const std::string& section, const std::string& key, int value);
