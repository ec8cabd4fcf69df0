// A process nobody sits at (a script host, the automation object, a print from the command
// line, a run without a display): every box, dialog, menu and file dialog of the Qt layer
// returns at once with its cancelling answer, a box's text and a dialog's title and texts
// on standard error, and no window is left open. The process decides it by itself on the
// offscreen platform (these tests' own), and a host's mark wins over that.
#include "platform/services/CMenu.h"
#include "platform/services/MessageSink.h"
#include "platform/services/NoOneToAnswer.h"
#include "platform/ui/QtBlockingUi.h"
#include "platform/ui/QtMessageSink.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPrinter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The process marked as one with nobody to answer while it lives; the mark before it
// comes back.
class NoOneToAnswerTest : public ::testing::Test
{
protected:
    void TearDown() override { SetAnswerer(m_before); }

    bool NoWindowShown() const
    {
        for (const QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                return false;
        return true;
    }

    Answerer m_before = SetAnswerer(Answerer::kNoOne);
};

} // namespace

TEST_F(NoOneToAnswerTest, TheOffscreenPlatformDecidesAndAHostsMarkWins)
{
    SetAnswerer(Answerer::kDecide);
    EXPECT_TRUE(NoOneToAnswer()) << "offscreen";
    SetAnswerer(Answerer::kSomeone);
    EXPECT_FALSE(NoOneToAnswer());
    SetAnswerer(Answerer::kNoOne);
    EXPECT_TRUE(NoOneToAnswer());
    EXPECT_EQ(SetAnswerer(Answerer::kSomeone), Answerer::kNoOne);
}

// Each kind of box as Escape would answer it, its text one line on standard error; the
// program-fault report is such a box.
TEST_F(NoOneToAnswerTest, ABoxSaysItsTextOnStandardErrorAndTakesItsCancellingAnswer)
{
    const struct
    {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDNO},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_RETRYCANCEL, IDCANCEL},
    };
    QtMessageSink sink;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        testing::internal::CaptureStderr();
        const int answer = sink.MessageBox("Divisor is 0 at common/context/Sdc.cpp 258", "Corvane Draw",
                                           c.type | MB_ICONQUESTION);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Divisor is 0 at common/context/Sdc.cpp 258\n");
        EXPECT_EQ(answer, c.answer);
        EXPECT_TRUE(NoWindowShown());
    }
    // The sink of a process without a user interface answers alike.
    IMessageSink* installed = SetMessageSink(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(AfxMessageBox("Save changes to Drawing1?", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(AfxMessageBox("Replace it?", MB_YESNO), IDNO);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Save changes to Drawing1?\nReplace it?\n");
    SetMessageSink(installed);
}

TEST_F(NoOneToAnswerTest, ADialogSaysItsTitleAndTextsAndIsCancelled)
{
    QDialog about;
    about.setWindowTitle("About Corvane Draw");
    auto* layout = new QVBoxLayout(&about);
    layout->addWidget(new QLabel("Corvane Draw\nVersion 2.0"));
    layout->addWidget(new QLabel("<b>Copyright</b> Halvorn"));
    bool rejected = false;
    QObject::connect(&about, &QDialog::rejected, [&rejected] { rejected = true; });
    QtBlockingUi ui;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ui.DoModal(about), IDCANCEL);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "About Corvane Draw: Corvane Draw Version 2.0: Copyright Halvorn\n");
    EXPECT_TRUE(rejected);
    EXPECT_TRUE(NoWindowShown());
}

// Menus, file, colour and print dialogs and drags: nothing chosen, nothing shown.
TEST_F(NoOneToAnswerTest, MenusAndTheSystemsDialogsChooseNothing)
{
    QtBlockingUi ui;
    CMenu menu;
    menu.AppendMenu(0, 101, "Zoom In");
    EXPECT_EQ(ui.TrackPopupMenu(menu, QPoint(10, 10), nullptr), 0u);
    std::string path = "scene.qvd";
    EXPECT_FALSE(ui.GetFileName(true, "Drawings (*.qvd)|*.qvd||", path, nullptr));
    EXPECT_EQ(path, "scene.qvd");
    COLORREF colour = 0x123456;
    EXPECT_FALSE(ui.ChooseColor(colour, nullptr));
    EXPECT_EQ(colour, 0x123456u);
    QPrinter printer;
    EXPECT_FALSE(ui.PrintDialog(printer, nullptr));
    EXPECT_FALSE(ui.PageSetupDialog(printer, nullptr));
    EXPECT_TRUE(NoWindowShown());
}
