// A row of parking stalls' bar: style, colour and line width, stall width typed and stall
// length stepped, each one step that undo takes back whole; the steppers go to the next
// whole foot or metre and stop at the shape's least stall of 1 ft; a width typed is
// committed before a step of the other field; the stall texts follow the row at idle
// passes unless being typed in; a text that does not read is reported.
#include "PropertyBarTestSupport.h"

#include "common/application/kSettings.h"
#include "common/bars/CLineWidthDlg.h"
#include "common/bars/CParkingBar.h"
#include "common/bars/CUpDownSpin.h"
#include "common/editor/OwnerDrawCombo.h"
#include "common/editor/CBitTextButton.h"
#include "common/figures/olArc.h"
#include "common/shapes/kLnParking.h"
#include "platform/ui/CDialogTemplate.h"
#include "MenuOutline.h"
#include "Screenshot.h"

#include <QLabel>
#include <QLineEdit>

namespace {

class CParkingBarTest : public PropertyBarWorld
{
protected:
    // 40 ft of stalls 8.5 ft wide and 18 ft long (100 logical units a foot).
    int AddRow(int width = 850, int length = 1800)
    {
        return Add(new kLnParking(SPoint(0, 0), SPoint(4000, 0), olArc::kStraight, SPoint(0, 0), width, length));
    }
    kLnParking* Row(int id) { return static_cast<kLnParking*>(Shape(id)); }
    QLineEdit* Field(CParkingBar& bar, bool width)
    {
        return qobject_cast<QLineEdit*>(bar.Item(width ? CParkingBar::kStallWidthId : CParkingBar::kStallLengthId));
    }
    void Type(CParkingBar& bar, bool width, const char* text)
    {
        QLineEdit* field = Field(bar, width);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        bar.List(CParkingBar::kColorId)->setFocus();
    }
    void Arrow(CParkingBar& bar, bool width, bool up)
    {
        bar.Spin(width)->triggerAction(up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    }
    std::string WidthLabel(CParkingBar& bar)
    {
        return qobject_cast<QLabel*>(bar.Item(CPropertyBar::kWidthLabelId))->text().toStdString();
    }
};

TEST_F(CParkingBarTest, EachControlIsOneStepThatUndoTakesBack)
{
    const int id = AddRow();
    CParkingBar* bar = Select<CParkingBar>(id);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Field(*bar, true)->text().toStdString(), "8' 6\"");
    EXPECT_EQ(Field(*bar, false)->text().toStdString(), "18'");
    EXPECT_EQ(WidthLabel(*bar), "Line Width: 0");
    SaveScreenshot(m_frame, "CParkingBar");
    int inherited = 0;
    const std::vector<BarStep> rows = {
        {"Set Profile", [&] { QTest::mouseClick(bar->Item(CParkingBar::kStyleId), Qt::LeftButton); },
         [&] { EXPECT_EQ(Row(id)->StallStyle(), 1); }},
        {"Set Color", [&] { ChooseNext(bar->List(CParkingBar::kColorId)); },
         [&] {
             OwnerDrawCombo* list = bar->List(CParkingBar::kColorId);
             EXPECT_EQ(m_drawing->GetPathLineColor(Path(id), inherited), list->GetItemData(list->currentIndex()));
         }},
        {"Set Width",
         [&] {
             m_ui.dialogs.push_back([&](QDialog& dialog) {
                 qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, CLineWidthDlg::IDC_WIDTH))->setText("4 in");
                 dialog.accept();
                 return IDOK;
             });
             QTest::mouseClick(bar->Item(CPropertyBar::kWidthArrowId), Qt::LeftButton);
         },
         [&] { EXPECT_EQ(WidthLabel(*bar), "Line Width: 4\""); }},
        {"Set Profile", [&] { Type(*bar, true, "9"); },
         [&] {
             EXPECT_EQ(Row(id)->StallWidth(), 900);
             EXPECT_EQ(Field(*bar, true)->text().toStdString(), "9'");
         }},
        {"Set Profile", [&] { Arrow(*bar, false, true); },
         [&] {
             EXPECT_EQ(Row(id)->StallLength(), 1900);
             EXPECT_EQ(bar->Spin(false)->value(), 1);
         }},
    };
    ExpectEachStep(rows, [&] {
        SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
        EXPECT_EQ(Field(*bar, true)->text().toStdString(), "8' 6\"");
        EXPECT_EQ(Field(*bar, false)->text().toStdString(), "18'");
    });
    // Three presses of Style bring the first style back.
    for (int press = 0; press < 3; ++press)
        QTest::mouseClick(bar->Item(CParkingBar::kStyleId), Qt::LeftButton);
    EXPECT_EQ(Row(id)->StallStyle(), 0);
    // Leaving a field unchanged makes no step.
    const int steps = Steps();
    Field(*bar, true)->setFocus();
    bar->List(CParkingBar::kColorId)->setFocus();
    EXPECT_EQ(Steps(), steps);
}

TEST_F(CParkingBarTest, TheArrowsStepWholeUnitsInBothSystemsAndStopAtTheLeast)
{
    const struct
    {
        bool metric;
        int start;
        bool up;
        int stepped;
        const char* shown;
    } cases[] = {
        {false, 850, true, 900, "9'"},
        {false, 850, false, 800, "8'"},
        {false, 800, false, 700, "7'"},
        // Down to 0, which the row raises to its least.
        {false, 50, false, 100, "1'"},
        // 2.5 m is 820 units: up to 3 m, down to 2 m.
        {true, 820, true, 984, "3 m"},
        {true, 820, false, 656, "2 m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.up ? " up" : " down") + (c.metric ? " metric" : ""));
        m_settings.Store().WriteInt("WorldSettings", "UnitType", c.metric ? 1 : 0);
        const int id = AddRow(c.start, c.start);
        CParkingBar* bar = Select<CParkingBar>(id);
        ASSERT_NE(bar, nullptr);
        for (bool width : {true, false}) {
            ExpectOneStep([&] {
                Arrow(*bar, width, c.up);
                EXPECT_EQ(width ? Row(id)->StallWidth() : Row(id)->StallLength(), c.stepped);
                SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
                EXPECT_EQ(Field(*bar, width)->text().toStdString(), c.shown);
            }, "Set Profile");
        }
    }
    // At the least the down arrow makes no step.
    m_settings.Store().WriteInt("WorldSettings", "UnitType", 0);
    const int id = AddRow(100, 100);
    CParkingBar* bar = Select<CParkingBar>(id);
    ASSERT_NE(bar, nullptr);
    Arrow(*bar, true, false);
    Arrow(*bar, false, false);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Row(id)->StallWidth(), 100);
}

TEST_F(CParkingBarTest, ATypedWidthIsCommittedBeforeTheLengthSteps)
{
    const int id = AddRow();
    CParkingBar* bar = Select<CParkingBar>(id);
    ASSERT_NE(bar, nullptr);
    QLineEdit* width = Field(*bar, true);
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, "10 ft");
    // Idle passes leave both fields alone while one is typed in.
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    EXPECT_EQ(width->text(), "10 ft");
    Arrow(*bar, false, true);
    EXPECT_EQ(Steps(), 2);
    EXPECT_EQ(Row(id)->StallWidth(), 1000);
    EXPECT_EQ(Row(id)->StallLength(), 1900);
    EXPECT_EQ(width->text().toStdString(), "10'");
}

TEST_F(CParkingBarTest, AWidthThatDoesNotReadIsReported)
{
    const int id = AddRow();
    CParkingBar* bar = Select<CParkingBar>(id);
    ASSERT_NE(bar, nullptr);
    Type(*bar, true, "1e999 ft");
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "Please enter the width using this form:\n12 ft\nor\n13.6 ft\nor\n3.2 m");
    EXPECT_EQ(Field(*bar, true)->text(), "1e999 ft");
    Arrow(*bar, true, true);
    EXPECT_EQ(m_messages.messages.size(), 2u);
    EXPECT_EQ(bar->Spin(true)->value(), 1);
    EXPECT_EQ(Steps(), 0);

    m_ui.menuChoices.push_back(0);
    QTest::mouseClick(bar->MoreButton(), Qt::LeftButton);
    ASSERT_EQ(m_ui.menus.size(), 1u);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CParkingBar::kMenuId));
    EXPECT_EQ(MenuOutline(m_ui.menus[0].menu), MenuOutline(*menu.GetSubMenu(0)));
}

} // namespace
