/*
 * Checks the content shipped in the system folder through the same code that reads it in use: the
 * settings store, the path macros, the template lists, the document loader and the icon library.
 * The profile's text is compared first, then the paths it yields are followed to real files.
 * Drawing files are loaded and saved again to compare bytes, and the whole content is written
 * twice to show that the output does not depend on its folder. The template icons are then matched
 * with the templates beside them. The expected text, counts and labels are spelled out here, so a
 * change to the shipped content has to be made here too.
 */
#include "ContentTestSupport.h"
#include "common/application/kEnvironment.h"
#include "common/application/CheckDrawingFileHeader.h"
#include "common/application/FileServices.h"
#include "common/application/OptionText.h"
#include "common/application/PathMacros.h"
#include "common/application/kTemplateLists.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kIconLayer.h"
#include "common/styles/ksText.h"
#include "platform/profile/AppProfile.h"
#include "platform/profile/ProfileFolders.h"
#include <algorithm>
#include <set>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

class SystemContentTest : public ShippedContentWorld
{
protected:
    // Compares the end of the name only, with case significant. "streets.qvds" ends in "qvds", not
    // ".qvd", so the longer ending needs its own entry in the list.
    static bool IsDrawingFile(const std::string& name)
    {
        for (const char* ending : {".qvd", ".qvds", ".qvi"}) {
            const std::string e(ending);
            // The length test comes first because the subtraction would wrap around for a shorter
            // name. For "a.qvd" it is 5 > 4 and the compare starts at 1; a bare ".qvd" gives 4 > 4
            // and is refused, having no name before the ending.
            if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0)
                return true;
        }
        return false;
    }
};

TEST_F(SystemContentTest, TheProfileNamesTheShippedFilesThroughTheSystemFolder)
{
    const std::string text = SettingsWorld::ReadFile(m_world.SharedPath());
    // The order of sections and keys, the blank lines and the line ends all count in the
    // comparison. If the file is shorter than this text, substr returns what there is and the
    // comparison fails without throwing.
    const std::string expected = "[Symbolics]\nSysFldr=.\n"
                                 "\n[BaseDrawings]\n"
                                 "Folder1=&SysFldr\\Template\\US\n"
                                 "Folder1Name=US Templates\n"
                                 "Folder2=&SysFldr\\Template\\Metric\n"
                                 "Folder2Name=Metric Templates\n"
                                 "Default=&SysFldr\\Template\\US\\blank.qvd\n"
                                 "\n[PrivTemplates]\n"
                                 "Folder1=&TemplUser\\Saved\n"
                                 "Folder1Name=Saved Templates\n"
                                 "\n[StreetToolSets]\n"
                                 "Set1=&SysFldr\\streets.qvds\n"
                                 "Set2=&SysFldr\\lanes.qvds\n"
                                 "Set3=&SysFldr\\stripes.qvds\n"
                                 "\n[Symbols]\n"
                                 "Group1=&SysFldr\\vehicles.qvds\n"
                                 "Group2=&SysFldr\\people.qvds\n"
                                 "Group3=&SysFldr\\traffic.qvds\n"
                                 "Group4=&SysFldr\\markers.qvds\n"
                                 "Group5=&SysFldr\\landscape.qvds\n"
                                 "\n[DVSymbols]\n"
                                 "Group1=&SysFldr\\people.qvds\n"
                                 "\n[DVLabels]\n"
                                 "Group1=&SysFldr\\label.qvds\n"
                                 "\n[FMToolSets]\n"
                                 "Group1=&SysFldr\\measure.qvds\n"
                                 "\n[Decorations]\n"
                                 "Set1=&SysFldr\\headers.qvd\n";
    // The settings store may have probed the file since: only the shipped part counts.
    EXPECT_EQ(text.substr(0, expected.size()), expected);

    // The lists read from it name files and folders that exist; the saved templates'
    // folder is the user's own, made with the user's profile at the first setting read.
    m_world.Store().GetInt("Symbolics", "Any", 0);
    kTemplateLists lists{m_world.Store()};
    // The order counts: the shipped folders come before the private one. &SysFldr has become the
    // system folder and &TemplUser a folder under the user's data.
    EXPECT_EQ(lists.GetTemplateFolders(),
              (std::vector<std::string>{System() + "\\Template\\US", System() + "\\Template\\Metric",
                                        m_world.user.File("data") + "\\Halvorn\\QVD2\\DE\\Template\\Saved"}));
    EXPECT_EQ(lists.GetFolderLabels(),
              (std::vector<std::string>{"US Templates", "Metric Templates", "Saved Templates"}));
    EXPECT_TRUE(IsRegularFile(lists.GetDefaultTemplate()));
    // Fixes the number first, since the loop below would pass without checking anything on an
    // empty list.
    ASSERT_EQ(lists.GetStreetToolSets().size(), 3u);
    for (const std::string& set : lists.GetStreetToolSets())
        EXPECT_TRUE(IsRegularFile(set)) << set;
    const CProfile& profile = m_world.Store().Profile();
    // These keys are read raw and expanded here, not through kTemplateLists. Symbols is sampled at
    // its first and last group; the test below loads the files of the groups between.
    for (const auto& [section, key] :
         {std::pair{"FMToolSets", "Group1"}, std::pair{"DVLabels", "Group1"}, std::pair{"Decorations", "Set1"},
          std::pair{"Symbols", "Group1"}, std::pair{"Symbols", "Group5"}, std::pair{"DVSymbols", "Group1"}})
        EXPECT_TRUE(IsRegularFile(ExpandPathMacros(profile.GetString(section, key, ""), profile))) << section;
    // The palettes' street labels and the Dimension Line tool find their files by name.
    EXPECT_TRUE(IsRegularFile(ExpandPathMacros("&SysFldr\\label.qvds", profile)));
    // The macro is written in lower case on purpose: its name has to be found whatever its case.
    EXPECT_TRUE(IsRegularFile(ExpandPathMacros("&sysfldr\\streets.qvds", profile)));
}

TEST_F(SystemContentTest, EveryShippedFileLoadsCheckedAndWritesBackItsOwnBytes)
{
    int checked = 0;
    for (const auto& [name, bytes] : ReadTree(System())) {
        // The tree also holds files that are not drawings, such as the profiles, and these must
        // not add to the count.
        if (!IsDrawingFile(name))
            continue;
        SCOPED_TRACE(name);
        const std::string path = System() + "/" + name;
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeRead));
        // The same open file goes on to LoadFromFile, with no seek in between.
        EXPECT_EQ(CheckDrawingFileHeader(file), kDrawingFileReadable);
        CCorvaneDoc document{ModuleEnvironment()};
        std::string error;
        ASSERT_EQ(document.LoadFromFile(file, error), 1) << error;
        ASSERT_NE(document.GetWrkBk(), nullptr);
        EXPECT_GT(document.GetWrkBk()->GetCount(), 0u);
        const std::string copy = m_world.user.File("copy");
        // The copy has the same path on each pass, so a failed save must end the test: the file
        // could still hold the previous drawing's bytes.
        ASSERT_EQ(document.SaveToPath(copy), 1);
        // Compared inside EXPECT_TRUE so that a failure prints the short message and not both
        // files' binary contents.
        EXPECT_TRUE(SettingsWorld::ReadFile(copy) == bytes) << "written back differently";
        ++checked;
    }
    // Three templates and a cache in each unit system, three street sets, the labels,
    // the measurement tools, the captions and the five symbol sets.
    EXPECT_EQ(checked, 19);
}

// Written into two folders, the content is the same bytes and names neither folder: a
// tree copied or installed elsewhere finds its own files, never those it was made from.
TEST_F(SystemContentTest, TwoRunsWriteTheSameBytesAndLeaveTheProfileInUseAlone)
{
    const std::string folder = m_world.user.File("content");
    const std::string profileBefore = kEnvironment::Module().Settings().FilePath();
    // The address is kept as well as the path: a store swapped for another object on the same file
    // would pass the path check alone.
    kSettings* settingsBefore = &kEnvironment::Module().Settings();
    std::string error;
    ASSERT_TRUE(WriteSystemContent(ModuleEnvironment(), folder, error)) << error;
    EXPECT_EQ(kEnvironment::Module().Settings().FilePath(), profileBefore);
    EXPECT_EQ(&kEnvironment::Module().Settings(), settingsBefore);
    const auto first = ReadTree(folder);
    // The controls find the same lists under their own profile names.
    ASSERT_TRUE(first.count("qvd2de.ini"));
    for (const char* name : {"qvd2xs.ini", "qvd2xi.ini"}) {
        ASSERT_TRUE(first.count(name)) << name;
        EXPECT_TRUE(first.at(name) == first.at("qvd2de.ini")) << name;
    }
    const std::string elsewhere = m_world.user.File("elsewhere");
    ASSERT_TRUE(WriteSystemContent(ModuleEnvironment(), elsewhere, error)) << error;
    const auto second = ReadTree(elsewhere);
    // Equal sizes, together with each first name being found in the second tree, mean that neither
    // run wrote a file the other did not.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        ASSERT_TRUE(second.count(name)) << name;
        EXPECT_TRUE(second.at(name) == bytes) << name << " differs between two runs";
        // Built from the iterators so that zero bytes inside a drawing do not cut the search
        // short.
        const std::string text(bytes.begin(), bytes.end());
        for (const std::string& path : {folder, m_world.user.Path()})
            EXPECT_EQ(text.find(path), std::string::npos) << name << " names " << path;
    }
}

TEST_F(SystemContentTest, EachTemplateFolderCarriesACurrentIconForEveryTemplate)
{
    kTemplateLists lists{m_world.Store()};
    for (const std::string& folder : lists.GetTemplateFolders()) {
        SCOPED_TRACE(folder);
        std::vector<std::string> files;
        for (const auto& [name, bytes] : ReadTree(folder)) {
            if (name.size() > 4 && name.substr(name.size() - 4) == ".qvd")
                files.push_back(folder + "\\" + name);
        }
        std::sort(files.begin(), files.end());
        // The user's own folder starts empty and has no icon library to read, so it is left after
        // that one check.
        if (folder.substr(folder.size() - 5) == "Saved") {
            EXPECT_TRUE(files.empty());
            continue;
        }
        ASSERT_EQ(files.size(), 3u);
        std::vector<std::string> texts;
        ASSERT_TRUE(ReadIconLibraryTexts(folder + "\\icons.qvi", texts));
        std::set<std::string> named;
        std::set<std::string> labels;
        for (const std::string& text : texts) {
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the path begins with the macro. A full path stored here would tie the icons
            // to one folder.
            const std::string file = GetOptionValue(text, "File", "");
            EXPECT_EQ(file.rfind("&SysFldr\\Template\\", 0), 0u) << file;
            // The sets below compare plain strings, so the expanded path must match folder,
            // backslash and name exactly.
            named.insert(ExpandPathMacros(file, m_world.Store().Profile()));
            labels.insert(GetOptionValue(text, "Label", ""));
        }
        EXPECT_EQ(named, std::set<std::string>(files.begin(), files.end()));
        EXPECT_EQ(labels, (std::set<std::string>{"Blank", "Four-Way Intersection", "T Intersection"}));

        // New Drawing brings the cache in step with the folder: nothing to do.
        std::unique_ptr<kDrawing> icons = LoadFirstDrawing(ModuleEnvironment(), folder + "\\icons.qvi");
        ASSERT_NE(icons, nullptr);
        EXPECT_FALSE(icons->AddIconFromFile(files, SSize(80, 20), ksText()));
    }
}

} // namespace
