/*
 * Writes the generated symbol sets into a system folder, turns the reported entries into a
 * profile, and opens a real palette beside an edit window to see what it lists and draws. The
 * fixture's Open builds the windows for a named layer, and the tests then drive the palette
 * through its set list and icon view. Layout checks go through the helpers in palette_names, which
 * need the icons drawn first. A test may call Open again after changing the profile, which
 * replaces the earlier palette and editor.
 */
#include "content/symbols/SymbolSets.h"
#include "common/application/kEnvironment.h"
#include "PaletteNameChecks.h"

#include "common/application/CQvDrawApp.h"
#include "common/application/kTemplateLists.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CPaletteDlg.h"
#include "common/editor/kCmdIconViewWnd.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kWrkBk.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"
#include "ServicesWorld.h"
#include "tests/support/common/application/ScopedModuleApp.h"

#include <QApplication>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"
#include <optional>

namespace {

// The sets written into the system folder and a profile that lists them as the generator
// reports them; a palette beside an edit window reads that profile.
class CPaletteDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Held in an optional so that TearDown can end it at a chosen point, after the windows and
        // before the other members go.
        m_moduleApp.emplace(m_app);
        std::vector<SymbolProfileEntry> entries;
        std::string error;
        ASSERT_TRUE(WriteSymbolSets(ModuleEnvironment(), m_world.sys.Path(), entries, error)) << error;
        std::string profile = "[Symbolics]\nSysFldr=" + m_world.sys.Path() + "\n";
        std::string section;
        for (const SymbolProfileEntry& entry : entries) {
            // A header is written whenever the section changes from the previous entry, so a
            // section with separated entries gets its header more than once: Symbols, DVSymbols,
            // then Symbols again.
            if (entry.section != section)
                profile += "[" + (section = entry.section) + "]\n";
            profile += entry.key + "=" + entry.value + "\n";
        }
        m_world.ReloadProfile(profile);
    }
    void TearDown() override
    {
        // The palette holds a pointer to the editor, so it has to go first.
        m_palette.reset();
        m_editor.reset();
        m_moduleApp.reset();
    }
    CPaletteDlg& Open(const std::string& layer)
    {
        // On a second call the old palette goes before the editor it points to, and the old editor
        // goes before the template lists its context points to.
        m_palette.reset();
        m_editor = std::make_unique<kDrawingEditWnd>(ModuleEnvironment());
        EXPECT_TRUE(m_editor->Create(nullptr, "Drawing", 0, QRect(0, 0, 200, 200), &m_host, kDrawingEditWnd::kWindowId));
        m_lists = std::make_unique<kTemplateLists>(kEnvironment::Module().Settings());
        m_editor->GetContext()->SetTemplateLists(m_lists.get());
        m_pane.setParent(&m_host);
        m_pane.setGeometry(200, 0, 180, 520);
        // The layer name decides which sets are listed: "Person" gives the header name
        // "PersonHeader" and shows the DVSymbols entries of the profile.
        m_palette = std::make_unique<CPaletteDlg>(m_editor->GetContext()->Environment(), &m_pane, m_editor.get(),
                                                  layer + "Header", layer);
        m_palette->setGeometry(m_pane.rect());
        m_palette->show();
        m_host.resize(380, 700);
        m_host.show();
        // Lets the pending show and resize events run, so that callers read settled sizes.
        QApplication::processEvents();
        return *m_palette;
    }

    ScreenAt96Dpi m_screen;
    ServicesWorld m_world;
    ScriptedBlockingUi m_ui;
    RecordingMessageSink m_messages;
    CQvDrawApp m_app;
    std::optional<ScopedModuleApp> m_moduleApp;
    // Declaration order matters: the pane is a child of the host and the palette a child of the
    // pane, so the children must be destroyed first, or Qt would delete them a second time through
    // their parent.
    QWidget m_host;
    QWidget m_pane;
    std::unique_ptr<kTemplateLists> m_lists;
    std::unique_ptr<kDrawingEditWnd> m_editor;
    std::unique_ptr<CPaletteDlg> m_palette;
};

} // namespace

TEST_F(CPaletteDlgTest, TheSymbolsLayerListsEverySymbolSetWithItsIcons)
{
    CPaletteDlg& palette = Open(kLayer::kSymbolsName);
    CButtonListBox* list = palette.GetSetList();
    std::vector<std::string> names;
    for (int i = 0; i < list->count(); ++i)
        names.push_back(list->item(i)->text().toStdString());
    std::vector<std::string> expected;
    for (const ShippedSymbolSet& set : SymbolSetFiles())
        expected.push_back(set.setName);
    // The order counts too: the rows must follow the order of SymbolSetFiles.
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(m_messages.messages.empty());

    // Each set shows one icon for each of its symbols.
    for (int i = 0; i < list->count(); ++i) {
        SCOPED_TRACE(names[i]);
        list->setCurrentRow(i);
        QApplication::processEvents();
        kWrkBk* set = palette.GetSet(i);
        kDrawing* icons = set->FindDrawing(CPaletteDlg::kIconDrawingName);
        ASSERT_NE(icons, nullptr);
        EXPECT_EQ(palette.GetIconView()->GetDrawing(), icons);
        kLayer* layer = icons->FindLayer(CPaletteDlg::kIconLayerName);
        ASSERT_NE(layer, nullptr);
        // The icon drawing is itself stored in the set, hence the one less: eight symbols make a
        // count of nine.
        EXPECT_EQ(layer->Members().GetCount(), set->GetCount() - 1);
        SaveScreenshot(m_pane, "PaletteSymbolSet_" + std::to_string(i + 1));
    }
    // All five set buttons in sight, the last one too when chosen.
    for (int i = 0; i < list->count(); ++i)
        EXPECT_TRUE(list->rect().contains(list->visualItemRect(list->item(i)))) << names[i];
    EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
}

TEST_F(CPaletteDlgTest, EveryNameSitsUnderItsIconInsideItsCell)
{
    palette_names::ExpectNamesInTheirCells(Open(kLayer::kSymbolsName));
}

TEST_F(CPaletteDlgTest, ANameOfMoreRowsGetsTallerCellsAndAWordWiderThanTheCellIsCut)
{
    // Kept as a number because the next Open destroys this palette and its view.
    const int usualCell = Open(kLayer::kSymbolsName).GetIconView()->GetCellHeight();
    // The vehicles again under names that need more rows than planned, or hold a word
    // that no line can take whole.
    const std::string vehicles = m_world.sys.Path() + "\\" + SymbolSetFiles()[0].fileName;
    std::unique_ptr<CCorvaneDoc> document(LoadDocumentFile(ModuleEnvironment(), vehicles));
    ASSERT_NE(document, nullptr);
    kWrkBk& set = *document->GetWrkBk();
    const char* names[] = {"Supercalifragilisticexpialidocious", "Fire Engine With Ladder And Crew Cab",
                           "Four-Lane Shoulders", "A"};
    // The first four drawings are renamed in memory; the rest of the set keeps its names.
    for (size_t i = 0; i < std::size(names); ++i)
        set.GetDrawingAt(static_cast<int>(i))->SetName(names[i]);
    ASSERT_TRUE(document->SaveToPath(m_world.sys.Path() + "\\names.qvds"));
    // Replaced before the second Open, with a single DVSymbols entry, so the Person palette shows
    // just the renamed set.
    m_world.ReloadProfile("[Symbolics]\nSysFldr=" + m_world.sys.Path() + "\n[DVSymbols]\nGroup1=&SysFldr\\names.qvds\n");

    CPaletteDlg& palette = Open("Person");
    EXPECT_GT(palette.GetIconView()->GetCellHeight(), usualCell);
    palette_names::ExpectNamesInTheirCells(palette);
    SaveScreenshot(m_pane, "PaletteLongNames");
    // The long word went into pieces.
    for (const auto& icon : palette.GetIconView()->GetDrawing()->FindLayer(CPaletteDlg::kIconLayerName)->Members().GetMembers()) {
        if (icon->GetAttribute("Name") != names[0])
            continue;
        const auto& parts = dynamic_cast<const kRSymb&>(*icon).PlacedParts().GetMembers();
        // Relies on the name being the last part of the icon. Its layout is there because
        // ExpectNamesInTheirCells has drawn the view.
        const ksText* text = parts.back()->GetStyle().FindText();
        ASSERT_TRUE(text && text->Layout());
        EXPECT_GE(text->Layout()->lines.size(), 2u);
    }
}

TEST_F(CPaletteDlgTest, ThePersonLayerListsThePeople)
{
    CPaletteDlg& palette = Open("Person");
    // The people set is listed under both sections, but DVSymbols holds that one entry alone.
    ASSERT_EQ(palette.GetSetList()->count(), 1);
    EXPECT_EQ(palette.GetSetList()->item(0)->text().toStdString(), "People");
}
