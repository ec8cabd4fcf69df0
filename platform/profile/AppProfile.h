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

// The full path of the profile file in use (a stored text: may hold backslashes). Until the
// application places it, the deliverable's file in the Windows directory.
const std::string& GetProfileFilePath();
void SetProfileFilePath(const std::string& path);

// The private-profile calls on the profile file in use.
std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& defaultText);
int GetProfileInt(const std::string& section, const std::string& key, int defaultValue);
// A null text deletes the key.
BOOL WriteProfileString(const std::string& section, const std::string& key, const char* text);
BOOL WriteProfileInt(const std::string& section, const std::string& key, int value);
