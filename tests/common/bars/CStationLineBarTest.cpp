// The station line's bar in the bar host at the foot of a frame: the line's colour (one
// "Set Color" step, shown anew after undo), "More" with the line's menu, and "Edit
// Measurements" running the "Station Line" sheet as one step (nothing on Cancel).
#include "StationPageTestSupport.h"

#include "common/bars/CStationLineBar.h"
#include "common/bars/CStationLineSheet.h"
#include "common/bars/CStationPointsPage.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/CColorCombo.h"
#include "common/editor/CPropertyBarHost.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/ui/CDialogTemplate.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "platform/ui/WndMessages.h"
#include "MenuOutline.h"
#include "Screenshot.h"
#include "common/application/CommandIds.h"

#include <QPushButton>
#include <QTabWidget>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// COLORREF keeps red in its low byte (0x00BBGGRR), so this is red and not blue.
constexpr COLORREF kRed = 0x0000FF;

// Builds a document with one drawing, one layer and one selected station line, then lets the real
// bar host choose the bar for that selection. The tests drive the bar's controls and check the
// drawing through its history, its serialized bytes and the line found by path. Dialogs and menus
// are answered by m_ui, whose script must be queued before the click that opens them, because the
// click returns only after they are done.
class CStationLineBarTest : public StationPageWorld
{
protected:
    void SetUp() override
    {
        StationPageWorld::SetUp();
        auto drawing = std::make_unique<kDrawing>("Drawing", kStationFeet, ModuleEnvironment());
        m_layer = drawing->AddLayerByName("Field Measurements");
        auto* line = new kStationLn;
        MakeEastLine(*line);
        // The id returned here is the second half of Path(), so it has to be kept.
        m_lineId = m_layer->AddShape(line, false);
        m_drawing = drawing.get();
        // The raw pointer was taken beforehand because release() hands the drawing to the
        // workbook; m_drawing and m_layer merely observe it from here on.
        m_doc.GetWrkBk()->AddDrawing(drawing.release());
        m_context.SetDrawing(m_drawing);
        ASSERT_TRUE(m_drawing->SetCurrentLayerByName("Field Measurements", m_context));
        // The selection must exist before the idle update below, since that is when the host picks
        // a bar to match it.
        m_drawing->SelectByPath(Path(), m_context);

        m_frame.resize(700, 60);
        ASSERT_TRUE(m_host->Create(&m_frame));
        m_host->Attach(&m_doc, "Drawing", &m_context);
        m_frame.show();
        // Key clicks and setFocus in the tests need an active window.
        QApplication::setActiveWindow(&m_frame);
        // No event loop runs here, so the idle message is sent by hand; the bar is fetched after
        // it.
        SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
        m_bar = dynamic_cast<CStationLineBar*>(m_host->GetBar());
        ASSERT_NE(m_bar, nullptr);
    }
    // A path runs from the layer's id to the shape's id; the layer's id alone addresses the layer.
    kIndexPath Path() const { return {DWORD(m_layer->GetId()), DWORD(m_lineId)}; }
    // Looks the line up anew on each call, so a test does not hold a reference across an edit or
    // undo. A shape of another type makes the cast throw.
    kStationLn& Line() { return dynamic_cast<kStationLn&>(*m_drawing->FindByPath(Path(), 0, 2)); }
    COLORREF Shown() { return m_bar->ColorCombo()->GetItemData(m_bar->ColorCombo()->currentIndex()); }
    std::string UndoText() const
    {
        std::string text;
        m_drawing->History().GetUndoText(text);
        return text;
    }
    void Command(UINT id)
    {
        kCommandEvent event(&m_context, id);
        m_drawing->OnCommand(event);
    }
    // The serialized drawing serves as a full snapshot: equal bytes before and after show that an
    // undo or a cancel left nothing behind in it.
    std::vector<BYTE> Bytes()
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        m_drawing->Serialize(ar);
        // Closing flushes what the archive still buffers; the bytes are read after that.
        ar.Close();
        return file.Bytes();
    }
    QPushButton* EditButton()
    {
        return qobject_cast<QPushButton*>(CDialogTemplate::GetDlgItem(*m_bar, CStationLineBar::kEditMeasurementsId));
    }

    ScriptedBlockingUi m_ui;
    CCorvaneDoc m_doc{ModuleEnvironment(), new kWrkBk};
    kDrawing* m_drawing = nullptr;
    kLayer* m_layer = nullptr;
    int m_lineId = 0;
    kIntContext m_context{ModuleEnvironment()};
    QWidget m_frame;
    CPropertyBarHost* m_host = new CPropertyBarHost;
    CStationLineBar* m_bar = nullptr;
};

TEST_F(CStationLineBarTest, AColourIsOneStepAndUndoShowsTheInheritedOneAgain)
{
    // The line sets no colour: the layer's shows.
    kCmdRecord layerColour(&m_context, "LINECOLOR");
    layerColour.m_nValue1 = kRed;
    // The path stops at the layer, so the line itself still has no colour of its own.
    ASSERT_EQ(m_drawing->ExecuteOnPath(layerColour, {DWORD(m_layer->GetId())}), 1);
    SendWndMessage(m_host, kMsgDrawingChanged, 0, 0);
    EXPECT_EQ(Shown(), kRed);
    SaveScreenshot(m_frame, "CStationLineBar");
    // Snapshot and step count are taken after the layer's colour is set, so that command belongs
    // to the baseline.
    const std::vector<BYTE> before = Bytes();
    const int steps = m_drawing->History().GetCount();

    m_bar->ColorCombo()->setFocus();
    QTest::keyClick(m_bar->ColorCombo(), Qt::Key_Down);
    const COLORREF chosen = Shown();
    ASSERT_NE(chosen, kRed);
    EXPECT_EQ(m_drawing->History().GetCount(), steps + 1);
    EXPECT_EQ(UndoText(), "Undo Set Color");
    int inherited = 0;
    EXPECT_EQ(m_drawing->GetPathLineColor(Path(), inherited), chosen);
    // The flag comes back through the reference argument; 0 says that the colour is the line's own
    // and not the layer's.
    EXPECT_EQ(inherited, 0);

    Command(kCmdIdUndo);
    EXPECT_EQ(Bytes(), before);
    // Undo has already restored the drawing, but the combo keeps the old choice until the change
    // message reaches the bar through the host.
    EXPECT_EQ(Shown(), chosen);
    SendWndMessage(m_host, kMsgDrawingChanged, 0, 0);
    EXPECT_EQ(Shown(), kRed);
}

TEST_F(CStationLineBarTest, MoreShowsTheLinesMenuAtTheButtonsTopRight)
{
    CBitTextButton* more = m_bar->MoreButton();
    // Queued before the click: the menu opens and is answered inside mouseClick.
    m_ui.menuChoices.push_back(35787); // Rotate Left 90°
    QTest::mouseClick(more, Qt::LeftButton);
    ASSERT_EQ(m_ui.menus.size(), 1u);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CStationLineBar::kMenuId));
    // The bar's menu is compared with the first submenu of a freshly loaded resource, so the
    // expected entries are not repeated here.
    EXPECT_EQ(MenuOutline(m_ui.menus[0].menu), MenuOutline(*menu.GetSubMenu(0)));
    EXPECT_EQ(m_ui.menus[0].screenPoint, more->mapToGlobal(QPoint(more->width(), 0)));
    // The choice reaches the line.
    EXPECT_NEAR(Line().m_dAngle, 3.14159265 / 2, 1e-6);
}

TEST_F(CStationLineBarTest, EditMeasurementsIsOneStepOnOkAndNoneOnCancel)
{
    const std::vector<BYTE> before = Bytes();
    const int steps = m_drawing->History().GetCount();
    // Cancel after typing a point: nothing.
    m_ui.dialogs.push_back([](QDialog& dialog) {
        auto& sheet = dynamic_cast<CStationLineSheet&>(dialog);
        sheet.PointsPage()->Grid()->SetItemText(0, 2, "5");
        sheet.PointsPage()->Grid()->SetItemText(0, 3, "Left (N)");
        return IDCANCEL;
    });
    QTest::mouseClick(EditButton(), Qt::LeftButton);
    ASSERT_EQ(m_ui.dialogTitles.size(), 1u);
    EXPECT_EQ(m_ui.dialogTitles[0], "Station Line");
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_drawing->History().GetCount(), steps);

    // OK: the typed point in one step.
    std::vector<std::string> tabs;
    // tabs is filled while the second click is being handled and compared afterwards; a sheet that
    // did not open would leave it empty.
    m_ui.dialogs.push_back([&tabs](QDialog& dialog) {
        auto& sheet = dynamic_cast<CStationLineSheet&>(dialog);
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        for (int i = 0; i < sheet.Tabs()->count(); ++i)
            tabs.push_back(sheet.Tabs()->tabText(i).toStdString());
        CStationPointGrid& grid = *sheet.PointsPage()->Grid();
        // Column 1 is the description; Tab commits it and moves on to the station in column 2.
        grid.EditCell(0, 1);
        QTest::keyClicks(grid.GetEditor(), "Skid");
        QTest::keyClick(grid.GetEditor(), Qt::Key_Tab);
        QTest::keyClicks(grid.GetEditor(), "3+12  6");
        grid.EndEditing();
        // Leaving for another page without a side is refused.
        sheet.Tabs()->setCurrentIndex(2);
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
        // The refusal opened the side list: the side is clicked, the distance typed.
        auto* sides = dynamic_cast<CGridCellList*>(grid.GetEditor());
        // ASSERT_NE returns without a value and so cannot be used in a lambda that returns one;
        // hence the expectation followed by an explicit return.
        EXPECT_NE(sides, nullptr);
        if (!sides)
            return IDCANCEL;
        QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(0)).center());
        QTest::keyClick(sides, Qt::Key_Tab);
        QTest::keyClicks(grid.GetEditor(), "4");
        // The distance is still in its editor here; leaving the page is what commits it.
        sheet.Tabs()->setCurrentIndex(1);
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 1);
        sheet.Tabs()->setCurrentIndex(0);
        SaveScreenshot(sheet, "CStationLineSheet");
        sheet.accept();
        sheet.hide();
        // The result is read back from the sheet, so an accept() that a page refused would count
        // as Cancel.
        return sheet.result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    QTest::mouseClick(EditButton(), Qt::LeftButton);
    EXPECT_EQ(tabs, (std::vector<std::string>{"Measurement Points", "Export", "Options", "Import"}));
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "Please select a direction for point 1");
    ASSERT_EQ(Line().Points().size(), 1u);
    // 3+12  6 at an increment of 100 is 3 * 100 + 12 feet 6 inches = 312.5 feet, or 31250 at 100
    // units a foot. The 4 feet on the left become +400.
    EXPECT_EQ(Line().Points()[0]->m_nStation, 31250);
    EXPECT_EQ(Line().Points()[0]->m_nDistance, 400);
    // Several page changes and the OK still add up to a single step.
    EXPECT_EQ(m_drawing->History().GetCount(), steps + 1);
    EXPECT_EQ(UndoText(), "Undo Edit Measurements");
    Command(kCmdIdUndo);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(CStationLineBarTest, WithTheDrawingGoneNothingHappens)
{
    const COLORREF shown = Shown();
    // The host was attached to the name "Drawing". After the renaming that name finds nothing,
    // while the object itself lives on and can still be inspected.
    m_drawing->SetName("Renamed");
    kCmdRecord layerColour(&m_context, "LINECOLOR");
    layerColour.m_nValue1 = kRed;
    // This time the line itself is coloured, so a bar that still reached the drawing would have
    // something new to show.
    ASSERT_EQ(m_drawing->ExecuteOnPath(layerColour, Path()), 1);
    const int steps = m_drawing->History().GetCount();
    // Sent straight to the bar and not through the host, to test the bar's own handling.
    m_bar->OnWndMessage(kMsgDrawingChanged, 0, 0);
    EXPECT_EQ(Shown(), shown);
    m_bar->ColorCombo()->setFocus();
    QTest::keyClick(m_bar->ColorCombo(), Qt::Key_Down);
    QTest::mouseClick(EditButton(), Qt::LeftButton);
    EXPECT_EQ(m_drawing->History().GetCount(), steps);
    EXPECT_TRUE(m_ui.dialogTitles.empty());
}

} // namespace
