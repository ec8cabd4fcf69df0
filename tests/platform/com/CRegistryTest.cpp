// The per-user registry file: what a class's registration writes, that registering twice
// gives the same bytes, that unregistering takes away exactly what was added, and that a
// damaged or foreign file is read line by line without half-applied entries.
#include "platform/com/CRegistry.h"

#include "RegistryText.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

void WriteAll(const std::string& path, const std::string& text)
{
    // The stream closes when the function returns, so the whole text is on disk before the caller
    // loads it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

const CLSID kControl = GUID::FromText("{FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52}");
const CLSID kPage = GUID::FromText("{02565E69-74CE-4C45-BB37-A8F38E87F3B3}");
const CATID kScripting = GUID::FromText("{7DD95801-9882-11CF-9FA9-00AA006C42C4}");

RegistryClass ControlEntry(const std::string& library)
{
    RegistryClass entry;
    entry.clsid = kControl;
    entry.library = library;
    entry.progId = "QVDRAWX.QvdrawXCtrl.1";
    entry.typeName = "QVD Standard Control 2.1";
    entry.threadingModel = "Apartment";
    // The file holds this number in decimal: 0x20191 is 2 * 65536 + 401 = 131473.
    entry.miscStatus = 0x20191;
    entry.toolboxBitmap = 1;
    entry.control = true;
    entry.typeLib = GUID::FromText("{A0553CFB-7FDE-48E9-A719-400C7A2E5DAA}");
    entry.typeLibVersion = "2.1";
    return entry;
}

class CRegistryTest : public ::testing::Test
{
protected:
    TempDir dir;
    // Members are built in this order and destroyed in reverse, so dir exists before its path is
    // taken here and outlives the variable that points into it.
    ScopedEnv env{"CORVANE_REGISTRY", dir.File("reg/registry.ini")};
    std::string path = dir.File("reg/registry.ini");
};

TEST_F(CRegistryTest, AClassIsWrittenAsTheseLines)
{
    ASSERT_EQ(CRegistry::RegisterClass(ControlEntry("/opt/corvane/libqvdrawx.so")), S_OK);
    // The whole file is compared, so key order, the blank line before each section and the lack of
    // a line for an unset field all count. The ProgID has its own section leading back to the
    // class identifier.
    EXPECT_EQ(ReadRegistryText(path), "; Classes registered for this user. Written by the automation layer.\n"
                             "\n[CLSID {FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52}]\n"
                             "Library=/opt/corvane/libqvdrawx.so\n"
                             "ProgID=QVDRAWX.QvdrawXCtrl.1\n"
                             "TypeName=QVD Standard Control 2.1\n"
                             "ThreadingModel=Apartment\n"
                             "MiscStatus=131473\n"
                             "ToolboxBitmap=1\n"
                             "Control=1\n"
                             "TypeLib={A0553CFB-7FDE-48E9-A719-400C7A2E5DAA}\n"
                             "Version=2.1\n"
                             "\n[ProgID QVDRAWX.QvdrawXCtrl.1]\n"
                             "CLSID={FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52}\n");
    const auto found = CRegistry::FindClass(kControl);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->miscStatus, 0x20191u);
    EXPECT_EQ(CRegistry::FindProgId("qvdrawx.qvdrawxctrl.1"), kControl) << "ProgIDs compare without case";
}

TEST_F(CRegistryTest, RegisteringTwiceGivesTheSameBytesAndUnregisteringTakesBackExactlyThat)
{
    RegistryTypeLib otherLib;
    // Shares version 2.1 with the library removed further down and differs in its GUID, so a
    // removal that matched on the version alone would take this one too.
    otherLib.guid = GUID::FromText("{3C720E78-AF5B-441C-8356-AD82DF5AC827}");
    otherLib.version = "2.1";
    otherLib.helpString = "QVD Internet Control Module 2.1";
    otherLib.library = "/opt/corvane/libqvdrawix.so";
    ASSERT_EQ(CRegistry::RegisterTypeLib(otherLib), S_OK);
    ASSERT_EQ(CRegistry::RegisterCategory(kScripting, 0x409, "Controls that are safely scriptable"), S_OK);
    const std::string before = ReadRegistryText(path);

    RegistryClass page;
    page.clsid = kPage;
    page.library = "/opt/corvane/libqvdrawx.so";
    page.progId = "QVDRAWX.PropPagePrint";
    page.typeName = "QVD Standard 2.1 Print Properties Page";
    RegistryTypeLib lib;
    lib.guid = GUID::FromText("{A0553CFB-7FDE-48E9-A719-400C7A2E5DAA}");
    lib.version = "2.1";
    lib.helpString = "QVD Standard Control Module 2.1";
    lib.library = "/opt/corvane/libqvdrawx.so";
    // A failing ASSERT returns from the lambda, not from the test, so the comparisons below still
    // run.
    const auto registerAll = [&] {
        ASSERT_EQ(CRegistry::RegisterTypeLib(lib), S_OK);
        ASSERT_EQ(CRegistry::RegisterClass(ControlEntry("/opt/corvane/libqvdrawx.so")), S_OK);
        ASSERT_EQ(CRegistry::RegisterClass(page), S_OK);
    };
    registerAll();
    // Taken between the two rounds: if the second appended instead of replacing, the text would
    // hold two sections for kControl and differ from this.
    const std::string once = ReadRegistryText(path);
    registerAll();
    EXPECT_EQ(ReadRegistryText(path), once);

    // No call here names a ProgID, yet the text must return to its earlier state, so removing a
    // class also has to remove the ProgID section that points to it.
    EXPECT_EQ(CRegistry::UnregisterClass(kControl), S_OK);
    EXPECT_EQ(CRegistry::UnregisterClass(kPage), S_OK);
    EXPECT_EQ(CRegistry::UnregisterTypeLib(lib.guid, "2.1"), S_OK);
    EXPECT_EQ(ReadRegistryText(path), before);
    // Nothing left to remove is no failure.
    EXPECT_EQ(CRegistry::UnregisterClass(kControl), S_OK);
    EXPECT_EQ(ReadRegistryText(path), before);
}

TEST_F(CRegistryTest, CategoriesOfAClassSurviveItsRegistrationButNotItsRemoval)
{
    // The category comes first, while the class has no entry yet. RegisterClass then has to merge,
    // since ControlEntry carries no categories and plain replacement would drop this one.
    ASSERT_EQ(CRegistry::RegisterClassCategory(kControl, kScripting), S_OK);
    ASSERT_EQ(CRegistry::RegisterClass(ControlEntry("/opt/x.so")), S_OK);
    EXPECT_TRUE(CRegistry::ClassImplements(kControl, kScripting));
    ASSERT_EQ(CRegistry::RegisterClass(ControlEntry("/opt/x.so")), S_OK);
    EXPECT_TRUE(CRegistry::ClassImplements(kControl, kScripting));
    EXPECT_EQ(CRegistry::UnregisterClassCategory(kControl, kScripting), S_OK);
    EXPECT_FALSE(CRegistry::ClassImplements(kControl, kScripting));
    // Put back so that the class has a category when it is unregistered; otherwise the check after
    // that would pass because of the removal just made.
    ASSERT_EQ(CRegistry::RegisterClassCategory(kControl, kScripting), S_OK);
    EXPECT_EQ(CRegistry::UnregisterClass(kControl), S_OK);
    EXPECT_FALSE(CRegistry::ClassImplements(kControl, kScripting));
    EXPECT_FALSE(CRegistry::FindProgId("QVDRAWX.QvdrawXCtrl.1"));
}

TEST_F(CRegistryTest, MalformedLinesAreSkippedWholeWithAMessage)
{
    // The messages count these lines from 1, so a line added or moved shifts the expected numbers.
    // The Library line under the refused identifier must not fall through to the class opened
    // before it.
    const std::string text = "stray=line\n"
                             "[CLSID {FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52}]\n"
                             "Library=/opt/a.so\n"
                             "Library=relative/b.so\n"
                             "MiscStatus=12x\n"
                             "MiscStatus=-1\n"
                             "ToolboxBitmap=99999999999\n"
                             "Category={7DD95801-9882-11CF-9FA9-00AA006C42C4\n"
                             "Control=yes\n"
                             "Unknown=1\n"
                             "no equals sign\n"
                             "=empty key\n"
                             "ProgID=Good.One\n"
                             "[CLSID {not-a-guid}]\n"
                             "Library=/opt/evil.so\n"
                             "[ProgID Good.One]\n"
                             "CLSID={FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52}\n"
                             "[ProgID Bad.One]\n"
                             "CLSID=nonsense\n"
                             "[Category {7DD95801-9882-11CF-9FA9-00AA006C42C4}]\n"
                             "409=Controls that are safely scriptable\n"
                             "zz=not a locale\n"
                             "[Weird section]\n"
                             "Key=Value\n"
                             "[unterminated\n"
                             "[TypeLib {A0553CFB-8FDE-48E9-A719-400C7A2E5DAA} 2.1]\n"
                             "Library=/opt/lib.so\r\r\n"
                             "HelpString=kept\r\n"
                             "[Category {7DD95802-9882-11CF-9FA9-00AA006C42C4}]\r\r\n"
                             "409=lost with its section\n";
    std::vector<std::string> messages;
    const RegistryContents contents = CRegistry::Parse(text, messages);
    ASSERT_EQ(contents.classes.size(), 1u);
    const RegistryClass& entry = contents.classes.begin()->second;
    EXPECT_EQ(entry.library, "/opt/a.so");
    // "12x" and "-1" are refused whole: no leading 12 is kept, and the minus sign does not wrap to
    // a large unsigned value.
    EXPECT_EQ(entry.miscStatus, 0u);
    EXPECT_EQ(entry.toolboxBitmap, 0);
    EXPECT_TRUE(entry.categories.empty());
    EXPECT_FALSE(entry.control);
    EXPECT_EQ(entry.progId, "Good.One");
    // The Bad.One header is well formed but its value is not, so no entry without a usable class
    // identifier may be left behind.
    EXPECT_EQ(contents.progIds.size(), 1u);
    EXPECT_EQ(contents.categories.size(), 1u);
    EXPECT_EQ(contents.categories.begin()->second.size(), 1u);
    // A carriage return that a rewrite would lose: the line is not read.
    ASSERT_EQ(contents.typeLibs.size(), 1u);
    // One carriage return before the newline passes as part of the line ending, as
    // "HelpString=kept" shows. The Library line has two, and the one left over gets it refused.
    EXPECT_EQ(contents.typeLibs.begin()->second.library, "");
    EXPECT_EQ(contents.typeLibs.begin()->second.helpString, "kept");
    // A refused section header is reported once and the lines under it are dropped silently, so
    // Library=/opt/evil.so, Key=Value and the last 409 line have no message here.
    const std::vector<std::string> expected = {
        "line 1: outside any section; skipped",        "line 4: malformed class value; skipped",
        "line 5: malformed class value; skipped",      "line 6: malformed class value; skipped",
        "line 7: malformed class value; skipped",      "line 8: malformed class value; skipped",
        "line 9: malformed class value; skipped",      "line 10: malformed class value; skipped",
        "line 11: not a key=value line; skipped",      "line 12: not a key=value line; skipped",
        "line 14: malformed class identifier; skipped", "line 19: malformed ProgID value; skipped",
        "line 22: malformed category locale; skipped", "line 23: unknown section; skipped",
        "line 25: malformed section; skipped",         "line 27: carriage return inside a line; skipped",
        "line 29: malformed section; skipped"};
    EXPECT_EQ(messages, expected);
}

TEST_F(CRegistryTest, AFileThatIsNotRegularIsNeitherReadNorOverwritten)
{
    // This also creates the parent folder, which WriteAll needs later because an output stream
    // makes no folders.
    std::filesystem::create_directories(path);
    RegistryContents contents;
    EXPECT_FALSE(CRegistry::Load(contents));
    EXPECT_EQ(CRegistry::RegisterClass(ControlEntry("/opt/x.so")), REGDB_E_WRITEREGDB);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    std::filesystem::remove(path);

    // Too large a file is refused the same way.
    WriteAll(path, std::string(CRegistry::kMaxFileBytes + 1, ';'));
    EXPECT_FALSE(CRegistry::Load(contents));
    EXPECT_EQ(CRegistry::RegisterClass(ControlEntry("/opt/x.so")), REGDB_E_WRITEREGDB);
    EXPECT_EQ(std::filesystem::file_size(path), CRegistry::kMaxFileBytes + 1);
}

TEST_F(CRegistryTest, TheRegistryPathFollowsTheEnvironment)
{
    EXPECT_EQ(CRegistry::GetPath(), path);
    {
        // A relative path yields an empty one rather than some default location, and registering
        // without a path reports a write error.
        ScopedEnv relative("CORVANE_REGISTRY", std::string("relative/registry.ini"));
        EXPECT_EQ(CRegistry::GetPath(), "");
        EXPECT_EQ(CRegistry::RegisterClass(ControlEntry("/opt/x.so")), REGDB_E_WRITEREGDB);
    }
    ScopedEnv none("CORVANE_REGISTRY", std::nullopt);
    ScopedEnv data("XDG_DATA_HOME", dir.Path());
    EXPECT_EQ(CRegistry::GetPath(), dir.Path() + "/corvane/registry.ini");
}

TEST_F(CRegistryTest, ValuesThatWouldBreakTheFileAreRefused)
{
    RegistryClass entry = ControlEntry("/opt/x.so");
    // Each value takes one line, so the newline would make "lines" a separate line of the file.
    entry.typeName = "two\nlines";
    EXPECT_EQ(CRegistry::RegisterClass(entry), E_INVALIDARG);
    entry = ControlEntry("relative.so");
    EXPECT_EQ(CRegistry::RegisterClass(entry), E_INVALIDARG);
    entry = ControlEntry("/opt/x.so");
    // The name goes inside a section header, where the bracket would close it early: [ProgID
    // Bad]Name].
    entry.progId = "Bad]Name";
    EXPECT_EQ(CRegistry::RegisterClass(entry), E_INVALIDARG);
    EXPECT_EQ(CRegistry::RegisterCategory(kScripting, 0x409, "a\rb"), E_INVALIDARG);
    // The four refused calls must fail before anything is written, so not even an empty file
    // appears.
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
