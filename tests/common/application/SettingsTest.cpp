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

// What an environment given no store reads: each read answers the default it names,
// every write is refused and leaves nothing behind, in the store or on disk, and the
// deliverable's profile in the Windows directory is not read.
TEST_F(SettingsTest, AStoreOverNoFileAnswersDefaultsAndTakesNoWrites)
{
    const std::string shipped = kInstalled + "[Units]\nKept=5\n";
    world.WriteFile(world.SharedPath(), shipped);
    const std::unique_ptr<kSettings> settings = kSettings::OverNoFile();
    EXPECT_TRUE(settings->IsOverNoFile());
    EXPECT_EQ(settings->FilePath(), "");
    EXPECT_EQ(settings->GetInt("Units", "Kept", 1000), 1000);
    EXPECT_EQ(settings->GetInt("Units", "Kept", 58), 58);
    EXPECT_EQ(settings->GetString("Fonts", "Face", "Arial"), "Arial");
    EXPECT_EQ(settings->GetString("Fonts", "Face", nullptr), "");

    EXPECT_FALSE(settings->WriteInt("Units", "Kept", 7));
    EXPECT_FALSE(settings->WriteString("Units", "Text", "abc"));
    EXPECT_FALSE(settings->WriteString("Units", "Kept", nullptr));
    EXPECT_EQ(settings->GetInt("Units", "Kept", 3), 3);
    EXPECT_EQ(settings->GetString("Units", "Text", "none"), "none");
    // An undone options change puts nothing in it either.
    settings->MergeIntoCache(kSettingsMap{{SettingsKey{"Units", "Kept"}, "9"}});
    EXPECT_EQ(settings->GetInt("Units", "Kept", 3), 3);
    EXPECT_TRUE(settings->Snapshot()->empty());
    // Nor does a write past the cache reach a file.
    EXPECT_FALSE(settings->Profile().WriteString("Units", "Kept", "8"));
    EXPECT_EQ(world.ReadFile(world.SharedPath()), shipped);
    EXPECT_FALSE(std::filesystem::exists(SettingsWorld::NativeOf(world.PerUserPath())));

    // Started again over a profile, it is a store like any other.
    settings->Restart(world.Profile());
    EXPECT_FALSE(settings->IsOverNoFile());
    EXPECT_EQ(settings->GetInt("Units", "Kept", 0), 5);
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
    ASSERT_TRUE(kSettings(world.Profile()).GetPerUserFolder(folder)); // makes the folders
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
    const CProfile profile = ProfileInWindowsDir("qvd2de.ini", Deliverable::DesktopProgram);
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
    for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string("../qvd2de.ini"),
                                    std::string("sub\\qvd2de.ini"), std::string("/etc/passwd"),
                                    std::string("qvd2de.ini\0x", 12)}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SetProfileFileInWindowsDir(settings, name), "");
        EXPECT_EQ(settings.FilePath(), path);
    }
}

// Two stores of one process over two shared files: each user's file follows from its own
// shared file's path and deliverable, so each reads and writes only its own, in this run
// and in the next (new stores over the same paths). Without the user's layer each writes
// its own shared file.
TEST_F(SettingsTest, EachStoreKeepsToTheUsersFileOfItsOwnSharedFile)
{
    namespace fs = std::filesystem;
    const std::string sys = world.sys.Path();
    const std::string here = world.user.File("here");
    const std::string there = world.user.File("there\\deeper");
    fs::create_directories(SettingsWorld::NativeOf(here));
    fs::create_directories(SettingsWorld::NativeOf(there));
    // The same folder written another way is the same folder.
    const std::string hereAgain = world.user.File("there") + "\\..\\here\\";
    constexpr Deliverable kDesktop = Deliverable::DesktopProgram;
    struct Side
    {
        std::string folder;
        std::string name;
        Deliverable deliverable;
    };
    struct Case
    {
        const char* what;
        Side first, second;
        bool layered;
    };
    const Case cases[] = {
        {"one name, the system folder and another", {sys, "qvd2de.ini", kDesktop}, {here, "qvd2de.ini", kDesktop}, true},
        {"one name, two other folders", {here, "qvd2de.ini", kDesktop}, {there, "qvd2de.ini", kDesktop}, true},
        {"two names, the system folder", {sys, "qvd2de.ini", kDesktop}, {sys, "qvd2xs.ini", kDesktop}, true},
        {"two names, one other folder", {here, "qvd2de.ini", kDesktop}, {hereAgain, "qvd2xs.ini", kDesktop}, true},
        {"one file, two deliverables", {sys, "qvd2xs.ini", kDesktop}, {sys, "qvd2xs.ini", Deliverable::Control}, true},
        {"one name, two other folders, no user's layer", {here, "a.ini", kDesktop}, {there, "a.ini", kDesktop}, false},
        {"two names, the system folder, no user's layer", {sys, "a.ini", kDesktop}, {sys, "b.ini", kDesktop}, false},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A key of each case's own: the files of the cases before stay.
        const std::string key = "k" + std::to_string(++round);
        const Side* sides[] = {&c.first, &c.second};
        const char* values[] = {"first", "second"};
        std::string shared[2], user[2], installed[2];
        for (int i = 0; i < 2; ++i) {
            shared[i] = sides[i]->folder + "\\" + sides[i]->name;
            installed[i] = (c.layered ? kInstalled : std::string()) + "[S]\n" + key + "=shared\n";
            SettingsWorld::WriteFile(shared[i], installed[i]);
        }
        for (int i = 0; i < 2; ++i) {
            kSettings store(CProfile(shared[i], sides[i]->deliverable));
            ASSERT_EQ(store.GetString("S", key, ""), "shared");
            ASSERT_TRUE(store.WriteString("S", key, values[i]));
            EXPECT_EQ(store.Profile().HasUserLayer(), c.layered);
            if (c.layered)
                ASSERT_TRUE(store.GetUserProfilePath(user[i]));
        }
        for (int i = 0; i < 2; ++i) {
            // Read back from disk: each file holds its own store's write and nothing else.
            if (c.layered) {
                EXPECT_EQ(SettingsWorld::ReadFile(shared[i]), installed[i]) << "the shared file is never written";
                EXPECT_EQ(CProfileFile(user[i]).GetString("S", key, ""), values[i]) << user[i];
            } else {
                EXPECT_EQ(CProfileFile(shared[i]).GetString("S", key, ""), values[i]) << shared[i];
            }
            // The next run's store over the same path.
            kSettings next(CProfile(shared[i], sides[i]->deliverable));
            EXPECT_EQ(next.GetString("S", key, ""), values[i]);
        }
        if (c.layered) {
            EXPECT_NE(SettingsWorld::NativeOf(user[0]), SettingsWorld::NativeOf(user[1]));
            for (int i = 0; i < 2; ++i) {
                // The system folder's keep the place their users' files always had.
                if (sides[i]->folder == sys)
                    EXPECT_EQ(user[i], world.PerUserPath(sides[i]->name, DeliverableFolderName(sides[i]->deliverable)));
            }
        }
    }
}

// The process names the internet edition (its module started first); a control's store
// made then keeps its user's file in the control's own folder.
TEST_F(SettingsTest, AControlsStoreMadeAfterTheInternetEditionsKeepsToTheControlsFolder)
{
    namespace fs = std::filesystem;
    world.WriteFile(world.SharedPath("qvd2xi.ini"), kInstalled);
    world.WriteFile(world.SharedPath("qvd2xs.ini"), kInstalled);
    struct ProcessDeliverable
    {
        Deliverable started = GetDeliverable();
        ProcessDeliverable() { SetDeliverable(Deliverable::InternetControl); }
        ~ProcessDeliverable() { SetDeliverable(started); }
    } internetFirst;
    kEnvironment internet, control;
    const std::unique_ptr<kSettings> internetStore = GiveModuleSettings(internet, Deliverable::InternetControl);
    const std::unique_ptr<kSettings> controlStore = GiveModuleSettings(control, Deliverable::Control);
    ASSERT_TRUE(internetStore && controlStore);
    EXPECT_EQ(&control.Settings(), controlStore.get());
    EXPECT_TRUE(control.Settings().WriteString("S", "k", "control"));
    EXPECT_TRUE(internet.Settings().WriteString("S", "k", "internet"));

    EXPECT_EQ(CProfileFile(world.PerUserPath("qvd2xs.ini", "XS")).GetString("S", "k", ""), "control");
    EXPECT_EQ(CProfileFile(world.PerUserPath("qvd2xi.ini", "XI")).GetString("S", "k", ""), "internet");
    EXPECT_FALSE(fs::exists(SettingsWorld::NativeOf(world.PerUserPath("qvd2xs.ini", "XI"))));
    // Its user's template folder is the control's too.
    std::string templates;
    ASSERT_TRUE(control.Settings().GetPerUserTemplateFolder(templates));
    EXPECT_EQ(SettingsWorld::NativeOf(templates), world.user.File("data") + "/Halvorn/QVD2/XS/Template");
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
