// Property pages bound to a control's properties by name, in their frame: fields show the
// properties when the page opens and write them back on apply; a wrong entry is reported
// with the standard prompt, keeps the frame open and writes nothing.
#include "platform/com/CComModule.h"
#include "platform/com/ComActivation.h"
#include "platform/olectl/COleControlContainer.h"
#include "platform/olectl/COlePropertyFrame.h"
#include "platform/olectl/COlePropertyPage.h"
#include "platform/services/DialogResource.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDialogTemplate.h"

#include "ModuleEntryPoint.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

namespace {

CComModule g_pageModule(&g_pageModule);

// Gives a readable marker for a missing field or one of another kind, so the comparison fails with
// a clear message instead of using a null pointer.
QString FieldText(QWidget* page, UINT id)
{
    auto* edit = qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(*page, id));
    return edit ? edit->text() : QStringLiteral("(no field)");
}

// The assertion leaves only this helper; the calling test records the failure and goes on.
void SetFieldText(QWidget* page, UINT id, const char* text)
{
    auto* edit = qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(*page, id));
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromUtf8(text));
}

// Starts each test with a lamp whose four writable properties hold known values: Brightness 7,
// Ratio 0.25, Lit true and Label "porch". The tests tell from these whether a page has written
// anything.
class COlePropertyFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(CallModuleEntryPoint(CORVANE_LAMP_MODULE, "DllRegisterServer"), S_OK);
        HRESULT hr = S_OK;
        site = container.CreateControl("CorvaneTest.Lamp", 100, QRect(0, 0, 100, 100), nullptr, &hr);
        ASSERT_NE(site, nullptr);
        site->SetProperty(2, VariantFromI2(7));
        // 0.25 has an exact binary form, so it reads back as the text "0.25" without rounding
        // digits.
        site->SetProperty(3, VariantFromR4(0.25f));
        site->SetProperty(1, VariantFromBool(true));
        VARIANT label = VariantFromString("porch");
        site->SetProperty(4, label);
        VariantClear(&label);
    }

    // Reads any property as text, converted by the site, and frees the string it was given.
    std::string Text(DISPID id)
    {
        VARIANT value = site->GetProperty(id, VT_BSTR);
        std::string text = Utf8FromBstr(value.bstrVal);
        VariantClear(&value);
        return text;
    }

    TempDir dir;
    ScopedEnv env{"CORVANE_REGISTRY", dir.File("registry.ini")};
    QWidget window;
    // Declared after the window and the registry setting, so it goes before both.
    COleControlContainer container{window};
    COleControlSite* site = nullptr;
};

TEST_F(COlePropertyFrameTest, TheControlsPageShowsItsPropertiesAndWritesThemBack)
{
    std::vector<CLSID> pages;
    ASSERT_EQ(site->GetControl()->GetPropertyPages(&pages), S_OK);
    // A page class that is not registered is left out; the system's colour page is the
    // frame's own.
    pages.push_back(GUID::FromText("{6B1D3C0A-55F2-4E7B-9A31-0D2C6E8F4A17}"));
    pages.push_back(GUID::FromText("{0BE35201-8F91-11CE-9DE3-00AA004BB851}"));
    COlePropertyFrame frame(nullptr, "Lamp Properties", site->GetDispatch(), pages);
    // Of the three classes in the list the unregistered one takes no place, so the colour page
    // moves up to index 1.
    ASSERT_EQ(frame.GetPageCount(), 2);
    EXPECT_EQ(frame.GetPageWindow(1)->objectName(), "StockColorPage");
    QWidget* page = frame.GetPageWindow(0);
    EXPECT_EQ(FieldText(page, 301), "7");
    EXPECT_EQ(FieldText(page, 302), "0.25");
    EXPECT_TRUE(qobject_cast<QCheckBox*>(CDialogTemplate::GetDlgItem(*page, 303))->isChecked());
    EXPECT_EQ(FieldText(page, 304), "porch");

    // Only brightness, label and check box are changed. The ratio is left alone and must come
    // through the write unchanged.
    SetFieldText(page, 301, "-12");
    SetFieldText(page, 304, "hall");
    qobject_cast<QCheckBox*>(CDialogTemplate::GetDlgItem(*page, 303))->setChecked(false);
    ASSERT_TRUE(frame.ApplyAll());
    EXPECT_EQ(Text(2), "-12");
    EXPECT_EQ(Text(4), "hall");
    // VARIANT_FALSE reads as "0" when converted to text.
    EXPECT_EQ(Text(1), "0");
    EXPECT_EQ(Text(3), "0.25");
}

TEST_F(COlePropertyFrameTest, AWrongEntryIsReportedAndNothingIsWritten)
{
    DialogResource dialog;
    dialog.id = 9125;
    dialog.cx = 250;
    dialog.cy = 110;
    for (UINT id : {9113u, 9107u}) {
        DialogItemResource item;
        item.id = id;
        item.kind = "EDITTEXT";
        item.cx = 50;
        item.cy = 12;
        // Keeps the two fields apart: 9113 is placed at 130 and 9107 at 70.
        item.y = static_cast<int>(id - 9100) * 10;
        dialog.items.push_back(item);
    }
    SetDialogResource(dialog);
    auto* page = new COlePropertyPage(g_pageModule, 9125, "Print");
    // The field is tied to the property by name, and its kind decides which entries are accepted
    // and which prompt is shown.
    page->BindProperty(9113, "Brightness", COlePropertyPage::FieldKind::Short);
    page->BindProperty(9107, "Ratio", COlePropertyPage::FieldKind::Float);
    // The list of page classes is empty; the one page is an object made here and added by hand.
    COlePropertyFrame frame(nullptr, "Properties", site->GetDispatch(), {});
    ASSERT_TRUE(frame.AddPage(page, site->GetDispatch()));
    // The frame keeps the page alive from here on, so the test gives up the reference it got from
    // new.
    page->Release();
    QWidget* window = frame.GetPageWindow(0);

    struct Case
    {
        const char* brightness;
        const char* ratio;
        const char* prompt;
    };
    // 40000 is an integer but too large for a short, and 2.5 is a number but no integer. In the
    // last row the brightness 3 is fine and only the ratio is wrong, so a page that wrote field by
    // field would leave 3 behind.
    const Case cases[] = {{"40000", "1", "Please enter an integer between -32768 and 32767."},
                          {"2.5", "1", "Please enter an integer."},
                          {"3", "wide", "Please enter a number."}};
    for (const Case& c : cases) {
        // A new sink for each case, so the count of one message holds for that case alone.
        RecordingMessageSink messages;
        SetFieldText(window, 9113, c.brightness);
        SetFieldText(window, 9107, c.ratio);
        frame.accept();
        EXPECT_EQ(frame.result(), QDialog::Rejected) << "the frame stays open";
        ASSERT_EQ(messages.messages.size(), 1u) << c.brightness << " " << c.ratio;
        EXPECT_EQ(messages.messages[0].text, c.prompt);
        // Both properties must still have the fixture's values, even where only one of the entries
        // was wrong.
        EXPECT_EQ(Text(2), "7");
        EXPECT_EQ(Text(3), "0.25");
    }
    // The largest short is still accepted. The same frame now closes, so the earlier refusals have
    // not left it stuck.
    SetFieldText(window, 9113, "32767");
    SetFieldText(window, 9107, "1.5");
    frame.accept();
    EXPECT_EQ(frame.result(), QDialog::Accepted);
    EXPECT_EQ(Text(2), "32767");
    EXPECT_EQ(Text(3), "1.5");
}

} // namespace
