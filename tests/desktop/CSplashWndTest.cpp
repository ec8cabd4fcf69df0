// The splash window and the About box in the program: the splash shows over the main
// window at the end of start-up and idle processing takes it away after its time (sooner
// after a click or a key, later after a start by the shell's data exchange); a start for
// embedding, for automation or for printing shows none. About shows the version.
#include "DesktopTestSupport.h"
#include "ScopedEnv.h"
#include "common/shell/CAboutDlg.h"
#include "desktop/CSplashWnd.h"
#include "common/editor/CStaticLink.h"
#include "platform/profile/AppProfile.h"
#include "platform/ui/CCommandRouter.h"
#include "platform/ui/CDialogTemplate.h"
#include "common/application/CommandIds.h"
#include <QLabel>
#include <QTest>
#include <cstdlib>

namespace {

class CSplashWndTest : public DesktopWorld
{
protected:
    CSplashWndTest()
    {
        // A clock the test moves.
        m_program->SetTickSource([this] { return m_now; });
    }
    // Idle processing at the time.
    void IdleAt(DWORD now)
    {
        m_now = now;
        m_program->OnIdle();
    }
    DWORD m_now = 100000;
};

TEST_F(CSplashWndTest, ShowsOverTheMainWindowForItsTime)
{
    ASSERT_TRUE(Start({WriteDrawing("scene.qvd", {"Sketch"})}));
    CSplashWnd* splash = m_program->GetSplashWnd();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(m_program->GetSplashTick(), 100000u);
    // No picture beside the test program: the empty box of 360 x 180 inside its border.
    EXPECT_FALSE(splash->GetPicture().CanPaint());
    EXPECT_EQ(splash->ClientRect().size(), QSize(360, 180));
    // Over the main window wherever it goes while it is shown.
    m_program->GetMainFrame()->showNormal();
    m_program->GetMainFrame()->setGeometry(100, 80, 900, 600);
    QApplication::processEvents();
    const QRect main = m_program->GetMainFrame()->frameGeometry();
    EXPECT_LE(std::abs(splash->frameGeometry().center().x() - main.center().x()), 1);
    EXPECT_LE(std::abs(splash->frameGeometry().center().y() - main.center().y()), 1);
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);

    EXPECT_TRUE(m_program->OnIdle());
    IdleAt(101499);
    EXPECT_NE(m_program->GetSplashWnd(), nullptr);
    IdleAt(101500);
    EXPECT_EQ(m_program->GetSplashWnd(), nullptr);
    EXPECT_FALSE(m_program->OnIdle());
}

// Started with no file, the new drawing's template chooser opens once the splash is gone,
// never under it.
TEST_F(CSplashWndTest, ANewDrawingsTemplateChooserWaitsForTheSplash)
{
    bool chooserSeen = false;
    bool splashOverIt = false;
    m_ui.standingDialogs["New Drawing"] = [&](QDialog&) {
        chooserSeen = true;
        for (QWidget* window : QApplication::topLevelWidgets())
            splashOverIt = splashOverIt || (dynamic_cast<CSplashWnd*>(window) && window->isVisible());
        return IDCANCEL;
    };
    ASSERT_TRUE(Start({}));
    ASSERT_NE(m_program->GetSplashWnd(), nullptr);
    EXPECT_FALSE(chooserSeen);
    IdleAt(101500);
    EXPECT_EQ(m_program->GetSplashWnd(), nullptr);
    EXPECT_TRUE(chooserSeen);
    EXPECT_FALSE(splashOverIt);
}

TEST_F(CSplashWndTest, AClickOrAKeyTakesItAwaySooner)
{
    ASSERT_TRUE(Start({WriteDrawing("scene.qvd", {"Sketch"})}));
    ASSERT_NE(m_program->GetSplashWnd(), nullptr);
    QTest::mouseClick(m_program->GetMainFrame(), Qt::LeftButton);
    EXPECT_EQ(m_program->GetSplashTick(), 100000u - 1500u);
    IdleAt(100000);
    EXPECT_EQ(m_program->GetSplashWnd(), nullptr);

    // A key, on a second program.
    m_program.reset();
    m_program = std::make_unique<CDesktopProgram>(kEnvironment::Module());
    m_program->SetTickSource([this] { return m_now; });
    m_now = 200000;
    ASSERT_TRUE(Start({}));
    ASSERT_NE(m_program->GetSplashWnd(), nullptr);
    QTest::keyClick(m_program->GetMainFrame(), Qt::Key_Shift);
    IdleAt(200000);
    EXPECT_EQ(m_program->GetSplashWnd(), nullptr);
}

TEST_F(CSplashWndTest, AStartByTheShellsDataExchangeKeepsItLonger)
{
    ASSERT_TRUE(Start({"/dde"}));
    ASSERT_NE(m_program->GetSplashWnd(), nullptr);
    IdleAt(101500);
    EXPECT_NE(m_program->GetSplashWnd(), nullptr);
    IdleAt(114999);
    EXPECT_NE(m_program->GetSplashWnd(), nullptr);
    IdleAt(115000);
    EXPECT_EQ(m_program->GetSplashWnd(), nullptr);
}

TEST_F(CSplashWndTest, NoneForEmbeddingAutomationOrPrinting)
{
    const std::string scene = WriteDrawing("scene.qvd", {"Sketch"});
    // Without a session bus: a start for embedding serves nothing and ends.
    ScopedEnv noBus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
    const std::vector<std::vector<std::string>> lines = {{"/Embedding"}, {"-Automation"}, {"/p", scene}};
    for (const auto& line : lines) {
        m_program.reset();
        m_program = std::make_unique<CDesktopProgram>(kEnvironment::Module());
        m_program->SetTickSource([this] { return m_now; });
        Start(line);
        EXPECT_EQ(m_program->GetSplashWnd(), nullptr) << line.front();
        for (QWidget* window : QApplication::topLevelWidgets())
            EXPECT_FALSE(dynamic_cast<CSplashWnd*>(window) && window->isVisible()) << line.front();
    }
}

// Help > About: the box with the program's version and the link.
TEST_F(CSplashWndTest, AboutShowsTheVersion)
{
    ASSERT_TRUE(Start({WriteDrawing("scene.qvd", {"Sketch"})}));
    std::string version, link;
    m_ui.dialogs.push_back([&](QDialog& dialog) {
        EXPECT_NE(dynamic_cast<CAboutDlg*>(&dialog), nullptr);
        EXPECT_EQ(dialog.parentWidget(), nullptr);
        auto* label = qobject_cast<QLabel*>(CDialogTemplate::GetDlgItem(dialog, CAboutDlg::IDC_VERSION));
        version = label ? label->text().toStdString() : "";
        auto* about = dynamic_cast<CAboutDlg*>(&dialog);
        link = about && about->GetLink() ? about->GetLink()->text().toStdString() : "";
        return IDOK;
    });
    CCommandRouter& router = m_program->GetMainFrame()->GetRouter();
    router.UpdateActions();
    ASSERT_TRUE(router.Action(kCmdIdAbout)->isEnabled());
    router.Action(kCmdIdAbout)->trigger();
    ASSERT_EQ(m_ui.dialogTitles.size(), 1u);
    EXPECT_EQ(m_ui.dialogTitles[0], "About Corvane Draw");
    EXPECT_EQ(version, "Version " + std::to_string(ProgramVersionMajor()) + ".0.0.0");
    EXPECT_EQ(link.rfind("https://", 0), 0u) << link;

    // A file without a version: the template's text stays.
    CAboutDlg other(m_world.user.File("none.bmp"), m_world.user.File("none"));
    auto* label = qobject_cast<QLabel*>(CDialogTemplate::GetDlgItem(other, CAboutDlg::IDC_VERSION));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), CAboutDlg::kNoVersion);
    EXPECT_FALSE(other.GetPicture().m_bLoaded);
}

} // namespace
