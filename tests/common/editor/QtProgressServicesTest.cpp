/*
 * Drives progress dialogs through the Qt services that give them their windows, and checks what a
 * user would see and be able to click. The fixture hands its services to the environment, each
 * dialog is built on that environment, and the services are then asked for the dialog's real
 * window and its count of percent writes. Both tests follow create, step, destroy, since the owner
 * and the other windows get their input back only at the end.
 */
#include "common/editor/QtProgressServices.h"
#include "common/application/CProgressDlg.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDialogTemplate.h"
#include "platform/ui/CWndHandle.h"
#include "Screenshot.h"
#include "tests/support/common/application/TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class QtProgressServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_environment.SetProgress(&m_services);
        m_owner.resize(300, 200);
        m_owner.show();
    }
    // Call it only between Create and DestroyWindow: the window is dereferenced unchecked, and the
    // services return null for it once it is destroyed.
    QString Percent(const CProgressDlg& dlg)
    {
        return qobject_cast<QLabel*>(CDialogTemplate::GetDlgItem(*m_services.Window(dlg), CProgressDlg::IDC_PERCENT))
            ->text();
    }

    // Declared before the environment that receives its address, so it is destroyed after it.
    QtProgressServices m_services;
    TestEnvironment m_environment;
    QWidget m_owner;
};

} // namespace

TEST_F(QtProgressServicesTest, ShowsThePercentOnceAPositionAndKeepsTheOwnerDisabledUntilTheEnd)
{
    CProgressDlg dlg(m_environment, 0);
    ASSERT_TRUE(dlg.Create(ToCWnd(&m_owner)));
    QDialog* window = m_services.Window(dlg);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "Processing...");
    EXPECT_FALSE(m_owner.isEnabled());
    dlg.SetPos(100);
    EXPECT_EQ(Percent(dlg), "100%");
    // Counted after the first write, so that only a write caused by the repeated position can
    // change it.
    const int writes = m_services.PercentWrites(dlg);
    dlg.SetPos(100);
    EXPECT_EQ(m_services.PercentWrites(dlg), writes); // nothing rewritten
    // Beyond the end the true share shows, not its remainder.
    dlg.SetPos(150);
    // A remainder by 100 would read 50% here.
    EXPECT_EQ(Percent(dlg), "150%");
    dlg.SetPos(40);
    auto* bar = window->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 40);
    SaveScreenshot(*window, "CProgressDlg_40");

    // Cancel raises the flag and the dialog stays.
    auto* cancel = qobject_cast<QPushButton*>(CDialogTemplate::GetDlgItem(*window, IDCANCEL));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(dlg.m_bCancelled);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(m_services.Window(dlg), window);
    dlg.DestroyWindow();
    EXPECT_EQ(m_services.Window(dlg), nullptr);
    EXPECT_TRUE(m_owner.isEnabled());

    // An owner that was disabled before stays so.
    m_owner.setEnabled(false);
    CProgressDlg again(m_environment, 165);
    ASSERT_TRUE(again.Create(ToCWnd(&m_owner)));
    again.DestroyWindow();
    EXPECT_FALSE(m_owner.isEnabled());
}

TEST_F(QtProgressServicesTest, InputToOtherWindowsWaitsWhileTheStepRuns)
{
    // A second window of the program: a click on it during an update does not reach it.
    QPushButton other("Other");
    // At 80 by 30 the clicks at (40, 15) land in the middle of the button.
    other.resize(80, 30);
    other.show();
    int clicks = 0;
    QObject::connect(&other, &QPushButton::clicked, [&] { ++clicks; });
    CProgressDlg dlg(m_environment, 0);
    ASSERT_TRUE(dlg.Create(ToCWnd(&m_owner)));
    // Through the window system, as a user's click comes.
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, QPoint(40, 15));
    dlg.StepIt();
    EXPECT_EQ(clicks, 0);
    dlg.DestroyWindow();
    // The same click now arrives, so the zero above was the dialog's doing. A total of 1, not 2,
    // also shows that the earlier click was dropped and not delivered late.
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, QPoint(40, 15));
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}
