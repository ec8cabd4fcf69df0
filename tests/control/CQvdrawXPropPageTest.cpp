// The control's property pages in the property frame as a container shows them: the
// general page, the print page and the system's colour page, each field reading the
// control's property of its name when the frame opens and writing it back on Apply or OK,
// Cancel writing nothing, wrong entries reported with the frame left open on their page.
// Every property is read and written through the control's dispatch interface by name.
#include "Screenshot.h"
#include "control/CDrawControlModule.h"
#include "control/CPropPagePrint.h"
#include "control/CQvdrawXCtrl.h"
#include "control/CQvdrawXPropPage.h"
#include "platform/olectl/COlePropertyFrame.h"
#include "platform/olectl/CStockColorPage.h"
#include "platform/olectl/DispatchProperties.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDialogTemplate.h"
#include "platform/ui/ScriptedBlockingUi.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <map>

namespace {

enum Page { kGeneral, kPrint, kColors };

// One field: the page, the control id, the property, what a fresh control shows, what the
// user enters and what the property then reads.
struct Field
{
    Page page;
    UINT id;
    const char* property;
    const char* shown;
    const char* entered;
    const char* stored;
};

const Field kFields[] = {
    {kGeneral, 9113, "EditorWindowBottom", "580", "900", "900"},
    {kGeneral, 9107, "EditorWindowLeft", "10", "-5", "-5"},
    {kGeneral, 9112, "EditorWindowRight", "780", "1200", "1200"},
    {kGeneral, 9108, "EditorWindowTop", "10", "20", "20"},
    {kGeneral, 9106, "MaximizeEditorWindow", "1", "0", "0"},
    {kGeneral, 9109, "ShowDrawingTemplates", "1", "0", "0"},
    {kPrint, 9113, "PrintRectangleBottom", "10", "9.75", "9.75"},
    {kPrint, 9107, "PrintRectangleLeft", "1", "1.5", "1.5"},
    {kPrint, 9112, "PrintRectangleRight", "7.5", "8.25", "8.25"},
    {kPrint, 9108, "PrintRectangleTop", "1", "0.5", "0.5"},
};

class CQvdrawXPropPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TheControlModule().InitInstance();
        control = new CQvdrawXCtrl;
        OpenFrame();
    }
    // The frame as the control's Properties verb makes it, over the control's pages.
    void OpenFrame()
    {
        frame = std::make_unique<COlePropertyFrame>(nullptr, "QVD Standard Control 2.1 Properties", control,
                                                    std::vector<CLSID>{});
        auto* general = new CQvdrawXPropPage(TheControlModule().Com());
        auto* print = new CPropPagePrint(TheControlModule().Com());
        ASSERT_TRUE(frame->AddPage(general, control));
        ASSERT_TRUE(frame->AddPage(print, control));
        general->Release();
        print->Release();
        IPropertyPage* colors = CreateStockPropertyPage(GUID::FromText(CQvdrawXCtrl::kColorPageClsid));
        ASSERT_NE(colors, nullptr);
        ASSERT_TRUE(frame->AddPage(colors, control));
        colors->Release();
        frame->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        frame.reset();
        control->Release();
    }

    // The property as text; a true BOOL reads -1.
    std::string Get(const std::string& name)
    {
        VARIANT value;
        if (!GetDispatchProperty(control, DispatchIdOfName(control, name), VT_BSTR, value))
            return "(unreadable)";
        std::string text = Utf8FromBstr(value.bstrVal);
        VariantClear(&value);
        return text;
    }
    void Put(const std::string& name, const VARIANT& value)
    {
        ASSERT_TRUE(PutDispatchProperty(control, DispatchIdOfName(control, name), value)) << name;
    }
    QWidget* Item(Page page, UINT id) { return CDialogTemplate::GetDlgItem(*frame->GetPageWindow(page), id); }
    // What the field shows: an edit's text, a check box's state.
    std::string Shown(Page page, UINT id)
    {
        QWidget* item = Item(page, id);
        if (auto* edit = qobject_cast<QLineEdit*>(item))
            return edit->text().toStdString();
        if (auto* box = qobject_cast<QAbstractButton*>(item))
            return box->isChecked() ? "1" : "0";
        return "(no field)";
    }
    // The user's entry: the page's tab clicked, the text typed over the field's, or the
    // box clicked to the state asked.
    void Enter(Page page, UINT id, const std::string& text)
    {
        ShowPage(page);
        QWidget* item = Item(page, id);
        if (auto* edit = qobject_cast<QLineEdit*>(item)) {
            edit->setFocus(Qt::MouseFocusReason);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, QString::fromStdString(text));
        } else if (auto* box = qobject_cast<QAbstractButton*>(item)) {
            if (box->isChecked() != (text == "1"))
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        } else {
            ADD_FAILURE() << "no field " << id;
        }
    }
    // What the property of a fresh control reads.
    static std::string Default(const Field& f)
    {
        const std::string shown = f.shown;
        return f.id == 9106 || f.id == 9109 ? (shown == "1" ? "-1" : "0") : shown;
    }
    QTabWidget* Tabs() { return frame->findChild<QTabWidget*>(); }
    void ShowPage(Page page)
    {
        QTabBar* bar = Tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    }
    void Press(QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(frame->findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
    }

    ScriptedBlockingUi ui;
    CQvdrawXCtrl* control = nullptr;
    std::unique_ptr<COlePropertyFrame> frame;
};

} // namespace

// The pages in order with their captions; the general and print pages as their templates
// lay them out, pictured with the colour page.
TEST_F(CQvdrawXPropPageTest, TheFrameShowsTheGeneralPrintAndColourPagesInOrder)
{
    ASSERT_EQ(Tabs()->count(), 3);
    EXPECT_EQ(Tabs()->tabText(kGeneral), "General");
    EXPECT_EQ(Tabs()->tabText(kPrint), "Print");
    EXPECT_EQ(Tabs()->tabText(kColors), "Colors");
    EXPECT_EQ(frame->windowTitle(), "QVD Standard Control 2.1 Properties");
    // The ids the control names, in its order; the print margin is on no page.
    const std::vector<CLSID> ids = control->GetPropPageIDs();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], GUID::FromText(CControlEdition::Standard().generalPageClsid));
    EXPECT_EQ(ids[1], GUID::FromText(CPropPagePrint::kClsid));
    EXPECT_EQ(ids[2], GUID::FromText(CStockColorPage::kClsid));
    const auto texts = [this](Page page) {
        QStringList all;
        for (const QWidget* item : frame->GetPageWindow(page)->findChildren<QWidget*>()) {
            if (auto* label = qobject_cast<const QLabel*>(item))
                all << label->text();
            else if (auto* box = qobject_cast<const QAbstractButton*>(item))
                all << box->text();
        }
        return all.join('|');
    };
    for (const char* text : {"Maximize Editor Window", "Left:", "Top:", "Right:", "Bottom:",
                             "All values are in pixels"})
        EXPECT_TRUE(texts(kGeneral).contains(text)) << text;
    // A check box's text broken over two lines where it is too long for one.
    EXPECT_EQ(qobject_cast<QAbstractButton*>(Item(kGeneral, 9109))->text().replace('\n', ' '),
              "When creating a new drawing, show the drawing templates window.");
    for (const char* text : {"Left:", "Bottom:", "Enter all measurements in inches and tenths.",
                             "Example:           Left: 1.2"})
        EXPECT_TRUE(texts(kPrint).contains(text)) << text;
    EXPECT_FALSE(texts(kPrint).contains("Margin"));

    for (Page page : {kGeneral, kPrint, kColors}) {
        ShowPage(page);
        QApplication::processEvents();
        // The whole page is in sight and each one-line text fits its place.
        QWidget* window = frame->GetPageWindow(page);
        EXPECT_GE(window->width(), window->minimumWidth()) << page;
        EXPECT_TRUE(frame->rect().contains(QRect(window->mapTo(frame.get(), QPoint(0, 0)), window->size()))) << page;
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            // Wrapped at its width, the text takes no more than its height; a word longer
            // than the width would stick out.
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
            const QFontMetrics metrics(label->font());
            for (const QString& word : label->text().split(' ', Qt::SkipEmptyParts))
                EXPECT_LE(metrics.horizontalAdvance(word), label->width()) << word.toStdString();
        }
        for (const QCheckBox* box : window->findChildren<QCheckBox*>()) {
            EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString();
            const int lines = int(box->text().count('\n')) + 1;
            EXPECT_LE(box->fontMetrics().lineSpacing() * lines, box->height()) << box->text().toStdString();
        }
        SaveScreenshot(*frame, std::string("CQvdrawXPropPage-") + (page == kGeneral ? "general" : page == kPrint ? "print" : "colors"));
    }
}

// Every field shows its property as the control holds it when the frame opens; what the
// user enters reaches the property on Apply (the frame stays) and nothing before.
TEST_F(CQvdrawXPropPageTest, EveryFieldReadsAndWritesItsPropertyByName)
{
    for (const Field& f : kFields)
        EXPECT_EQ(Shown(f.page, f.id), f.shown) << f.property;

    std::map<std::string, std::string> before;
    for (const Field& f : kFields) {
        before[f.property] = Get(f.property);
        Enter(f.page, f.id, f.entered);
    }
    for (const Field& f : kFields)
        EXPECT_EQ(Get(f.property), before[f.property]) << f.property << " written before Apply";
    Press(QDialogButtonBox::Apply);
    EXPECT_TRUE(frame->isVisible());
    for (const Field& f : kFields)
        EXPECT_EQ(Get(f.property), f.stored) << f.property;
    EXPECT_EQ(Get("PrintRectangleMargin"), "0.2");
    EXPECT_TRUE(control->IsModified());
}

// A frame opened on a control whose properties a host has set shows those; OK writes and
// closes; a later frame's Cancel writes nothing. The margin stays the host's.
TEST_F(CQvdrawXPropPageTest, FieldsShowTheControlsValuesOkWritesAndCancelDoesNot)
{
    frame.reset();
    Put("EditorWindowLeft", VariantFromI2(123));
    Put("PrintRectangleTop", VariantFromR4(2.25f));
    Put("ShowDrawingTemplates", VariantFromBool(false));
    Put("PrintRectangleMargin", VariantFromR4(0.5f));
    OpenFrame();
    EXPECT_EQ(Shown(kGeneral, 9107), "123");
    EXPECT_EQ(Shown(kPrint, 9108), "2.25");
    EXPECT_EQ(Shown(kGeneral, 9109), "0");
    Enter(kGeneral, 9107, "-1");
    Enter(kPrint, 9108, "3");
    Press(QDialogButtonBox::Ok);
    EXPECT_EQ(frame->result(), QDialog::Accepted);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(Get("EditorWindowLeft"), "-1");
    EXPECT_EQ(Get("PrintRectangleTop"), "3");
    EXPECT_EQ(Get("ShowDrawingTemplates"), "0");

    OpenFrame();
    EXPECT_EQ(Shown(kGeneral, 9107), "-1");
    Enter(kGeneral, 9107, "77");
    Enter(kGeneral, 9106, "0");
    Enter(kPrint, 9108, "4.5");
    Press(QDialogButtonBox::Cancel);
    EXPECT_EQ(frame->result(), QDialog::Rejected);
    EXPECT_EQ(Get("EditorWindowLeft"), "-1");
    EXPECT_EQ(Get("MaximizeEditorWindow"), "-1");
    EXPECT_EQ(Get("PrintRectangleTop"), "3");
    EXPECT_EQ(Get("PrintRectangleMargin"), "0.5");
}

// The general page takes whole numbers within a short, the print page numbers: a wrong
// entry is reported with the standard prompt, the frame stays open on that page, and no
// property of that page is written. Values are not compared with each other.
TEST_F(CQvdrawXPropPageTest, AWrongEntryIsReportedAndTheFrameStaysOnItsPage)
{
    struct Case
    {
        Page page;
        UINT id;
        const char* entry;
        const char* prompt;
    };
    const Case cases[] = {
        {kGeneral, 9107, "abc", "Please enter an integer."},
        {kGeneral, 9108, "12.5", "Please enter an integer."},
        {kGeneral, 9112, "40000", "Please enter an integer between -32768 and 32767."},
        {kGeneral, 9113, "-32769", "Please enter an integer between -32768 and 32767."},
        {kGeneral, 9113, "", "Please enter an integer."},
        {kPrint, 9107, "wide", "Please enter a number."},
        {kPrint, 9113, "", "Please enter a number."},
        {kPrint, 9112, "7,5", "Please enter a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " in " + std::to_string(c.id));
        frame.reset();
        OpenFrame();
        // A good entry on the same page is held back with the wrong one.
        Enter(c.page, c.id == 9108 ? 9113 : 9108, "5");
        Enter(c.page, c.id, c.entry);
        ShowPage(kColors);
        RecordingMessageSink messages;
        Press(QDialogButtonBox::Ok);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_NE(frame->result(), QDialog::Accepted);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, c.prompt);
        EXPECT_EQ(Tabs()->currentIndex(), int(c.page));
        for (const Field& f : kFields)
            EXPECT_EQ(Get(f.property), Default(f)) << f.property;
    }
    // An editor rectangle turned inside out, and the extremes of a short, are taken.
    frame.reset();
    OpenFrame();
    Enter(kGeneral, 9107, "32767");
    Enter(kGeneral, 9112, "-32768");
    Enter(kPrint, 9107, "9");
    Enter(kPrint, 9112, "1");
    Press(QDialogButtonBox::Ok);
    EXPECT_EQ(frame->result(), QDialog::Accepted);
    EXPECT_EQ(Get("EditorWindowLeft"), "32767");
    EXPECT_EQ(Get("EditorWindowRight"), "-32768");
    EXPECT_EQ(Get("PrintRectangleLeft"), "9");
    EXPECT_EQ(Get("PrintRectangleRight"), "1");
}

// The colour page lists the control's BackColor, shows its system colour, and writes the
// colour picked from the grid, the system list or the colour dialog on Apply only.
TEST_F(CQvdrawXPropPageTest, TheColourPageSetsBackColor)
{
    ShowPage(kColors);
    QWidget* page = frame->GetPageWindow(kColors);
    auto* names = page->findChild<QComboBox*>("PropertyName");
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->count(), 1);
    EXPECT_EQ(names->itemText(0), "BackColor");
    auto* system = page->findChild<QComboBox*>("SystemColor");
    EXPECT_EQ(system->currentText(), "Window Background"); // the default: system colour 5
    const std::string fresh = Get("BackColor");

    QTest::mouseClick(page->findChild<QToolButton*>("Red"), Qt::LeftButton);
    EXPECT_TRUE(page->findChild<QToolButton*>("Red")->isChecked());
    EXPECT_EQ(system->currentIndex(), 0);
    EXPECT_EQ(Get("BackColor"), fresh);
    Press(QDialogButtonBox::Apply);
    EXPECT_EQ(Get("BackColor"), std::to_string(0x0000FF));

    system->setCurrentIndex(16); // Button Face
    system->activated(16);
    EXPECT_FALSE(page->findChild<QToolButton*>("Red")->isChecked());
    Press(QDialogButtonBox::Apply);
    EXPECT_EQ(static_cast<std::uint32_t>(std::stoll(Get("BackColor"))), 0x8000000Fu);

    ui.colors.push_back(0x00336699);
    QTest::mouseClick(page->findChild<QPushButton*>("EditCustomColor"), Qt::LeftButton);
    Press(QDialogButtonBox::Ok);
    EXPECT_EQ(Get("BackColor"), std::to_string(0x00336699));
}
