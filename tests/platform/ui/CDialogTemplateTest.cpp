/*
 * Tests building a dialog from a template, moving values between its controls and variables, and
 * running popups and dialogs that block. The dialog tests register a template, create its controls
 * in a QDialog and pass a CDataExchange over them, with false to fill the controls and true to
 * read them back. An exchange stops at the first field it cannot read and reports it through the
 * message sink, so each pass uses a new one. The remaining tests drive the blocking calls, first
 * through a scripted object that answers from queues, then through Qt itself with timers acting
 * inside the call.
 */
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"
#include "platform/ui/QtBlockingUi.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "platform/services/DialogResource.h"
#include "platform/services/MessageSink.h"
#include "Screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QMenu>
#include <QAction>
#include <memory>
#include <utility>
#include <gtest/gtest.h>

namespace {

enum : UINT { kDialog = 9001, kWidth = 1001, kCount = 1002, kName = 1003, kPrint = 1004, kFirst = 1005,
              kSecond = 1006, kCustom = 1007 };

// Positions and sizes are in dialog units, not pixels. The template is returned by value, so a
// test may add items to its copy before registering it, as the multi-line test does.
DialogResource SampleDialog()
{
    DialogResource d;
    d.id = kDialog;
    d.cx = 200;
    d.cy = 100;
    d.fontFace = "MS Sans Serif";
    d.caption = "Line Width";
    // The order counts: each label stands directly before the edit field that its mnemonic is to
    // reach.
    d.items = {
        {IDC_STATIC, "LTEXT", 7, 9, 40, 8, 0, "&Width:"},
        {kWidth, "EDITTEXT", 50, 7, 60, 14, 0, ""},
        {IDC_STATIC, "LTEXT", 7, 27, 40, 8, 0, "&Count:"},
        {kCount, "EDITTEXT", 50, 25, 60, 14, 0, ""},
        {kName, "EDITTEXT", 50, 43, 60, 14, 0, ""},
        {kPrint, "CHECKBOX", 7, 61, 60, 10, 0, "&Print"},
        {kFirst, "RADIOBUTTON", 7, 75, 40, 10, 0, "&Feet"},
        {kSecond, "RADIOBUTTON", 50, 75, 40, 10, 0, "&Metres"},
        {kCustom, "CONTROL", 120, 43, 60, 14, 0, ""},
        {IDOK, "DEFPUSHBUTTON", 143, 7, 50, 14, 0, "OK"},
        {IDCANCEL, "BUTTON", 143, 24, 50, 14, 0, "Cancel"},
    };
    return d;
}

// The dialog's members, moved to and from its controls.
struct Values
{
    double width = 2.5;
    int count = 3;
    std::string name = "Main St";
    int print = 1;
    // The index of the chosen button, counted from the first of the group: 0 is kFirst, 1 is
    // kSecond.
    int unit = 1;

    // One routine serves both directions, since the exchange object knows which way it goes. The
    // order decides what a failed read leaves behind: a bad count comes after width is stored and
    // before name, print and unit are touched.
    void Exchange(CDataExchange& dx)
    {
        dx.Text(kWidth, width);
        dx.Text(kCount, count);
        dx.Text(kName, name);
        dx.Check(kPrint, print);
        dx.Radio(kFirst, unit);
    }
};

// Registers a test's own template for as long as the test runs: the layout test of the
// program's templates, in the same process, must not meet it.
class RegisteredTemplate
{
public:
    explicit RegisteredTemplate(const DialogResource& dialog) : m_id(dialog.id)
    {
        // A copy is kept rather than the pointer, because registering the same id below may change
        // what the pointer refers to.
        if (const DialogResource* before = FindDialogResource(m_id))
            m_before = std::make_unique<DialogResource>(*before);
        SetDialogResource(dialog);
    }
    // Puts the saved template back, or removes the id where there was none. This also happens when
    // an ASSERT leaves the test early.
    ~RegisteredTemplate()
    {
        if (m_before)
            SetDialogResource(*m_before);
        else
            RemoveDialogResource(m_id);
    }
    // A copy would undo the registration a second time, when its own life ends.
    RegisteredTemplate(const RegisteredTemplate&) = delete;
    RegisteredTemplate& operator=(const RegisteredTemplate&) = delete;

private:
    UINT m_id;
    std::unique_ptr<DialogResource> m_before;
};

} // namespace

TEST(CDialogTemplate, ControlsLandAtTheirRectanglesInDialogUnits)
{
    // Held in a named variable: a temporary would take the template away at the end of this
    // statement, before Create looks it up by id.
    const RegisteredTemplate registered(SampleDialog());
    QDialog dialog;
    ASSERT_TRUE(CDialogTemplate::Create(kDialog, dialog));
    // No template has the next id. The checks that follow also show that the failed call leaves
    // the title and size alone.
    EXPECT_FALSE(CDialogTemplate::Create(kDialog + 1, dialog));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Line Width");
    // 6 x 13 base units: a dialog unit is 1.5 pixels across and 1.625 down.
    EXPECT_EQ(dialog.size(), QSize(300, 162));
    for (const DialogItemResource& item : SampleDialog().items) {
        // Both labels carry this id, so a lookup by it could not tell one from the other.
        if (item.id == IDC_STATIC)
            continue;
        QWidget* control = CDialogTemplate::GetDlgItem(dialog, item.id);
        ASSERT_NE(control, nullptr) << item.id;
        EXPECT_EQ(CDialogTemplate::GetDlgCtrlID(control), item.id);
        EXPECT_EQ(control->geometry(), CDialogTemplate::MapDialogRect(item.x, item.y, item.cx, item.cy)) << item.id;
    }
    // Worked out by hand: x is 50 * 1.5 = 75, y is 7 * 1.625 = 11.375 and lands on 11, the width
    // is 60 * 1.5 = 90, and the height of 14 * 1.625 = 22.75 comes to 23.
    EXPECT_EQ(CDialogTemplate::GetDlgItem(dialog, kWidth)->geometry(), QRect(75, 11, 90, 23));
    EXPECT_NE(qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, kWidth)), nullptr);
    EXPECT_NE(qobject_cast<QCheckBox*>(CDialogTemplate::GetDlgItem(dialog, kPrint)), nullptr);
    EXPECT_TRUE(qobject_cast<QPushButton*>(CDialogTemplate::GetDlgItem(dialog, IDOK))->isDefault());
    // A label's mnemonic leads to the field after it.
    const auto labels = dialog.findChildren<QLabel*>();
    // The two come from the LTEXT items in the order they were made, so labels[0] is the one
    // before the width field.
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->buddy(), CDialogTemplate::GetDlgItem(dialog, kWidth));

    // A custom control takes the place of its template item.
    auto* slider = new QSlider(Qt::Horizontal);
    // Read before the replacement, since afterwards the id leads to the slider.
    const QRect place = CDialogTemplate::GetDlgItem(dialog, kCustom)->geometry();
    ASSERT_TRUE(CDialogTemplate::ReplaceItem(dialog, kCustom, slider));
    EXPECT_EQ(CDialogTemplate::GetDlgItem(dialog, kCustom), slider);
    EXPECT_EQ(slider->geometry(), place);
    EXPECT_EQ(slider->parentWidget(), &dialog);
    // No item has the id 4242, so the replacement is refused and the widget stays the caller's to
    // delete.
    auto* stray = new QSlider;
    EXPECT_FALSE(CDialogTemplate::ReplaceItem(dialog, 4242, stray));
    delete stray;

    Values values;
    CDataExchange toControls(dialog, false);
    values.Exchange(toControls);
    dialog.show();
    SaveScreenshot(dialog, "CDialogTemplate_sample");
}

TEST(CDataExchange, ValuesGoBothWaysAndABadNumberKeepsTheFocusOnItsField)
{
    const RegisteredTemplate registered(SampleDialog());
    QDialog dialog;
    CDialogTemplate::Create(kDialog, dialog);
    Values values;
    CDataExchange out(dialog, false);
    values.Exchange(out);
    auto* width = qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, kWidth));
    auto* count = qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, kCount));
    EXPECT_EQ(width->text().toStdString(), "2.5");
    EXPECT_EQ(count->text().toStdString(), "3");
    EXPECT_TRUE(qobject_cast<QCheckBox*>(CDialogTemplate::GetDlgItem(dialog, kPrint))->isChecked());
    EXPECT_TRUE(qobject_cast<QRadioButton*>(CDialogTemplate::GetDlgItem(dialog, kSecond))->isChecked());

    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Messages are recorded here instead of being shown, so the failed reads below do not wait for
    // a user.
    RecordingMessageSink sink;
    // Typed as a user does: the width field first, then a count that is no integer.
    width->setFocus();
    width->selectAll();
    // Blanks around a number are accepted: this reads as 4.25.
    QTest::keyClicks(width, " 4.25 ");
    count->selectAll();
    QTest::keyClicks(count, "3x");
    // The focus leaves the count field here, so finding it there after the read shows that the
    // failed exchange put it back and selected the text.
    dialog.findChild<QCheckBox*>()->setFocus();
    QTest::mouseClick(CDialogTemplate::GetDlgItem(dialog, kFirst), Qt::LeftButton);

    Values read;
    CDataExchange in(dialog, true);
    read.Exchange(in);
    EXPECT_TRUE(in.Failed());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, CDataExchange::kPromptInteger);
    EXPECT_EQ(read.width, 4.25);
    EXPECT_EQ(read.name, "Main St"); // fields after the bad one stay unread
    EXPECT_TRUE(count->hasFocus());
    EXPECT_EQ(count->selectedText().toStdString(), "3x");
    SaveScreenshot(dialog, "CDataExchange_bad_number");

    count->setText("-7");
    // A failure belongs to its exchange object, so the corrected field is read with a new one.
    // This pass gets as far as the radio buttons, where the click on kFirst reads as unit 0.
    CDataExchange again(dialog, true);
    read.Exchange(again);
    EXPECT_FALSE(again.Failed());
    EXPECT_EQ(read.count, -7);
    EXPECT_EQ(read.unit, 0);
    EXPECT_EQ(sink.messages.size(), 1u);

    // Numbers of the wrong kind, each refused with its own prompt.
    const struct
    {
        std::string text;
        bool asUnsigned;
        const char* prompt;
    } bad[] = {{"", false, CDataExchange::kPromptInteger},
               {"99999999999", false, CDataExchange::kPromptInteger},
               {"-1", true, CDataExchange::kPromptPositiveInteger},
               {"1.5", true, CDataExchange::kPromptPositiveInteger}};
    // The empty text is no integer, and 99999999999 is beyond the 2147483647 that an int holds.
    // For an unsigned value, -1 and 1.5 are refused with the prompt for positive integers.
    for (const auto& c : bad) {
        count->setText(QString::fromStdString(c.text));
        CDataExchange dx(dialog, true);
        int i = 0;
        UINT u = 0;
        if (c.asUnsigned)
            dx.Text(kCount, u);
        else
            dx.Text(kCount, i);
        EXPECT_TRUE(dx.Failed()) << c.text;
        EXPECT_EQ(sink.messages.back().text, c.prompt) << c.text;
    }
    // A double ends near 1.8e308, so this text has the form of a number but no finite value, and
    // is refused.
    width->setText("1e999");
    CDataExchange huge(dialog, true);
    huge.Text(kWidth, read.width);
    EXPECT_TRUE(huge.Failed());
    EXPECT_EQ(sink.messages.back().text, CDataExchange::kPromptNumber);
}

// A multi-line edit holds its lines with line feeds; the member has carriage return and
// line feed between them, both ways, and blank lines stay.
TEST(CDataExchange, MultiLineTextKeepsItsLineBreaksAsCarriageReturnAndLineFeed)
{
    DialogResource d = SampleDialog();
    // This style yields a QPlainTextEdit, where the sample's edit fields with style 0 yield a
    // QLineEdit. The id must not be one the sample already uses.
    d.items.push_back({4321, "EDITTEXT", 7, 90, 100, 40, 0x1044, ""});
    const RegisteredTemplate registered(d);
    QDialog dialog;
    CDialogTemplate::Create(kDialog, dialog);
    auto* lines = qobject_cast<QPlainTextEdit*>(CDialogTemplate::GetDlgItem(dialog, 4321));
    ASSERT_NE(lines, nullptr);
    // The blanks at both ends must survive: text is not trimmed as a number is.
    std::string text = "  Main St\r\n\r\nOak Ave ";
    CDataExchange out(dialog, false);
    out.Text(4321, text);
    EXPECT_EQ(lines->toPlainText().toStdString(), "  Main St\n\nOak Ave ");
    lines->moveCursor(QTextCursor::End);
    QTest::keyClick(lines, Qt::Key_Return);
    QTest::keyClicks(lines, "x");
    CDataExchange in(dialog, true);
    in.Text(4321, text);
    EXPECT_EQ(text, "  Main St\r\n\r\nOak Ave \r\nx");
}

// A list's row goes both ways; no row, a row out of range and, in an editable list, a
// typed text that is no row all count as no selection.
TEST(CDataExchange, ListIndexIsTheRowChosen)
{
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable);
        DialogResource d;
        d.id = kDialog;
        d.cx = 120;
        d.cy = 40;
        // The style decides whether the list can be typed into; the rest of the template is the
        // same in both rounds.
        d.items = {{kName, "COMBOBOX", 7, 7, 100, 60, editable ? 0x50210042u : 0x50210003u, "", ""}};
        const RegisteredTemplate registered(d);
        QDialog dialog;
        ASSERT_TRUE(CDialogTemplate::Create(kDialog, dialog));
        auto* list = qobject_cast<QComboBox*>(CDialogTemplate::GetDlgItem(dialog, kName));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->isEditable(), editable);
        list->addItems({"75", "100", "150", "300"});
        const struct
        {
            int given;
            int shown;
        } cases[] = {{2, 2}, {0, 0}, {-1, -1}, {4, -1}};
        // With four rows the valid indexes are 0 to 3, so 4 selects nothing and reads back as -1.
        for (const auto& c : cases) {
            int value = c.given;
            CDataExchange out(dialog, false);
            out.ListIndex(kName, value);
            EXPECT_EQ(list->currentIndex(), c.shown) << c.given;
            // No case expects 99, so a read that stores nothing shows up.
            int read = 99;
            CDataExchange in(dialog, true);
            in.ListIndex(kName, read);
            EXPECT_EQ(read, c.shown) << c.given;
        }
        if (editable) {
            list->setCurrentIndex(1);
            // Typing over row 1 leaves Qt's current index at 1, so the read has to go by the text:
            // 120 is no row and gives -1. Below it is the reverse, with no current index but a
            // text equal to row 3.
            list->setEditText("120");
            int read = 99;
            CDataExchange in(dialog, true);
            in.ListIndex(kName, read);
            EXPECT_EQ(read, -1);
            list->setCurrentIndex(-1);
            list->setEditText("300");
            CDataExchange again(dialog, true);
            again.ListIndex(kName, read);
            EXPECT_EQ(read, 3);
        }
    }
}

TEST(ScriptedBlockingUi, AnswersFromItsQueueAndThenCancels)
{
    // BlockingUi() leads to this object while it lives, which is why it is not passed to the calls
    // below.
    ScriptedBlockingUi ui;
    CMenu menu;
    menu.AppendMenu(MF_STRING, 32778, "Zoom In");
    ui.menuChoices = {32778};
    EXPECT_EQ(BlockingUi().TrackPopupMenu(menu, QPoint(5, 6), nullptr), 32778u);
    // The first call used up the queue, so this one returns 0, the answer for no choice. It is
    // recorded all the same.
    EXPECT_EQ(BlockingUi().TrackPopupMenu(menu, QPoint(5, 6), nullptr), 0u);
    ASSERT_EQ(ui.menus.size(), 2u);
    EXPECT_EQ(ui.menus[0].menu.GetMenuItemID(0), 32778u);
    EXPECT_EQ(ui.menus[0].screenPoint, QPoint(5, 6));

    QDialog dialog;
    dialog.setWindowTitle("Leg Length");
    // A scripted answer is a function that is given the dialog, so a test can work the controls
    // before it returns the result.
    ui.dialogs.push_back([](QDialog&) { return IDOK; });
    EXPECT_EQ(BlockingUi().DoModal(dialog), IDOK);
    EXPECT_EQ(BlockingUi().DoModal(dialog), IDCANCEL);
    EXPECT_EQ(ui.dialogTitles, (std::vector<std::string>{"Leg Length", "Leg Length"}));

    // The path is replaced by the chosen file when the call succeeds and stays as it was when the
    // call is cancelled.
    std::string path = "drawing.dxf";
    ui.fileNames = {"/tmp/site.dxf"};
    EXPECT_TRUE(BlockingUi().GetFileName(true, "DXF Files (*.dxf)|*.dxf|All files (*.*)|*.*||", path, nullptr));
    EXPECT_EQ(path, "/tmp/site.dxf");
    EXPECT_FALSE(BlockingUi().GetFileName(true, "", path, nullptr));
    EXPECT_EQ(path, "/tmp/site.dxf");

    // A scripted effect counts only if the caller allows it: a move is queued, only copying is
    // allowed, and the result is none. The drag is recorded even so.
    ui.dropEffects = {DROPEFFECT_MOVE};
    auto* data = new QMimeData;
    data->setData("application/x-qvd-doc6", "x");
    EXPECT_EQ(BlockingUi().DoDragDrop(data, DROPEFFECT_COPY, nullptr), DROPEFFECT_NONE); // move not allowed
    ASSERT_EQ(ui.drags.size(), 1u);
    EXPECT_EQ(ui.drags[0].formats, std::vector<std::string>{"application/x-qvd-doc6"});
}

TEST(QtBlockingUi, FileFiltersTakeQtsForm)
{
    // The input holds pairs of description and pattern split by bars, with two bars at the end. Qt
    // reads the patterns from the parentheses in the description, so the separate pattern is
    // dropped and the entries are joined by two semicolons.
    EXPECT_EQ(QtBlockingUi::QtFilter("DXF Files (*.dxf)|*.dxf|All files (*.*)|*.*||"),
              "DXF Files (*.dxf);;All files (*.*)");
    EXPECT_EQ(QtBlockingUi::QtFilter(""), "");
    EXPECT_EQ(QtBlockingUi::QtFilter("Broken"), "Broken");
}

// The popup shows the check marks of the menu's items; the chosen item comes back.
TEST(QtBlockingUi, PopupShowsTheCheckMarks)
{
    CMenu menu;
    menu.AppendMenu(MF_STRING, 32850, "No Divider");
    menu.AppendMenu(MF_STRING | MF_CHECKED, 32851, "&Raised / Depressed");
    auto sub = std::make_unique<CMenu>();
    sub->AppendMenu(MF_STRING | MF_CHECKED, 32852, "&Painted Divider");
    menu.AppendPopup(std::move(sub), "More");
    QWidget owner;
    owner.show();
    std::vector<std::pair<std::string, bool>> shown;
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    // TrackPopupMenu does not return until the popup is gone, so the look at it has to come from a
    // timer that fires inside the call.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The timer keeps ticking: ticks before the popup is up are skipped, and so are those
        // after the first look, which would record the items twice.
        if (!popup || seen)
            return;
        seen = true;
        // A submenu is recorded by its first item in place of its title, so the nested check mark
        // is compared too.
        for (QAction* action : popup->actions()) {
            if (action->menu())
                shown.emplace_back(action->menu()->actions().at(0)->text().toStdString(),
                                   action->menu()->actions().at(0)->isChecked());
            else
                shown.emplace_back(action->text().toStdString(), action->isChecked());
        }
        // Return picks the active item, here the second, whose id 32851 is what the blocked call
        // gives back.
        popup->setActiveAction(popup->actions().at(1));
        QTest::keyClick(popup, Qt::Key_Return);
    });
    poll.start();
    QtBlockingUi ui;
    // Bounded: the popup closes itself after its first look, or the guard closes it. The
    // guard ends with the test, so it never closes a popup of a later one.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    // Both timers have to be started before the blocking call. If the poll does not answer the
    // popup, it is closed after five seconds, so the test cannot wait on it for good.
    guard.start(5000);
    EXPECT_EQ(ui.TrackPopupMenu(menu, QPoint(10, 10), &owner), 32851u);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{
                         {"No Divider", false}, {"&Raised / Depressed", true}, {"&Painted Divider", true}}));
}

// A dialog whose owner was disabled for it after it was made (a container disables its
// windows while a control's dialog runs), and which Qt disabled with it, takes input while
// it runs; the owner stays disabled.
TEST(QtBlockingUi, ADialogOverADisabledOwnerRunsEnabled)
{
    QWidget owner;
    owner.show();
    // Made before the owner is disabled, so that Qt passes the disabling on to it as its child.
    QDialog dialog(&owner);
    owner.setEnabled(false);
    ASSERT_FALSE(dialog.isEnabled());
    bool enabledWhileRunning = false;
    bool ownerDisabled = false;
    // Fires once DoModal runs its event loop, takes its readings while the dialog is up and then
    // ends it. Both flags start as false, so the checks fail if this never runs.
    QTimer::singleShot(0, &dialog, [&] {
        enabledWhileRunning = dialog.isEnabled();
        ownerDisabled = !owner.isEnabled();
        dialog.accept();
    });
    QtBlockingUi ui;
    EXPECT_EQ(ui.DoModal(dialog), IDOK);
    EXPECT_TRUE(enabledWhileRunning);
    EXPECT_TRUE(ownerDisabled);
}
