#pragma once
// The application's profile file: where it lives and which deliverable is running.
#include "platform/base/WinTypes.h"
#include <string>

// The deliverables that carry the editor; each has its own profile file and its own
// per-user folder.
enum class Deliverable { DesktopProgram, Control, InternetControl };

// Set once by the application at start-up; the desktop program by default. It decides
// only the form of the shared windows: no settings file follows from it, since one
// process may hold stores of several deliverables (each profile names its own).
void SetDeliverable(Deliverable kind);
Deliverable GetDeliverable();
// True inside either control: the shared windows and dialogs then take their control form
// (no print margins in the options, the editor's own toolbar, text fitted to the control's
// print rectangle).
bool IsControlBuild();
// "DE", "XS" or "XI": the deliverable's sub-folder of the per-user folder.
std::string DeliverableFolderName(Deliverable kind);
// "qvd2de.ini", "qvd2xs.ini" or "qvd2xi.ini": the deliverable's profile file.
std::string DeliverableProfileFileName(Deliverable kind);

// The major number of the running program's version ("QVD" + this names the per-user folder).
int ProgramVersionMajor();

// The user's own folders of the deliverable: the XDG config, data or cache folder +
// "\Halvorn\QVD<major>\<deliverable>", made when missing. Options and recent files live in
// the config one, the user's templates in the data one, what can be made again (icon
// caches) in the cache one. False when there is no such folder.
enum class UserFolder { Config, Data, Cache };
bool GetPerUserFolder(Deliverable deliverable, UserFolder kind, std::string& folder);

