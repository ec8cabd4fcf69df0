#pragma once
// Another local user who may write to the folder a file is saved into: at one step of the
// save it takes the name of the file being written and puts there a symbolic link to a
// private file of the saving user, or a file of its own. A save so met must fail, leave
// the file it was to replace whole, and neither follow the link nor remove what was put
// there. The first case swaps nothing: the ordinary save, which must still go through.
#include "TempDir.h"
#include "platform/base/CReplacementFile.h"
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class TemporarySwap
{
public:
    using Step = CReplacementFile::Step;
    enum Kind { kNothing, kLink, kOtherFile };
    struct Case {
        const char* name;
        Step step;
        Kind kind;
    };
    static std::vector<Case> Cases()
    {
        return {
            {"nothing swapped", Step::Created, kNothing},
            {"a link once the file is made", Step::Created, kLink},
            {"a link once it is written", Step::Written, kLink},
            {"a link just before the commit", Step::Committing, kLink},
            {"another file once the file is made", Step::Created, kOtherFile},
            {"another file once it is written", Step::Written, kOtherFile},
            {"another file just before the commit", Step::Committing, kOtherFile},
        };
    }
    // The old file's bytes and permissions, narrower and wider than any umask gives.
    static constexpr const char* kOld = "the old file";
    static constexpr mode_t kOldMode = 0640;
    // The reason a save met by a swap gives.
    static std::string Reason() { return std::strerror(ESTALE); }

    explicit TemporarySwap(const Case& c) : m_case(c)
    {
        WriteText(PrivateFile(), "private");
        ::chmod(PrivateFile().c_str(), 0600);
        CReplacementFile::SetStepHook([this](Step step, const std::string& newFile) {
            if (m_case.kind == kNothing || step != m_case.step || !m_swapped.empty())
                return;
            ::unlink(newFile.c_str());
            if (m_case.kind == kLink)
                std::filesystem::create_symlink(PrivateFile(), newFile);
            else
                WriteText(newFile, "theirs");
            m_swapped = newFile;
        });
    }
    ~TemporarySwap() { CReplacementFile::SetStepHook(nullptr); }
    TemporarySwap(const TemporarySwap&) = delete;
    TemporarySwap& operator=(const TemporarySwap&) = delete;

    bool SwapsNothing() const { return m_case.kind == kNothing; }

    // The file a save replaces, as it was before the save.
    static void PutOld(const std::string& path)
    {
        WriteText(path, kOld);
        ::chmod(path.c_str(), kOldMode);
    }
    static mode_t ModeOf(const std::string& path)
    {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    static std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The save met the swap; the private file kept its bytes and permissions, and what
    // was put under the new file's name is still there as it was put (a file there may
    // have gone with a later save's clearing of what saves left behind).
    ::testing::AssertionResult LeftAlone() const
    {
        if (m_swapped.empty())
            return ::testing::AssertionFailure() << "the save never reached the step";
        if (ReadText(PrivateFile()) != "private" || ModeOf(PrivateFile()) != 0600)
            return ::testing::AssertionFailure() << "the private file changed";
        std::error_code error;
        const bool kept = m_case.kind == kLink
                              ? std::filesystem::read_symlink(m_swapped, error) == PrivateFile()
                              : !std::filesystem::exists(std::filesystem::symlink_status(m_swapped)) ||
                                    (!std::filesystem::is_symlink(m_swapped) && ReadText(m_swapped) == "theirs");
        if (!kept)
            return ::testing::AssertionFailure() << "what was put at " << m_swapped << " changed";
        return ::testing::AssertionSuccess();
    }
    // The old file at the path has its bytes and permissions, and is no link.
    static ::testing::AssertionResult OldKept(const std::string& path)
    {
        if (std::filesystem::is_symlink(path) || ReadText(path) != kOld || ModeOf(path) != kOldMode)
            return ::testing::AssertionFailure() << path << " is not the old file";
        return ::testing::AssertionSuccess();
    }

private:
    std::string PrivateFile() const { return m_private.File("private"); }
    static void WriteText(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    Case m_case;
    TempDir m_private;
    std::string m_swapped;
};
