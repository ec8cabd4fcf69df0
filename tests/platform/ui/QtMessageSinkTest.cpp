// The program's message boxes: a box with a short text is still wide enough for its whole
// title, which a window manager would otherwise cut to its first letter ("C..."); Escape
// gives the cancelling answer where the box has one.
#include "platform/ui/QtMessageSink.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "Screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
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

// Escape answers Cancel, or OK where it stands alone, whichever button is the default; a
// box without a cancelling answer stays open (to Escape and to its close button alike) and
// still takes a button.
TEST(QtMessageSink, EscapeGivesTheCancellingAnswerWhereThereIsOne)
{
    const struct
    {
        const char* what;
        UINT type;
        int escape; // 0: the box stays open
    } cases[] = {
        {"OK", MB_OK, IDOK},
        {"OK, Cancel", MB_OKCANCEL, IDCANCEL},
        {"Yes, No, Cancel", MB_YESNOCANCEL, IDCANCEL},
        {"Yes, No (default), Cancel", MB_YESNOCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {"Retry, Cancel", MB_RETRYCANCEL, IDCANCEL},
        {"Yes, No", MB_YESNO, 0},
        {"Abort, Retry, Ignore", MB_ABORTRETRYIGNORE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedBlockingUi ui;
        QtMessageSink sink;
        bool open = false;
        bool openAfterClose = false;
        QAbstractButton* clicked = nullptr;
        ui.dialogs.push_back([&](QDialog& dialog) {
            auto& box = static_cast<QMessageBox&>(dialog);
            box.show();
            QApplication::processEvents();
            QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Escape);
            open = box.isVisible();
            clicked = box.clickedButton();
            if (open) {
                box.close();
                openAfterClose = box.isVisible();
                // The user answers with the first button.
                box.buttons().front()->click();
            }
            return 0;
        });
        const int answer = sink.MessageBox("Save changes to Drawing1?", "Corvane Draw", c.type | MB_ICONQUESTION);
        if (c.escape != 0) {
            EXPECT_FALSE(open);
            EXPECT_EQ(answer, c.escape);
        } else {
            EXPECT_TRUE(open);
            EXPECT_TRUE(openAfterClose);
            EXPECT_EQ(clicked, nullptr);
            EXPECT_EQ(answer, c.type == MB_YESNO ? IDYES : IDABORT);
        }
    }
}

} // namespace
