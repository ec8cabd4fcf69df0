// The program's own picture: written as a 256-colour bitmap file, read back by the splash
// window and the About box with a palette from its colour table, and shown at its own
// size: the splash's inside is the picture, centred over the main window; the About box
// centres it above the version line.
#include "ContentTestSupport.h"
#include "content/ProgramPicture.h"
#include "common/shell/CAboutDlg.h"
#include "desktop/CSplashWnd.h"
#include "platform/ui/CDialogTemplate.h"
#include <QImageReader>
#include <QLabel>
#include <cstdlib>

namespace {

class ProgramPictureTest : public DesktopWorld
{
protected:
    void SetUp() override
    {
        m_path = m_world.user.File("splash256.bmp");
        ASSERT_TRUE(WriteProgramPicture(m_path));
    }
    std::string m_path;
};

TEST_F(ProgramPictureTest, WrittenWith256ColoursAndReadBackWithItsPalette)
{
    QImageReader reader(QString::fromStdString(m_path));
    EXPECT_EQ(reader.format().toStdString(), "bmp");
    const QImage read = reader.read();
    EXPECT_EQ(read.format(), QImage::Format_Indexed8);
    EXPECT_LE(read.colorCount(), 256);
    EXPECT_GT(read.colorCount(), 16) << "a picture, not a few flat colours";

    CProgramPicture picture(m_path);
    EXPECT_TRUE(picture.m_bLoaded);
    EXPECT_TRUE(picture.m_bPalette);
    EXPECT_TRUE(picture.CanPaint());
    EXPECT_EQ(picture.Size(), read.size());
    EXPECT_GT(picture.m_palette.GetEntryCount(), 16);
    EXPECT_EQ(picture.m_palette.GetVersion(), 0x300);

    // A true-colour file has no colour table: no palette, nothing painted.
    const std::string truecolour = m_world.user.File("true.bmp");
    ASSERT_TRUE(DrawProgramPicture().convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(truecolour)));
    CProgramPicture flat(truecolour);
    EXPECT_TRUE(flat.m_bLoaded);
    EXPECT_FALSE(flat.m_bPalette);
    EXPECT_FALSE(flat.CanPaint());
}

TEST_F(ProgramPictureTest, TheSplashAndTheAboutBoxShowIt)
{
    ASSERT_TRUE(Start({WriteDrawing("scene.qvd", {"Sketch"})}));
    QWidget* main = m_program->GetMainFrame();
    main->setGeometry(40, 40, 1000, 700);
    CSplashWnd splash(main, m_path);
    splash.show();
    QApplication::processEvents();
    const QImage drawn = DrawProgramPicture();
    EXPECT_EQ(splash.ClientRect().size(), drawn.size());
    EXPECT_LE(std::abs(splash.frameGeometry().center().x() - main->frameGeometry().center().x()), 1);
    EXPECT_LE(std::abs(splash.frameGeometry().center().y() - main->frameGeometry().center().y()), 1);
    const QImage shown = splash.grab().toImage().copy(splash.ClientRect());
    // The picture as drawn, within what 256 colours keep of it.
    int far = 0;
    for (int y = 0; y < drawn.height(); y += 3) {
        for (int x = 0; x < drawn.width(); x += 3) {
            const QColor a = drawn.pixelColor(x, y), b = shown.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60)
                ++far;
        }
    }
    EXPECT_LT(far, drawn.width() * drawn.height() / 9 / 50);
    SaveScreenshot(splash, "CSplashWnd_picture");

    CAboutDlg about(m_path, m_world.user.File("none"));
    about.show();
    QApplication::processEvents();
    const QRect picture = about.PictureRect();
    EXPECT_EQ(picture.size(), drawn.size());
    const QWidget* version = CDialogTemplate::GetDlgItem(about, CAboutDlg::IDC_VERSION);
    EXPECT_LE(std::abs(picture.center().x() - about.width() / 2), 1);
    EXPECT_LT(picture.bottom(), version->geometry().top());
    EXPECT_GE(picture.top(), 0);
    const QImage aboutShown = about.grab().toImage();
    EXPECT_EQ(aboutShown.pixelColor(picture.topLeft() + QPoint(drawn.width() / 2, drawn.height() - 10)).rgb() & 0xFFFFFF,
              shown.pixelColor(drawn.width() / 2, drawn.height() - 10).rgb() & 0xFFFFFF);
    SaveScreenshot(about, "CAboutDlg_picture");
}

} // namespace
