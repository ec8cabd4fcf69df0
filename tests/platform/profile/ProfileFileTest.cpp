/*
 * Checks reading and writing of INI-style settings through CProfileFile, always against real files
 * in a temporary folder. Tables of cases put raw bytes on disk, make one call and compare the
 * value or the whole file, so that untouched lines are checked too. Further tests cover limits,
 * damaged content, places that refuse access, and writes that are killed or interfered with
 * halfway. Those rest on one rule: a write puts a new file beside the old one and renames it, so
 * the profile holds either its old content or its new.
 */
#include "platform/profile/CProfileFile.h"
#include "platform/base/CReplacementFile.h"
#include "NotAFile.h"
#include "SavingChild.h"
#include "TempDir.h"
#include "TemporarySwap.h"
#include "platform/profile/ProfileFolders.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>

namespace {

// Binary mode keeps line ends and odd bytes exactly as given. The stream closes on return, so the
// file is complete before it is read.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ReadCase
{
    const char* name;
    // The raw bytes of the file, which need not be valid UTF-8; expected is always what GetString
    // hands back, in UTF-8.
    std::string file;
    const char* section;
    const char* key;
    const char* def;
    std::string expected;
};

// GoogleTest finds this by argument type and prints the case's name in place of the bytes of the
// struct.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProfileRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ProfileRead, FollowsThePrivateProfileRules)
{
    const ReadCase& c = GetParam();
    TempDir dir;
    WriteBytes(dir.File("p.ini"), c.file);
    EXPECT_EQ(CProfileFile(dir.File("p.ini")).GetString(c.section, c.key, c.def), c.expected);
}

// Some literals are split, as in "\x9C" "ber", because a hex escape would otherwise swallow the
// letters b and e as further digits. In Cp1252Line the lone byte E9 is not valid UTF-8, so it is
// read as code page 1252 and comes back as C3 A9. The lambda makes each case's name part of the
// test's name, so names must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileRead,
    ::testing::Values(
        ReadCase{"NamesIgnoreCase", "[Sec]\nKey=v\n", "sEC", "kEY", "d", "v"},
        ReadCase{"Latin1NamesIgnoreCase", "[\xC3\x9C" "ber]\nk=v\n", "\xC3\xBC" "BER", "K", "d", "v"},
        ReadCase{"ValueTrimmed", "[s]\n  k  =  v w \t\n", "s", "k", "d", "v w"},
        ReadCase{"DoubleQuotesStripped", "[s]\nk=\"  a  \"\n", "s", "k", "d", "  a  "},
        ReadCase{"SingleQuotesStripped", "[s]\nk='x'\n", "s", "k", "d", "x"},
        ReadCase{"UnpairedQuoteKept", "[s]\nk=\"x\n", "s", "k", "d", "\"x"},
        ReadCase{"FirstDuplicateWins", "[s]\nk=1\nk=2\n", "s", "k", "d", "1"},
        ReadCase{"RepeatedSectionSearched", "[s]\na=1\n[t]\nb=0\n[S]\nb=2\n", "s", "b", "d", "2"},
        ReadCase{"CommentIsNoKey", "[s]\n;k=1\n", "s", "k", "d", "d"},
        ReadCase{"DefaultLosesTrailingBlanks", "[s]\n", "s", "k", "d e  ", "d e"},
        ReadCase{"KeyOfOtherSection", "[t]\nk=1\n", "s", "k", "d", "d"},
        ReadCase{"CrLfLines", "[s]\r\nk=v\r\n", "s", "k", "d", "v"},
        ReadCase{"Cp1252Line", "[s]\nk=caf\xE9\n", "s", "k", "d", "caf\xC3\xA9"},
        ReadCase{"IndentedLines", "  [s]\n\tk=v\n", "s", "k", "d", "v"},
        ReadCase{"EmptyValueIsPresent", "[s]\nk=\n", "s", "k", "d", ""},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[s]\nk=v\n", "s", "k", "d", "v"},
        ReadCase{"SectionWithoutBracket", "[s\nk=v\n", "s", "k", "d", "v"},
        ReadCase{"LineWithoutEqualsIsNoKey", "[s]\nk\n", "s", "k", "d", "d"},
        ReadCase{"NoFinalLineEnd", "[s]\nk=v", "s", "k", "d", "v"},
        ReadCase{"EqualsInValue", "[s]\nk=a=b\n", "s", "k", "d", "a=b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileInt, ReadsTheLeadingNumber)
{
    struct Case { const char* value; int expected; };
    // Reading stops at the first character that is no digit, so "0x10" gives 0, and a value
    // without digits gives 0 as well. An empty value gives the default 99 instead. 4294967295
    // wraps to -1 in 32 bits, and paired quotes are stripped before the number is read.
    const Case cases[] = {
        {"12abc", 12}, {"  -7", -7}, {"+5x", 5}, {"abc", 0}, {"-", 0}, {"0x10", 0},
        {"\t42", 42}, {"4294967295", -1}, {"\"17\"", 17}, {"", 99},
    };
    TempDir dir;
    for (const Case& c : cases) {
        WriteBytes(dir.File("p.ini"), std::string("[s]\nk=") + c.value + "\n");
        EXPECT_EQ(CProfileFile(dir.File("p.ini")).GetInt("s", "k", 99), c.expected) << c.value;
    }
    // The file exists but the key does not; the next line has no file at all. Both give the
    // caller's default.
    EXPECT_EQ(CProfileFile(dir.File("p.ini")).GetInt("s", "absent", 99), 99);
    EXPECT_EQ(CProfileFile(dir.File("missing.ini")).GetInt("s", "k", -3), -3);
}

TEST(ProfileRead, ReturnsAtMost4095Characters)
{
    TempDir dir;
    std::string accented;
    for (int i = 0; i < 5000; ++i)
        accented += "\xC3\xA9";
    // The limit counts characters, not bytes: 4095 accented letters of two bytes each come back as
    // 8190 bytes, with no letter cut in half.
    WriteBytes(dir.File("p.ini"), "[s]\nascii=" + std::string(5000, 'x') + "\nutf8=" + accented + "\n");
    CProfileFile file(dir.File("p.ini"));
    EXPECT_EQ(file.GetString("s", "ascii", ""), std::string(4095, 'x'));
    EXPECT_EQ(file.GetString("s", "utf8", ""), accented.substr(0, 2 * 4095));
    // The default is cut to the same length as a stored value.
    EXPECT_EQ(file.GetString("s", "absent", std::string(5000, 'y')), std::string(4095, 'y'));
}

TEST(ProfileRead, ListsSectionsAndKeysOnce)
{
    TempDir dir;
    WriteBytes(dir.File("p.ini"), "[A]\nx=1\nY=2\n[b]\n[a]\nX=3\nz=4\n");
    CProfileFile file(dir.File("p.ini"));
    // Sections whose names differ only in case count as one, listed under the first spelling. Keys
    // of [A] and [a] are therefore joined, and X=3 adds nothing because x is already there.
    EXPECT_EQ(file.GetSectionNames(), (std::vector<std::string>{"A", "b"}));
    EXPECT_EQ(file.GetKeyNames("a"), (std::vector<std::string>{"x", "Y", "z"}));
    EXPECT_TRUE(file.HasKey("B", "nothing") == false);
    EXPECT_TRUE(file.HasKey("a", "Z"));
}

// One write and the whole file it must leave. An empty before means that no file exists yet; a
// null text deletes the key, and a null key the whole section.
struct WriteCase
{
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* text;
    BOOL result;
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProfileWrite : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(ProfileWrite, RewritesTheFile)
{
    const WriteCase& c = GetParam();
    TempDir dir;
    if (!c.before.empty())
        WriteBytes(dir.File("p.ini"), c.before);
    EXPECT_EQ(CProfileFile(dir.File("p.ini")).WriteString(c.section, c.key, c.text), c.result);
    // Comparing every byte also proves that comments, blank lines and other sections were left as
    // they were.
    EXPECT_EQ(ReadBytes(dir.File("p.ini")), c.after);
}

// Defined above the case table, whose entries copy it. The blank line between the sections shows
// where a new key lands: behind x=1, not behind the blank line.
const std::string kSample = "; settings\n[a]\nx=1\n\n[b]\ny=2\n";

// A refused write returns FALSE and leaves the file unchanged, while deleting an absent key counts
// as success. The refused texts would change the file's structure: "1\n[c]" would open a section
// of its own, and a key "x=y" would read back as key x.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileWrite,
    ::testing::Values(
        WriteCase{"NewFile", "", "s", "k", "v", TRUE, "[s]\nk=v\n"},
        WriteCase{"NewKeyBehindLastEntry", kSample, "A", "z", "3", TRUE,
                  "; settings\n[a]\nx=1\nz=3\n\n[b]\ny=2\n"},
        WriteCase{"NewSectionAtEnd", kSample, "c", "k", "v", TRUE, kSample + "[c]\nk=v\n"},
        WriteCase{"ReplaceKeepsKeySpelling", kSample, "a", "X", "9", TRUE,
                  "; settings\n[a]\nx=9\n\n[b]\ny=2\n"},
        WriteCase{"NullTextDeletesKey", kSample, "a", "x", nullptr, TRUE,
                  "; settings\n[a]\n\n[b]\ny=2\n"},
        WriteCase{"NullTextDeletesDuplicates", "[a]\nx=1\nx=2\n", "a", "x", nullptr, TRUE, "[a]\n"},
        WriteCase{"NullKeyDeletesSection", kSample, "a", nullptr, nullptr, TRUE,
                  "; settings\n[b]\ny=2\n"},
        WriteCase{"NullSectionWritesNothing", kSample, nullptr, "x", "v", FALSE, kSample},
        WriteCase{"DeletingAbsentKeyKeepsFile", kSample, "a", "q", nullptr, TRUE, kSample},
        WriteCase{"CrLfKept", "[a]\r\nx=1\r\n", "a", "y", "2", TRUE, "[a]\r\nx=1\r\ny=2\r\n"},
        WriteCase{"MissingFinalLineEndAdded", "[a]\nx=1", "a", "y", "2", TRUE, "[a]\nx=1\ny=2\n"},
        WriteCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[a]\n", "a", "x", "1", TRUE,
                  "\xEF\xBB\xBF[a]\nx=1\n"},
        WriteCase{"Cp1252LineLeftAlone", "[a]\nn=caf\xE9\n", "a", "x", "1", TRUE,
                  "[a]\nn=caf\xE9\nx=1\n"},
        WriteCase{"LineBreakInTextRefused", kSample, "a", "x", "1\n[c]", FALSE, kSample},
        WriteCase{"BracketInSectionRefused", kSample, "a]b", "x", "1", FALSE, kSample},
        WriteCase{"EqualsInKeyRefused", kSample, "a", "x=y", "1", FALSE, kSample}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileWrite, RoundTripsValues)
{
    TempDir dir;
    CProfileFile file(dir.File("p.ini"));
    // Values with an equals sign, a semicolon, backslashes and accented letters, which must come
    // back unchanged although some of these characters have a meaning elsewhere in the file.
    const char* values[] = {"plain", "a = b; c", "\xC3\xBCml\xC3\xA4ut", "C:\\Folder\\x.qvd", "-12"};
    const auto keyOf = [](int i) { return "Key" + std::to_string(i); };
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(file.WriteString("Section", keyOf(i).c_str(), values[i]));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(file.GetString("section", keyOf(i), "?"), values[i]);
    // Writing back just what was read must leave the file byte for byte the same, so repeated
    // saving does not make it drift.
    std::string once = ReadBytes(file.GetPath());
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(file.WriteString("Section", keyOf(i).c_str(),
                                     file.GetString("Section", keyOf(i), "").c_str()));
    EXPECT_EQ(ReadBytes(file.GetPath()), once);
    EXPECT_TRUE(file.WriteInt("Section", "n", -2147483647 - 1));
    EXPECT_EQ(file.GetInt("Section", "n", 0), -2147483647 - 1);
}

TEST(ProfileWrite, LeavesNoTemporaryFileAndKeepsPermissions)
{
    TempDir dir;
    WriteBytes(dir.File("p.ini"), "[a]\n");
    // The mode is set explicitly, since a replacement file created with the usual rights would not
    // have 0640 and the loss would show below.
    chmod(dir.File("p.ini").c_str(), 0640);
    CProfileFile file(dir.File("p.ini"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(file.WriteInt("a", "n", i));
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    // Only p.ini itself may remain after three writes; a leftover temporary file would raise the
    // count.
    EXPECT_EQ(entries, 1);
    struct stat st;
    ASSERT_EQ(stat(dir.File("p.ini").c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A settings write killed halfway leaves the profile as it was, and the next write
// leaves nothing of it beside the profile.
TEST(ProfileWrite, AKilledWriteLeavesTheFileAndTheNextWriteClearsItsDebris)
{
    TempDir dir;
    const std::string path = dir.File("p.ini");
    WriteBytes(path, "[a]\nk=old\n");
    // The child stops inside the halfway call, after a flush, so the partial file really is on
    // disk but has not been renamed over the profile.
    SavingChild child([&path](const std::function<void()>& halfway) {
        // As a write rewrites the profile: a new file beside it, then the rename.
        CReplacementFile file;
        if (file.OpenReplacement(path)) {
            // The six bytes end right after the equals sign, so a partial file taken for the
            // profile would show an empty value for k.
            file.Write("[a]\nk=", 6);
            file.Flush();
            halfway();
        }
    });
    // Waiting for this point comes before the kill; otherwise the child might die before it had
    // written anything.
    ASSERT_TRUE(child.IsHalfway());
    child.Kill();
    EXPECT_EQ(ReadBytes(path), "[a]\nk=old\n");
    CProfileFile file(path);
    ASSERT_TRUE(file.WriteString("a", "k", "new"));
    EXPECT_EQ(ReadBytes(path), "[a]\nk=new\n");
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    // The successful write must also have removed the partial file that the killed child left.
    EXPECT_EQ(entries, 1);
}

TEST(ProfileWrite, GoesThroughASymbolicLink)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    WriteBytes(dir.File("real/p.ini"), "[a]\n");
    std::filesystem::create_symlink(dir.File("real/p.ini"), dir.File("link.ini"));
    // Renaming a new file over link.ini would replace the link itself, so the write has to find
    // the link's target and replace the file there.
    ASSERT_TRUE(CProfileFile(dir.File("link.ini")).WriteString("a", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.ini")));
    EXPECT_EQ(ReadBytes(dir.File("real/p.ini")), "[a]\nk=v\n");
}

TEST(ProfileWrite, BackslashesReachTheFileSystemAsSlashes)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("sub"));
    // Only the part after the temporary folder uses backslashes; on this file system they would
    // otherwise be plain characters of one long file name.
    CProfileFile file(dir.Path() + "\\sub\\p.ini");
    ASSERT_TRUE(file.WriteString("a", "k", "v"));
    EXPECT_EQ(ReadBytes(dir.File("sub/p.ini")), "[a]\nk=v\n");
    EXPECT_EQ(file.GetString("a", "k", ""), "v");
}

// Root may write anywhere, so these places are ones the file system itself refuses.
TEST(ProfileWrite, FailsWhereTheFileSystemRefuses)
{
    TempDir dir;
    WriteBytes(dir.File("plain"), "x");
    // Here a plain file stands where a folder is needed, and in the next line the folder is
    // missing; the write does not create it.
    EXPECT_FALSE(CProfileFile(dir.File("plain") + "/p.ini").WriteString("a", "k", "v"));
    EXPECT_FALSE(CProfileFile(dir.File("nofolder") + "/p.ini").WriteString("a", "k", "v"));

    // A name of the longest length allowed leaves no room for the temporary file beside it.
    std::string longName = dir.File(std::string(255, 'n'));
    WriteBytes(longName, "[a]\nk=old\n");
    CProfileFile file(longName);
    EXPECT_FALSE(file.WriteString("a", "k", "new"));
    // Reading needs no second file, so the old value is still found after the failed write.
    EXPECT_EQ(file.GetString("a", "k", ""), "old");
}

TEST(ProfileRead, UnreadablePlacesGiveDefaultsAndRefuseWrites)
{
    TempDir dir;
    const ReaderDeadline deadline;
    // A folder can be opened under a file's name but not read as one, so reads fall back to the
    // default and writes are refused.
    std::filesystem::create_directory(dir.File("folder.ini"));
    CProfileFile folder(dir.File("folder.ini"));
    EXPECT_EQ(folder.GetString("a", "k", "d"), "d");
    EXPECT_FALSE(folder.WriteString("a", "k", "v"));

    // Opening a pipe for reading normally blocks until somebody opens it for writing.
    ASSERT_EQ(mkfifo(dir.File("fifo.ini").c_str(), 0600), 0);
    CProfileFile fifo(dir.File("fifo.ini"));
    EXPECT_EQ(fifo.GetInt("a", "k", 5), 5); // returns at once instead of waiting for a writer
    EXPECT_FALSE(fifo.WriteString("a", "k", "v"));

    // The first line and key take 8 bytes, so the file is 8 bytes over the limit. Its key is valid
    // and stands at the front, so getting the default shows that the file is refused whole and not
    // read up to the limit.
    std::string big = "[a]\nk=v\n" + std::string(CProfileFile::kMaxFileBytes, ';');
    WriteBytes(dir.File("big.ini"), big);
    CProfileFile large(dir.File("big.ini"));
    EXPECT_EQ(large.GetString("a", "k", "d"), "d");
    EXPECT_FALSE(large.WriteString("a", "k", "w"));
    // The refused write must not have cut the file down or replaced it.
    EXPECT_EQ(std::filesystem::file_size(dir.File("big.ini")), big.size());
}

TEST(ProfileRead, DamagedBytesNeverCrash)
{
    TempDir dir;
    std::string bytes;
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    unsigned state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        const char pick[] = {'[', ']', '=', '\n', '\r', ';', '"', '\0', 'k', 's', '\xC3', '\xFF'};
        // The upper bits are used because the low bits of such a generator repeat after a short
        // cycle. The characters are mostly those the parser gives a meaning, plus a zero byte and
        // bytes that are not valid UTF-8.
        bytes += pick[(state >> 16) % sizeof pick];
    }
    WriteBytes(dir.File("p.ini"), bytes);
    CProfileFile file(dir.File("p.ini"));
    for (const auto& s : file.GetSectionNames())
        for (const auto& k : file.GetKeyNames(s))
            (void)file.GetString(s, k, "");
    // Even a damaged file must take a new value and give it back.
    EXPECT_TRUE(file.WriteString("s", "k", "v"));
    EXPECT_EQ(file.GetString("s", "k", ""), "v");
}

} // namespace

namespace {

// The settings file and the copies of shipped files are written by name into folders
// others may share: another user who swaps the file being written, at any step, for a
// link to a private file or a file of their own fails the write and gets nothing followed.
TEST(ProfileWrite, ASwappedNewFileFailsTheWriteAndTouchesNothing)
{
    // One way of writing a file by name, with the means to check it, so that both writers run
    // through the same swap cases.
    struct Writer {
        const char* name;
        bool replaces; // writes over the old file; else only under a free name
        std::function<bool(const std::string& dir, const std::string& path)> write;
        std::function<std::string(const std::string& path)> read; // what the write put there
        std::string written;
    };
    // The settings writer replaces an existing file; the copy needs its target name free, so the
    // two leave different things behind when they fail.
    const Writer writers[] = {
        {"settings", true,
         [](const std::string&, const std::string& path) { return CProfileFile(path).WriteString("a", "k", "v") != 0; },
         [](const std::string& path) { return CProfileFile(path).GetString("a", "k", ""); }, "v"},
        {"copy of a shipped file", false,
         [](const std::string& dir, const std::string& path) {
             WriteBytes(dir + "/shipped.ini", "[shipped]\n");
             return CopyFileNoOverwrite(dir + "/shipped.ini", path);
         },
         ReadBytes, "[shipped]\n"},
    };
    // A fixed mask makes the mode of a newly created file predictable: 0666 without 022 is 0644.
    // The caller's mask is put back after the loop.
    const mode_t callersMask = ::umask(022);
    for (const Writer& writer : writers) {
        for (const TemporarySwap::Case& c : TemporarySwap::Cases()) {
            SCOPED_TRACE(std::string(writer.name) + ": " + c.name);
            TempDir dir;
            const std::string path = dir.File("p.ini");
            if (writer.replaces)
                TemporarySwap::PutOld(path);
            // Created after the old file is in place, so that laying it down is not part of the
            // write under test.
            TemporarySwap swap(c);
            const bool written = writer.write(dir.Path(), path);
            // The case without a swap must succeed, which shows that the failures in the other
            // cases come from the swap. A replaced file keeps its old mode, while a new copy gets
            // 0644.
            if (swap.SwapsNothing()) {
                EXPECT_TRUE(written);
                EXPECT_EQ(writer.read(path), writer.written);
                EXPECT_EQ(TemporarySwap::ModeOf(path), writer.replaces ? TemporarySwap::kOldMode : 0644u);
                continue;
            }
            EXPECT_FALSE(written);
            EXPECT_TRUE(swap.LeftAlone());
            // After a failed write the old profile must be intact, or the free name still free.
            // symlink_status does not follow links, so even a link to nowhere left under that name
            // would be noticed.
            if (writer.replaces)
                EXPECT_TRUE(TemporarySwap::OldKept(path));
            else
                EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
        }
    }
    ::umask(callersMask);
}

} // namespace
