// The program as its start-up function leaves it (the one main() runs): no seam it leaves
// at its default can be reached by an enabled command, and what the bars, the shape
// dialogs and the import wire in is reachable through the menus, the context menus and
// the keys.
#include "DesktopTestSupport.h"
#include "common/bars/CStationLineBar.h"
#include "common/context/kIntContext.h"
#include "common/editor/CPropertyBarHost.h"
#include "desktop/kDgmEditorFrame.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/application/kSettings.h"
#include "common/bars/CEditTextWnd.h"
#include "common/bars/CFormattedTextWnd.h"
#include "common/bars/CInteriorStyleWnd.h"
#include "common/bars/CStyleSheetWnd.h"
#include "common/bars/CTextBoxEdit.h"
#include "common/editor/CColorCombo.h"
#include "common/figures/cfPolyg.h"
#include "common/model/kStationLn.h"
#include "common/shapes/kCfTxt.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/ui/CDialogTemplate.h"
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include "tests/support/common/shell/InstalledProgramServices.h"
#include "platform/services/CSeam.h"
#include "platform/ui/CCommandRouter.h"
#include "platform/ui/CDataExchange.h"
#include "common/application/CommandIds.h"
#include <QTest>
#include <cstdio>
#include <functional>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

class ProgramServicesTest : public DesktopWorld
{
protected:
    void SetUp() override
    {
        m_services = std::make_unique<InstalledProgramServices>();
        MakeProgramOver(*m_services);
        // The program's message boxes stay, but the test reads what they would say.
        SetMessageSink(&m_messages);
        auto workbook = std::make_unique<kWrkBk>();
        auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 10.0, 100), ModuleEnvironment());
        kLayer* sketch = drawing->AddLayerByName("Sketch");
        m_rectangleId = sketch->AddShape(new kCfWrap(SRect(-2000, 1000, -1000, 0)), false);
        SPointArray corners;
        for (const SPoint& p : {SPoint(0, -1500), SPoint(600, -1500), SPoint(600, -900), SPoint(0, -900)})
            corners.Add(p);
        m_polygonId = sketch->AddShape(new kCfWrap(new cfPolyg(corners), kCfWrap::kShapeBarId), false);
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
        CCorvaneDoc document(ModuleEnvironment(), workbook.release());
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
    kLayer& Sketch() { return *Drawing().FindLayerById(static_cast<int>(m_sketchId)); }
    std::vector<BYTE> Bytes()
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        Drawing().Serialize(ar);
        ar.Close();
        return file.Bytes();
    }
    // The shapes of the sketch layer, each as the file holds it (the layer's count of ids
    // given out stays where adding a shape and taking it back left it).
    std::vector<BYTE> SketchShapes()
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        for (const auto& member : Sketch().Members().GetMembers())
            ar.WriteObject(member.get());
        ar.Close();
        return file.Bytes();
    }
    std::string UndoText()
    {
        std::string text;
        Drawing().History().GetUndoText(text);
        return text;
    }
    // A drag of the left button in the edit window between two world points.
    void DragIn(const SPoint& from, const SPoint& to)
    {
        QWidget* port = Editor().viewport();
        const QPoint a = Device(from), b = Device(to);
        ASSERT_TRUE(port->rect().contains(a) && port->rect().contains(b));
        QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, a);
        for (int step = 1; step <= 4; ++step) {
            QMouseEvent move(QEvent::MouseMove, QPointF(a + (b - a) * step / 4), port->mapToGlobal(QPointF(a + (b - a) * step / 4)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(port, &move);
        }
        QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, b);
        QApplication::processEvents();
    }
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

    // Put back before the program closes, as for the tests that never installed them.
    std::unique_ptr<InstalledProgramServices> m_services;
    std::string m_path;
    CQvDrawView* m_view = nullptr;
    DWORD m_sketchId = 0;
    DWORD m_measurementsId = 0;
    int m_rectangleId = 0;
    int m_polygonId = 0;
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
        if (!seam->IsAtDefault(m_program->Environment()))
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
// chain and from the line's context menu, where Properties (the style sheet) is offered.
TEST_F(ProgramServicesTest, AStationLineShowsItsBarAndItsSheet)
{
    Select(m_measurementsId, m_lineId);
    CPropertyBarHost* host = Frame()->GetBarHost();
    ASSERT_NE(host, nullptr);
    EXPECT_NE(dynamic_cast<CStationLineBar*>(host->GetBar()), nullptr);

    m_ui.dialogs.push_back([](QDialog&) { return IDCANCEL; });
    ASSERT_TRUE(Router().Execute(kCmdIdEditMeasurements));
    ASSERT_EQ(m_ui.dialogTitles.size(), 1u);
    EXPECT_EQ(m_ui.dialogTitles.back(), "Station Line");

    // A right click on the line: its menu, Edit Measurements chosen.
    m_ui.menuChoices.push_back(kCmdIdEditMeasurements);
    m_ui.dialogs.push_back([](QDialog&) { return IDCANCEL; });
    const QPoint on = Device(SPoint(1000, 0));
    QTest::mousePress(Editor().viewport(), Qt::RightButton, Qt::NoModifier, on);
    QTest::mouseRelease(Editor().viewport(), Qt::RightButton, Qt::NoModifier, on);
    QApplication::processEvents();
    ASSERT_FALSE(m_ui.menus.empty());
    const CMenu& shown = m_ui.menus.back().menu;
    ASSERT_EQ(shown.GetMenuItemID(0), kCmdIdEditMeasurements);
    EXPECT_TRUE(shown.IsMenuItemEnabled(0));
    ASSERT_EQ(shown.GetMenuItemID(2), kCmdIdProperties);
    EXPECT_TRUE(shown.IsMenuItemEnabled(2));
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
    ASSERT_TRUE(Router().Action(kCmdIdImport)->isEnabled());
    Router().Action(kCmdIdImport)->trigger();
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

// The Text Box tool in the program: a box dragged opens the editor the settings choose,
// the text typed there makes one step with the box, and a blank text leaves no box.
TEST_F(ProgramServicesTest, TextBoxToolTypesItsTextAsOneStep)
{
    const struct
    {
        int simple;
        const char* typed;
        bool kept;
    } cases[] = {{1, "Car 1", true}, {0, "Car 2", true}, {1, "   ", false}, {0, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.simple) + " '" + c.typed + "'");
        m_world.Store().WriteInt("Visual", "SimpleTextEdit", c.simple);
        Select(m_sketchId, 0);
        const size_t members = Sketch().Members().GetCount();
        const std::vector<BYTE> before = SketchShapes();
        const std::string undo = UndoText();
        std::string editor;
        m_ui.dialogs.push_back([&](QDialog& dialog) {
            dialog.show();
            QApplication::processEvents();
            if (auto* simple = dynamic_cast<CEditTextWnd*>(&dialog)) {
                editor = "simple";
                QTest::keyClicks(simple->Field(), c.typed);
            } else if (auto* formatted = dynamic_cast<CFormattedTextWnd*>(&dialog)) {
                editor = "formatted";
                QTest::keyClicks(formatted->TextBox(), c.typed);
                SaveScreenshot(dialog, "ProgramServices_formatted_text_box");
            }
            QTest::mouseClick(qobject_cast<QPushButton*>(CDialogTemplate::GetDlgItem(dialog, IDOK)), Qt::LeftButton);
            return dialog.result();
        });
        ASSERT_TRUE(Router().Execute(32842));
        DragIn(SPoint(1000, 800), SPoint(2200, 300));
        EXPECT_TRUE(m_ui.dialogs.empty());
        EXPECT_EQ(editor, c.simple ? "simple" : "formatted");
        if (!c.kept) {
            EXPECT_EQ(Sketch().Members().GetCount(), members);
            EXPECT_EQ(SketchShapes(), before);
            EXPECT_EQ(UndoText(), undo);
            continue;
        }
        ASSERT_EQ(Sketch().Members().GetCount(), members + 1);
        auto* box = dynamic_cast<kCfTxt*>(Sketch().Members().GetMembers().back().get());
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->GetStyle().FindText(), nullptr);
        EXPECT_EQ(box->GetStyle().FindText()->Text(), c.typed);
        // One step: one undo takes the box with its text away.
        ASSERT_TRUE(Router().Execute(57643));
        EXPECT_EQ(Sketch().Members().GetCount(), members);
        EXPECT_EQ(SketchShapes(), before);
        EXPECT_EQ(UndoText(), undo);
        ASSERT_TRUE(Router().Execute(57644));
        EXPECT_EQ(Sketch().Members().GetCount(), members + 1);
    }
}

// Shape, Layer and Drawing Properties open the sheet under their titles from the menus;
// a colour chosen on the interior page is one step on OK, whose undo gives back the saved
// bytes, and Cancel changes nothing. A double click on the rectangle opens its text.
TEST_F(ProgramServicesTest, PropertiesOpenTheSheetAndOkIsOneStep)
{
    Select(m_sketchId, m_rectangleId);
    const std::vector<BYTE> before = Bytes();
    m_ui.dialogs.push_back([](QDialog& dialog) {
        auto* sheet = dynamic_cast<CStyleSheetWnd*>(&dialog);
        if (!sheet)
            return int(IDCANCEL);
        sheet->show();
        sheet->Tabs()->setCurrentIndex(1);
        auto* page = dynamic_cast<CInteriorStyleWnd*>(sheet->Page(1));
        if (!page)
            return int(IDCANCEL);
        page->FillColors()->setFocus();
        QTest::keyClick(page->FillColors(), Qt::Key_Down);
        SaveScreenshot(*sheet, "ProgramServices_shape_properties");
        QTest::mouseClick(sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return sheet->result();
    });
    Router().UpdateActions();
    ASSERT_TRUE(Router().Action(32774)->isEnabled());
    Router().Action(32774)->trigger();
    ASSERT_EQ(m_ui.dialogTitles.size(), 1u);
    EXPECT_EQ(m_ui.dialogTitles.back(), "Shape Properties");
    EXPECT_EQ(UndoText(), "Undo Edit Shape");
    EXPECT_NE(Bytes(), before);
    ASSERT_TRUE(Router().Execute(57643));
    EXPECT_EQ(Bytes(), before);

    for (const auto& [command, title] : {std::pair{32783u, "Layer Properties"}, {32875u, "Drawing Properties"}}) {
        m_ui.dialogs.push_back([](QDialog&) { return int(IDCANCEL); });
        Router().UpdateActions();
        ASSERT_TRUE(Router().Action(command)->isEnabled()) << title;
        Router().Action(command)->trigger();
        EXPECT_EQ(m_ui.dialogTitles.back(), title);
        EXPECT_EQ(Bytes(), before);
    }

    // A double click on the rectangle: its text in the editor.
    m_world.Store().WriteInt("Visual", "SimpleTextEdit", 1);
    Select(m_sketchId, m_rectangleId);
    m_ui.dialogs.push_back([](QDialog&) { return int(IDCANCEL); });
    QTest::mouseDClick(Editor().viewport(), Qt::LeftButton, Qt::NoModifier, Device(SPoint(-1500, 500)));
    QApplication::processEvents();
    // The editor ran inside the second press: the button is let go here, so that the
    // tests after this one start with no button down.
    if (QApplication::mouseButtons() & Qt::LeftButton)
        QTest::mouseRelease(Editor().viewport(), Qt::LeftButton, Qt::NoModifier, Device(SPoint(-1500, 500)));
    EXPECT_EQ(m_ui.dialogTitles.back(), "Edit Text");
    EXPECT_EQ(Bytes(), before);
}

// Edit Vertex on a polygon's corner opens the point dialog; a value beyond the range of
// coordinates is refused with the prompt for a whole number; the coordinates typed move
// the corner as one step that Undo takes back.
TEST_F(ProgramServicesTest, EditVertexMovesTheCornerAsOneStep)
{
    Select(m_sketchId, m_polygonId);
    const std::vector<BYTE> before = Bytes();
    std::string shown;
    std::string prompted;
    m_ui.menuChoices.push_back(32802);
    m_ui.dialogs.push_back([&](QDialog& dialog) {
        auto* x = qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, 1089));
        auto* y = qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, 1090));
        if (!x || !y)
            return int(IDCANCEL);
        shown = x->text().toStdString() + " " + y->text().toStdString();
        // Beyond the coordinates' range: the prompt, and the dialog stays.
        x->setText("800");
        y->setText("-9999999999");
        dialog.accept();
        if (dialog.result() == QDialog::Accepted)
            return int(IDOK);
        prompted = m_messages.messages.empty() ? "" : m_messages.messages.back().text;
        y->setText("-700");
        dialog.accept();
        return dialog.result();
    });
    const QPoint corner = Device(SPoint(600, -900));
    QTest::mousePress(Editor().viewport(), Qt::RightButton, Qt::NoModifier, corner);
    QTest::mouseRelease(Editor().viewport(), Qt::RightButton, Qt::NoModifier, corner);
    QApplication::processEvents();
    ASSERT_FALSE(m_ui.menus.empty());
    ASSERT_EQ(m_ui.dialogTitles.size(), 1u);
    EXPECT_EQ(m_ui.dialogTitles.back(), "Point Position");
    EXPECT_EQ(shown, "600 -900");
    EXPECT_EQ(prompted, CDataExchange::kPromptInteger);
    auto* polygon = dynamic_cast<kCfWrap*>(Drawing().FindByPath({m_sketchId, DWORD(m_polygonId)}, 0, 2));
    ASSERT_NE(polygon, nullptr);
    EXPECT_TRUE(dynamic_cast<const cfPolyg*>(polygon->GetFigure())->IsPieceStart(SPoint(800, -700)));
    EXPECT_EQ(UndoText(), "Undo Edit Point");
    ASSERT_TRUE(Router().Execute(57643));
    EXPECT_EQ(Bytes(), before);
}

} // namespace
