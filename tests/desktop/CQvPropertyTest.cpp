// The options sheet as a user meets it: every key of every page read, edited through the
// page's controls and read back by a program started again; the checks of the measurement
// fields and the text size while typing; what is written when the pages are never shown;
// Cancel; and Tools > Options in the program, one "Settings Change" step.
#include "DesktopTestSupport.h"
#include "common/application/kSettings.h"
#include "tests/support/common/application/TestEnvironment.h"
#include "common/application/kTemplateLists.h"
#include "common/bars/CUpDownSpin.h"
#include "common/editor/CHelpWnd.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/shell/CQvProperty.h"
#include "platform/profile/CProfileFile.h"
#include "tests/support/common/shell/InstalledProgramServices.h"
#include "platform/profile/AppProfile.h"
#include "platform/services/StringTable.h"
#include "platform/ui/CCommandRouter.h"
#include "platform/ui/CDialogTemplate.h"
#include "common/application/CommandIds.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

enum Tab { kPrintTab, kExportTab, kEditorTab, kTextTab, kStreetsTab, kTemplatesTab };

template <class T>
T* Item(QWidget& page, UINT id)
{
    return qobject_cast<T*>(CDialogTemplate::GetDlgItem(page, id));
}

class CQvPropertyTest : public ::testing::Test
{
protected:
    // A drawing in feet, 100 logical units a foot.
    CQvPropertyTest() : m_drawing(std::make_unique<kDrawing>("Drawing", kScale(kPaperInch, kWorldFoot, 10.0, 100), ModuleEnvironment())) {}

    std::unique_ptr<CQvProperty> Open(kDrawing* drawing)
    {
        // Without a drawing, the sheet of the module's environment as the test set it up.
        kEnvironment& environment = drawing ? drawing->Environment() : kEnvironment::Module();
        auto sheet = std::make_unique<CQvProperty>("Corvane Draw", nullptr, 0, environment, nullptr, drawing);
        sheet->show();
        QApplication::setActiveWindow(sheet.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        return sheet;
    }
    // A click on the tab, as the user picks a page.
    static void ShowTab(CQvProperty& sheet, int tab)
    {
        QTabBar* bar = sheet.Tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        QApplication::processEvents();
    }
    static COptionsPage& Page(CQvProperty& sheet, int tab) { return *sheet.Pages().at(size_t(tab)); }
    static QLineEdit* Edit(CQvProperty& sheet, int tab, UINT id) { return Item<QLineEdit>(Page(sheet, tab), id); }
    // Typed over the field's text, then Tab leaves it.
    static void Type(QLineEdit* edit, const std::string& text, bool leave = true)
    {
        ASSERT_NE(edit, nullptr);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromStdString(text));
        if (leave)
            QTest::keyClick(edit, Qt::Key_Tab);
    }
    static void Click(QAbstractButton* button)
    {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // One click of the field's arrows.
    static void Step(QWidget& page, UINT spinId, bool up)
    {
        auto* spin = dynamic_cast<CUpDownSpin*>(CDialogTemplate::GetDlgItem(page, spinId));
        ASSERT_NE(spin, nullptr) << spinId;
        spin->triggerAction(up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    }
    static QPushButton* Button(CQvProperty& sheet, QDialogButtonBox::StandardButton which)
    {
        return sheet.findChild<QDialogButtonBox*>()->button(which);
    }
    static void ClickOk(CQvProperty& sheet) { QTest::mouseClick(Button(sheet, QDialogButtonBox::Ok), Qt::LeftButton); }
    // What a control shows: an edit's text, a list's choice, a box's or button's check.
    static std::string Shown(QWidget* control)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            return edit->text().toStdString();
        if (auto* list = qobject_cast<QComboBox*>(control))
            return list->currentText().toStdString();
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            return button->isChecked() ? "1" : "0";
        return "<no control>";
    }
    std::string Stored(const char* section, const char* key) { return m_world.Store().GetString(section, key, "<missing>"); }

    ScreenAt96Dpi m_screen;
    ServicesWorld m_world;
    ScriptedBlockingUi m_ui;
    RecordingMessageSink m_messages;
    std::unique_ptr<kDrawing> m_drawing;
};

// Every key of the six pages: what an empty profile shows, a user's edit through the
// page's control, the value a program started again reads from the profile, and what the
// sheet then shows. Street widths are shown clamped to 1 to 50 of their unit.
TEST_F(CQvPropertyTest, EveryKeyIsReadEditedAndReadBackAfterARestart)
{
    using Edit = std::function<void(CQvProperty&, QWidget&)>;
    const auto typeInto = [](UINT id, const std::string& text) -> Edit {
        return [id, text](CQvProperty&, QWidget& page) { Type(Item<QLineEdit>(page, id), text); };
    };
    const auto click = [](UINT id) -> Edit {
        return [id](CQvProperty&, QWidget& page) { Click(Item<QAbstractButton>(page, id)); };
    };
    const auto choose = [](UINT id, int row) -> Edit {
        return [id, row](CQvProperty&, QWidget& page) { Item<QComboBox>(page, id)->setCurrentIndex(row); };
    };
    const auto step = [](UINT spinId, bool up) -> Edit {
        return [spinId, up](CQvProperty&, QWidget& page) { Step(page, spinId, up); };
    };
    const struct
    {
        int tab;
        UINT id;
        const char* section;
        const char* key;
        std::string shownByDefault;
        Edit edit;
        std::string stored;
        std::string shownAfter;
    } rows[] = {
        {kPrintTab, 1002, "Print", "LeftMargin", "1 in", typeInto(1002, "2.5 cm"), "2.5 cm", "2.5 cm"},
        {kPrintTab, 1003, "Print", "TopMargin", "1 in", typeInto(1003, "12 in"), "10.0 in", "10.0 in"},
        {kPrintTab, 1005, "Print", "RightMargin", "1 in", typeInto(1005, "0.5 in"), "0.5 in", "0.5 in"},
        {kPrintTab, 1007, "Print", "BottomMargin", "1 in", step(1008, true), "1.1 in", "1.1 in"},
        {kPrintTab, 1004, "Print", "Border", "1", click(1004), "0", "0"},
        {kExportTab, 1011, "Export", "Width", "7.5 in", typeInto(1011, "20 cm"), "20.0 cm", "20.0 cm"},
        {kExportTab, 1012, "Export", "Height", "7.5 in", step(1015, false), "7.4 in", "7.4 in"},
        {kExportTab, 1013, "Export", "Margin", ".1 in", typeInto(1013, "0 in"), "0.0 in", "0.0 in"},
        {kExportTab, 1010, "Export", "ColorBits", "256 Colors", choose(1010, 1), "24", "True Color"},
        {kExportTab, 1009, "Export", "PPI", "300", choose(1009, 2), "150", "150"},
        {kExportTab, 1007, "Export", "Compress", "1", click(1007), "0", "0"},
        {kExportTab, 1039, "Export", "DefaultFolder", "", typeInto(1039, "/srv/pictures"), "/srv/pictures", "/srv/pictures"},
        {kExportTab, 1038, "Export", "DefaultFormat", "", choose(1038, 5), "png", "Portable Network Graphics (*.png)"},
        {kEditorTab, 1011, "Visual", "StartMaximized", "1", click(1011), "0", "0"},
        {kEditorTab, 1010, "Visual", "GrayInactiveLayers", "1", click(1010), "0", "0"},
        {kEditorTab, 1009, "Visual", "ShowApexMarks", "0", click(1009), "1", "1"},
        {kEditorTab, 1015, "WorldSettings", "UnitType", "0", click(1015), "1", "1"},
        {kEditorTab, 1006, "BaseDrawings", "EnableImport", "1", {}, "1", "1"},
        {kTextTab, 1073, "Fonts", "TextHeight", "18 in", typeInto(1073, "10 pts"), "10 Pts", "10 Pts"},
        {kTextTab, 1048, "Symbols", "NoRotateTextInVehicle", "0", click(1048), "1", "1"},
        {kStreetsTab, 1004, "StreetDefaults", "TravelLaneWidth", "10.0 ft", typeInto(1004, "3.5 m"), "3.50 m", "3.50 m"},
        {kStreetsTab, 1006, "StreetDefaults", "ShoulderWidth", "4.0 ft", typeInto(1006, "0 ft"), "0.0 ft", "1.0 ft"},
        {kStreetsTab, 1008, "StreetDefaults", "CurbReturnSetback", "5.0 ft", step(1003, true), "6.0 ft", "6.0 ft"},
        {kStreetsTab, 1018, "StreetDefaults", "AutoVehicleRotation", "Right Side", choose(1018, 2), "0", "None"},
        {kTemplatesTab, 1042, "PrivTemplates", "Folder1Name", "", typeInto(1042, "Parking Lots"), "Parking Lots", "Parking Lots"},
        {kTemplatesTab, 1041, "PrivTemplates", "Folder1", "", typeInto(1041, "/srv/templates/parking"), "/srv/templates/parking",
         "/srv/templates/parking"},
        {kTemplatesTab, 1044, "PrivTemplates", "Folder2Name", "", typeInto(1044, "Ramps"), "Ramps", "Ramps"},
        {kTemplatesTab, 1043, "PrivTemplates", "Folder2", "", typeInto(1043, "/srv/ramps"), "/srv/ramps", "/srv/ramps"},
        {kTemplatesTab, 1046, "PrivTemplates", "Folder3Name", "", typeInto(1046, "Rural"), "Rural", "Rural"},
        {kTemplatesTab, 1045, "PrivTemplates", "Folder3", "", typeInto(1045, "/srv/rural"), "/srv/rural", "/srv/rural"},
    };

    {
        auto sheet = Open(m_drawing.get());
        EXPECT_EQ(sheet->windowTitle().toStdString(), "Corvane Draw Options");
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.section) + "/" + row.key);
            ShowTab(*sheet, row.tab);
            ASSERT_EQ(sheet->Tabs()->currentIndex(), row.tab);
            QWidget& page = Page(*sheet, row.tab);
            EXPECT_EQ(Shown(CDialogTemplate::GetDlgItem(page, row.id)), row.shownByDefault);
            if (row.edit)
                row.edit(*sheet, page);
        }
        ClickOk(*sheet);
        EXPECT_EQ(sheet->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(m_messages.messages.empty()) << m_messages.messages.front().text;

    m_world.Restart();
    for (const auto& row : rows)
        EXPECT_EQ(Stored(row.section, row.key), row.stored) << row.section << "/" << row.key;
    m_world.Restart();
    auto again = Open(m_drawing.get());
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.section) + "/" + row.key);
        ShowTab(*again, row.tab);
        EXPECT_EQ(Shown(CDialogTemplate::GetDlgItem(Page(*again, row.tab), row.id)), row.shownAfter);
    }
}

// OK on the first tab alone writes every key of the six pages from what was read, the
// pages never shown included: a resolution or an alignment the lists do not offer, a
// colour depth other than 8, street widths clamped or without a unit.
TEST_F(CQvPropertyTest, OkOnTheFirstTabAloneWritesEveryKeyFromWhatWasRead)
{
    m_world.ReloadProfile("[Export]\nPPI=200\nColorBits=4\nDefaultFormat=xyz\nWidth=3 in\n"
                          "[StreetDefaults]\nTravelLaneWidth=0.5 ft\nShoulderWidth=12\nCurbReturnSetback=80 m\n"
                          "AutoVehicleRotation=5\n[Fonts]\nTextHeight=24 in\n");
    auto sheet = Open(m_drawing.get());
    ClickOk(*sheet);
    ASSERT_EQ(sheet->result(), QDialog::Accepted);
    for (int tab = kExportTab; tab <= kTemplatesTab; ++tab)
        EXPECT_FALSE(Page(*sheet, tab).IsInitialised()) << tab;

    m_world.Restart();
    const struct
    {
        const char* section;
        const char* key;
        const char* stored;
    } written[] = {
        {"Print", "TopMargin", "1 in"},
        {"Print", "BottomMargin", "1 in"},
        {"Print", "LeftMargin", "1 in"},
        {"Print", "RightMargin", "1 in"},
        {"Print", "Border", "1"},
        {"Export", "Compress", "1"},
        {"Export", "ColorBits", "24"},
        {"Export", "PPI", "300"},
        {"Export", "Height", "7.5 in"},
        {"Export", "Width", "3 in"},
        {"Export", "Margin", ".1 in"},
        {"Export", "DefaultFolder", ""},
        {"Export", "DefaultFormat", "xyz"},
        {"Visual", "ShowApexMarks", "0"},
        {"BaseDrawings", "EnableImport", "1"},
        {"Visual", "StartMaximized", "1"},
        {"Visual", "GrayInactiveLayers", "1"},
        {"WorldSettings", "UnitType", "0"},
        {"Fonts", "TextHeight", "24 in"},
        {"Symbols", "NoRotateTextInVehicle", "0"},
        {"StreetDefaults", "TravelLaneWidth", "1.0 ft"},
        {"StreetDefaults", "ShoulderWidth", "12"},
        {"StreetDefaults", "CurbReturnSetback", "50.00 m"},
        {"StreetDefaults", "AutoVehicleRotation", "5"},
        {"PrivTemplates", "Folder1Name", ""},
        {"PrivTemplates", "Folder3", ""},
    };
    const std::string profile = SettingsWorld::ReadFile(m_world.SharedPath());
    for (const auto& w : written) {
        EXPECT_EQ(Stored(w.section, w.key), w.stored) << w.section << "/" << w.key;
        // Written, not merely defaulted on reading.
        EXPECT_NE(profile.find(std::string(w.key) + "="), std::string::npos) << w.key;
    }
}

// What the pages show of values their lists do not offer.
TEST_F(CQvPropertyTest, ValuesTheListsDoNotOfferShowNoChoice)
{
    m_world.ReloadProfile("[Export]\nPPI=200\nColorBits=4\nDefaultFormat=xyz\n"
                          "[StreetDefaults]\nTravelLaneWidth=0.5 ft\nShoulderWidth=12\nAutoVehicleRotation=5\n");
    auto sheet = Open(m_drawing.get());
    ShowTab(*sheet, kExportTab);
    COptionsPage& exportPage = Page(*sheet, kExportTab);
    EXPECT_EQ(Item<QComboBox>(exportPage, CExportPage::IDC_RESOLUTION)->currentIndex(), -1);
    EXPECT_EQ(Item<QComboBox>(exportPage, CExportPage::IDC_COLORS)->currentText().toStdString(), "True Color");
    EXPECT_EQ(Item<QComboBox>(exportPage, CExportPage::IDC_FORMAT)->currentIndex(), -1);
    ShowTab(*sheet, kStreetsTab);
    COptionsPage& streets = Page(*sheet, kStreetsTab);
    EXPECT_EQ(Shown(Item<QLineEdit>(streets, CStreetsPage::IDC_LANE)), "1.0 ft");
    EXPECT_EQ(Shown(Item<QLineEdit>(streets, CStreetsPage::IDC_SHOULDER)), "12");
    EXPECT_EQ(Item<QComboBox>(streets, CStreetsPage::IDC_ROTATION)->currentIndex(), -1);
}

// A measurement field takes only its unit pair, checked when it loses the focus: another
// unit or none is reported and the text stays, with the focus; a value of its units is
// clamped to the range typed values have.
TEST_F(CQvPropertyTest, MeasurementFieldsCheckTheirUnitWhenTheyLoseTheFocus)
{
    const struct
    {
        int tab;
        UINT id;
        const char* typed;
        const char* shown;   // after leaving the field
        const char* message; // empty: none
    } cases[] = {
        {kPrintTab, CPrintPage::IDC_LEFT, "12", "10.0 in", ""}, // a bare number is the field's unit
        {kStreetsTab, CStreetsPage::IDC_LANE, "12", "12.0 ft", ""},
        {kPrintTab, CPrintPage::IDC_LEFT, "wide", "wide", COptionsPage::kSmallUnitsMessage},
        {kPrintTab, CPrintPage::IDC_LEFT, "12 in", "10.0 in", ""},
        {kPrintTab, CPrintPage::IDC_TOP, "3 ft", "3 ft", COptionsPage::kSmallUnitsMessage},
        {kPrintTab, CPrintPage::IDC_BOTTOM, "-2 cm", "2.0 cm", ""},
        {kExportTab, CExportPage::IDC_WIDTH, "0.2 in", "1.0 in", ""},
        {kExportTab, CExportPage::IDC_MARGIN, "25 cm", "10.0 cm", ""},
        {kStreetsTab, CStreetsPage::IDC_LANE, "30 in", "30 in", COptionsPage::kLargeUnitsMessage},
        {kStreetsTab, CStreetsPage::IDC_LANE, "0 ft", "1.0 ft", ""},
        {kStreetsTab, CStreetsPage::IDC_SHOULDER, "0 ft", "0.0 ft", ""},
        {kStreetsTab, CStreetsPage::IDC_SETBACK, "70 m", "50.00 m", ""},
    };
    auto sheet = Open(m_drawing.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ShowTab(*sheet, c.tab);
        QLineEdit* edit = Edit(*sheet, c.tab, c.id);
        m_messages.messages.clear();
        Type(edit, c.typed);
        EXPECT_EQ(edit->text().toStdString(), c.shown);
        if (*c.message) {
            ASSERT_EQ(m_messages.messages.size(), 1u);
            EXPECT_EQ(m_messages.messages[0].text, c.message);
            EXPECT_EQ(m_messages.messages[0].caption, COptionsPage::kIncorrectFormatCaption);
            EXPECT_EQ(m_messages.messages[0].type, UINT(MB_OK | MB_ICONINFORMATION));
            EXPECT_TRUE(edit->hasFocus());
            // Put right before the next case, so the page can be left.
            Type(edit, "1 " + std::string(c.tab == kStreetsTab ? "ft" : "in"));
        } else {
            EXPECT_TRUE(m_messages.messages.empty());
            EXPECT_FALSE(edit->hasFocus());
        }
    }
}

// A refused text keeps the sheet open on its page: OK and another tab tell the user
// once and stay; put right, OK closes. Cancel never checks.
TEST_F(CQvPropertyTest, AFieldThatRefusedItsTextKeepsTheSheetOnItsPage)
{
    auto sheet = Open(m_drawing.get());
    QLineEdit* left = Edit(*sheet, kPrintTab, CPrintPage::IDC_LEFT);
    Type(left, "12 ft", false);
    ClickOk(*sheet);
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_TRUE(left->hasFocus());
    ShowTab(*sheet, kTextTab);
    EXPECT_EQ(sheet->Tabs()->currentIndex(), kPrintTab);
    EXPECT_EQ(m_messages.messages.size(), 1u);
    EXPECT_TRUE(left->hasFocus());

    // A click on Cancel drops the page without a word.
    m_messages.messages.clear();
    QTest::mouseClick(Button(*sheet, QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_TRUE(m_messages.messages.empty());
    EXPECT_EQ(Stored("Print", "LeftMargin"), "1 in");
    EXPECT_EQ(SettingsWorld::ReadFile(m_world.SharedPath()).find("LeftMargin"), std::string::npos);

    auto fixed = Open(m_drawing.get());
    left = Edit(*fixed, kPrintTab, CPrintPage::IDC_LEFT);
    Type(left, "12 ft", false);
    ClickOk(*fixed);
    ASSERT_TRUE(fixed->isVisible());
    Type(left, "2 cm", false);
    // Enter with the focus in the field: it is checked as if left.
    QTest::keyClick(left, Qt::Key_Return);
    EXPECT_EQ(fixed->result(), QDialog::Accepted);
    EXPECT_FALSE(fixed->isVisible());
    EXPECT_EQ(Stored("Print", "LeftMargin"), "2.0 cm");
}

// Each click of the arrows is one step: inches and centimetres by 0.1, feet by 1, metres
// by 0.25, clamped to the stepping range; a unit the field does not take becomes the
// field's own without converting the number.
TEST_F(CQvPropertyTest, ArrowsStepEachFieldByItsUnit)
{
    const struct
    {
        int tab;
        UINT editId;
        UINT spinId;
        const char* start;
        bool up;
        const char* shown;
    } cases[] = {
        {kPrintTab, CPrintPage::IDC_LEFT, CPrintPage::IDC_LEFT_SPIN, "1 in", true, "1.1 in"},
        {kPrintTab, CPrintPage::IDC_RIGHT, CPrintPage::IDC_RIGHT_SPIN, "2 cm", false, "1.9 cm"},
        {kPrintTab, CPrintPage::IDC_TOP, CPrintPage::IDC_TOP_SPIN, "0.05 in", false, "0.0 in"},
        {kPrintTab, CPrintPage::IDC_BOTTOM, CPrintPage::IDC_BOTTOM_SPIN, "12", true, "10.0 in"},
        {kExportTab, CExportPage::IDC_WIDTH, CExportPage::IDC_WIDTH_SPIN, "50 in", true, "50.0 in"},
        {kExportTab, CExportPage::IDC_HEIGHT, CExportPage::IDC_HEIGHT_SPIN, "1 in", false, "1.0 in"},
        {kStreetsTab, CStreetsPage::IDC_LANE, CStreetsPage::IDC_LANE_SPIN, "3 m", true, "3.25 m"},
        {kStreetsTab, CStreetsPage::IDC_LANE, CStreetsPage::IDC_LANE_SPIN, "3 m", false, "2.75 m"},
        {kStreetsTab, CStreetsPage::IDC_LANE, CStreetsPage::IDC_LANE_SPIN, "30 in", true, "31.0 ft"},
        {kStreetsTab, CStreetsPage::IDC_SETBACK, CStreetsPage::IDC_SETBACK_SPIN, "60 in", true, "50.0 ft"},
        {kStreetsTab, CStreetsPage::IDC_SHOULDER, CStreetsPage::IDC_SHOULDER_SPIN, "1 ft", false, "1.0 ft"},
        {kStreetsTab, CStreetsPage::IDC_SHOULDER, CStreetsPage::IDC_SHOULDER_SPIN, "0 ft", false, "1.0 ft"},
    };
    auto sheet = Open(m_drawing.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + (c.up ? " up" : " down"));
        ShowTab(*sheet, c.tab);
        QLineEdit* edit = Edit(*sheet, c.tab, c.editId);
        edit->setText(c.start);
        Step(Page(*sheet, c.tab), c.spinId, c.up);
        EXPECT_EQ(edit->text().toStdString(), c.shown);
        // The control is back in the middle: the next click steps again.
        auto* spin = dynamic_cast<CUpDownSpin*>(CDialogTemplate::GetDlgItem(Page(*sheet, c.tab), c.spinId));
        EXPECT_EQ(spin->value(), 1);
    }
    EXPECT_TRUE(m_messages.messages.empty());
}

// The text size reads in the drawing's scale: a point size, a length with its unit, a
// bare number in inches (centimetres for a metric user); it is shown as the drawing
// shows lengths and written so. A size that does not read is reported, and not written.
TEST_F(CQvPropertyTest, TheTextSizeReadsInTheDrawingsScale)
{
    const struct
    {
        bool metric;
        const char* typed;
        const char* shown;
        const char* stored;
        bool refused;
    } cases[] = {
        {false, "10 pts", "10 Pts", "10 Pts", false},
        {false, "18", "1' 6\"", "1' 6\"", false},
        {false, "2 ft", "2'", "2'", false},
        {true, "40", "40 cm", "40 cm", false},
        {true, "2.5 m", "2.50 m", "2.50 m", false},
        {false, "", "", "<missing>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        m_world.ReloadProfile(c.metric ? "[WorldSettings]\nUnitType=1\n" : "");
        m_messages.messages.clear();
        auto sheet = Open(m_drawing.get());
        ShowTab(*sheet, kTextTab);
        QLineEdit* height = Edit(*sheet, kTextTab, CTextPage::IDC_HEIGHT);
        Type(height, c.typed);
        EXPECT_EQ(height->text().toStdString(), c.shown);
        if (c.refused) {
            ASSERT_EQ(m_messages.messages.size(), 1u);
            EXPECT_EQ(m_messages.messages[0].text, LoadString(CTextPage::kFontSizeMessageId));
            EXPECT_TRUE(height->hasFocus());
            // The sheet closes only from another control: the size is then not written.
            Click(Item<QAbstractButton>(Page(*sheet, kTextTab), CTextPage::IDC_NO_ROTATE));
            EXPECT_EQ(m_messages.messages.size(), 2u);
            sheet->m_textPage.OnOK();
        } else {
            EXPECT_TRUE(m_messages.messages.empty());
            ClickOk(*sheet);
            EXPECT_EQ(sheet->result(), QDialog::Accepted);
        }
        m_world.Restart();
        EXPECT_EQ(Stored("Fonts", "TextHeight"), c.stored);
    }
}

// The spinner beside the size steps it in the drawing's units; a size that does not
// read moves the focus on to the check box, which reports it.
TEST_F(CQvPropertyTest, TheSpinnerStepsTheTextSize)
{
    auto sheet = Open(m_drawing.get());
    ShowTab(*sheet, kTextTab);
    CTextPage& page = sheet->m_textPage;
    ASSERT_NE(page.Spinner(), nullptr);
    QLineEdit* height = Edit(*sheet, kTextTab, CTextPage::IDC_HEIGHT);
    const auto click = [&](bool up) {
        const QPoint at(page.Spinner()->width() / 2, up ? page.Spinner()->height() / 4 : page.Spinner()->height() * 3 / 4);
        QTest::mousePress(page.Spinner(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(page.Spinner(), Qt::LeftButton, {}, at);
    };
    click(true);
    EXPECT_EQ(height->text().toStdString(), "1' 7\"");
    click(false);
    click(false);
    EXPECT_EQ(height->text().toStdString(), "1' 5\"");
    height->setText("12 Pts");
    click(true);
    EXPECT_EQ(height->text().toStdString(), "13 Pts");
    EXPECT_TRUE(m_messages.messages.empty());
    ClickOk(*sheet);
    m_world.Restart();
    EXPECT_EQ(Stored("Fonts", "TextHeight"), "13 Pts");
}

// Without a drawing the size is committed as typed; one that names no unit is not
// written.
TEST_F(CQvPropertyTest, WithoutADrawingTheTextSizeIsKeptAsTyped)
{
    const struct
    {
        const char* typed;
        const char* stored;
    } cases[] = {{"2 ft", "2 ft"}, {"12", "<missing>"}, {"9 pts", "9 pts"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        m_world.ReloadProfile("");
        auto sheet = Open(nullptr);
        ShowTab(*sheet, kTextTab);
        QLineEdit* height = Edit(*sheet, kTextTab, CTextPage::IDC_HEIGHT);
        Type(height, c.typed);
        EXPECT_EQ(height->text().toStdString(), c.typed);
        ClickOk(*sheet);
        m_world.Restart();
        EXPECT_EQ(Stored("Fonts", "TextHeight"), c.stored);
    }
    EXPECT_TRUE(m_messages.messages.empty());
}

// The format list picks the entry of the stored extension; OK writes the extension of the
// entry chosen, and keeps the stored one when no entry is (a typed text included).
TEST_F(CQvPropertyTest, TheExportFormatIsTheExtensionOfTheEntryChosen)
{
    EXPECT_EQ(CExportPage::FormatOfEntry("Windows Metafile (*.wmf)"), "wmf");
    EXPECT_EQ(CExportPage::FormatOfEntry("JPEG File Interchange Format (*.jpg) ) "), "jpg");
    EXPECT_EQ(CExportPage::FormatOfEntry("ab"), "ab");
    const struct
    {
        const char* stored;
        int shownRow;
        std::function<void(QComboBox&)> act;
        const char* written;
    } cases[] = {
        {"tif", 2, {}, "tif"},
        {"png", 5, [](QComboBox& list) { list.setCurrentIndex(1); }, "jpg"},
        {"xyz", -1, {}, "xyz"},
        {"bmp", 0, [](QComboBox& list) { list.setEditText("Bitmap"); }, "bmp"},
        {"PNG", -1, [](QComboBox& list) { list.setEditText("Windows Metafile (*.wmf)"); }, "wmf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        m_world.ReloadProfile(std::string("[Export]\nDefaultFormat=") + c.stored + "\n");
        auto sheet = Open(m_drawing.get());
        ShowTab(*sheet, kExportTab);
        auto* list = Item<QComboBox>(Page(*sheet, kExportTab), CExportPage::IDC_FORMAT);
        EXPECT_EQ(list->currentIndex(), c.shownRow);
        if (c.act)
            c.act(*list);
        ClickOk(*sheet);
        m_world.Restart();
        EXPECT_EQ(Stored("Export", "DefaultFormat"), c.written);
    }
}

// Cancel writes nothing, whatever the pages show.
TEST_F(CQvPropertyTest, CancelWritesNothing)
{
    m_world.ReloadProfile("[Visual]\nGrayInactiveLayers=1\n");
    const std::string before = SettingsWorld::ReadFile(m_world.SharedPath());
    auto sheet = Open(m_drawing.get());
    Type(Edit(*sheet, kPrintTab, CPrintPage::IDC_TOP), "3 in");
    ShowTab(*sheet, kEditorTab);
    Click(Item<QAbstractButton>(Page(*sheet, kEditorTab), CEditorPage::IDC_GRAY_INACTIVE));
    ShowTab(*sheet, kTemplatesTab);
    Type(Edit(*sheet, kTemplatesTab, CTemplatesPage::kNameIds[0]), "Mine");
    sheet->reject();
    EXPECT_EQ(SettingsWorld::ReadFile(m_world.SharedPath()), before);
    EXPECT_EQ(m_world.Store().GetInt("Visual", "GrayInactiveLayers", 1), 1);
}

// Two users side by side in one process: a sheet shows the settings of the environment it
// was made with, not those of the module's, which here is another made after it.
TEST_F(CQvPropertyTest, TheSheetShowsTheSettingsOfItsOwnEnvironment)
{
    TestEnvironment own;
    own.OwnSettings().WriteString("Print", "LeftMargin", "3 cm");
    TestEnvironment module;
    module.OwnSettings().WriteString("Print", "LeftMargin", "5 in");
    struct Case {
        const char* name;
        kEnvironment& environment;
        const char* left;
    };
    for (const Case& c : {Case{"its own", own, "3 cm"}, Case{"the module's", module, "5 in"}}) {
        SCOPED_TRACE(c.name);
        CQvProperty sheet("Corvane Draw", nullptr, 0, c.environment, nullptr, m_drawing.get());
        sheet.LoadSettings();
        EXPECT_EQ(&sheet.Settings(), &c.environment.Settings());
        EXPECT_EQ(sheet.m_printPage.m_strLeft, c.left);
    }
}

// Inside a control the sheet has no print page: five tabs from Export, the first shown
// whatever page was asked for, and OK writes every other key while the profile's Print
// section keeps what it had, keys missing there still missing.
TEST_F(CQvPropertyTest, InAControlThePrintPageIsLeftOutAndItsKeysAlone)
{
    struct ControlBuild
    {
        ControlBuild() { SetDeliverable(Deliverable::Control); }
        ~ControlBuild() { SetDeliverable(Deliverable::DesktopProgram); }
    } control;
    m_world.ReloadProfile("[Print]\nLeftMargin=3 cm\nBorder=0\n[Export]\nWidth=3 in\n");
    auto sheet = std::make_unique<CQvProperty>("Corvane Draw", nullptr, 2, m_drawing->Environment(), nullptr,
                                                m_drawing.get());
    sheet->show();
    ASSERT_EQ(sheet->Tabs()->count(), 5);
    QStringList captions;
    for (int tab = 0; tab < sheet->Tabs()->count(); ++tab)
        captions << sheet->Tabs()->tabText(tab);
    EXPECT_EQ(captions, QStringList({"Export", "Editor", "Text", "Streets", "Templates"}));
    EXPECT_EQ(sheet->Tabs()->currentIndex(), 0);
    EXPECT_EQ(sheet->Tabs()->currentWidget(), &sheet->m_exportPage);
    EXPECT_EQ(sheet->m_printPage.parentWidget(), nullptr);
    EXPECT_FALSE(sheet->m_printPage.isVisible());
    // Nothing of the section was read.
    EXPECT_EQ(sheet->m_printPage.m_strLeft, "");
    EXPECT_EQ(sheet->Pages().size(), 5u);
    EXPECT_EQ(std::find(sheet->Pages().begin(), sheet->Pages().end(), &sheet->m_printPage), sheet->Pages().end());

    ShowTab(*sheet, 1);
    Click(Item<QAbstractButton>(*sheet->Pages()[1], CEditorPage::IDC_GRAY_INACTIVE));
    ClickOk(*sheet);
    ASSERT_EQ(sheet->result(), QDialog::Accepted);

    m_world.Restart();
    EXPECT_EQ(Stored("Print", "LeftMargin"), "3 cm");
    EXPECT_EQ(Stored("Print", "Border"), "0");
    for (const char* key : {"TopMargin", "RightMargin", "BottomMargin"})
        EXPECT_EQ(Stored("Print", key), "<missing>") << key;
    EXPECT_EQ(Stored("Visual", "GrayInactiveLayers"), "0");
    EXPECT_EQ(Stored("Export", "Width"), "3 in");
    EXPECT_EQ(Stored("Export", "PPI"), "300");
    EXPECT_EQ(Stored("StreetDefaults", "TravelLaneWidth"), "10.0 ft");
    EXPECT_EQ(Stored("PrivTemplates", "Folder1"), "");
}

// The pages as they look: each within the sheet, its controls inside the page and apart
// from each other (a frame holds what lies in it), every text fitting its control, the
// product name in its place. A picture of each page is kept.
TEST_F(CQvPropertyTest, EveryPageLaysItsControlsOutApartAndItsTextsFit)
{
    auto sheet = Open(m_drawing.get());
    EXPECT_EQ(sheet->Tabs()->count(), 6);
    // Every tab shows in full.
    QTabBar* tabs = sheet->Tabs()->tabBar();
    for (int tab = 0; tab < tabs->count(); ++tab)
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(tab))) << tab;
    const char* captions[] = {"Print", "Export", "Editor", "Text", "Streets", "Templates"};
    for (int tab = 0; tab < 6; ++tab) {
        ShowTab(*sheet, tab);
        COptionsPage& page = Page(*sheet, tab);
        SCOPED_TRACE(page.Caption());
        EXPECT_EQ(sheet->Tabs()->tabText(tab).toStdString(), captions[tab]);
        // 220 x 128 dialog units at least, all of them shown.
        const QRect area = CDialogTemplate::MapDialogRect(0, 0, 220, 128);
        EXPECT_EQ(page.minimumSize(), area.size());
        EXPECT_TRUE(page.rect().contains(area));
        std::vector<QWidget*> controls;
        for (QWidget* child : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisible())
                continue;
            controls.push_back(child);
            EXPECT_TRUE(area.contains(child->geometry())) << child->metaObject()->className();
            if (auto* label = qobject_cast<QLabel*>(child)) {
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
                // A word longer than the label is cut, wrapping or not.
                for (const QString& word : label->text().remove('&').split(QRegularExpression("\\s+")))
                    EXPECT_LE(label->fontMetrics().horizontalAdvance(word), label->width()) << word.toStdString();
                EXPECT_EQ(label->text().indexOf("%1%"), -1);
            } else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
                EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
                EXPECT_EQ(button->text().indexOf("%1%"), -1);
            }
        }
        for (QWidget* a : controls) {
            for (QWidget* b : controls) {
                if (a >= b || qobject_cast<QGroupBox*>(a) || qobject_cast<QGroupBox*>(b))
                    continue;
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->metaObject()->className() << " " << CDialogTemplate::GetDlgCtrlID(a) << " and "
                    << b->metaObject()->className() << " " << CDialogTemplate::GetDlgCtrlID(b);
            }
        }
        SaveScreenshot(*sheet, std::string("CQvProperty_") + captions[tab]);
    }
    EXPECT_EQ(Item<QLabel>(Page(*sheet, kPrintTab), COptionsPage::kProductTextId)->text().toStdString(),
              "These settings control Corvane Draw's printing.");
    EXPECT_EQ(Item<QLabel>(Page(*sheet, kExportTab), COptionsPage::kProductTextId)->text().toStdString(),
              "These settings control the size, resolution and colors included in images exported from Corvane Draw.");
    EXPECT_EQ(Item<QAbstractButton>(Page(*sheet, kEditorTab), CEditorPage::IDC_START_MAXIMIZED)->text().toStdString(),
              "Ma&ximize Corvane Draw on Startup");
    // Kept, never shown.
    QWidget* import = CDialogTemplate::GetDlgItem(Page(*sheet, kEditorTab), CEditorPage::IDC_ENABLE_IMPORT);
    ASSERT_NE(import, nullptr);
    EXPECT_FALSE(import->isVisible());
    EXPECT_FALSE(import->isEnabled());
}

// Tools > Options in the program: the sheet over the drawing, whose OK is one "Settings
// Change" step; undo puts the old values back, and new template folders show at once.
using CQvPropertyProgramTest = DesktopWorld;

TEST_F(CQvPropertyProgramTest, ToolsOptionsIsOneSettingsChangeStep)
{
    InstalledProgramServices services;
    MakeProgramOver(services);
    SetMessageSink(&m_messages);
    // The program's windows work in its environment: over the services, as main() makes it.
    MakeProgramOver(services);
    const std::string path = WriteDrawing("scene.qvd", {"Sketch"});
    ASSERT_TRUE(Start({path}));
    CQvDrawView* view = m_program->GetActiveView();
    ASSERT_NE(view, nullptr);
    const std::string folder = m_world.user.File("mine");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(SettingsWorld::NativeOf(folder))));

    bool ran = false;
    m_ui.dialogs.push_back([&](QDialog& dialog) {
        auto* sheet = dynamic_cast<CQvProperty*>(&dialog);
        EXPECT_NE(sheet, nullptr);
        if (!sheet)
            return IDCANCEL;
        ran = true;
        EXPECT_EQ(sheet->GetDrawing(), view->GetCurrentDrawing());
        EXPECT_EQ(sheet->GetContext(), view->GetEditorWnd()->GetContext());
        sheet->show();
        sheet->Tabs()->setCurrentIndex(kEditorTab);
        Item<QAbstractButton>(sheet->m_editorPage, CEditorPage::IDC_GRAY_INACTIVE)->click();
        sheet->Tabs()->setCurrentIndex(kTemplatesTab);
        Item<QLineEdit>(sheet->m_templatesPage, CTemplatesPage::kNameIds[0])->setText("Mine");
        Item<QLineEdit>(sheet->m_templatesPage, CTemplatesPage::kFolderIds[0])->setText(QString::fromStdString(folder));
        sheet->accept();
        return sheet->result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    CCommandRouter& router = m_program->GetMainFrame()->GetRouter();
    router.UpdateActions();
    ASSERT_TRUE(router.Action(kCmdIdOptions)->isEnabled());
    router.Action(kCmdIdOptions)->trigger();
    ASSERT_TRUE(ran);
    EXPECT_EQ(m_ui.dialogTitles.back(), "Corvane Draw Options");
    EXPECT_EQ(m_world.Store().GetInt("Visual", "GrayInactiveLayers", 1), 0);
    const kTemplateLists* lists = view->GetEditorWnd()->GetContext()->GetTemplateLists();
    ASSERT_NE(lists, nullptr);
    const auto& folders = lists->GetTemplateFolders();
    EXPECT_NE(std::find(folders.begin(), folders.end(), folder), folders.end());

    std::string undo;
    view->GetCurrentDrawing()->History().GetUndoText(undo);
    EXPECT_EQ(undo, "Undo Settings Change");
    ASSERT_TRUE(router.Execute(57643));
    EXPECT_EQ(m_world.Store().GetInt("Visual", "GrayInactiveLayers", 0), 1);
    // The undo reaches the user's profile, so the next start keeps it.
    EXPECT_EQ(CProfileFile(m_world.PerUserPath()).GetInt("Visual", "GrayInactiveLayers", -1), 1);
    ASSERT_TRUE(router.Execute(57644));
    EXPECT_EQ(m_world.Store().GetInt("Visual", "GrayInactiveLayers", 1), 0);
    EXPECT_EQ(CProfileFile(m_world.PerUserPath()).GetInt("Visual", "GrayInactiveLayers", -1), 0);
}

} // namespace

// "Click Help for more information": the sheet's Help button opens the topic of the page
// shown, the text page's included.
TEST_F(CQvPropertyTest, HelpOpensTheTopicOfThePageShown)
{
    auto sheet = Open(m_drawing.get());
    for (int tab : {kTextTab, kStreetsTab}) {
        SCOPED_TRACE(tab);
        ShowTab(*sheet, tab);
        ASSERT_NE(sheet->HelpButton(), nullptr);
        QTest::mouseClick(sheet->HelpButton(), Qt::LeftButton);
        CHelpWnd* help = CHelpWnd::Current();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->Source().fileName(), "options.html");
        EXPECT_EQ(help->Source().fragment(), QString("dialog-%1").arg(Page(*sheet, tab).GetTemplateId()));
    }
    delete CHelpWnd::Current();
}
