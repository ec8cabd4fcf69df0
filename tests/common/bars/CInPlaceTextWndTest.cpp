#include "common/bars/CInPlaceTextWnd.h"

#include "common/application/CInPlaceTextDlg.h"
#include "common/application/UnitRatios.h"
#include "common/editor/kDrawingIntWnd.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/shapes/kCallout.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "platform/ui/WndMessages.h"
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"
#include "SettingsWorld.h"
#include "common/application/CommandIds.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// 1 in = 20 ft at 24 units a foot.
const kScale kBoxScene(kPaperInch, kWorldFoot, 20.0, 24);

// A drawing window inside a frame on the screen, showing a drawing with one callout
// ("Old") whose text box the tests open as the callout's command 40007 does; the blocking
// seam hands the open box to the test, which acts on it with QTest's input.
class CInPlaceTextWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_drawing = std::make_unique<kDrawing>("Drawing", kBoxScene, ModuleEnvironment());
        kLayer* layer = m_drawing->AddLayerByName("Layer");
        m_layerId = layer->GetId();
        m_calloutId = layer->AddShape(new kCallout(SPoint(-600, -300), SPoint(300, 200), "Old"), false);
        m_frame.setGeometry(120, 90, 520, 400);
        m_window = new kDrawingIntWnd(ModuleEnvironment());
        ASSERT_TRUE(m_window->Create(nullptr, "Drawing", 0, QRect(30, 20, 400, 300), &m_frame, 1));
        m_frame.show();
        m_window->GetContext()->SetDrawing(m_drawing.get());
        m_window->GetSdc().SetScale(m_drawing->GetScale(), 1.0);
        m_window->SetCurrentLayer("Layer");
        SendWndMessage(m_window, WM_COMMAND, kCmdIdZoomToFit, 0);
        QApplication::processEvents();
    }

    kCallout& Callout()
    {
        kIndexPath path{DWORD(m_layerId), DWORD(m_calloutId)};
        return dynamic_cast<kCallout&>(*m_drawing->FindByPath(path, 0, 2));
    }
    // Command 40007 to the window with the callout selected; the test acts on the open box,
    // whose closing code the seam hands back.
    void OpenBox(const std::function<void(CInPlaceTextWnd&)>& act)
    {
        m_ui.dialogs.push_back([this, act](QDialog& dialog) {
            auto& box = dynamic_cast<CInPlaceTextWnd&>(dialog);
            box.show();
            QApplication::processEvents();
            m_opened = box.geometry();
            act(box);
            const bool open = box.isVisible();
            box.hide();
            return open ? 0 : box.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        });
        // The command as the callout posts it to the window after its creation.
        kIndexPath path{DWORD(m_layerId), DWORD(m_calloutId)};
        m_drawing->SelectByPath(path, *m_window->GetContext());
        SendWndMessage(m_window, WM_COMMAND, kCmdIdEnterValues, 0);
    }
    // "SETCALLOUTTEXT" on the callout, as its bar sends it.
    void SetText(const std::string& text)
    {
        kCmdRecord record(m_window->GetContext(), "SETCALLOUTTEXT");
        record.m_strArg2 = text;
        kIndexPath path{DWORD(m_layerId), DWORD(m_calloutId)};
        m_drawing->ExecuteOnPath(record, path);
    }
    // The screen point the callout's frame centre is shown at.
    QPoint FrameCentreOnScreen()
    {
        SPoint centre = Callout().Frame().GetCentre();
        m_window->GetSdc().LPtoDP(centre);
        return m_window->viewport()->mapToGlobal(QPoint(centre.x, centre.y));
    }
    // A click of the left button at a point of the drawing window, through the window
    // system as a user's would come.
    void ClickOnDrawing(const QPoint& client)
    {
        QWindow* window = m_frame.windowHandle();
        const QPoint at = window->mapFromGlobal(m_window->viewport()->mapToGlobal(client));
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
    }

    ScreenAt96Dpi m_screen;
    SettingsWorld m_settings;
    ScriptedBlockingUi m_ui;
    std::unique_ptr<kDrawing> m_drawing;
    QWidget m_frame;
    kDrawingIntWnd* m_window = nullptr;
    int m_layerId = 0;
    int m_calloutId = 0;
    QRect m_opened;
};

TEST_F(CInPlaceTextWndTest, AClickOutsideCommitsAsEnterDoes)
{
    const struct {
        const char* how;
        std::function<void(CInPlaceTextWnd&)> end;
    } cases[] = {
        {"Enter", [](CInPlaceTextWnd& box) { QTest::keyClick(box.Edit(), Qt::Key_Return); }},
        {"a click outside", [this](CInPlaceTextWnd&) { ClickOnDrawing(QPoint(10, 10)); }},
        // The pointer went to another application: the popup is closed from outside.
        {"closing", [](CInPlaceTextWnd& box) { box.close(); }},
    };
    bool pictured = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        SetText("Old");
        std::string shown;
        OpenBox([&](CInPlaceTextWnd& box) {
            ASSERT_NE(box.Edit(), nullptr);
            shown = box.Edit()->text().toStdString();
            EXPECT_TRUE(box.Edit()->hasFocus());
            QTest::keyClicks(box.Edit(), "Skid");
            if (!pictured)
                pictured = SaveScreenshot(box, "in_place_text_box");
            c.end(box);
            EXPECT_FALSE(box.isVisible());
        });
        EXPECT_EQ(m_ui.dialogTitles.size(), 1u);
        m_ui.dialogTitles.clear();
        EXPECT_EQ(shown, "Old");
        EXPECT_EQ(Callout().Text(), "Skid");
    }
    EXPECT_TRUE(pictured);
}

TEST_F(CInPlaceTextWndTest, EscKeepsTheCalloutsText)
{
    OpenBox([](CInPlaceTextWnd& box) {
        QTest::keyClicks(box.Edit(), "Skid");
        QTest::keyClick(box.Edit(), Qt::Key_Escape);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.result(), QDialog::Rejected);
    });
    EXPECT_EQ(Callout().Text(), "Old");
}

TEST_F(CInPlaceTextWndTest, AReleaseInsideDoesNothing)
{
    OpenBox([](CInPlaceTextWnd& box) {
        QTest::keyClicks(box.Edit(), "Skid");
        // On the edit field and on the box's own border, through the window system.
        QWindow* window = box.windowHandle();
        ASSERT_NE(window, nullptr);
        for (const QPoint& at : {QPoint(box.width() / 2, box.height() / 2), QPoint(box.width() - 1, box.height() - 1)}) {
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            EXPECT_TRUE(box.isVisible()) << at.x();
        }
        QTest::keyClick(box.Edit(), Qt::Key_Enter);
    });
    EXPECT_EQ(Callout().Text(), "Skid");
}

TEST_F(CInPlaceTextWndTest, TheClientAreaIsCentredOnThePointWhereverTheWindowIs)
{
    for (const QPoint& frameAt : {QPoint(120, 90), QPoint(610, 333), QPoint(0, 0)}) {
        SCOPED_TRACE(frameAt.x());
        m_frame.move(frameAt);
        QApplication::processEvents();
        const QPoint centre = FrameCentreOnScreen();
        OpenBox([](CInPlaceTextWnd& box) { QTest::keyClick(box.Edit(), Qt::Key_Escape); });
        ASSERT_FALSE(m_opened.isEmpty());
        EXPECT_EQ(m_opened.topLeft(), centre - QPoint(m_opened.width() / 2, m_opened.height() / 2));
    }
}

} // namespace
