#pragma once
// The user's folders of one test program's run: config, data and cache in a temporary
// folder of the run's own, so that no test reads the real user's settings, templates or
// caches, or leaves anything there. A test that needs a world of its own still sets one up.
#include "ScopedEnv.h"
#include "TempDir.h"

class RunUserFolders
{
public:
    RunUserFolders()
        : m_config("XDG_CONFIG_HOME", m_folder.File("config")), m_data("XDG_DATA_HOME", m_folder.File("data")),
          m_cache("XDG_CACHE_HOME", m_folder.File("cache"))
    {
    }

    const std::string& Path() const { return m_folder.Path(); }

private:
    TempDir m_folder;
    ScopedEnv m_config;
    ScopedEnv m_data;
    ScopedEnv m_cache;
};
