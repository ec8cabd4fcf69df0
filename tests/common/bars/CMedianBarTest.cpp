// The median's and the crosswalk's bars. Median: border, interior and both widths, typed
// with their unit or stepped by a tenth of a foot or metre or a whole inch, each one step
// that undo takes back whole; a bare number refused; the switch to the text side.
// Crosswalk: the same colours, its line width and width (bare numbers in inches, the
// shape's least of 1 ft), its style. Undone widths come back at the next idle pass.
#include "PropertyBarTestSupport.h"

#include "common/bars/CCrosswalkBar.h"
#include "common/bars/CMedianBar.h"
#include "common/bars/CShapeTextBar.h"
#include "common/bars/CUpDownSpin.h"
#include "common/context/Sdc.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/OwnerDrawCombo.h"
#include "common/figures/cfCrossWalk.h"
#include "common/figures/cfMedian.h"
#include "common/figures/olLn.h"
#include "common/shapes/kCfWrap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/RecordingBackEnd.h"
#include "MenuOutline.h"
#include "Screenshot.h"

#include <QLineEdit>

namespace {

class CMedianBarTest : public PropertyBarWorld
{
protected:
    void SetUp() override
    {
        PropertyBarWorld::SetUp();
        // The editor's drawing context: the shapes read typed widths on its scale.
        ASSERT_TRUE(m_dc.CreateRecordingDC(RecordingBackEnd::DefaultInfo()));
        m_sdc = std::make_unique<Sdc>(&m_dc, m_drawing->GetScale(), m_drawing->Environment().Settings());
        m_sdc->SetZoom(1.0, RECT{0, 0, 960, 960}, SPoint(0, 0));
        m_context.SetSdc(m_sdc.get());
    }
    void TearDown() override
    {
        m_context.SetSdc(nullptr);
        PropertyBarWorld::TearDown();
    }
    // Widths A and B of 4 ft.
    int AddMedian()
    {
        return Add(new kCfWrap(new cfMedian(olLn(SPoint(0, 0), SPoint(3000, 0)), 400, 400, 0, 0, 0, 0),
                               kCfWrap::kMedianBarId));
    }
    // 10 ft wide, its line 4 in.
    int AddCrosswalk()
    {
        auto* shape = new kCfWrap(new cfCrossWalk(olLn(SPoint(0, 0), SPoint(3000, 0)), 1000, 0, 0, 0, 0),
                                  kCfWrap::kCrosswalkBarId);
        shape->GetStyle().SetLineWidth(33);
        return Add(shape);
    }
    cfMedian* Median(int id) { return static_cast<cfMedian*>(static_cast<kCfWrap*>(Shape(id))->GetFigure()); }
    cfCrossWalk* Crosswalk(int id)
    {
        return static_cast<cfCrossWalk*>(static_cast<kCfWrap*>(Shape(id))->GetFigure());
    }
    QLineEdit* Field(CPropertyBar& bar, UINT id) { return qobject_cast<QLineEdit*>(bar.Item(id)); }
    void Type(CPropertyBar& bar, UINT id, const char* text)
    {
        QLineEdit* field = Field(bar, id);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        bar.List(CCentreLineFigureBar::kFillColorId)->setFocus();
    }
    static void Arrow(CUpDownSpin* spin, bool up)
    {
        spin->triggerAction(up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    }

    CDC m_dc;
    std::unique_ptr<Sdc> m_sdc;
};

TEST_F(CMedianBarTest, EachMedianControlIsOneStepThatUndoTakesBack)
{
    const int id = AddMedian();
    CMedianBar* bar = Select<CMedianBar>(id);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Field(*bar, CMedianBar::kWidthAId)->text().toStdString(), "4'");
    EXPECT_EQ(bar->SideSwitch()->currentRow(), CPropertyBar::kShapeSide);
    SaveScreenshot(m_frame, "CMedianBar");
    const std::vector<BarStep> rows = {
        {"Set Color", [&] { ChooseNext(bar->List(CCentreLineFigureBar::kBorderColorId)); }, [] {}},
        {"Set Pattern", [&] { ChooseNext(bar->List(CCentreLineFigureBar::kBorderStyleId)); }, [] {}},
        {"Set Interior Color", [&] { ChooseNext(bar->List(CCentreLineFigureBar::kFillColorId)); }, [] {}},
        {"Set Profile", [&] { Type(*bar, CMedianBar::kWidthAId, "6 ft"); },
         [&] {
             EXPECT_EQ(Median(id)->GetWidthA(), 600);
             EXPECT_EQ(Field(*bar, CMedianBar::kWidthAId)->text().toStdString(), "6'");
         }},
        {"Set Profile", [&] { Arrow(bar->Spin(false), true); },
         [&] {
             // 4.1 ft shows as 4' 1", which the median takes.
             EXPECT_EQ(Median(id)->GetWidthB(), 408);
             EXPECT_EQ(bar->Spin(false)->value(), 1);
         }},
    };
    ExpectEachStep(rows, [&] {
        SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
        EXPECT_EQ(Field(*bar, CMedianBar::kWidthAId)->text().toStdString(), "4'");
        EXPECT_EQ(Field(*bar, CMedianBar::kWidthBId)->text().toStdString(), "4'");
    });
}

TEST_F(CMedianBarTest, MedianWidthsNeedTheirUnitAndStepByTheUnitsSize)
{
    const int id = AddMedian();
    CMedianBar* bar = Select<CMedianBar>(id);
    ASSERT_NE(bar, nullptr);
    // A text without a number: the typed form's message, nothing sent.
    Type(*bar, CMedianBar::kWidthAId, "wide");
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "Please enter the width using this form:\n12 ft\nor\n13.6 ft\nor\n3.2 m");
    EXPECT_EQ(Steps(), 0);
    // A bare number is in the user's unit: 6 ft.
    m_messages.messages.clear();
    const int widthB = Median(id)->GetWidthB();
    Type(*bar, CMedianBar::kWidthAId, "6");
    EXPECT_TRUE(m_messages.messages.empty());
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Median(id)->GetWidthA(), widthB * 3 / 2) << "6 ft against the 4 ft of the other side";
    Undo();
    const struct
    {
        const char* typed;
        bool up;
        const char* shown;
        int width;
    } cases[] = {
        {"10 in", true, "11\"", 92},
        {"10 in", false, "9\"", 75},
        // 4.1 ft shows as 4' 1", which the median takes.
        {"4 ft", true, "4' 1\"", 408},
        // Read whole: 4' 1" and a tenth of a foot.
        {"4' 1\"", true, "4' 2\"", 417},
        // Never below 0 (a median keeps some width of its own).
        {"0.05 m", false, "0\"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Field(*bar, CMedianBar::kWidthBId)->setText(c.typed);
        Arrow(bar->Spin(false), c.up);
        EXPECT_EQ(Field(*bar, CMedianBar::kWidthBId)->text().toStdString(), c.shown);
        if (c.width >= 0) {
            EXPECT_EQ(Median(id)->GetWidthB(), c.width);
        }
    }
    // A text without a number on an arrow: the other form.
    m_messages.messages.clear();
    Field(*bar, CMedianBar::kWidthBId)->setText("seven");
    Arrow(bar->Spin(false), true);
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "Please enter the width using this form:\n4 in\nor\n7 cm");
    // Feet and inches read whole, not by the leading number only.
    Type(*bar, CMedianBar::kWidthAId, "12' 6\"");
    EXPECT_EQ(Median(id)->GetWidthA(), 1250);
}

TEST_F(CMedianBarTest, MedianTextSideAndMore)
{
    const int id = AddMedian();
    CMedianBar* bar = Select<CMedianBar>(id);
    ASSERT_NE(bar, nullptr);
    m_ui.menuChoices.push_back(0);
    QTest::mouseClick(bar->MoreButton(), Qt::LeftButton);
    ASSERT_EQ(m_ui.menus.size(), 1u);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CCentreLineFigureBar::kMenuId));
    EXPECT_EQ(MenuOutline(m_ui.menus[0].menu), MenuOutline(*menu.GetSubMenu(0)));
    CButtonListBox* sides = bar->SideSwitch();
    QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(1)).center());
    EXPECT_EQ(Shape(id)->PropertyBarId(), kCfWrap::kTextBarId);
    EXPECT_NE(Idle<CShapeTextBar>(), nullptr);
    EXPECT_EQ(Steps(), 0);
}

TEST_F(CMedianBarTest, EachCrosswalkControlIsOneStepThatUndoTakesBack)
{
    const int id = AddCrosswalk();
    CCrosswalkBar* bar = Select<CCrosswalkBar>(id);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Field(*bar, CCrosswalkBar::kLineWidthId)->text().toStdString(), "4\"");
    EXPECT_EQ(Field(*bar, CCrosswalkBar::kWidthId)->text().toStdString(), "10'");
    SaveScreenshot(m_frame, "CCrosswalkBar");
    int inherited = 0;
    const std::vector<BarStep> rows = {
        {"Set Color", [&] { ChooseNext(bar->List(CCentreLineFigureBar::kBorderColorId)); }, [] {}},
        {"Set Interior Color", [&] { ChooseNext(bar->List(CCentreLineFigureBar::kFillColorId)); }, [] {}},
        {"Change Crosswalk Style", [&] { QTest::mouseClick(bar->Item(CCrosswalkBar::kStyleId), Qt::LeftButton); },
         [&] { EXPECT_EQ(Crosswalk(id)->GetStyle(), 1); }},
        // A bare number is inches, raised to the least of 1 ft.
        {"Set Profile", [&] { Type(*bar, CCrosswalkBar::kWidthId, "10"); },
         [&] { EXPECT_EQ(Crosswalk(id)->GetBandWidth(), 100); }},
        {"Set Profile", [&] { Arrow(bar->Spin(false), true); },
         [&] {
             EXPECT_EQ(Crosswalk(id)->GetBandWidth(), 1100);
             EXPECT_EQ(Field(*bar, CCrosswalkBar::kWidthId)->text().toStdString(), "11'");
         }},
        {"Set Width", [&] { Arrow(bar->Spin(true), true); },
         [&] {
             EXPECT_EQ(m_drawing->GetPathLineWidth(Path(id), inherited), 42);
             EXPECT_EQ(Field(*bar, CCrosswalkBar::kLineWidthId)->text().toStdString(), "5\"");
         }},
    };
    ExpectEachStep(rows, [&] {
        // The width comes back at the idle pass; the line width keeps what was shown.
        SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
        EXPECT_EQ(Field(*bar, CCrosswalkBar::kWidthId)->text().toStdString(), "10'");
    });
    EXPECT_EQ(Field(*bar, CCrosswalkBar::kLineWidthId)->text().toStdString(), "5\"");
    // A width that does not read.
    Type(*bar, CCrosswalkBar::kWidthId, "1e999 in");
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "Please enter the width using this form:\n4 in\nor\n7 cm");
}

} // namespace
