#include "common/editor/kSpinnerWnd.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WindowTimers.h"
#include "platform/ui/WndMessages.h"
#include "Screenshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

enum : UINT { kUp = 1083, kDown = 1084 };

// The parent that steps the buddy: it logs the commands it is sent.
class SpinnerParent : public QWidget, public CWndMessageTarget
{
public:
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_COMMAND)
            commands.push_back(static_cast<UINT>(wParam));
        return 0;
    }
    std::vector<UINT> commands;
};

class kSpinnerWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = SetWindowTimers(&m_clock);
        SetSystemMetricForTesting(SM_CXVSCROLL, 16);
        SetSystemMetricForTesting(SM_CYHSCROLL, 17);
        m_parent.resize(200, 60);
        m_edit = new QLineEdit(&m_parent);
        m_edit->setGeometry(20, 20, 60, 14);
        m_spinner = new kSpinnerWnd;
        ASSERT_TRUE(m_spinner->CreateBeside(m_edit, &m_parent, 1082, 0, kUp, kDown, 0));
        m_parent.show();
    }
    void TearDown() override
    {
        delete m_spinner;
        SetWindowTimers(m_previous);
        SetSystemMetricForTesting(SM_CXVSCROLL, -1);
        SetSystemMetricForTesting(SM_CYHSCROLL, -1);
    }
    QPoint Up() const { return QPoint(m_spinner->width() / 2, 2); }
    QPoint Down() const { return QPoint(m_spinner->width() / 2, m_spinner->height() - 3); }

    ManualWindowTimers m_clock;
    WindowTimers* m_previous = nullptr;
    SpinnerParent m_parent;
    QLineEdit* m_edit = nullptr;
    kSpinnerWnd* m_spinner = nullptr;
};

} // namespace

TEST_F(kSpinnerWndTest, SitsBesideItsBuddyAtLeastAScrollBarHigh)
{
    // 14 pixels high, scroll bars 17: two more above and below, 18 in all.
    EXPECT_EQ(m_spinner->geometry(), QRect(80, 18, 16, 18));
    EXPECT_TRUE(kSpinnerWnd::IsWindowClassRegistered());

    // A label moves it 4 pixels right, whatever case its class is written in; the
    // parent's edges clip the growth.
    for (const char* name : {"Static", "static", "STATIC"}) {
        QLabel label("12", &m_parent);
        label.setProperty("windowClass", name);
        label.setGeometry(100, 1, 40, 14);
        kSpinnerWnd beside;
        ASSERT_TRUE(beside.CreateBeside(&label, &m_parent, 1085, 0, kUp, kDown, 0));
        EXPECT_EQ(beside.geometry(), QRect(144, 0, 16, 17)) << name;
    }
    kSpinnerWnd::UnregisterWindowClass();
    EXPECT_FALSE(kSpinnerWnd::IsWindowClassRegistered());
}

TEST_F(kSpinnerWndTest, APressSendsOnceAndHoldingRepeatsFromTheFourthTick)
{
    // Pressed and let go within 300 ms: one command.
    QTest::mousePress(m_spinner, Qt::LeftButton, {}, Up());
    EXPECT_TRUE(m_spinner->IsUpPressed());
    m_clock.Advance(300);
    QTest::mouseRelease(m_spinner, Qt::LeftButton, {}, Up());
    EXPECT_EQ(m_parent.commands, std::vector<UINT>{kUp});
    EXPECT_FALSE(m_spinner->IsRepeating());

    // Held for a second: at once, then every tick from the fourth on: 8 in all.
    m_parent.commands.clear();
    QTest::mousePress(m_spinner, Qt::LeftButton, {}, Down());
    m_clock.Advance(1000);
    QTest::mouseRelease(m_spinner, Qt::LeftButton, {}, Down());
    EXPECT_EQ(m_parent.commands, std::vector<UINT>(8, kDown));
    SaveScreenshot(m_parent, "kSpinnerWnd");
}

TEST_F(kSpinnerWndTest, SlidingIntoTheOtherHalfStopsTheRepeat)
{
    QTest::mousePress(m_spinner, Qt::LeftButton, {}, Up());
    m_clock.Advance(500); // two repeats
    QTest::mouseMove(m_spinner, Down());
    EXPECT_FALSE(m_spinner->IsRepeating());
    EXPECT_FALSE(m_spinner->IsUpPressed());
    EXPECT_FALSE(m_spinner->IsDownPressed());
    m_clock.Advance(1000);
    QTest::mouseRelease(m_spinner, Qt::LeftButton, {}, Down());
    // No switch of direction: up three times and nothing after.
    EXPECT_EQ(m_parent.commands, std::vector<UINT>(3, kUp));

    // Without a timer the press still sends its command, but nothing repeats or shows pressed.
    m_parent.commands.clear();
    m_clock.m_bAvailable = false;
    QTest::mousePress(m_spinner, Qt::LeftButton, {}, Down());
    EXPECT_FALSE(m_spinner->IsDownPressed());
    m_clock.Advance(1000);
    EXPECT_EQ(m_parent.commands, std::vector<UINT>{kDown});
}
