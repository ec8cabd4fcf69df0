/*
 * Drives the leg length dialog as a user would, with arrow keys, typed lengths and clicks on OK.
 * The test queues a function first; DoModal then runs it with the open window, and the code the
 * function returns becomes DoModal's result. Inside it, a refused OK has to leave the window
 * usable, since the same window then takes the lengths that pass. The legs are read from the
 * dialog object only after DoModal returns, in the scale's logical units, 24 to a foot.
 */
#include "common/bars/CLegLengthWnd.h"

#include "common/application/UnitRatios.h"
#include "common/bars/CUpDownSpin.h"
#include "common/measure/CLegLengthDlg.h"
#include "platform/services/MessageSink.h"
#include "platform/services/StringTable.h"
#include "platform/ui/CDialogTemplate.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"
#include "SettingsWorld.h"
#include "tests/support/common/application/TestEnvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// 1 in = 20 ft at 24 units a foot.
const kScale kLegScene(kPaperInch, kWorldFoot, 20.0, 24);

} // namespace

// The dialog of a point over a 10-ft baseline with legs of 6' 8", run through the bars'
// services; the blocking seam hands the open window to the test.
class CLegLengthWndTest : public ::testing::Test
{
protected:
    QLineEdit* Edit(CLegLengthWnd& wnd, UINT id)
    {
        return qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(wnd, id));
    }
    std::string Text(CLegLengthWnd& wnd, UINT id) { return Edit(wnd, id)->text().toStdString(); }
    void Type(CLegLengthWnd& wnd, UINT id, const char* text)
    {
        // Selecting the whole text first makes the typed keys replace it; otherwise they would be
        // added to the length already shown.
        QLineEdit* edit = Edit(wnd, id);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void ClickOk(CLegLengthWnd& wnd)
    {
        QTest::mouseClick(qobject_cast<QPushButton*>(CDialogTemplate::GetDlgItem(wnd, IDOK)), Qt::LeftButton);
        QApplication::processEvents();
    }

    ScreenAt96Dpi m_screen;
    SettingsWorld m_settings;
    ScriptedBlockingUi m_ui;
    TestEnvironment m_environment;
    // Members are built in the order they are declared, so the environment must stay above this
    // reference, which is taken from it.
    MessageRecorder& m_messages = m_environment.RecordMessages();
};

TEST_F(CLegLengthWndTest, ArrowsStepAndOkChecks)
{
    // At 24 units a foot, legs of 160 are 6.667 ft, or 6' 8", and the baseline from 0 to 240 is 10
    // ft.
    CLegLengthDlg dlg(kLegScene, 160, 160, SPoint(0, 0), SPoint(240, 0), 4, m_environment);
    bool pictured = false;
    m_ui.dialogs.push_back([&](QDialog& dialog) {
        auto& wnd = dynamic_cast<CLegLengthWnd&>(dialog);
        wnd.show();
        QApplication::processEvents();
        EXPECT_EQ(wnd.windowTitle().toStdString(), "Leg Length");
        EXPECT_EQ(Text(wnd, CLegLengthDlg::IDC_LEG_A), "6' 8\"");
        // The up arrow key on leg A's spin steps a tenth of a foot; the spin stays put.
        QScrollBar* spin = wnd.Spin(true);
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_Up);
        EXPECT_EQ(Text(wnd, CLegLengthDlg::IDC_LEG_A),
                  kLegScene.FormatLengthForUser(kLegScene.WorldToLogical(160 / 24.0 + 0.1), m_environment.Settings()));
        EXPECT_EQ(spin->value(), 1);
        wnd.Spin(false)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(Text(wnd, CLegLengthDlg::IDC_LEG_B),
                  kLegScene.FormatLengthForUser(kLegScene.WorldToLogical(160 / 24.0 - 0.1), m_environment.Settings()));
        // Refused: the message, the window open, the texts as typed.
        Type(wnd, CLegLengthDlg::IDC_LEG_A, "1 ft");
        // Legs of 1 ft and 2 ft reach 3 ft together, short of the 10-ft baseline, so they can't
        // meet in a point. The later 6 ft and 7 ft make 13 ft and can.
        Type(wnd, CLegLengthDlg::IDC_LEG_B, "2 ft");
        ClickOk(wnd);
        EXPECT_TRUE(wnd.isVisible());
        EXPECT_EQ(m_messages.messages.size(), 1u);
        EXPECT_EQ(m_messages.messages.back().text, LoadString(145));
        EXPECT_EQ(Text(wnd, CLegLengthDlg::IDC_LEG_B), "2 ft");
        Type(wnd, CLegLengthDlg::IDC_LEG_A, "6 ft");
        Type(wnd, CLegLengthDlg::IDC_LEG_B, "7 ft");
        pictured = SaveScreenshot(wnd, "leg_length_dialog");
        ClickOk(wnd);
        // Visibility is read before hide, which would make each outcome look closed. A window
        // still open returns 0, so the IDOK check on DoModal fails.
        const bool open = wnd.isVisible();
        wnd.hide();
        return open ? 0 : wnd.result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(pictured);
    // 6 ft × 24 = 144 and 7 ft × 24 = 168.
    EXPECT_EQ(dlg.GetLegA(), 144);
    EXPECT_EQ(dlg.GetLegB(), 168);
}
