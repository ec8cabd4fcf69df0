#include "SavingChild.h"
#include "TemporarySwap.h"
#include "TempDir.h"
#include "platform/base/CReplacementFile.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& data)
{
    std::ofstream(path, std::ios::binary) << data;
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplacementFile, TheTargetChangesOnlyWhenTheNewFileIsCommitted)
{
    TempDir dir;
    const std::string target = dir.File("scene.qvd");
    WriteAll(target, "old");
    {
        CReplacementFile file;
        ASSERT_TRUE(file.OpenReplacement(target));
        file.Write("half", 4);
        EXPECT_EQ(ReadAll(target), "old") << "nothing reaches the target while writing";
        // Abandoned: going out of scope without a commit.
    }
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"scene.qvd"}) << "no partial file stays";

    const FileStamp old = FileStamp::Of(target);
    CReplacementFile file;
    ASSERT_TRUE(file.OpenReplacement(dir.Path() + "\\scene.qvd"));
    file.Write("new drawing", 11);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadAll(target), "new drawing");
    // The stamp of the file put in place is the target's now, and no longer the old one.
    EXPECT_EQ(file.GetCommittedStamp(), FileStamp::Of(target));
    EXPECT_EQ(file.GetCommittedStamp().Size(), 11u);
    EXPECT_NE(file.GetCommittedStamp(), old);
    EXPECT_FALSE(FileStamp::Of(dir.File("none.qvd")).Exists());
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"scene.qvd"});
    EXPECT_FALSE(file.Commit()) << "a committed file is done";
}

// Handing the written part to the disk early changes neither the new file nor the target.
TEST(ReplacementFile, SyncingEarlyKeepsTheWholeFileAndTheTarget)
{
    TempDir dir;
    const std::string target = dir.File("scene.qvd");
    WriteAll(target, "old");
    {
        CReplacementFile abandoned;
        ASSERT_TRUE(abandoned.OpenReplacement(target));
        abandoned.Write("half", 4);
        abandoned.StartSync();
        abandoned.Discard();
        abandoned.StartSync();
    }
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"scene.qvd"});

    CReplacementFile file;
    ASSERT_TRUE(file.OpenReplacement(target));
    file.Write("first ", 6);
    file.StartSync();
    EXPECT_EQ(ReadAll(target), "old");
    file.Write("second", 6);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadAll(target), "first second");
}

TEST(ReplacementFile, ANewTargetIsCreatedAndAMissingFolderRefused)
{
    TempDir dir;
    CReplacementFile file;
    ASSERT_TRUE(file.OpenReplacement(dir.File("new.qvd")));
    file.Write("x", 1);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadAll(dir.File("new.qvd")), "x");

    CReplacementFile nowhere;
    EXPECT_FALSE(nowhere.OpenReplacement(dir.File("none/new.qvd")));
    EXPECT_FALSE(nowhere.Commit());
}

TEST(ReplacementFile, AFolderCannotBeReplaced)
{
    TempDir dir;
    fs::create_directory(dir.File("folder"));
    CReplacementFile file;
    if (file.OpenReplacement(dir.File("folder"))) {
        file.Write("x", 1);
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_TRUE(fs::is_directory(dir.File("folder")));
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"folder"});
}

TEST(ReplacementFile, LinksStayAndPermissionsAreKept)
{
    TempDir dir;
    const std::string target = dir.File("scene.qvd");
    WriteAll(target, "old");
    ::chmod(target.c_str(), 0640);
    const std::string link = dir.File("link.qvd");
    fs::create_symlink(target, link);

    CReplacementFile file;
    ASSERT_TRUE(file.OpenReplacement(link));
    file.Write("new", 3);
    ASSERT_TRUE(file.Commit());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(target), "new");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A save killed halfway leaves its new file beside the target and the target as it was;
// the next save of that target removes it. The new file of a save still going on, in
// this process or another, stays, and so do files of other targets.
TEST(ReplacementFile, WhatAKilledSaveLeftGoesWithTheNextSave)
{
    TempDir dir;
    const std::string target = dir.File("scene.qvd");
    WriteAll(target, "old");
    const auto halfSave = [&target](const std::function<void()>& halfway) {
        CReplacementFile file;
        if (file.OpenReplacement(target)) {
            file.Write("half", 4);
            file.Flush();
            halfway();
        }
    };
    SavingChild killed(halfSave);
    ASSERT_TRUE(killed.IsHalfway());
    killed.Kill();
    EXPECT_EQ(Entries(dir.Path()).size(), 2u);
    EXPECT_EQ(ReadAll(target), "old");
    // The next save begins: the killed save's file goes.
    SavingChild living(halfSave);
    ASSERT_TRUE(living.IsHalfway());
    EXPECT_EQ(Entries(dir.Path()).size(), 2u);
    // Another target's new files: gone with their process, kept while it runs.
    const std::string livingOther = ".other.qvd." + std::to_string(::getppid()) + "-1.tmp";
    WriteAll(dir.File(livingOther), "a living process's");
    SavingChild ended([](const std::function<void()>& halfway) { halfway(); });
    const std::string deadOther = ".export.png." + std::to_string(ended.Pid()) + "-3.tmp";
    ended.Kill();
    WriteAll(dir.File(deadOther), "a dead process's");
    WriteAll(dir.File(".scene.qvd.backup"), "not a new file's name");

    CReplacementFile unfinished; // this process's own, still open
    ASSERT_TRUE(unfinished.OpenReplacement(target));
    CReplacementFile file;
    ASSERT_TRUE(file.OpenReplacement(target));
    file.Write("new", 3);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadAll(target), "new");
    // The living save's file and this process's stay.
    EXPECT_EQ(Entries(dir.Path()).size(), 5u);
    unfinished.Write("newer", 5);
    ASSERT_TRUE(unfinished.Commit());

    living.Kill();
    CReplacementFile last;
    ASSERT_TRUE(last.OpenReplacement(target));
    last.Write("last", 4);
    ASSERT_TRUE(last.Commit());
    EXPECT_EQ(ReadAll(target), "last");
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{livingOther, ".scene.qvd.backup", "scene.qvd"}));
}

// The file written is never readable by more users than the target, not even while it is
// written: it starts with the owner's rights (or the target's, when narrower) and takes
// the target's at the commit. A file new to the folder gets what the umask gives.
TEST(ReplacementFile, TheNewFileIsNeverWiderThanTheTarget)
{
    struct Case {
        const char* name;
        int targetMode; // -1: no target yet
        mode_t umask;
        mode_t whileWritten;
        mode_t committed;
    };
    const Case cases[] = {
        {"private drawing", 0600, 022, 0600, 0600},
        {"readable by all", 0644, 022, 0600, 0644},
        {"group readable", 0640, 0, 0600, 0640},
        {"owner may only write", 0200, 022, 0200, 0200},
        {"new file, umask 022", -1, 022, 0600, 0644},
        {"new file, umask 077", -1, 077, 0600, 0600},
    };
    const mode_t callersMask = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = dir.File("scene.qvd");
        if (c.targetMode >= 0) {
            WriteAll(target, "old");
            ::chmod(target.c_str(), static_cast<mode_t>(c.targetMode));
        }
        ::umask(c.umask);
        std::vector<mode_t> seen;
        CReplacementFile::SetStepHook([&seen](CReplacementFile::Step step, const std::string& newFile) {
            if (step != CReplacementFile::Step::Written)
                return;
            struct stat st {};
            if (::stat(newFile.c_str(), &st) == 0)
                seen.push_back(st.st_mode & 07777);
        });
        CReplacementFile file;
        const bool opened = file.OpenReplacement(target);
        if (opened) {
            file.Write("new", 3);
            EXPECT_TRUE(file.Commit());
        }
        CReplacementFile::SetStepHook(nullptr);
        ::umask(022);
        if (c.targetMode == 0200 && !opened)
            continue; // a file its owner cannot read back: only the superuser rewrites it
        ASSERT_TRUE(opened);
        EXPECT_EQ(seen, std::vector<mode_t>{c.whileWritten});
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.committed);
    }
    ::umask(callersMask);
}

// A name taken only while it is free: the second of two writers to one new name fails
// and leaves the first one's file as it was, and nothing of its own behind.
TEST(ReplacementFile, ANewNameIsTakenByOneWriterOnly)
{
    TempDir dir;
    const std::string target = dir.File("user0000.qvd");
    CReplacementFile first, second;
    ASSERT_TRUE(first.OpenReplacement(target));
    ASSERT_TRUE(second.OpenReplacement(target));
    first.Write("first", 5);
    second.Write("second", 6);
    ASSERT_TRUE(second.CommitNew());
    EXPECT_FALSE(first.CommitNew());
    EXPECT_EQ(first.GetError(), EEXIST);
    EXPECT_NE(first.GetFailureText().find(target), std::string::npos) << first.GetFailureText();
    EXPECT_EQ(ReadAll(target), "second");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"user0000.qvd"});
}

} // namespace

namespace {

// Another user who may write to the folder swaps the file being written, at each step of
// the save, for a link to a private file or a file of their own: the save fails with the
// file's name and the reason, the old file stays whole, and nothing the swap put there
// is followed or removed. Unswapped, the save goes through with the old file's mode, or
// the umask's for a new name.
TEST(ReplacementFile, ANewFileSwappedAtAnyStepFailsTheSaveAndTouchesNothing)
{
    const mode_t callersMask = ::umask(022);
    for (const bool replace : {true, false}) {
        for (const TemporarySwap::Case& c : TemporarySwap::Cases()) {
            SCOPED_TRACE(std::string(c.name) + (replace ? ", replacing" : ", new name"));
            TempDir dir;
            const std::string target = dir.File("scene.qvd");
            if (replace)
                TemporarySwap::PutOld(target);
            TemporarySwap swap(c);
            CReplacementFile file;
            ASSERT_TRUE(file.OpenReplacement(target));
            file.Write("new", 3);
            const bool committed = replace ? file.Commit() : file.CommitNew();
            if (swap.SwapsNothing()) {
                EXPECT_TRUE(committed);
                EXPECT_EQ(ReadAll(target), "new");
                EXPECT_EQ(TemporarySwap::ModeOf(target), replace ? TemporarySwap::kOldMode : 0644u);
                EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"scene.qvd"});
                continue;
            }
            EXPECT_FALSE(committed);
            EXPECT_EQ(file.GetError(), ESTALE);
            EXPECT_EQ(file.GetFailureText(), target + ": " + TemporarySwap::Reason());
            EXPECT_TRUE(swap.LeftAlone());
            if (replace)
                EXPECT_TRUE(TemporarySwap::OldKept(target));
            else
                EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
        }
    }
    ::umask(callersMask);
}

// A folder reached through a link of the user's own takes the save, and so does the file
// a link of the user's own names (the link stays). A link another user made under the
// name is neither followed nor replaced: it could send the save to any file of theirs
// choosing.
TEST(ReplacementFile, OwnLinksAreFollowedAndOtherUsersLinksRefused)
{
    TempDir dir;
    fs::create_directory(dir.File("real"));
    fs::create_directory_symlink(dir.File("real"), dir.File("via"));
    fs::create_symlink("scene.qvd", dir.File("real/link.qvd"));
    const auto save = [](const std::string& path, const std::string& data) {
        CReplacementFile file;
        if (!file.OpenReplacement(path))
            return file.GetFailureText();
        file.Write(data.data(), static_cast<UINT>(data.size()));
        return file.Commit() ? std::string() : file.GetFailureText();
    };
    EXPECT_EQ(save(dir.File("via/scene.qvd"), "through the folder's link"), "");
    EXPECT_EQ(ReadAll(dir.File("real/scene.qvd")), "through the folder's link");
    EXPECT_EQ(save(dir.File("via/link.qvd"), "through both links"), "");
    EXPECT_TRUE(fs::is_symlink(dir.File("real/link.qvd")));
    EXPECT_EQ(ReadAll(dir.File("real/scene.qvd")), "through both links");
    EXPECT_EQ(Entries(dir.File("real")), (std::vector<std::string>{"link.qvd", "scene.qvd"}));

    // Another user's link: only the superuser can make one here.
    const std::string theirs = dir.File("real/theirs.qvd");
    fs::create_symlink("scene.qvd", theirs);
    if (::geteuid() != 0 || ::lchown(theirs.c_str(), 4242, 4242) != 0) {
        std::printf("another user's link cannot be made here, not tried\n");
        return;
    }
    EXPECT_EQ(save(dir.File("via/theirs.qvd"), "redirected"), dir.File("via/theirs.qvd") + ": " + std::strerror(EACCES));
    EXPECT_TRUE(fs::is_symlink(theirs));
    EXPECT_EQ(ReadAll(dir.File("real/scene.qvd")), "through both links");
}

} // namespace
