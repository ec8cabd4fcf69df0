#include "platform/services/NoOneToAnswer.h"
#include "TestMain.h"
#include "RunUserFolders.h"
#include "resources/ProgramResources.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdlib>

namespace {

// A test that presses a mouse button through the test tool and ends without releasing it
// leaves the button held for every test after it in the process (a press then meets a
// button already down). The button goes up between tests, on a scratch window.
class MouseButtonsUp : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const Qt::MouseButtons held = QTestPrivate::qtestMouseButtons;
        if (held == Qt::NoButton)
            return;
        QWidget scratch;
        scratch.resize(4, 4);
        scratch.show();
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (held.testFlag(button))
                QTest::mouseRelease(&scratch, button, Qt::NoModifier, QPoint(1, 1));
    }
};

} // namespace

// A test program of the platform's windows needs nothing more than the resources.
__attribute__((weak)) void InstallTestedLayers() {}

// Windows need a QApplication; tests never need a display.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const RunUserFolders userFolders;
    QApplication app(argc, argv);
    // The tests answer the windows' boxes themselves, with QTest's keys or scripted
    // answers: on the offscreen platform someone does answer here.
    SetAnswerer(Answerer::kSomeone);
    LoadProgramResources();
    InstallTestedLayers();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new MouseButtonsUp);
    return RUN_ALL_TESTS();
}
