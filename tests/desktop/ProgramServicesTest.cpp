// The program as its start-up function leaves it (the one main() runs): no seam it leaves
// at its default can be reached by an enabled command, and what the bars, the shape
// dialogs and the import wire in is reachable through the menus, the context menus and
// the keys.
#include "DesktopTestSupport.h"
#include "common/bars/CStationLineBar.h"
#include "common/context/kIntContext.h"
#include "common/editor/CPropertyBarHost.h"
#include "common/editor/kDgmEditorFrame.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/model/kStationLn.h"
#include "desktop/ProgramServices.h"
#include "platform/services/CSeam.h"
#include "platform/ui/CCommandRouter.h"
#include <QTest>
#include <cstdio>
#include <functional>

namespace {

class ProgramServicesTest : public DesktopWorld
{
protected:
    void SetUp() override
    {
        InstallProgramServices();
        // The program's message boxes stay, but the test reads what they would say.
        SetMessageSink(&m_messages);
        auto workbook = std::make_unique<kWrkBk>();
        auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 10.0, 100));
        kLayer* sketch = drawing->AddLayerByName("Sketch");
        m_rectangleId = sketch->AddShape(new kCfWrap(SRect(-2000, 1000, -1000, 0)), false);
        kLayer* measurements = drawing->AddLayerByName("Field Measurements");
        auto* line = new kStationLn;
        line->m_nForwardLength = 2000;
        line->m_nBackLength = 500;
        line->m_cForwardLetter = 'E';
        line->m_cBackLetter = 'W';
        line->m_cLeftLetter = 'N';
        line->m_cRightLetter = 'S';
        line->m_nIncrement = 100;
        m_lineId = measurements->AddShape(line, false);
        m_sketchId = static_cast<DWORD>(sketch->GetId());
        m_measurementsId = static_cast<DWORD>(measurements->GetId());
        workbook->AddDrawing(drawing);
        CCorvaneDoc document(workbook.release());
        m_path = m_world.user.File("scene.qvd");
        ASSERT_EQ(document.SaveToPath(m_path), 1);
        ASSERT_TRUE(Start({m_path}));
        m_program->GetMainFrame()->resize(1000, 700);
        QApplication::setActiveWindow(m_program->GetMainFrame());
        QApplication::processEvents();
        m_view = m_program->GetActiveView();
        ASSERT_NE(m_view, nullptr);
    }

    kDrawingEditWnd& Editor() { return *m_view->GetEditorWnd(); }
    kDrawing& Drawing() { return *m_view->GetCurrentDrawing(); }
    CCommandRouter& Router() { return m_program->GetMainFrame()->GetRouter(); }
    kDgmEditorFrame* Frame() { return dynamic_cast<kDgmEditorFrame*>(m_program->GetMainFrame()->GetActiveFrameContent()); }
    // The layer becomes current and the member of the id its only selected one (none for 0).
    void Select(DWORD layerId, int memberId)
    {
        kLayer* layer = Drawing().FindLayerById(static_cast<int>(layerId));
        ASSERT_NE(layer, nullptr);
        Editor().SetCurrentLayer(layer->GetName());
        kIntContext& context = *Editor().GetContext();
        layer->ClearSelection(context);
        if (memberId)
            Drawing().SelectByPath({layerId, DWORD(memberId)}, context);
        m_program->OnIdle();
        SendWndMessage(Frame(), kMsgIdleUpdate, 0, 0);
        QApplication::processEvents();
    }
    // The device point of a world point in the edit window.
    QPoint Device(const SPoint& world)
    {
        SPoint point = world;
        Editor().GetSdc().LPtoDP(point);
        return QPoint(point.x, point.y);
    }

    std::string m_path;
    CQvDrawView* m_view = nullptr;
    DWORD m_sketchId = 0;
    DWORD m_measurementsId = 0;
    int m_rectangleId = 0;
    int m_lineId = 0;
};

// Whatever a later change adds to the registry is walked here: a seam the program's own
// work reaches must be installed by the start-up, and a seam left at its default may be
// reached by no enabled command, in the menu bar, the document window's toolbar or a
// context menu, whatever is selected.
TEST_F(ProgramServicesTest, NoEnabledCommandReachesASeamLeftAtItsDefault)
{
    ASSERT_FALSE(CSeam::All().empty());
    std::vector<const CSeam*> atDefault;
    for (const CSeam* seam : CSeam::All()) {
        if (!seam->IsAtDefault())
            continue;
        atDefault.push_back(seam);
        EXPECT_EQ(seam->GetReach(), CSeam::kByCommands)
            << seam->GetName() << " is left at its default, yet the program's ordinary work reaches it";
        std::printf("at its default: %s\n", seam->GetName());
    }
    ASSERT_NE(Frame(), nullptr);
    const std::function<void()> states[] = {
        [&] { Select(m_sketchId, 0); },
        [&] { Select(m_sketchId, m_rectangleId); },
        [&] { Select(m_measurementsId, 0); },
        [&] { Select(m_measurementsId, m_lineId); },
    };
    int state = 0;
    for (const auto& enter : states) {
        SCOPED_TRACE("state " + std::to_string(state++));
        enter();
        // Every command of a seam has its action, as a menu or a button would make it.
        for (const CSeam* seam : atDefault) {
            for (UINT command : seam->GetCommands())
                Router().Action(command);
        }
        Router().UpdateActions();
        for (const CSeam* seam : atDefault) {
            for (UINT command : seam->GetCommands()) {
                EXPECT_FALSE(Router().Query(command).IsEnabled())
                    << seam->GetName() << " is left at its default, yet command " << command << " is enabled";
                EXPECT_FALSE(Router().Action(command)->isEnabled()) << seam->GetName() << ", command " << command;
                CMenu popup;
                popup.AppendMenu(MF_STRING, command, "item");
                SendWndMessage(m_program->GetMainFrame(), WM_INITMENUPOPUP, 0, reinterpret_cast<LPARAM>(&popup));
                EXPECT_FALSE(popup.IsMenuItemEnabled(0)) << seam->GetName() << ", command " << command;
            }
        }
    }
}

// A selected station line shows its bar; Edit Measurements opens its sheet from the menu
// chain and from the line's context menu, where Properties (the style sheet, not there
// yet) is greyed.
TEST_F(ProgramServicesTest, AStationLineShowsItsBarAndItsSheet)
{
    Select(m_measurementsId, m_lineId);
    CPropertyBarHost* host = Frame()->GetBarHost();
    ASSERT_NE(host, nullptr);
    EXPECT_NE(dynamic_cast<CStationLineBar*>(host->GetBar()), nullptr);

    m_ui.dialogs.push_back([](QDialog&) { return IDCANCEL; });
    ASSERT_TRUE(Router().Execute(kStationLn::kCmdIdEditMeasurements));
    ASSERT_EQ(m_ui.dialogTitles.size(), 1u);
    EXPECT_EQ(m_ui.dialogTitles.back(), "Station Line");

    // A right click on the line: its menu, Edit Measurements chosen.
    m_ui.menuChoices.push_back(kStationLn::kCmdIdEditMeasurements);
    m_ui.dialogs.push_back([](QDialog&) { return IDCANCEL; });
    const QPoint on = Device(SPoint(1000, 0));
    QTest::mousePress(Editor().viewport(), Qt::RightButton, Qt::NoModifier, on);
    QTest::mouseRelease(Editor().viewport(), Qt::RightButton, Qt::NoModifier, on);
    QApplication::processEvents();
    ASSERT_FALSE(m_ui.menus.empty());
    const CMenu& shown = m_ui.menus.back().menu;
    ASSERT_EQ(shown.GetMenuItemID(0), kStationLn::kCmdIdEditMeasurements);
    EXPECT_TRUE(shown.IsMenuItemEnabled(0));
    ASSERT_EQ(shown.GetMenuItemID(2), kStationLn::kCmdIdProperties);
    EXPECT_FALSE(shown.IsMenuItemEnabled(2));
    ASSERT_EQ(m_ui.dialogTitles.size(), 2u);
    EXPECT_EQ(m_ui.dialogTitles.back(), "Station Line");
}

// File > Import runs the file dialog with the import's filter; the DXF file chosen comes
// in as one symbol, one step that Undo takes back whole.
TEST_F(ProgramServicesTest, ImportAddsTheDxfFileAsOneStep)
{
    Select(m_sketchId, 0);
    const std::string dxf = m_world.user.File("marks.dxf");
    SettingsWorld::WriteFile(dxf, "0\nSECTION\n2\nENTITIES\n"
                                  "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n"
                                  "0\nLINE\n8\n0\n10\n10\n20\n0\n11\n10\n21\n10\n"
                                  "0\nCIRCLE\n8\n0\n10\n5\n20\n5\n40\n2\n"
                                  "0\nENDSEC\n0\nEOF\n");
    kLayer* sketch = Drawing().FindLayerById(static_cast<int>(m_sketchId));
    const size_t before = sketch->Members().GetCount();
    m_ui.fileNames.push_back(dxf);
    Router().UpdateActions();
    ASSERT_TRUE(Router().Action(kDrawingEditWnd::kCmdImport)->isEnabled());
    Router().Action(kDrawingEditWnd::kCmdImport)->trigger();
    ASSERT_EQ(m_ui.fileFilters.size(), 1u);
    EXPECT_EQ(m_ui.fileFilters.back(), "DXF Files (*.dxf)|*.dxf|All files (*.*)|*.*||");
    EXPECT_TRUE(m_messages.messages.empty()) << m_messages.messages.front().text;
    ASSERT_EQ(sketch->Members().GetCount(), before + 1);
    std::string undo;
    Drawing().History().GetUndoText(undo);
    EXPECT_EQ(undo, "Undo Import");
    ASSERT_TRUE(Router().Execute(57643));
    EXPECT_EQ(sketch->Members().GetCount(), before);
    // Ctrl+A, as the Edit menu says, brings it back.
    Router().UpdateActions();
    QApplication::setActiveWindow(m_program->GetMainFrame());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_program->GetMainFrame()));
    QTest::keyClick(m_program->GetMainFrame(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(sketch->Members().GetCount(), before + 1);
}

} // namespace
