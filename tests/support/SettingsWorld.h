#pragma once
// A settings world of its own for a test: system folder, per-user folder and the profile
// path all in temporary folders, put back afterwards.
#include "platform/profile/AppProfile.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include <fstream>
#include <string>

class SettingsWorld
{
public:
    SettingsWorld()
        : m_system("CORVANE_SYSTEM_DIR", sys.Path()), m_user("XDG_CONFIG_HOME", user.File("cfg")),
          m_savedPath(GetProfileFilePath())
    {
        SetDeliverable(Deliverable::DesktopProgram);
        SetProfileFilePath(SharedPath());
    }
    ~SettingsWorld() { SetProfileFilePath(m_savedPath); }

    // The shared profile as the application places it: Windows directory, "\", name.
    std::string SharedPath(const std::string& name = "qvd2de.ini") const
    {
        return sys.Path() + "\\" + name;
    }
    // Where the per-user copy of a profile of that name lives.
    std::string PerUserPath(const std::string& name = "qvd2de.ini") const
    {
        return user.File("cfg") + "\\Halvorn\\QVD2\\DE\\" + name;
    }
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
    ScopedEnv m_system;
    ScopedEnv m_user;
    std::string m_savedPath;
};
