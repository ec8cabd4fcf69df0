#pragma once
// The content's tests: the desktop program's world whose system folder holds the shipped
// content, written there by the writers the build's generator runs, with the shipped
// profile in use.
#include "DesktopTestSupport.h"
#include "content/SystemContent.h"
#include "platform/base/CFile.h"
#include <filesystem>
#include <map>
#include "tests/support/common/application/ModuleEnvironment.h"

class ShippedContentWorld : public DesktopWorld
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(WriteSystemContent(ModuleEnvironment(), System(), error)) << error;
        m_world.ReloadProfile(SettingsWorld::ReadFile(m_world.SharedPath()));
    }
    std::string System() const { return m_world.sys.Path(); }
    std::string SystemFile(const std::string& name) const { return System() + "\\" + name; }

    // Every file below the folder: path relative to it -> bytes.
    static std::map<std::string, std::string> ReadTree(const std::string& folder)
    {
        namespace fs = std::filesystem;
        std::map<std::string, std::string> files;
        const fs::path root(CFile::NativePath(folder));
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), root).string()] = SettingsWorld::ReadFile(entry.path().string());
        }
        return files;
    }
};
