#include "PaletteTestSupport.h"
#include "common/application/kEnvironment.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/kSettings.h"
#include "common/application/kTemplateLists.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CPaletteDlg.h"
#include "common/editor/CShapePreview.h"
#include "common/editor/kCmdIconViewWnd.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/editor/kHelpPanelWnd.h"
#include "platform/services/MessageSink.h"
#include "platform/services/StringTable.h"
#include "platform/base/CFile.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "NotAFile.h"
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"
#include "ServicesWorld.h"
#include "tests/support/common/application/ScopedModuleApp.h"

#include <QApplication>
#include <QCursor>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"
#include <optional>

namespace {

// Sets in the system folder, the profile naming them, and an edit window whose template
// lists are read from that profile.
class CPaletteDlgTest : public ::testing::Test
{
protected:
    void SetUp() override { m_moduleApp.emplace(m_app); }
    void TearDown() override
    {
        m_palette.reset();
        m_editor.reset();
        m_moduleApp.reset();
    }

    std::string SetPath(const std::string& file) { return m_world.sys.Path() + "\\" + file; }
    // The profile with the system folder and the lines given.
    void Profile(const std::string& lines) { m_world.ReloadProfile("[Symbolics]\nSysFldr=" + m_world.sys.Path() + "\n" + lines); }
    // Sets "set1.qvds" ... of one square symbol each, named "Set 1" ...
    std::string NumberedSets(const std::string& section, const std::string& key, int count)
    {
        std::string lines = "[" + section + "]\n";
        for (int i = 1; i <= count; ++i) {
            const std::string file = "set" + std::to_string(i) + ".qvds";
            EXPECT_TRUE(WriteSet(SetPath(file), "Set " + std::to_string(i), {SquareSymbol("Square " + std::to_string(i))}));
            lines += key + std::to_string(i) + "=&SysFldr\\" + file + "\n";
        }
        return lines;
    }
    CPaletteDlg& Open(const std::string& layer, const std::string& names = {})
    {
        m_palette.reset();
        m_editor = std::make_unique<kDrawingEditWnd>(ModuleEnvironment());
        EXPECT_TRUE(m_editor->Create(nullptr, "Drawing", 0, QRect(0, 0, 200, 200), &m_host, kDrawingEditWnd::kWindowId));
        m_lists = std::make_unique<kTemplateLists>(kEnvironment::Module().Settings());
        if (!names.empty())
            m_lists->SetNotifyNames(names);
        m_editor->GetContext()->SetTemplateLists(m_lists.get());
        m_pane.setParent(&m_host);
        m_pane.setGeometry(200, 0, 150, 500);
        m_palette = std::make_unique<CPaletteDlg>(m_editor->GetContext()->Environment(), &m_pane, m_editor.get(),
                                                  layer + "Header", layer);
        m_palette->setGeometry(m_pane.rect());
        m_palette->show();
        // Room under the pane for the help panel.
        m_host.resize(350, 700);
        m_host.show();
        QApplication::processEvents();
        return *m_palette;
    }
    std::vector<std::string> DrawingNames(kWrkBk& set)
    {
        std::vector<std::string> names;
        set.GetDrawingNames(names);
        return names;
    }

    ScreenAt96Dpi m_screen;
    ServicesWorld m_world;
    ScriptedBlockingUi m_ui;
    MessageRecorder& m_messages = m_world.Environment().RecordMessages();
    IconSymbols m_symbols;
    CQvDrawApp m_app;
    std::optional<ScopedModuleApp> m_moduleApp;
    QWidget m_host;
    QWidget m_pane;
    std::unique_ptr<kTemplateLists> m_lists;
    std::unique_ptr<kDrawingEditWnd> m_editor;
    std::unique_ptr<CPaletteDlg> m_palette;
};

} // namespace

TEST_F(CPaletteDlgTest, TheLayerNameChoosesTheSets)
{
    Profile("[StreetToolSets]\nSet1=&SysFldr\\streets.qvds\n[Symbols]\nGroup1=&SysFldr\\cars.qvds\n"
            "[DVSymbols]\nGroup1=&SysFldr\\people.qvds\nGroup2=&SysFldr\\more.qvds\nGroup4=&SysFldr\\gap.qvds\n"
            "[DVLabels]\nGroup1=&SysFldr\\labels.qvds\n[FMToolSets]\nGroup1=&SysFldr\\fm.qvds\n");
    Open("Symbols");
    struct Case
    {
        const char* layer;
        std::vector<std::string> files;
    } cases[] = {
        {"Streets", {"streets.qvds"}},
        {"StreetsX", {"streets.qvds"}},
        {"Person", {"people.qvds", "more.qvds"}},
        {"Persons", {"cars.qvds"}},
        {"Labels", {"labels.qvds"}},
        {"labels", {"cars.qvds"}},
        {"Field Measurements", {"fm.qvds"}},
        {"Measurement", {"fm.qvds"}},
        {"Symbols", {"cars.qvds"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        std::vector<std::string> expected;
        for (const std::string& file : c.files)
            expected.push_back(SetPath(file));
        EXPECT_EQ(CPaletteDlg::SetPathsFor(m_world.Store(), c.layer, m_editor.get()), expected);
    }
}

TEST_F(CPaletteDlgTest, ListsUpToFiveSetsInOneColumnAndMoreInTwo)
{
    struct Case
    {
        int sets, rows, columns;
    } cases[] = {{1, 1, 1}, {5, 5, 1}, {6, 3, 2}, {7, 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sets);
        Profile(NumberedSets("Symbols", "Group", c.sets));
        CPaletteDlg& palette = Open("Symbols");
        CButtonListBox* list = palette.GetSetList();
        ASSERT_EQ(list->count(), c.sets);
        EXPECT_EQ(list->item(c.sets - 1)->text().toStdString(), "Set " + std::to_string(c.sets));
        EXPECT_EQ(list->height(), c.rows * list->GetItemHeight());
        EXPECT_EQ(list->GetColumnWidth(), list->width() / c.columns);
        // The icons below the list, down to the foot, showing the first set.
        kCmdIconViewWnd* icons = palette.GetIconView();
        ASSERT_NE(icons, nullptr);
        EXPECT_EQ(icons->geometry().top(), list->geometry().bottom() + 1);
        EXPECT_EQ(icons->geometry().bottom(), palette.height() - 1);
        EXPECT_EQ(icons->GetDrawing(), palette.GetSet(0)->FindDrawing("*Icons*"));
        EXPECT_EQ(icons->GetEditor(), m_editor.get());
        if (c.sets == 7)
            SaveScreenshot(m_pane, "CPaletteDlg_sets");
    }
    // Every drawing of a set is tagged with its file.
    kDrawing* square = m_palette->GetSet(1)->FindDrawing("Square 2");
    EXPECT_EQ(square->GetAttribute("File"), "set2.qvds");
    EXPECT_EQ(square->GetAttribute("SymbSetPath"), SetPath("set2.qvds"));
}

TEST_F(CPaletteDlgTest, ADamagedSetIsLeftOutWithAMessageAndTheOthersStay)
{
    Profile(NumberedSets("Symbols", "Group", 2) + "Group3=&SysFldr\\damaged.qvds\nGroup4=&SysFldr\\missing.qvds\n"
                                                  "Group5=&SysFldr\\set1.qvds\n");
    ServicesWorld::WriteFile(SetPath("damaged.qvds"), std::string("QVD\x06 not a drawing at all", 26));
    CPaletteDlg& palette = Open("Symbols");
    EXPECT_EQ(palette.GetSetList()->count(), 3);
    ASSERT_EQ(m_messages.messages.size(), 1u) << "a missing file is only left out";
    EXPECT_NE(m_messages.messages[0].text.find(SetPath("damaged.qvds")), std::string::npos);
    ASSERT_NE(palette.GetIconView(), nullptr);
    EXPECT_NE(palette.GetIconView()->GetDrawing(), nullptr);
}

// A pipe or a folder standing in the system folder as a set holds up nothing: each is
// left out at once with the message of a set that does not read.
TEST_F(CPaletteDlgTest, APipeOrAFolderInPlaceOfASetIsLeftOutAtOnce)
{
    Profile(NumberedSets("Symbols", "Group", 1) + "Group2=&SysFldr\\pipe.qvds\nGroup3=&SysFldr\\folder.qvds\n");
    ASSERT_TRUE(MakePipe(CFile::NativePath(SetPath("pipe.qvds"))));
    std::filesystem::create_directory(CFile::NativePath(SetPath("folder.qvds")));
    const ReaderDeadline deadline;
    CPaletteDlg& palette = Open("Symbols");
    EXPECT_EQ(palette.GetSetList()->count(), 1);
    ASSERT_EQ(m_messages.messages.size(), 2u);
    EXPECT_NE(m_messages.messages[0].text.find(SetPath("pipe.qvds")), std::string::npos);
    EXPECT_NE(m_messages.messages[1].text.find(SetPath("folder.qvds")), std::string::npos);
}

TEST_F(CPaletteDlgTest, TheStreetsSetGetsALabelForEveryStreetName)
{
    Profile("[StreetToolSets]\nSet1=&SysFldr\\streets.qvds\nSet2=&SysFldr\\more.qvds\n[Symbols]\nMaxFitText=ABCDEFGHIJKL\n");
    ASSERT_TRUE(WriteSet(SetPath("streets.qvds"), "Streets", {SquareSymbol("Two Lanes")}));
    ASSERT_TRUE(WriteSet(SetPath("more.qvds"), "More", {SquareSymbol("Four Lanes")}));
    ASSERT_TRUE(WriteSet(SetPath("label.qvds"), "", {SquareSymbol("StreetLabel")}));
    const std::string longName(100, 'n');
    const std::string names = "Class=Street;Name1=Main St;Name2=Abcdefghijklmnopqrstuvwxyz;Name3=" + longName;

    CPaletteDlg& palette = Open("Streets", names);
    kWrkBk& streets = *palette.GetSet(0);
    EXPECT_EQ(DrawingNames(streets), (std::vector<std::string>{"Two Lanes", "Main St", "Abcdefghijklmnopqrstuvwx",
                                                                std::string(24, 'n'), "*Icons*"}));
    kDrawing* label = streets.GetDrawingAt(3);
    kLayer* symbol = label->FindLayer("Symbol");
    EXPECT_EQ(symbol->GetAttribute("SubCmd"), "Street");
    EXPECT_EQ(symbol->GetAttribute("S1"), std::string(80, 'n'));
    kDrawing* icons = streets.FindDrawing("*Icons*");

    // Another set and back: the icons are reused, no label is added again.
    palette.GetSetList()->setCurrentRow(1);
    EXPECT_EQ(palette.GetIconView()->GetDrawing(), palette.GetSet(1)->FindDrawing("*Icons*"));
    palette.GetSetList()->setCurrentRow(0);
    EXPECT_EQ(palette.GetIconView()->GetDrawing(), icons);
    EXPECT_EQ(streets.GetCount(), 5u);

    // A layer whose name only starts with "Streets" has the sets but no labels.
    CPaletteDlg& other = Open("StreetsX", names);
    EXPECT_EQ(DrawingNames(*other.GetSet(0)), (std::vector<std::string>{"Two Lanes", "*Icons*"}));
}

TEST_F(CPaletteDlgTest, TheLabelSetOfTheSymbolsLayerIsRebuiltFromTheUnitNames)
{
    Profile("[Symbols]\nGroup1=&SysFldr\\label set.qvds\n");
    ASSERT_TRUE(WriteSet(SetPath("label set.qvds"), "Label", {SquareSymbol("Old Label")}));
    ASSERT_TRUE(WriteSet(SetPath("label.qvds"), "", {SquareSymbol("UnitLabel", 100), SquareSymbol("UnitLabel2", 300)}));
    CPaletteDlg& palette = Open("Symbols", "Class=Unit;Name1=Engine 1;Name2=Medic 2;Name3=Truck 3");
    kWrkBk& labels = *palette.GetSet(0);
    EXPECT_EQ(DrawingNames(labels), (std::vector<std::string>{"Engine 1", "Medic 2", "Truck 3", "*Icons*"}));
    // "UnitLabel2" serves the second name, "UnitLabel" the others.
    SRect bounds;
    labels.GetDrawingAt(1)->FindLayer("Symbol")->GetBounds(bounds);
    EXPECT_NEAR(bounds.right - bounds.left, 300, 4);
    labels.GetDrawingAt(2)->FindLayer("Symbol")->GetBounds(bounds);
    EXPECT_NEAR(bounds.right - bounds.left, 100, 4);
    EXPECT_EQ(labels.GetDrawingAt(0)->FindLayer("Symbol")->GetAttribute("SubCmd"), "Unit");
}

TEST_F(CPaletteDlgTest, SymbolNameHeightReadsTheNewerSpellingFirst)
{
    struct Case
    {
        const char* fonts;
        int points;
    } cases[] = {
        {"", 7},
        {"SymbolsNameHeight=9\n", 9},
        {"SymbolNameHeight=11\n", 11},
        {"SymbolNameHeight=11\nSymbolsNameHeight=9\n", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fonts);
        Profile(std::string("[Fonts]\n") + c.fonts);
        EXPECT_EQ(CPaletteDlg::SymbolNameHeight(m_world.Store()), c.points);
        EXPECT_EQ(CPaletteDlg::SymbolNameHeight(m_world.Store(), true), c.points);
    }
}

TEST_F(CPaletteDlgTest, ShowsTheHelpOfTheIconUnderTheCursor)
{
    Profile("[Symbols]\nGroup1=&SysFldr\\tools.qvds\n");
    kDrawing* tool = SquareSymbol("Dash");
    tool->SetAttribute("ToolMsg", "Drag onto a street to paint a dashed stripe.");
    ASSERT_TRUE(WriteSet(SetPath("tools.qvds"), "Tools", {tool, SquareSymbol("Plain")}));
    CPaletteDlg& palette = Open("Symbols");
    kCmdIconViewWnd* icons = palette.GetIconView();
    ASSERT_NE(icons, nullptr);
    // The first drawing's icon is the last member and takes the first cell.
    const QPoint firstCell = icons->viewport()->mapToGlobal(QPoint(icons->GetCellWidth() / 2, 20));
    EXPECT_EQ(palette.HelpTextAt(firstCell), "Drag onto a street to paint a dashed stripe.");
    const QPoint secondCell = icons->viewport()->mapToGlobal(QPoint(icons->GetCellWidth() * 3 / 2, 20));
    EXPECT_EQ(palette.HelpTextAt(secondCell), "");
    EXPECT_EQ(palette.HelpTextAt(icons->mapToGlobal(QPoint(-5, 20))), "");

    // The panel comes under the icons, at least two cells wide, and goes again.
    QCursor::setPos(firstCell);
    if (QCursor::pos() == firstCell) {
        SendWndMessage(&palette, kMsgIdleUpdate, 0, 0);
        kHelpPanelWnd* panel = palette.GetHelpPanel();
        ASSERT_TRUE(panel->IsShown());
        const QRect view(icons->mapToGlobal(QPoint(0, 0)), icons->size());
        // The panel fits itself to the text from there, within a pixel of its frame.
        EXPECT_NEAR(panel->geometry().right(), view.right(), 1);
        EXPECT_NEAR(panel->geometry().top(), view.bottom() + 1, 1);
        EXPECT_GE(panel->geometry().width(), std::min(view.right() + 1, 2 * icons->GetCellWidth()));
        QCursor::setPos(secondCell);
        SendWndMessage(&palette, kMsgIdleUpdate, 0, 0);
        EXPECT_FALSE(panel->IsShown());
    }
}
