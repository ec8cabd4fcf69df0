#pragma once
// A user of the test's own for the host programs a test starts: a temporary folder holding
// the system folder (or none: the modules find theirs beside themselves), the XDG folders,
// and a print system server that is not there, so that the hosts see no printer. What the
// variables held before is put back when it goes.
#include "ScopedEnv.h"
#include "TempDir.h"

#include <optional>
#include <string>

struct HostUserFolders
{
    explicit HostUserFolders(bool systemFolder = true)
        : system("CORVANE_SYSTEM_DIR", systemFolder ? std::optional<std::string>(dir.File("system")) : std::nullopt)
    {
    }

    TempDir dir;
    ScopedEnv system;
    ScopedEnv config{"XDG_CONFIG_HOME", dir.File("config")};
    ScopedEnv data{"XDG_DATA_HOME", dir.File("data")};
    ScopedEnv cache{"XDG_CACHE_HOME", dir.File("cache")};
    ScopedEnv cups{"CUPS_SERVER", dir.File("no-cups.sock")};
};
