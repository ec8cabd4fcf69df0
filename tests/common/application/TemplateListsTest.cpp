/*
 * Checks how a list object builds its template folders, labels, symbol groups and tool sets from a
 * profile and from option texts laid over it. The fixture writes one profile into a scratch world,
 * and each fixture test then makes its own lists over the shared store, so the lists first load
 * from what the set-up wrote. Later loads, reloads and profile edits are compared with the results
 * expected from that text. Path comparison and the print area need no such profile and are tested
 * without the fixture.
 */
#include "SettingsWorld.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/application/kTemplateLists.h"
#include "platform/profile/CProfileFile.h"
#include <gtest/gtest.h>
#include <filesystem>

namespace {

using Texts = std::vector<std::string>;

class TemplateListsTest : public ::testing::Test
{
protected:
    // The numbering has gaps on purpose: BaseDrawings lacks Folder2 and PrivTemplates lacks
    // Folder3. Private Four exists on disk, so only the gap can keep it out, while Missing is
    // never created, so only the folder check can drop it.
    void SetUp() override
    {
        std::filesystem::create_directory(world.sys.File("Private Two"));
        std::filesystem::create_directory(world.sys.File("Private Four"));
        world.WriteFile(world.SharedPath(),
                        "[Symbolics]\nSysFldr=" + world.sys.Path() + "\n"
                        "[BaseDrawings]\n"
                        "Folder1=&SysFldr\\Templates\nFolder1Name=Scenes\n"
                        "Folder3=C:\\Unreached\n"
                        "Default=&SysFldr\\Blank.qvd\n"
                        "[PrivTemplates]\n"
                        "Folder1=&SysFldr\\Missing\nFolder1Name=Gone\n"
                        "Folder2=&SysFldr\\Private Two\nFolder2Name=Mine\n"
                        "Folder4=&SysFldr\\Private Four\n"
                        "[Symbols]\nGroup1=&SysFldr\\Cars.qvi\nGroup2=Signs.QVI\n"
                        "[StreetToolSets]\nSet1=Roads.qvi\n");
    }

    std::string Sys(const std::string& tail) const { return world.sys.Path() + tail; }

    // Declared before the store, whose initializer calls world.Profile(). Both are constructed
    // before SetUp runs, so the file is written after the store exists.
    SettingsWorld world;
    // Over the world's profile, read once the set-up wrote it.
    kSettings store{world.Profile()};
};

TEST_F(TemplateListsTest, ProfileListsStopAtTheFirstGapAndSkipMissingPrivateFolders)
{
    kTemplateLists lists{store};
    // Templates is not created on disk and is still listed: only the private folders have to
    // exist.
    EXPECT_EQ(lists.GetTemplateFolders(), (Texts{Sys("\\Templates"), Sys("\\Private Two")}));
    // A skipped folder takes its label with it, so "Gone" is absent and labels stay in step with
    // folders.
    EXPECT_EQ(lists.GetFolderLabels(), (Texts{"Scenes", "Mine"}));
    EXPECT_EQ(lists.GetFolderText(), "");
    EXPECT_EQ(lists.GetDefaultTemplate(), Sys("\\Blank.qvd"));
    // Paths keep their case: the file system tells them apart.
    EXPECT_EQ(lists.GetSymbolGroups(), (Texts{Sys("\\Cars.qvi"), "Signs.QVI"}));
    EXPECT_EQ(lists.GetStreetToolSets(), (Texts{"Roads.qvi"}));
}

TEST_F(TemplateListsTest, SpecsAddToOrReplaceTheProfile)
{
    struct Case { const char* optionText; Texts folders; Texts labels; };
    // In order: a leading plus appends to the profile's folders; without it the text replaces
    // them, a missing label becomes "" and a label without a folder is dropped; blanks alone leave
    // the profile's; a list starting at Folder2 has its gap at once and ends up empty.
    const Case cases[] = {
        {"+Folder1=&SysFldr\\Host;Folder1Label=Host", {Sys("\\Templates"), Sys("\\Private Two"), Sys("\\Host")},
         {"Scenes", "Mine", "Host"}},
        {"Folder1=/a/B;Folder1Label=Ab;Folder2=/c;Folder3Label=x", {"/a/B", "/c"}, {"Ab", ""}},
        {" \t\r\n", {Sys("\\Templates"), Sys("\\Private Two")}, {"Scenes", "Mine"}},
        {"Folder2=/only/two", {}, {}},
    };
    // One object serves all the cases, so a folder added by an earlier text must not survive the
    // next load.
    kTemplateLists lists{store};
    for (const Case& c : cases) {
        lists.LoadTemplateFolders(c.optionText);
        EXPECT_EQ(lists.GetTemplateFolders(), c.folders) << c.optionText;
        EXPECT_EQ(lists.GetFolderLabels(), c.labels) << c.optionText;
        EXPECT_EQ(lists.GetFolderText(), c.optionText);
    }

    lists.LoadSymbolGroups("Set1=x.qvi;Set2=Y.qvi");
    EXPECT_EQ(lists.GetSymbolGroups(), (Texts{"x.qvi", "Y.qvi"}));
    // The added Set1 does not override the profile's Set1; it follows it.
    lists.LoadStreetToolSets("+Set1=Extra.qvi");
    EXPECT_EQ(lists.GetStreetToolSets(), (Texts{"Roads.qvi", "Extra.qvi"}));
    lists.LoadDefaultTemplate("&SysFldr\\Other.qvd");
    EXPECT_EQ(lists.GetDefaultTemplate(), Sys("\\Other.qvd"));
}

TEST_F(TemplateListsTest, ReloadFollowsTheProfileUnlessTheListWasExplicit)
{
    struct Case { const char* optionText; std::size_t loaded; std::size_t reloaded; };
    // With Folder2 present, BaseDrawings gives three folders and PrivTemplates one, hence 4;
    // without it only Folder1 and Private Two remain, hence 2. The plus text adds one to both
    // counts.
    const Case cases[] = {
        {"", 4, 2},               // Folder2 closes the gap to Folder3 until it is deleted
        {"   ", 4, 2},            // blanks only: the profile, as for an empty text
        {"+Folder1=/host", 5, 3},
        {"Folder1=/explicit", 1, 1},
    };
    CProfileFile profile(world.SharedPath());
    kTemplateLists lists{store};
    for (const Case& c : cases) {
        // Written anew in each round, because the round before deleted the key by passing null.
        profile.WriteString("BaseDrawings", "Folder2", "/new");
        lists.LoadTemplateFolders(c.optionText);
        EXPECT_EQ(lists.GetTemplateFolders().size(), c.loaded) << '"' << c.optionText << '"';
        profile.WriteString("BaseDrawings", "Folder2", nullptr);
        lists.ReloadFolders();
        EXPECT_EQ(lists.GetTemplateFolders().size(), c.reloaded) << '"' << c.optionText << '"';
    }
}

TEST_F(TemplateListsTest, NameListsAndTheNextName)
{
    kTemplateLists lists{store};
    lists.SetNotifyNames("Class=Vehicle;Name1=V1;Name2=V2;Name3=V3");
    lists.SetNotifyNames("Class=Person;Name1=Driver");
    // The stale entry shows that the call replaces the caller's vector, even when the class is
    // unknown.
    Texts names{"stale"};
    lists.GetNameList("Vehicle", names);
    EXPECT_EQ(names, (Texts{"V1", "V2", "V3"}));
    lists.GetNameList("vehicle", names); // class keys match exactly
    EXPECT_TRUE(names.empty());

    EXPECT_EQ(lists.GetNextName("Vehicle", "V1"), "V2");
    // The last name wraps round to the first, and a name not in the list also yields the first.
    EXPECT_EQ(lists.GetNextName("Vehicle", "V3"), "V1");
    EXPECT_EQ(lists.GetNextName("Vehicle", "Bus"), "V1");
    EXPECT_EQ(lists.GetNextName("Person", "Driver"), "Driver");
    EXPECT_EQ(lists.GetNextName("Animal", "Dog"), "");

    // An empty first name empties the class's list, so there is no next name left to give.
    lists.SetNotifyNames("Class=Vehicle;Name1=");
    EXPECT_EQ(lists.GetNextName("Vehicle", "V1"), "");

    // A text that names no class changes nothing, whatever names it holds.
    for (const char* text : {"Name1=Ghost", "Class=;Name1=Ghost", "Class=;Name1="}) {
        lists.SetNotifyNames(text);
        EXPECT_EQ(lists.GetNextName("", "Ghost"), "") << text;
        EXPECT_EQ(lists.GetNextName("Person", "Driver"), "Driver") << text;
    }
}

TEST(TemplateLists, SamePathIgnoresCaseAndSeparatorsOnly)
{
    // The escaped bytes are upper and lower case A-umlaut in UTF-8, so case folding has to reach
    // beyond ASCII.
    EXPECT_TRUE(kTemplateLists::SamePath("C:\\Templates\\\xC3\x84rger", "c:/templates/\xC3\xA4RGER"));
    EXPECT_FALSE(kTemplateLists::SamePath("/a/b", "/a/b "));
    EXPECT_FALSE(kTemplateLists::SamePath("/a/b", "/a/c"));
}

} // namespace

// The lists answer the print rectangle of the control that owns them, out values always
// written by the control, and false without a control (the out values kept).
TEST(TemplateLists, ThePrintAreaIsTheOwningControls)
{
    struct Control : kPrintAreaSource
    {
        bool GetPrintArea(float& width, float& height, float& margin) const override
        {
            width = right - left;
            height = bottom - top;
            margin = 0.25f;
            return width > 0 && height > 0;
        }
        float left = 1.0f, top = 1.0f, right = 7.5f, bottom = 10.0f;
    } control;
    kTemplateLists lists{kEnvironment::Module().Settings()};
    float width = 4.0f, height = 4.0f, margin = 0.2f;
    EXPECT_FALSE(lists.GetPrintArea(width, height, margin));
    EXPECT_EQ(width, 4.0f);
    EXPECT_EQ(margin, 0.2f);

    lists.SetPrintAreaSource(&control);
    EXPECT_TRUE(lists.GetPrintArea(width, height, margin));
    EXPECT_EQ(width, 6.5f);
    EXPECT_EQ(height, 9.0f);
    EXPECT_EQ(margin, 0.25f);

    // The width becomes 0.5 - 1.0 = -0.5, which the caller still receives along with the false
    // result.
    control.right = 0.5f; // inverted: answered, but not valid
    EXPECT_FALSE(lists.GetPrintArea(width, height, margin));
    EXPECT_EQ(width, -0.5f);
}
