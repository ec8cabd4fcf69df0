#pragma once
// The running program: where its file lives, its version, and the system it runs on.
#include "platform/base/WinTypes.h"
#include <string>

// The full path of the running program's file, or of the loadable module that holds this
// copy of the code; empty when the system does not tell.
std::string ProgramModulePath();

struct FileVersion
{
    WORD major = 0;
    WORD minor = 0;
    WORD build = 0;
    WORD revision = 0;
};

// The file version of a module: only the program's own file carries one here (other
// files have none and answer false).
bool GetModuleFileVersion(const std::string& modulePath, FileVersion& version);

// The version of the system in the numbering the program tests: this platform counts as
// a current member of the NT family.
struct SystemVersion
{
    DWORD major = 0;
    DWORD minor = 0;
    bool ntFamily = false;
};
SystemVersion GetSystemVersion();
