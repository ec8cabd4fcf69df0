#pragma once
// A settings world of its own for a test: system folder, the user's config, data and cache
// folders and the profile all in temporary folders, put back afterwards. What reads its
// profile is given a store over it (ServicesWorld gives one to an environment).
#include "platform/profile/AppProfile.h"
#include "platform/profile/CProfile.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include <fstream>
#include <string>

class SettingsWorld
{
public:
    SettingsWorld()
        : m_system("CORVANE_SYSTEM_DIR", sys.Path()), m_user("XDG_CONFIG_HOME", user.File("cfg")),
          m_data("XDG_DATA_HOME", user.File("data")), m_cache("XDG_CACHE_HOME", user.File("cache"))
    {
        SetDeliverable(Deliverable::DesktopProgram);
    }
    ~SettingsWorld() { SetDeliverable(m_deliverable); }
    SettingsWorld(const SettingsWorld&) = delete;
    SettingsWorld& operator=(const SettingsWorld&) = delete;

    // The world's profile as a store is made over it: the shared file, the user's laid over
    // it when the store finds the installation.
    CProfile Profile() const { return CProfile(SharedPath()); }

    // The shared profile as the application places it: Windows directory, "\", name.
    std::string SharedPath(const std::string& name = "qvd2de.ini") const
    {
        return sys.Path() + "\\" + name;
    }
    // Where the user's profile of that name in the system folder lives, for the
    // deliverable of that folder name ("DE", "XS", "XI").
    std::string PerUserPath(const std::string& name = "qvd2de.ini", const std::string& deliverable = "DE") const
    {
        return user.File("cfg") + "\\Halvorn\\QVD2\\" + deliverable + "\\" + name;
    }
    // The user's data folder of the deliverable (the user's templates).
    std::string UserDataPath() const { return user.File("data") + "/Halvorn/QVD2/DE"; }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(NativeOf(path), std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(NativeOf(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string NativeOf(std::string path)
    {
        for (char& c : path)
            if (c == '\\')
                c = '/';
        return path;
    }

    TempDir sys;
    TempDir user;

private:
    // The process's deliverable as the test found it, put back at the end.
    const Deliverable m_deliverable = GetDeliverable();
    ScopedEnv m_system;
    ScopedEnv m_user;
    ScopedEnv m_data;
    ScopedEnv m_cache;
};
