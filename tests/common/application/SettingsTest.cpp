#include "SettingsWorld.h"
#include "common/application/FileServices.h"
#include "common/application/kIconLibraryReader.h"
#include "common/application/kSettings.h"
#include "platform/profile/AppProfile.h"
#include "common/application/kTemplateLists.h"
#include "platform/profile/CProfile.h"
#include "platform/profile/CProfileFile.h"
#include "platform/profile/ProfileFolders.h"
#include "platform/services/MessageSink.h"
#include "tests/support/common/application/TestEnvironment.h"
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace {

const std::string kInstalled = "[Symbolics]\nSysFldr=/opt/x\n";

class SettingsTest : public ::testing::Test
{
protected:
    SettingsWorld world;
};

TEST_F(SettingsTest, FirstReadOfAMissingKeyFixesItsValue)
{
    world.WriteFile(world.SharedPath(), kInstalled);
    kSettings settings(world.Profile());
    EXPECT_EQ(settings.GetInt("Symbols", "IconTextWidth", 1000), 1000);
    EXPECT_EQ(settings.GetInt("Symbols", "IconTextWidth", 58), 1000);
    EXPECT_EQ(settings.GetString("Fonts", "Face", "Arial"), "Arial");
    EXPECT_EQ(settings.GetString("Fonts", "Face", "Times"), "Arial");
    EXPECT_EQ(settings.GetString("Fonts", "None", nullptr), "");
    // A value once cached is not read again, even when the file changes under it.
    CProfileFile(world.SharedPath()).WriteString("Symbols", "IconTextWidth", "7");
    EXPECT_EQ(settings.GetInt("Symbols", "IconTextWidth", 0), 1000);
    EXPECT_EQ(kSettings(world.Profile()).GetInt("Symbols", "IconTextWidth", 0), 7);
}

TEST_F(SettingsTest, WritesGoThroughAndIntegersReadTheirLeadingDigits)
{
    world.WriteFile(world.SharedPath(), kInstalled + "[Units]\nKept=5\n");
    kSettings settings(world.Profile());
    EXPECT_EQ(settings.GetInt("Units", "Kept", 0), 5);
    EXPECT_TRUE(settings.WriteString("Units", "Text", "12abc"));
    EXPECT_TRUE(settings.WriteInt("Units", "Count", -40));
    EXPECT_EQ(settings.GetInt("Units", "Text", 0), 12);
    EXPECT_EQ(settings.GetString("Units", "Count", ""), "-40");

    kSettings fresh(world.Profile());
    EXPECT_EQ(fresh.GetInt("Units", "Text", 0), 12);
    EXPECT_EQ(fresh.GetInt("Units", "Count", 0), -40);
    EXPECT_TRUE(fresh.WriteString("Units", "Text", "abc"));
    EXPECT_EQ(fresh.GetInt("Units", "Text", 9), 0);
}

TEST_F(SettingsTest, NullTextDeletesTheKeyAndCachesAnEmptyText)
{
    world.WriteFile(world.SharedPath(), kInstalled + "[Units]\nShipped=5\n");
    kSettings settings(world.Profile());
    EXPECT_TRUE(settings.WriteString("Units", "Gone", "7"));
    EXPECT_TRUE(settings.WriteString("Units", "Gone", nullptr));
    EXPECT_FALSE(CProfileFile(world.PerUserPath()).HasKey("Units", "Gone"));
    EXPECT_EQ(settings.GetString("Units", "Gone", "x"), "");
    EXPECT_EQ(settings.GetInt("Units", "Gone", 3), 0);
    EXPECT_EQ(kSettings(world.Profile()).GetInt("Units", "Gone", 3), 3);
    // The user's value taken away, the shipped one holds again; the shipped file keeps it.
    EXPECT_TRUE(settings.WriteString("Units", "Shipped", "9"));
    EXPECT_EQ(kSettings(world.Profile()).GetInt("Units", "Shipped", 0), 9);
    EXPECT_TRUE(settings.WriteString("Units", "Shipped", nullptr));
    EXPECT_EQ(kSettings(world.Profile()).GetInt("Units", "Shipped", 0), 5);
    EXPECT_EQ(world.ReadFile(world.SharedPath()), kInstalled + "[Units]\nShipped=5\n");
}

TEST_F(SettingsTest, AFailedWriteStillChangesTheCache)
{
    world.WriteFile(world.SharedPath(), kInstalled);
    kSettings settings(world.Profile());
    EXPECT_EQ(settings.GetString("S", "k", ""), "");
    EXPECT_FALSE(settings.WriteString("S", "k", "two\nlines"));
    EXPECT_EQ(settings.GetString("S", "k", ""), "two\nlines");
    EXPECT_FALSE(CProfileFile(world.SharedPath()).HasKey("S", "k"));
}

TEST_F(SettingsTest, PairsThatJoinToOneTextStayApart)
{
    world.WriteFile(world.SharedPath(), kInstalled + "[AB]\nC=1\n[A]\nBC=2\n");
    kSettings settings(world.Profile());
    EXPECT_EQ(settings.GetInt("AB", "C", 0), 1);
    EXPECT_EQ(settings.GetInt("A", "BC", 0), 2);
    EXPECT_TRUE(settings.WriteString("AB", "C", "one"));
    EXPECT_EQ(settings.GetString("A", "BC", ""), "2");
    EXPECT_EQ(settings.GetString("AB", "C", ""), "one");

    auto snapshot = settings.Snapshot();
    EXPECT_EQ(snapshot->at(SettingsKey{"AB", "C"}), "one");
    EXPECT_EQ(snapshot->at(SettingsKey{"A", "BC"}), "2");
    EXPECT_EQ(SettingsKey({"A", "BC"}).Text(), "ABC");
}

TEST_F(SettingsTest, SnapshotAndMergeSwapCachedValuesWithoutWriting)
{
    world.WriteFile(world.SharedPath(), kInstalled);
    kSettings settings(world.Profile());
    settings.WriteInt("Print", "Left", 1);
    settings.WriteString("Print", "Unit", "in");
    auto before = settings.Snapshot();

    settings.WriteInt("Print", "Left", 2);
    settings.WriteString("Print", "Added", "new");
    const std::string fileAfterOptions = world.ReadFile(world.PerUserPath());
    auto after = settings.Snapshot();

    settings.MergeIntoCache(*before); // undo
    EXPECT_EQ(settings.GetInt("Print", "Left", 0), 1);
    EXPECT_EQ(settings.GetString("Print", "Unit", ""), "in");
    EXPECT_EQ(settings.GetString("Print", "Added", ""), "new"); // absent from the snapshot: stays
    EXPECT_EQ(world.ReadFile(world.PerUserPath()), fileAfterOptions);

    settings.MergeIntoCache(*after); // redo
    EXPECT_EQ(settings.GetInt("Print", "Left", 0), 2);
    EXPECT_EQ(before->at(SettingsKey{"Print", "Left"}), "1"); // a copy, not a view
    EXPECT_EQ(before->size(), after->size() - 1);
}

// A reader that keeps a value reads it again when the count moved: every change of what a
// read answers moves it, and reads do not.
TEST_F(SettingsTest, TheChangeCountMovesWithWhatAReadAnswers)
{
    world.WriteFile(world.SharedPath(), kInstalled + "[V]\nGap=5\n");
    kSettings settings(world.Profile());
    settings.GetInt("V", "Gap", 0);
    std::unique_ptr<kSettingsMap> shipped = settings.Snapshot();
    struct Step {
        const char* what;
        std::function<void()> act;
        bool changes;
    };
    const Step steps[] = {
        {"a read of a cached key", [&] { settings.GetInt("V", "Gap", 0); }, false},
        {"a first read of another key", [&] { settings.GetString("V", "Other", "x"); }, false},
        {"a snapshot", [&] { settings.Snapshot(); }, false},
        {"an integer written", [&] { settings.WriteInt("V", "Gap", 2); }, true},
        {"a text written", [&] { settings.WriteString("V", "Gap", "3"); }, true},
        {"a key deleted", [&] { settings.WriteString("V", "Gap", nullptr); }, true},
        {"a merge that changes an entry", [&] { settings.MergeIntoCache(*shipped); }, true},
        {"a merge that changes nothing", [&] { settings.MergeIntoCache(*shipped); }, false},
        {"a merge that adds an entry", [&] { settings.MergeIntoCache({{SettingsKey{"V", "New"}, "1"}}); }, true},
        {"a restart", [&] { settings.Restart(world.Profile()); }, true},
    };
    for (const Step& step : steps) {
        const unsigned long long before = settings.Changes();
        step.act();
        EXPECT_EQ(settings.Changes() != before, step.changes) << step.what;
    }
}

TEST_F(SettingsTest, TheInstallationFoundMovesTheChangeCount)
{
    // Until the installation is found the shared value is read; once found the user's
    // layer answers, and the count tells a reader that kept the old value.
    world.WriteFile(world.SharedPath(), "[V]\nGap=5\n");
    std::filesystem::create_directories(SettingsWorld::NativeOf(world.user.File("cfg") + "/Halvorn/QVD2/DE"));
    world.WriteFile(world.PerUserPath(), "[V]\nGap=8\n");
    kSettings settings(world.Profile());
    EXPECT_EQ(settings.GetInt("V", "Gap", 0), 5);
    const unsigned long long before = settings.Changes();
    CProfileFile(world.SharedPath()).WriteString("Symbolics", "SysFldr", "/opt/x");
    EXPECT_NE(settings.Changes(), before);
    EXPECT_EQ(settings.GetInt("V", "Gap", 0), 8);
}

TEST_F(SettingsTest, FirstUseCheckWaitsForTheSystemFolderEntry)
{
    world.WriteFile(world.SharedPath(), "[S]\nk=1\n");
    kSettings settings(world.Profile());
    for (int i = 0; i < 3; ++i)
        settings.GetInt("S", "k", 0);
    EXPECT_EQ(world.ReadFile(world.SharedPath()), "[S]\nk=1\n"); // never probed

    EXPECT_FALSE(settings.Profile().HasUserLayer());

    CProfileFile(world.SharedPath()).WriteString("Symbolics", "SysFldr", "");
    const std::string installed = world.ReadFile(world.SharedPath());
    settings.GetInt("S", "k", 0);
    // The user's profile over the shared one, which no probe or other write touches.
    EXPECT_EQ(settings.Profile().GetUserFilePath(), world.PerUserPath());
    EXPECT_EQ(settings.FilePath(), world.SharedPath());
    settings.WriteInt("S", "other", 2);
    EXPECT_EQ(world.ReadFile(world.SharedPath()), installed);
}

TEST_F(SettingsTest, WithoutAnInstalledProfileTheNextLookWaitsForAWriteOrAMoment)
{
    // Without the system folder entry every read would read the file again; a look that
    // found none holds until a profile is written here or a moment passed.
    world.WriteFile(world.SharedPath(), "[S]\nk=1\n");
    kSettings settings(world.Profile());
    settings.GetInt("S", "k", 0);
    // Installed by another process: a plain write of the file.
    world.WriteFile(world.SharedPath(), kInstalled + "[S]\nk=1\n");
    settings.GetInt("S", "other", 0);
    EXPECT_FALSE(settings.Profile().HasUserLayer());
    // Seen within a bounded wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!settings.Profile().HasUserLayer() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        settings.GetInt("S", "again", 0);
    }
    EXPECT_TRUE(settings.Profile().HasUserLayer());
}


TEST_F(SettingsTest, TheUsersProfileIsReadOverTheSharedOneAndTakesEveryWrite)
{
    // The shared file can be written here (as in a build tree the user owns), and still
    // takes no write.
    const std::string installed = kInstalled + "[S]\nk=shared\nkept=1\n";
    world.WriteFile(world.SharedPath(), installed);
    TestEnvironment environment;
    MessageRecorder& sink = environment.RecordMessages();

    kSettings settings(world.Profile());
    EXPECT_EQ(settings.GetString("S", "k", ""), "shared");
    EXPECT_EQ(settings.Profile().GetUserFilePath(), world.PerUserPath());
    EXPECT_TRUE(settings.WriteString("S", "k", "mine"));
    EXPECT_TRUE(settings.WriteInt("S", "added", 4));
    EXPECT_EQ(world.ReadFile(world.SharedPath()), installed);
    // The user's file holds what the user wrote (and the user's template folder), not a
    // copy of the shared one.
    CProfileFile mine(world.PerUserPath());
    EXPECT_EQ(mine.GetString("S", "k", ""), "mine");
    EXPECT_FALSE(mine.HasKey("S", "kept"));

    kSettings next(world.Profile());
    EXPECT_EQ(next.GetString("S", "k", ""), "mine");
    EXPECT_EQ(next.GetInt("S", "kept", 0), 1);
    EXPECT_EQ(next.GetInt("S", "added", 0), 4);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(SettingsTest, AnExistingPerUserCopyIsReadAsItStands)
{
    world.WriteFile(world.SharedPath(), kInstalled + "[S]\nk=shared\n");
    std::string folder;
    ASSERT_TRUE(kSettings::GetPerUserFolder(folder)); // makes the folders
    const std::string userCopy = kInstalled + "[S]\nk=user\n";
    world.WriteFile(world.PerUserPath(), userCopy);

    kSettings settings(world.Profile());
    EXPECT_EQ(settings.GetString("S", "k", ""), "user");
    EXPECT_EQ(settings.Profile().GetUserFilePath(), world.PerUserPath());
}

TEST_F(SettingsTest, TheProgramsProfileHasTheUsersLaidOverItFromTheStart)
{
    // Placed by the application: the first write, before any setting is read, is the
    // user's (the icon metrics write one at start-up).
    world.WriteFile(world.SharedPath(), kInstalled);
    const CProfile profile = ProfileInWindowsDir("qvd2de.ini");
    EXPECT_EQ(SettingsWorld::NativeOf(profile.GetFilePath()), SettingsWorld::NativeOf(world.SharedPath()));
    EXPECT_TRUE(profile.WriteInt("Symbols", "IconTextExpansion", 3));
    EXPECT_EQ(world.ReadFile(world.SharedPath()), kInstalled);
    EXPECT_EQ(CProfileFile(world.PerUserPath()).GetInt("Symbols", "IconTextExpansion", 0), 3);
}

TEST_F(SettingsTest, AStoreTakesAnotherProfileFileOfTheWindowsDirectory)
{
    world.WriteFile(world.SharedPath(), kInstalled + "[S]\nk=desktop\n");
    world.WriteFile(world.SharedPath("qvd2xs.ini"), kInstalled + "[S]\nk=control\n");
    kSettings settings(world.Profile());
    EXPECT_EQ(settings.GetString("S", "k", ""), "desktop");

    const std::string path = SetProfileFileInWindowsDir(settings, "qvd2xs.ini");
    EXPECT_EQ(SettingsWorld::NativeOf(path), SettingsWorld::NativeOf(world.SharedPath("qvd2xs.ini")));
    EXPECT_EQ(settings.FilePath(), path);
    EXPECT_EQ(settings.GetString("S", "k", ""), "control") << "nothing cached from the file before";
    // Writes go to the user's profile of that name; the shared file stays as installed.
    EXPECT_TRUE(settings.WriteString("S", "k", "mine"));
    EXPECT_EQ(world.ReadFile(world.SharedPath("qvd2xs.ini")), kInstalled + "[S]\nk=control\n");
    EXPECT_EQ(CProfileFile(world.PerUserPath("qvd2xs.ini")).GetString("S", "k", ""), "mine");

    // A name that would lead out of the folder changes nothing.
    for (const char* name : {"", ".", "..", "../qvd2de.ini", "sub\\qvd2de.ini", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SetProfileFileInWindowsDir(settings, name), "");
        EXPECT_EQ(settings.FilePath(), path);
    }
}

TEST_F(SettingsTest, NoPerUserFolderKeepsTheSharedValuesWritesNothingAndSaysSoOnce)
{
    const std::string installed = kInstalled + "[S]\nk=shared\n";
    world.WriteFile(world.SharedPath(), installed);
    SettingsWorld::WriteFile(world.user.File("cfg"), "a file where the folder should be");
    RecordingMessageSink sink;

    kSettings settings(world.Profile());
    EXPECT_EQ(settings.GetString("S", "k", "default"), "shared");
    EXPECT_EQ(settings.GetInt("S", "missing", 4), 4);
    EXPECT_FALSE(settings.WriteString("S", "k", "lost"));
    EXPECT_EQ(settings.GetString("S", "k", ""), "lost"); // for this run
    settings.UsePerUserProfile();
    EXPECT_EQ(world.ReadFile(world.SharedPath()), installed);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_NE(sink.messages[0].text.find("will not be kept"), std::string::npos);
}

// Template folders: a shared folder that takes no new file sends the templates its icon
// library names to the per-user folder.
class TemplateCopyTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(world.sys.File("Templates"));
        world.WriteFile(world.sys.File("Templates/Crash.qvd"), "crash");
        world.WriteFile(world.sys.File("Templates/Loose.qvd"), "loose");
        std::filesystem::permissions(world.sys.File("Templates/Crash.qvd"),
                                     std::filesystem::perms::owner_read);
        world.WriteFile(world.SharedPath(), "[Symbolics]\nSysFldr=" + world.sys.Path() +
                                                "\n[BaseDrawings]\nFolder1=&SysFldr\\Templates\n"
                                                "Folder2=Plain\n");
    }

    std::string UserTemplates() const { return world.UserDataPath() + "/Template"; }

    // Names two templates of every library it is asked for.
    class Reader : public kIconLibraryReader
    {
    public:
        explicit Reader(std::vector<std::string>& libraries) : m_libraries(libraries) {}
        bool ReadIconTexts(const std::string& path, std::vector<std::string>& texts) override
        {
            m_libraries.push_back(path);
            texts = {"File=&SysFldr\\Templates\\Crash.qvd;Cmd=1", "File=Loose.qvd", "Name=none"};
            return true;
        }

    private:
        std::vector<std::string>& m_libraries;
    };

    std::vector<std::string> libraries;
    Reader reader{libraries};
};

TEST_F(TemplateCopyTest, CopiesNamedTemplatesAndPointsTheFolderAtTheCopy)
{
    kSettings settings(world.Profile());
    EXPECT_EQ(settings.GetString("BaseDrawings", "Folder1", ""), "&SysFldr\\Templates");
    settings.CopyTemplatesToUserFolder(&reader);

    ASSERT_EQ(libraries, std::vector<std::string>{world.sys.Path() + "\\Templates\\icons.qvi"});
    const std::string copied = UserTemplates() + "/Templates/Crash.qvd";
    EXPECT_EQ(world.ReadFile(copied), "crash");
    EXPECT_FALSE(IsReadOnlyFile(copied));
    EXPECT_FALSE(std::filesystem::exists(UserTemplates() + "/Templates/Loose.qvd"));
    // A folder without a separator gets an empty folder and keeps its entry.
    EXPECT_TRUE(std::filesystem::is_empty(UserTemplates() + "/Plain"));

    // In the user's profile; the shared one is as installed.
    CProfileFile profile(world.PerUserPath());
    EXPECT_EQ(SettingsWorld::NativeOf(profile.GetString("Symbolics", "TemplUser", "")), UserTemplates());
    EXPECT_EQ(profile.GetString("BaseDrawings", "Folder1", ""), "&TemplUser\\Templates");
    EXPECT_EQ(settings.Profile().GetString("BaseDrawings", "Folder2", ""), "Plain");
    EXPECT_EQ(CProfileFile(world.SharedPath()).GetString("BaseDrawings", "Folder1", ""), "&SysFldr\\Templates");
    // The cache was emptied, so the store sees the new entry.
    EXPECT_EQ(settings.GetString("BaseDrawings", "Folder1", ""), "&TemplUser\\Templates");
}

TEST_F(TemplateCopyTest, AnExistingCopyIsKept)
{
    std::filesystem::create_directories(UserTemplates() + "/Templates");
    world.WriteFile(UserTemplates() + "/Templates/Crash.qvd", "edited by the user");
    kSettings(world.Profile()).CopyTemplatesToUserFolder(&reader);
    EXPECT_EQ(world.ReadFile(UserTemplates() + "/Templates/Crash.qvd"), "edited by the user");
}

TEST_F(TemplateCopyTest, AWritableFolderOutsideTheInstallationNeedsNoCopy)
{
    const std::string own = world.user.File("own");
    std::filesystem::create_directory(own);
    CProfileFile(world.SharedPath()).WriteString("BaseDrawings", "Folder1", own.c_str());
    kSettings settings(world.Profile());
    kTemplateLists lists(settings);
    settings.CheckTemplateFolders(lists, &reader);
    EXPECT_TRUE(libraries.empty());
    EXPECT_FALSE(CProfileFile(world.PerUserPath()).HasKey("BaseDrawings", "Folder1"));
    EXPECT_TRUE(std::filesystem::is_empty(own));
}

TEST_F(TemplateCopyTest, AWritableFolderOfTheInstallationIsCopiedAndLeftUntouched)
{
    const auto before = std::filesystem::last_write_time(world.sys.File("Templates"));
    kSettings settings(world.Profile());
    kTemplateLists lists(settings);
    settings.CheckTemplateFolders(lists, &reader);
    EXPECT_EQ(libraries.size(), 1u);
    EXPECT_EQ(settings.Profile().GetString("BaseDrawings", "Folder1", ""), "&TemplUser\\Templates");
    EXPECT_EQ(std::filesystem::last_write_time(world.sys.File("Templates")), before) << "no file made there";
    for (const auto& entry : std::filesystem::directory_iterator(world.sys.File("Templates")))
        EXPECT_EQ(entry.path().filename().string().rfind("QVD", 0), std::string::npos);
}

TEST_F(TemplateCopyTest, FolderThatTakesNoFileIsCopiedOnceAndTheListsReload)
{
    // A folder below a plain file: no one can create a file there.
    world.WriteFile(world.sys.File("blocked"), "plain file");
    CProfileFile(world.SharedPath()).WriteString("BaseDrawings", "Folder1",
                                                 (world.sys.Path() + "\\blocked\\Templates").c_str());
    kSettings settings(world.Profile());
    kTemplateLists lists(settings);
    ASSERT_EQ(lists.GetTemplateFolders().size(), 2u);
    settings.CheckTemplateFolders(lists, &reader);

    EXPECT_EQ(settings.Profile().GetString("BaseDrawings", "Folder1", ""), "&TemplUser\\Templates");
    ASSERT_EQ(lists.GetTemplateFolders().size(), 2u);
    EXPECT_EQ(SettingsWorld::NativeOf(lists.GetTemplateFolders()[0]), UserTemplates() + "/Templates");

    libraries.clear();
    settings.Profile().WriteString("BaseDrawings", "Folder1", "/blocked/again");
    settings.CheckTemplateFolders(lists, &reader);
    EXPECT_TRUE(libraries.empty());
}

} // namespace
