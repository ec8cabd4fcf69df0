// The point dialog: the point's coordinates shown, typed values taken back on OK, a text
// that is no whole number (or lies outside the 32-bit range) refused with the standard
// prompt while the dialog stays open; Cancel leaves the point.
#include "common/application/CPointPositionDlg.h"
#include "common/application/kEnvironment.h"
#include "common/bars/CPointPositionWnd.h"
#include "common/geometry/SPoint.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The cast gives null for a control that is not a line edit, and callers use the result at once,
// so the id must name an edit field.
QLineEdit* Field(QDialog& dialog, UINT id)
{
    return qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, id));
}

// Sends key events instead of calling setText, so the text passes through the field's own input
// handling as a user's typing would.
void Retype(QLineEdit* field, const char* text)
{
    field->setFocus();
    field->selectAll();
    // Typing nothing over the selection would keep it: the user deletes it.
    if (*text == '\0')
        QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

TEST(CPointPositionWnd, TypedCoordinatesComeBackOnOkAndBadOnesAreRefused)
{
    ScreenAt96Dpi screen;
    ScriptedBlockingUi ui;
    RecordingMessageSink messages;
    // Refused rows expect the starting point (300, -40) back whole. In the last row y reads as 1,
    // yet the point must keep -40, because one bad field holds back the good one too.
    const struct
    {
        const char* x;
        const char* y;
        bool accepted;
        SPoint result;
    } cases[] = {
        {"-120", "4500", true, SPoint(-120, 4500)},
        {"2147483647", "-2147483648", true, SPoint(2147483647, -2147483648)},
        {"12.5", "0", false, SPoint(300, -40)},
        {"300", "99999999999", false, SPoint(300, -40)},
        {"", "1", false, SPoint(300, -40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.x) + ", " + c.y);
        // Cleared for each row, so the count of one below is this row's prompt alone.
        messages.messages.clear();
        SPoint point(300, -40);
        std::string shownX, shownY;
        bool stayedOpen = false;
        ui.dialogs.push_back([&](QDialog& dialog) {
            // The dialog has to be visible before accept(), since isVisible() is what later tells
            // a refused OK from one that closed it.
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            shownX = Field(dialog, CPointPositionDlg::IDC_POINT_X)->text().toStdString();
            shownY = Field(dialog, CPointPositionDlg::IDC_POINT_Y)->text().toStdString();
            Retype(Field(dialog, CPointPositionDlg::IDC_POINT_X), c.x);
            Retype(Field(dialog, CPointPositionDlg::IDC_POINT_Y), c.y);
            SaveScreenshot(dialog, "CPointPositionWnd");
            dialog.accept();
            if (dialog.isVisible()) {
                // A refused accept() leaves the dialog up. It is then rejected, so that the result
                // returned is a cancel and the loop can go on.
                stayedOpen = true;
                dialog.reject();
            }
            return dialog.result();
        });
        EXPECT_EQ(EditInDialog(kEnvironment::Module(), point), c.accepted);
        EXPECT_EQ(ui.dialogTitles.back(), "Point Position");
        EXPECT_EQ(shownX, "300");
        EXPECT_EQ(shownY, "-40");
        EXPECT_EQ(point, c.result);
        EXPECT_EQ(stayedOpen, !c.accepted);
        if (!c.accepted) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].text, CDataExchange::kPromptInteger);
        }
    }
    // Cancel keeps the point.
    SPoint point(7, 8);
    // The 9 typed over the 7 must be dropped when the dialog ends with IDCANCEL.
    ui.dialogs.push_back([](QDialog& dialog) {
        Retype(Field(dialog, CPointPositionDlg::IDC_POINT_X), "9");
        return int(IDCANCEL);
    });
    EXPECT_FALSE(EditInDialog(kEnvironment::Module(), point));
    EXPECT_EQ(point, SPoint(7, 8));
}

} // namespace
