// A template folder's icon cache lives in the user's cache folder: the folder's own
// (shipped) cache is read until the user has one, and never written.
#include "SettingsWorld.h"
#include "common/application/TemplateIconCache.h"
#include <gtest/gtest.h>
#include <filesystem>

namespace {

constexpr Deliverable kDesktop = Deliverable::DesktopProgram;

TEST(TemplateIconCache, TheUsersCacheIsWrittenAndReadBeforeTheFoldersOwn)
{
    SettingsWorld world;
    const std::string folder = world.sys.Path() + "\\Template\\US";
    std::filesystem::create_directories(SettingsWorld::NativeOf(folder));
    EXPECT_EQ(TemplateIconCacheToRead(kDesktop, folder), folder + "\\icons.qvi");

    const std::string mine = TemplateIconCacheToWrite(kDesktop, folder);
    ASSERT_FALSE(mine.empty());
    EXPECT_EQ(SettingsWorld::NativeOf(mine).rfind(world.user.File("cache") + "/Halvorn/QVD2/DE/", 0), 0u) << mine;
    EXPECT_EQ(TemplateIconCacheToRead(kDesktop, folder), folder + "\\icons.qvi") << "until it is written";
    SettingsWorld::WriteFile(mine, "cache");
    EXPECT_EQ(TemplateIconCacheToRead(kDesktop, folder), mine);

    // One folder however its path is written; two folders of one name apart.
    EXPECT_EQ(TemplateIconCacheToWrite(kDesktop, SettingsWorld::NativeOf(folder) + "/"), mine);
    const std::string other = world.user.Path() + "\\elsewhere\\US";
    EXPECT_NE(TemplateIconCacheToWrite(kDesktop, other), mine);
    // The control's caches are its own: its stores name the folder to it.
    const std::string controls = TemplateIconCacheToWrite(Deliverable::Control, folder);
    EXPECT_EQ(SettingsWorld::NativeOf(controls).rfind(world.user.File("cache") + "/Halvorn/QVD2/XS/", 0), 0u) << controls;
    EXPECT_EQ(TemplateIconCacheToRead(Deliverable::Control, folder), folder + "\\icons.qvi");
    EXPECT_TRUE(std::filesystem::is_empty(SettingsWorld::NativeOf(folder))) << "the folder is not written";
}

TEST(TemplateIconCache, WithoutACacheFolderNothingIsWritten)
{
    SettingsWorld world;
    SettingsWorld::WriteFile(world.user.File("cache"), "a file where the folder should be");
    ScopedEnv home("HOME", std::nullopt);
    EXPECT_EQ(TemplateIconCacheToWrite(kDesktop, world.sys.Path()), "");
    EXPECT_EQ(TemplateIconCacheToRead(kDesktop, world.sys.Path()), world.sys.Path() + "\\icons.qvi");
}

} // namespace
