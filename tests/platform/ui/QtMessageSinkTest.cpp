// The program's message boxes: a box with a short text is still wide enough for its whole
// title, which a window manager would otherwise cut to its first letter ("C...").
#include "platform/ui/QtMessageSink.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "Screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QDialog>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

TEST(QtMessageSink, AShortMessageLeavesRoomForItsWholeTitle)
{
    ScriptedBlockingUi ui;
    QtMessageSink sink;
    int titleRoom = 0;
    int width = 0;
    ui.dialogs.push_back([&](QDialog& box) {
        box.show();
        QApplication::processEvents();
        width = box.width();
        titleRoom = QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle());
#ifdef CORVANE_SCREENSHOT_DIR
        SaveScreenshot(box, "QtMessageSink-short");
#endif
        return IDOK;
    });
    EXPECT_EQ(sink.MessageBox("Print Complete", "A title longer than its text, as a program's name is", MB_OK), IDOK);
    ASSERT_GT(titleRoom, 0);
    // The title and the title bar's icon and three buttons.
    EXPECT_GE(width, titleRoom + 100);
}

// Ctrl+C in the box puts its title and text on the clipboard, which is put back after.
TEST(QtMessageSink, CtrlCCopiesTheTitleAndTheText)
{
    const QString before = QGuiApplication::clipboard()->text();
    ScriptedBlockingUi ui;
    QtMessageSink sink;
    QString copied;
    ui.dialogs.push_back([&](QDialog& box) {
        box.show();
        QApplication::processEvents();
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
        return IDNO;
    });
    EXPECT_EQ(sink.MessageBox("The drawing has gone.\nSave a copy?", "Corvane Draw", MB_YESNO), IDNO);
    QGuiApplication::clipboard()->setText(before);
    EXPECT_EQ(copied, "Corvane Draw\nThe drawing has gone.\nSave a copy?");
}

} // namespace
