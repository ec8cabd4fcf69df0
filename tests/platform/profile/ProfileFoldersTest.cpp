/*
 * Checks where profile files live and how a user's own copy is laid over a shared one. The
 * environment, or the installation folder, gives the system folder, and the per-user folder comes
 * from XDG_CONFIG_HOME or HOME; CProfile builds on both to turn a shared path and a deliverable
 * into the path of the user's file. Temporary folders and scoped environment variables stand in
 * for the real ones. The installation folder and the deliverable are set for the whole process, so
 * a test that changes either sets it back before it ends.
 */
#include "platform/base/CFile.h"
#include "platform/profile/AppProfile.h"
#include "platform/profile/CProfile.h"
#include "platform/profile/CProfileFile.h"
#include "platform/profile/ProfileFolders.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

namespace {

TEST(ProfileFolders, SystemFolderComesFromTheEnvironmentOrTheInstallation)
{
    {
        ScopedEnv sys("CORVANE_SYSTEM_DIR", "/some/where");
        EXPECT_EQ(GetWindowsDirectory(), "/some/where");
    }
    ScopedEnv sys("CORVANE_SYSTEM_DIR", std::nullopt);
    // With the variable unset, the answer is built from the program's folder plus "/share", so the
    // expected value is computed and not written out.
    EXPECT_EQ(GetWindowsDirectory(), GetProgramFolder() + "/share");
    EXPECT_TRUE(IsFolder(GetProgramFolder()));
    // A module in a host's process: its own folder's, not the host's.
    SetInstallationFolder("/opt/module");
    EXPECT_EQ(GetWindowsDirectory(), "/opt/module/share");
    // An empty folder withdraws the override. It outlives the call that set it, so without this
    // line the next check would still get /opt/module/share.
    SetInstallationFolder({});
    EXPECT_EQ(GetWindowsDirectory(), GetProgramFolder() + "/share");
}

TEST(ProfileFolders, UserFolderIsXdgConfigHomeOrHomeConfig)
{
    TempDir dir;
    std::string folder;
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", dir.File("cfg"));
        ASSERT_TRUE(GetUserAppDataFolder(folder));
        EXPECT_EQ(folder, dir.File("cfg"));
        // Nothing in the test makes cfg, so the lookup itself has to create the folder it answers.
        EXPECT_TRUE(IsFolder(folder));
    }
    {
        // A relative XDG_CONFIG_HOME counts as unset, which leaves HOME plus "/.config".
        ScopedEnv xdg("XDG_CONFIG_HOME", "relative/ignored");
        ScopedEnv home("HOME", dir.Path());
        ASSERT_TRUE(GetUserAppDataFolder(folder));
        EXPECT_EQ(folder, dir.Path() + "/.config");
    }
    std::ofstream(dir.File("plain")) << "x";
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.File("plain"));
    // A plain file occupies the path, so no folder can be made there and the lookup has to report
    // failure.
    EXPECT_FALSE(GetUserAppDataFolder(folder));
}

TEST(ProfileFolders, FileStepsTheFallBacksTake)
{
    TempDir dir;
    std::ofstream(dir.File("a")) << "one";
    std::ofstream(dir.File("b")) << "two";
    EXPECT_FALSE(CopyFileNoOverwrite(dir.File("a"), dir.File("b")));
    // Backslash paths must reach the same files as slash paths: a is found, and c appears where
    // dir.File looks for it.
    EXPECT_TRUE(CopyFileNoOverwrite(dir.Path() + "\\a", dir.Path() + "\\c"));
    // The two sources start with different letters, so 'o' shows that c holds the "one" of a.
    EXPECT_EQ(std::ifstream(dir.File("c")).rdbuf()->sgetc(), 'o');

    // Replaces all permission bits with owner read, so no write bit is left and the file counts as
    // read-only.
    std::filesystem::permissions(dir.File("c"), std::filesystem::perms::owner_read);
    EXPECT_TRUE(IsReadOnlyFile(dir.File("c")));
    EXPECT_TRUE(ClearReadOnly(dir.File("c")));
    EXPECT_FALSE(IsReadOnlyFile(dir.File("c")));

    std::string temp;
    // The call creates the file as well as choosing its name, which is why it can be checked and
    // removed below.
    ASSERT_TRUE(CreateTempFileIn(dir.Path(), "QVD", temp));
    EXPECT_EQ(std::filesystem::path(temp).filename().string().substr(0, 3), "QVD");
    EXPECT_TRUE(IsRegularFile(temp));
    EXPECT_TRUE(RemoveFile(temp));
    // The folder argument names a regular file, so nothing can be created in it.
    EXPECT_FALSE(CreateTempFileIn(dir.File("a"), "QVD", temp));

    EXPECT_TRUE(CreateFolder(dir.Path() + "\\new"));
    // The folder exists already from the line before, in the other spelling; that counts as
    // success, so callers need not check first.
    EXPECT_TRUE(CreateFolder(dir.File("new")));
    EXPECT_FALSE(CreateFolder(dir.File("a") + "/sub"));
    EXPECT_TRUE(CanListFolder(dir.File("new")));
    EXPECT_FALSE(CanListFolder(dir.File("missing")));
}

TEST(AppProfile, DeliverableNamesFilesAndFolders)
{
    struct Case { Deliverable kind; const char* folder; const char* file; bool control; };
    const Case cases[] = {
        {Deliverable::DesktopProgram, "DE", "qvd2de.ini", false},
        {Deliverable::Control, "XS", "qvd2xs.ini", true},
        {Deliverable::InternetControl, "XI", "qvd2xi.ini", true},
    };
    for (const Case& c : cases) {
        // IsControlBuild takes no argument and answers for the deliverable set last, so this has
        // to come before the checks.
        SetDeliverable(c.kind);
        EXPECT_EQ(DeliverableFolderName(c.kind), c.folder);
        EXPECT_EQ(DeliverableProfileFileName(c.kind), c.file);
        EXPECT_EQ(IsControlBuild(), c.control);
    }
    // Puts the desktop program back, since the setting outlasts the test and profiles built
    // without a deliverable further down expect the DE folder.
    SetDeliverable(Deliverable::DesktopProgram);
    EXPECT_EQ(ProgramVersionMajor(), 2);
}

TEST(CProfile, ReadsAndWritesItsOwnFile)
{
    TempDir dir;
    const CProfile profile(dir.Path() + "\\app.ini");
    const CProfile other(dir.Path() + "\\other.ini");
    EXPECT_TRUE(profile.WriteString("S", "t", "text"));
    EXPECT_TRUE(profile.WriteInt("S", "n", 12));
    // Written as "S" and "t", read as "s" and "T": section and key names match without regard to
    // case.
    EXPECT_EQ(profile.GetString("s", "T", ""), "text");
    EXPECT_EQ(profile.GetInt("s", "N", 0), 12);
    EXPECT_EQ(other.GetString("S", "t", "none"), "none");
    // A null text removes the key, so the next read gets its default, "gone", and not an empty
    // string.
    EXPECT_TRUE(profile.WriteString("S", "t", nullptr));
    EXPECT_EQ(profile.GetString("s", "t", "gone"), "gone");
    EXPECT_TRUE(std::filesystem::exists(dir.File("app.ini")));
    // Reading a missing file gives the default and must not create the file.
    EXPECT_FALSE(std::filesystem::exists(dir.File("other.ini")));
}

// Laid over the shared file, the user's answers where it has the key and takes every
// write; an empty layer takes none; another shared file takes the layer away.
TEST(CProfile, TheUsersLayerTakesEveryWriteAndTheSharedFileNone)
{
    TempDir dir;
    const std::string shared = "[S]\nk=shared\nkept=1\n";
    {
        std::ofstream(dir.File("shared.ini")) << shared;
        std::ofstream(dir.File("user.ini")) << "[S]\nk=user\n";
    }
    CProfile profile(dir.Path() + "\\shared.ini");
    EXPECT_FALSE(profile.HasUserLayer());
    profile.SetUserFilePath(dir.Path() + "\\user.ini");
    EXPECT_TRUE(profile.HasUserLayer());
    EXPECT_EQ(profile.GetString("S", "k", ""), "user");
    // The user's file has no "kept" key, so the 1 comes from the shared file below it.
    EXPECT_EQ(profile.GetInt("S", "kept", 0), 1);
    EXPECT_TRUE(profile.WriteInt("S", "kept", 2));
    EXPECT_EQ(profile.GetInt("S", "kept", 0), 2);
    // Opens the user's file directly, without the layering, to show that the 2 was stored there.
    EXPECT_EQ(CProfileFile(dir.Path() + "\\user.ini").GetInt("S", "kept", 0), 2);

    profile.SetUserFilePath({});
    // An empty path is still a layer, not the lack of one: reads fall through to the shared file
    // while writes are refused.
    EXPECT_TRUE(profile.HasUserLayer());
    EXPECT_FALSE(profile.WriteString("S", "k", "lost"));
    EXPECT_EQ(profile.GetString("S", "k", ""), "shared");

    std::ifstream in(dir.File("shared.ini"));
    // Compares the whole text, so "kept" must still be 1 after the write of 2, and the refused
    // "lost" must have left no trace.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), shared);
    profile.SetFilePath(dir.Path() + "\\user.ini");
    EXPECT_FALSE(profile.HasUserLayer());
    EXPECT_EQ(profile.GetUserFilePath(), "");
}

// Where the user's profile of a shared file lives: the system folder's keep their old
// place; a file elsewhere has a sub-folder of the deliverable's folder named after its
// own folder, the same however the folder is written and in every run.
TEST(CProfile, TheUsersProfileFollowsFromTheSharedFilesPathAndDeliverable)
{
    TempDir sys, cfg, other;
    ScopedEnv system("CORVANE_SYSTEM_DIR", sys.Path());
    ScopedEnv config("XDG_CONFIG_HOME", cfg.Path());
    // Two folders that share the last name US, so the name alone cannot tell their user files
    // apart.
    std::filesystem::create_directories(other.File("a/US"));
    std::filesystem::create_directories(other.File("b/US"));
    const std::string root = cfg.Path() + "\\Halvorn\\QVD2\\";
    std::string a;
    ASSERT_TRUE(CProfile(other.Path() + "\\a\\US\\p.ini").GetUserProfilePath(a));
    // Finding the text at position 0 is a prefix test. What follows "US-" depends on the folder's
    // full path and is not spelled out here.
    EXPECT_EQ(a.rfind(root + "DE\\US-", 0), 0u) << a;
    // Asking for the path also creates its folder, so a later write has somewhere to go.
    EXPECT_TRUE(std::filesystem::is_directory(CFile::NativePath(a.substr(0, a.rfind('\\')))));
    struct Case
    {
        std::string shared;
        Deliverable deliverable;
        std::string user;
    };
    // The first three rows reach the system folder by backslash, slash and a detour through "..",
    // and a bare file name counts as lying there too. The next two spell a/US differently and must
    // give the same path as before; q.ini shares that folder and differs in the file name only.
    const Case cases[] = {
        {sys.Path() + "\\qvd2de.ini", Deliverable::DesktopProgram, root + "DE\\qvd2de.ini"},
        {sys.Path() + "/qvd2xs.ini", Deliverable::Control, root + "XS\\qvd2xs.ini"},
        {sys.Path() + "\\..\\" + std::filesystem::path(sys.Path()).filename().string() + "\\qvd2xi.ini",
         Deliverable::InternetControl, root + "XI\\qvd2xi.ini"},
        {"qvd2de.ini", Deliverable::DesktopProgram, root + "DE\\qvd2de.ini"},
        {other.Path() + "/a/US/p.ini", Deliverable::DesktopProgram, a},
        {other.Path() + "\\b\\..\\a\\US\\\\p.ini", Deliverable::DesktopProgram, a},
        {other.Path() + "\\a\\US\\q.ini", Deliverable::DesktopProgram, a.substr(0, a.rfind('\\')) + "\\q.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shared);
        CProfile profile(c.shared, c.deliverable);
        EXPECT_EQ(profile.GetDeliverable(), c.deliverable);
        std::string user;
        ASSERT_TRUE(profile.GetUserProfilePath(user));
        EXPECT_EQ(user, c.user);
        // Lays the file found by GetUserProfilePath over the shared one, so both must name the
        // same path.
        EXPECT_TRUE(profile.LayUserProfileOver());
        EXPECT_EQ(profile.GetUserFilePath(), c.user);
    }
    // Apart: a folder of the same last name, and the same folder for another deliverable.
    std::string b, control;
    ASSERT_TRUE(CProfile(other.Path() + "\\b\\US\\p.ini").GetUserProfilePath(b));
    ASSERT_TRUE(CProfile(other.Path() + "\\a\\US\\p.ini", Deliverable::Control).GetUserProfilePath(control));
    EXPECT_NE(b, a);
    EXPECT_EQ(control.rfind(root + "XS\\US-", 0), 0u) << control;
    // The name stands for the folder in every run and build: users' files are found by it.
    EXPECT_EQ(FolderTag("\\x\\us"), "us-8abf91235b10b337"); // FNV-1a, 64 bits

    // Without a per-user folder there is none, and the layer takes no writes.
    ScopedEnv noConfig("XDG_CONFIG_HOME", std::nullopt);
    // HOME has to go as well, since it alone would still yield a ".config" folder.
    ScopedEnv noHome("HOME", std::nullopt);
    CProfile lost(other.Path() + "\\a\\US\\p.ini");
    std::string none;
    EXPECT_FALSE(lost.GetUserProfilePath(none));
    // Failure still leaves an empty layer in place. That way the write below is refused and cannot
    // end up in the shared file.
    EXPECT_FALSE(lost.LayUserProfileOver());
    EXPECT_TRUE(lost.HasUserLayer());
    EXPECT_FALSE(lost.WriteString("S", "k", "lost"));
}

} // namespace
