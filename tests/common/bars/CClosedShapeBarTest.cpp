// A closed shape's shape-side bar: shown for each class of closed shape with its colours;
// the interior, border and corner controls each one step that undo takes back whole; the
// corner held to half the shorter side, stepped without end by its up-down control, left
// alone while typed in, refused with the form when it does not read; the corner controls
// only for rectangles; the switch to the text side.
#include "PropertyBarTestSupport.h"

#include "common/application/kSettings.h"
#include "common/bars/CClosedShapeBar.h"
#include "common/bars/CUpDownSpin.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CColorCombo.h"
#include "common/figures/cfEllip.h"
#include "common/figures/cfRect.h"
#include "common/figures/cfRndRect.h"
#include "common/shapes/kCfTxt.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kCmdBtn.h"
#include "MenuOutline.h"
#include "Screenshot.h"
#include "common/application/CommandIds.h"

#include <QLineEdit>

namespace {

// Works a closed shape's colour, border and corner controls as a user would, and checks the figure
// behind the shape as well as what the bar shows. Tests add a shape, select it to get its bar,
// then edit; the drawing's commands make the change, and the step count shows how many undo steps
// it cost. Lengths are typed in feet and inches but stored at 100 units a foot, which explains the
// rounded radii. Idle messages refresh the corner field unless it has the focus.
class CClosedShapeBarTest : public PropertyBarWorld
{
protected:
    // 20 ft by 10 ft.
    int AddRectangle() { return Add(new kCfWrap(SRect(0, 1000, 2000, 0))); }
    QLineEdit* Corner(CClosedShapeBar& bar) { return qobject_cast<QLineEdit*>(bar.Item(CClosedShapeBar::kCornerId)); }
    // Gives 0 for a figure that is not a rounded rectangle, so a plain rectangle and an ellipse
    // look alike here. A test that cares which one it has must cast the figure itself.
    int Radius(int id)
    {
        auto* rounded = dynamic_cast<cfRndRect*>(static_cast<kCfWrap*>(Shape(id))->GetFigure());
        return rounded ? rounded->GetRadius() : 0;
    }
    COLORREF Shown(CClosedShapeBar& bar, UINT list)
    {
        OwnerDrawCombo* combo = bar.List(list);
        // With nothing selected the result is 0xFFFFFFFE, a value apart from the colours compared
        // here and from 0xFFFFFFFF, the entry for no interior.
        return combo->currentIndex() < 0 ? 0xFFFFFFFEu : combo->GetItemData(combo->currentIndex());
    }
    // Return and the loss of focus both follow the typing, yet callers expect a single step or a
    // single message, so the second must not send the same text again.
    void TypeCorner(CClosedShapeBar& bar, const char* text)
    {
        QLineEdit* field = Corner(bar);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        bar.List(CClosedShapeBar::kFillColorId)->setFocus();
    }
};

TEST_F(CClosedShapeBarTest, EachClassOfClosedShapeShowsTheBarWithItsColours)
{
    // The rectangles are stacked with gaps (0 to 1000, 2000 to 3000, 4000 to 5000), so none covers
    // another.
    kCfWrap* shapes[] = {new kCfWrap(SRect(0, 1000, 2000, 0)), new kCfTxt(SRect(0, 3000, 2000, 2000)),
                         new kCmdBtn(SRect(0, 5000, 2000, 4000))};
    for (kCfWrap* shape : shapes) {
        SCOPED_TRACE(shape->GetRuntimeClass()->m_lpszClassName);
        shape->SetBarId(kCfWrap::kShapeBarId);
        shape->GetStyle().SetFill(kTestRed, 1);
        // A COLORREF holds blue in its high byte, so this is pure blue and cannot be mistaken for
        // the red interior.
        shape->GetStyle().SetLineColor(0xFF0000);
        CClosedShapeBar* bar = Select<CClosedShapeBar>(Add(shape));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(Shown(*bar, CClosedShapeBar::kFillColorId), kTestRed);
        EXPECT_EQ(Shown(*bar, CClosedShapeBar::kBorderColorId), 0xFF0000u);
        EXPECT_EQ(bar->SideSwitch()->currentRow(), CPropertyBar::kShapeSide);
        EXPECT_TRUE(Corner(*bar)->isVisible());
        EXPECT_EQ(Corner(*bar)->text(), "0\"");
        // QRect's right() is the last pixel inside, so 1 reaches the first one past the spinner
        // and 5 is the gap.
        EXPECT_EQ(bar->MoreButton()->geometry().left(), bar->CornerSpin()->geometry().right() + 1 + 5);
        EXPECT_LE(bar->MoreButton()->geometry().right(), bar->width());
    }
    SaveScreenshot(m_frame, "CClosedShapeBar");
    // A shape that sets no interior shows white.
    auto* ellipse = new kCfWrap(new cfEllip(cfRect(SPoint(0, -2000), 2000, 1000, 0.0)), kCfWrap::kShapeBarId);
    CClosedShapeBar* bar = Select<CClosedShapeBar>(Add(ellipse));
    ASSERT_NE(bar, nullptr);
    // White here is only what the list shows; nothing was set on the shape.
    EXPECT_EQ(Shown(*bar, CClosedShapeBar::kFillColorId), 0xFFFFFFu);
    EXPECT_FALSE(Corner(*bar)->isVisible());
    EXPECT_FALSE(bar->CornerSpin()->isVisible());
    SaveScreenshot(m_frame, "CClosedShapeBar_ellipse");
}

TEST_F(CClosedShapeBarTest, EachControlIsOneStepThatUndoTakesBack)
{
    const int id = AddRectangle();
    CClosedShapeBar* bar = Select<CClosedShapeBar>(id);
    ASSERT_NE(bar, nullptr);
    auto* fill = dynamic_cast<CColorCombo*>(bar->List(CClosedShapeBar::kFillColorId));
    struct Row
    {
        const char* name;
        std::function<void()> edit;
        std::function<void()> check;
    };
    // Only receives the out argument of the drawing's getters; its value is not checked.
    int inherited = 0;
    const Row rows[] = {
        {"Set Interior Color",
         [&] {
             fill->SelectColor(0xFFFFFFFF);
             // Selecting in code is not a user's choice, so the signal that makes the bar act is
             // emitted by hand.
             fill->activated(fill->currentIndex());
         },
         [&] {
             COLORREF color = 0;
             // Passes in two cases: the shape sets no fill colour at all, or it sets 0xFFFFFFFF.
             // Pattern 0 then confirms that nothing is filled.
             EXPECT_FALSE(Shape(id)->GetStyle().GetFillColor(color) && color != 0xFFFFFFFF);
             EXPECT_EQ(m_drawing->GetPathFillPattern(Path(id), inherited), 0);
         }},
        {"Set Interior Color",
         [&] {
             fill->SelectColor(kTestRed);
             fill->activated(fill->currentIndex());
         },
         [&] {
             EXPECT_EQ(m_drawing->GetPathFillColor(Path(id), inherited), kTestRed);
             // Picking a colour must turn the pattern on too, or the new colour would not be seen.
             EXPECT_EQ(m_drawing->GetPathFillPattern(Path(id), inherited), 1);
         }},
        {"Set Color", [&] { ChooseNext(bar->List(CClosedShapeBar::kBorderColorId)); },
         [&] { EXPECT_EQ(m_drawing->GetPathLineColor(Path(id), inherited), Shown(*bar, CClosedShapeBar::kBorderColorId)); }},
        {"Set Pattern", [&] { ChooseNext(bar->List(CClosedShapeBar::kBorderStyleId)); }, [] {}},
        {"Set Profile", [&] { TypeCorner(*bar, "3 in"); },
         [&] {
             // 3 / 12 * 100 = 25 exactly.
             EXPECT_EQ(Radius(id), 25);
             EXPECT_EQ(Corner(*bar)->text(), "3\"");
         }},
        // Held to half the shorter side.
        {"Set Profile", [&] { TypeCorner(*bar, "40 ft"); },
         [&] {
             // 40 ft is 4000 units, but the rectangle is 2000 by 1000, so the radius stops at 1000
             // / 2 = 500, and the field shows the 5 feet really used.
             EXPECT_EQ(Radius(id), 500);
             EXPECT_EQ(Corner(*bar)->text(), "5'");
         }},
        {"Set Profile",
         [&] {
             // An idle pass shows the radius the undo gave back.
             SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
             // The slider's subtract action makes the corner larger: from 0 to 1 inch, which is
             // 8.33 units, stored as 8. Without the idle pass the control could still count from
             // the radius of an undone step.
             bar->CornerSpin()->triggerAction(QAbstractSlider::SliderSingleStepSub);
         },
         [&] {
             EXPECT_EQ(Radius(id), 8);
             EXPECT_EQ(bar->CornerSpin()->value(), 1);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Edit and check share one call, so the check sees the shape before the step is taken
        // back.
        ExpectOneStep([&] {
            row.edit();
            row.check();
        }, row.name);
    }
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    EXPECT_EQ(Corner(*bar)->text().toStdString(), "0\"");
}

TEST_F(CClosedShapeBarTest, TheCornerStepsWithoutEndAndRefusesWhatDoesNotRead)
{
    const int id = AddRectangle();
    CClosedShapeBar* bar = Select<CClosedShapeBar>(id);
    ASSERT_NE(bar, nullptr);
    CUpDownSpin* spin = bar->CornerSpin();
    for (int click = 1; click <= 4; ++click)
        spin->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Corner(*bar)->text(), "4\"");
    // 4 inches are 33.33 units, stored as 33. Adding up four rounded steps of 8 would give 32, so
    // the stepping has to count in inches.
    EXPECT_EQ(Radius(id), 33);
    spin->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Corner(*bar)->text(), "3\"");
    // Four steps up and one down: each click is an undo step of its own.
    EXPECT_EQ(Steps(), 5);
    // Down to nothing: the plain rectangle again.
    for (int click = 1; click <= 5; ++click)
        spin->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Starting at 3 inches, the last two of the five clicks find the corner already at 0 and must
    // not take it below.
    EXPECT_EQ(Radius(id), 0);
    // The radius alone cannot show this: the figure must be a cfRect again, not a rounded one with
    // radius 0.
    EXPECT_NE(dynamic_cast<cfRect*>(static_cast<kCfWrap*>(Shape(id))->GetFigure()), nullptr);

    // Read afresh, so the refusal is judged without assuming what the clicks at 0 added.
    const int steps = Steps();
    // Has the form of a length, but 1e999 is beyond the range of a double, so it must be refused
    // like text that does not read.
    TypeCorner(*bar, "1e999 in");
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "Please enter the width using this form:\n4 in\nor\n7 cm");
    EXPECT_EQ(Steps(), steps);
    // The refused text stays in the field for the user to correct.
    EXPECT_EQ(Corner(*bar)->text().toStdString(), "1e999 in");

    // While the user types, idle passes leave the field alone; after, they show the shape.
    Corner(*bar)->setFocus();
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    EXPECT_EQ(Corner(*bar)->text().toStdString(), "1e999 in");
    bar->List(CClosedShapeBar::kBorderColorId)->setFocus();
    m_messages.messages.clear();
    // Neither the refused text nor the bar's own way of writing zero, so the inch mark expected
    // below can come only from the idle pass.
    Corner(*bar)->setText("0");
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    EXPECT_EQ(Corner(*bar)->text(), "0\"");
}

TEST_F(CClosedShapeBarTest, AnEllipseHasNoCornersAndMoreMovesBack)
{
    const int id = AddRectangle();
    CClosedShapeBar* bar = Select<CClosedShapeBar>(id);
    ASSERT_NE(bar, nullptr);
    // Queued before the click, which opens the menu and takes this as the choice made.
    m_ui.menuChoices.push_back(kCmdIdToEllipse);
    QTest::mouseClick(bar->MoreButton(), Qt::LeftButton);
    ASSERT_EQ(m_ui.menus.size(), 1u);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CClosedShapeBar::kMenuId));
    EXPECT_EQ(MenuOutline(m_ui.menus[0].menu), MenuOutline(*menu.GetSubMenu(0)));
    // The command has replaced the figure inside the same kCfWrap, so the id stays good.
    ASSERT_NE(dynamic_cast<cfEllip*>(static_cast<kCfWrap*>(Shape(id))->GetFigure()), nullptr);
    // The same bar, without its corners.
    EXPECT_EQ(Idle<CClosedShapeBar>(), bar);
    EXPECT_FALSE(Corner(*bar)->isVisible());
    // With the corner controls hidden, More keeps its 5 pixel gap but measures it from the border
    // style list.
    EXPECT_EQ(bar->MoreButton()->geometry().left(), bar->Item(CClosedShapeBar::kBorderStyleId)->geometry().right() + 1 + 5);
    Undo();
    // Visibility follows the figure both ways: the undo brings back the rectangle, and its corners
    // with it.
    EXPECT_TRUE(Corner(*bar)->isVisible());
}

TEST_F(CClosedShapeBarTest, TheTextSideIsNoStep)
{
    const int id = AddRectangle();
    CClosedShapeBar* bar = Select<CClosedShapeBar>(id);
    ASSERT_NE(bar, nullptr);
    CButtonListBox* sides = bar->SideSwitch();
    QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(1)).center());
    // Only the shape's bar id is checked. No idle pass is run, so the switch fetched above is
    // still used for the next click.
    EXPECT_EQ(Shape(id)->PropertyBarId(), kCfWrap::kTextBarId);
    EXPECT_EQ(Steps(), 0);
    // Its own side changes nothing.
    static_cast<kCfWrap*>(Shape(id))->SetBarId(kCfWrap::kShapeBarId);
    QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(0)).center());
    // Clicking the side the shape already has must leave the bar id as it was.
    EXPECT_EQ(Shape(id)->PropertyBarId(), kCfWrap::kShapeBarId);
}

} // namespace
