// The line width dialog: widths typed as lengths with units, read by the kind (line widths
// in inches or centimetres, street widths in feet or metres), stepped by its spinner, and
// refused on OK with the kind's message when they do not read.
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/application/kSettings.h"
#include "common/bars/CLineWidthDlg.h"
#include "common/editor/kSpinnerWnd.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDialogTemplate.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "ScreenAt96Dpi.h"
#include "ServicesWorld.h"
#include "Screenshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// 100 logical units a foot.
const kScale kFeet(kPaperInch, kWorldFoot, 10.0, 100);

enum class Act { Up, Down, Ok };

struct Case
{
    int kind;
    bool metric;
    const char* typed;
    Act act;
    // What the field shows afterwards; the width read on OK (-1: the dialog stays open).
    const char* shown;
    int width;
    // The message OK shows, or "".
    const char* message;
};

const char* const kStreetMessage = "Please enter the width using this form:\n12 ft\nor\n13.6 ft\nor\n3.2 m";
const char* const kLineMessage = "Please enter the width using this form:\n4 in\nor\n7 cm";

class CLineWidthDlgTest : public ::testing::Test
{
protected:
    ScreenAt96Dpi m_screen;
    // The unit setting each case writes stays with the test's own store.
    ServicesWorld m_settings;
    MessageRecorder& m_messages = m_settings.Environment().RecordMessages();
    ScriptedBlockingUi m_ui;
};

QLineEdit* Field(QDialog& dialog)
{
    return qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, CLineWidthDlg::IDC_WIDTH));
}

// A click on the upper or lower half of the spinner.
void ClickSpinner(kSpinnerWnd& spinner, bool up)
{
    const QPoint at(spinner.width() / 2, up ? spinner.height() / 4 : spinner.height() * 3 / 4);
    QTest::mousePress(&spinner, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&spinner, Qt::LeftButton, {}, at);
}

TEST_F(CLineWidthDlgTest, WidthsReadAndStepByKind)
{
    const Case cases[] = {
        // Street widths step by whole feet.
        {1, false, "10.5 ft", Act::Up, "11'", 1100, ""},
        {1, false, "10.5 ft", Act::Down, "10'", 1000, ""},
        {1, false, "10 ft", Act::Down, "9'", 900, ""},
        // Line widths in feet step by an inch.
        {0, false, "0.5 ft", Act::Up, "7\"", 58, ""},
        // Bare numbers in the kind's unit, not the drawing's.
        {0, false, "12", Act::Ok, "12", 100, ""},
        {1, false, "12", Act::Ok, "12", 1200, ""},
        {0, true, "2", Act::Ok, "2", 7, ""},
        {1, true, "3", Act::Ok, "3", 984, ""},
        // Never below 0; OK with 0 still closes.
        {0, false, "0 in", Act::Down, "0\"", 0, ""},
        {1, false, "0 ft", Act::Down, "0\"", 0, ""},
        // What does not read: the spinner ignores it, OK names the form.
        {0, false, "", Act::Up, "", -1, kLineMessage},
        {0, false, "1e999 in", Act::Down, "1e999 in", -1, kLineMessage},
        {1, true, "1e999 m", Act::Ok, "1e999 m", -1, kStreetMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " kind " + std::to_string(c.kind) + (c.metric ? " metric" : " US"));
        m_settings.Store().WriteInt("WorldSettings", "UnitType", c.metric ? 1 : 0);
        m_messages.messages.clear();
        CLineWidthDlg dialog(kFeet, 300, 400, c.kind, "Line Width", m_settings.Environment());
        EXPECT_EQ(dialog.GetDefaultUnit(), c.kind == 1 ? (c.metric ? 3 : 2) : (c.metric ? 5 : 4));
        dialog.m_strWidth = c.typed;
        int width = -2;
        m_ui.dialogs.push_back([&](QDialog& shown) {
            dialog.show();
            EXPECT_EQ(Field(shown)->text().toStdString(), c.typed);
            if (c.act != Act::Ok) {
                ClickSpinner(*dialog.Spinner(), c.act == Act::Up);
                EXPECT_EQ(Field(shown)->text().toStdString(), c.shown);
            }
            QTest::mouseClick(qobject_cast<QPushButton*>(CDialogTemplate::GetDlgItem(shown, IDOK)), Qt::LeftButton);
            const bool closed = shown.result() == QDialog::Accepted;
            shown.hide();
            if (closed)
                width = dialog.GetWidth();
            return closed ? IDOK : IDCANCEL;
        });
        const int result = dialog.DoModal();
        EXPECT_EQ(result, c.width >= 0 ? IDOK : IDCANCEL);
        EXPECT_EQ(width, c.width >= 0 ? c.width : -2);
        if (*c.message) {
            ASSERT_EQ(m_messages.messages.size(), 1u);
            EXPECT_EQ(m_messages.messages[0].text, c.message);
        } else {
            EXPECT_TRUE(m_messages.messages.empty());
        }
    }
}

TEST_F(CLineWidthDlgTest, SitsOnItsAnchorWithTheCaption)
{
    CLineWidthDlg dialog(kFeet, 320, 500, 0, "Line Width", m_settings.Environment());
    dialog.m_strWidth = "2\"";
    m_ui.dialogs.push_back([&](QDialog& shown) {
        shown.show();
        SaveScreenshot(shown, "CLineWidthDlg");
        shown.hide();
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.windowTitle(), "Line Width");
    auto* label = qobject_cast<QLabel*>(CDialogTemplate::GetDlgItem(dialog, CLineWidthDlg::IDC_LABEL));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Line Width:");
    EXPECT_EQ(dialog.pos().x(), 320);
    EXPECT_EQ(dialog.pos().y() + dialog.height(), 500);
    // The spinner sits at the field's right, inside the dialog.
    ASSERT_NE(dialog.Spinner(), nullptr);
    EXPECT_GE(dialog.Spinner()->geometry().left(), Field(dialog)->geometry().right());
    EXPECT_LE(dialog.Spinner()->geometry().right(), dialog.width());
}

} // namespace
