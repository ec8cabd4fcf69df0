// The line's text-side bar: shown for each class of line with its text, dimension flag,
// size and colour; the text sent at each keystroke that changes it, the dimensions, the
// position and the text's font and colour each one step that undo takes back whole; the
// switch back to the shape side; the colour list left out when the host is narrow.
#include "PropertyBarTestSupport.h"

#include "common/bars/CLineBar.h"
#include "common/bars/CLineTextBar.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/OwnerDrawCombo.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/figures/olLn.h"
#include "common/shapes/kLnDimLine.h"
#include "common/shapes/kLnShadow.h"
#include "common/shapes/kLnWrap.h"
#include "common/styles/ksText.h"
#include "Screenshot.h"
#include "common/application/CommandIds.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

namespace {

class CLineTextBarTest : public PropertyBarWorld
{
protected:
    // Gives the line a text style before it is added. The height of -240 is what the size field
    // shows as "12 Pts", 20 units to a point. No bar id is set here, and a new kLnWrap comes up
    // with the text bar, whereas the shape side's tests have to set the id.
    int AddLine(kLnWrap* line = nullptr, const std::string& text = "Skid")
    {
        if (!line)
            line = new kLnWrap(SPoint(0, 0), SPoint(2000, 0), 0, SPoint());
        kFontRec font;
        font.lfHeight = -240;
        ksText* style = line->GetStyle().GetOrAddText(font, 1, 1);
        style->SetFont(font);
        style->SetText(text);
        return Add(line);
    }
    QLineEdit* TextField(CLineTextBar& bar) { return qobject_cast<QLineEdit*>(bar.Item(CLineTextBar::kTextId)); }
    QCheckBox* Dimensions(CLineTextBar& bar) { return qobject_cast<QCheckBox*>(bar.Item(CLineTextBar::kDimensionsId)); }
};

TEST_F(CLineTextBarTest, EachClassOfLineShowsTheBarWithItsText)
{
    kLnWrap* lines[] = {new kLnWrap(SPoint(0, 0), SPoint(2000, 0), 0, SPoint()),
                        new kLnDimLine(new olLn(SPoint(0, 500), SPoint(2000, 500))),
                        new kLnShadow(kLnWrap(SPoint(0, 900), SPoint(2000, 900), 0, SPoint()), 20)};
    for (kLnWrap* line : lines) {
        SCOPED_TRACE(line->GetRuntimeClass()->m_lpszClassName);
        // Set for each class, so the test does not lean on the side a class starts with; the plain
        // line added after the loop does.
        line->SetBarId(kLnWrap::kTextBarId);
        const int id = AddLine(line, "first\r\nsecond");
        CLineTextBar* bar = Select<CLineTextBar>(id);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->SideSwitch()->currentRow(), CPropertyBar::kTextSide);
        // The expected text is asked of the line instead of written out, because a line that shows
        // its dimensions need not give back the text it was handed.
        EXPECT_EQ(TextField(*bar)->text().toStdString(), CPropertyBar::ToOneLine(line->GetText()));
        EXPECT_EQ(qobject_cast<QLineEdit*>(bar->Item(CTextBar::kSizeId))->text(), "12 Pts");
        EXPECT_EQ(Dimensions(*bar)->isChecked(), line->ShowsDimensions());
        // Typing is open only while the line doesn't show its dimensions, so the field's state is
        // the opposite of the check box.
        EXPECT_EQ(TextField(*bar)->isEnabled(), !line->ShowsDimensions());
    }
    CLineTextBar* bar = Select<CLineTextBar>(AddLine(nullptr, "first\r\nsecond"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(TextField(*bar)->text(), "first~second");
    // The right end: tool bar after the spinner, colour list and More after it, in the bar.
    QWidget* colours = bar->Item(CTextBar::kTextColorId);
    EXPECT_TRUE(colours->isVisible());
    EXPECT_GT(bar->ToolBar()->geometry().left(), bar->SizeSpinner()->geometry().right());
    EXPECT_GT(colours->geometry().left(), bar->ToolBar()->geometry().right());
    EXPECT_GT(bar->MoreButton()->geometry().left(), colours->geometry().right());
    // QRect::right() is the last pixel inside, left + width - 1, so 1 is added to reach the edge
    // and 2 more for the margin. A button at left 100 and 50 wide has right() 149, and the bar
    // would be 152 wide.
    EXPECT_EQ(bar->width(), bar->MoreButton()->geometry().right() + 1 + 2);
    SaveScreenshot(m_frame, "CLineTextBar");
}

TEST_F(CLineTextBarTest, EachControlIsOneStepThatUndoTakesBack)
{
    const int id = AddLine();
    CLineTextBar* bar = Select<CLineTextBar>(id);
    ASSERT_NE(bar, nullptr);
    // Looks the line up again at each call, so no pointer to it is held across an edit or an undo.
    auto line = [&] { return static_cast<kLnWrap*>(Shape(id)); };
    struct Row
    {
        const char* name;
        std::function<void()> edit;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"Set Text",
         [&] {
             TextField(*bar)->setFocus();
             // Puts the cursor at the end with nothing selected, so the key adds to "Skid" and
             // gives "Skids" instead of replacing or splitting the word.
             TextField(*bar)->end(false);
             QTest::keyClick(TextField(*bar), Qt::Key_S);
         },
         [&] { EXPECT_EQ(line()->GetText(), "Skids"); }},
        {"Dimensions", [&] { QTest::mouseClick(Dimensions(*bar), Qt::LeftButton); },
         [&] {
             EXPECT_TRUE(line()->ShowsDimensions());
             EXPECT_FALSE(TextField(*bar)->isEnabled());
             // Turning the dimensions on may change the line's text, so the locked field has to
             // follow the line and not keep what was typed.
             EXPECT_EQ(TextField(*bar)->text().toStdString(), line()->GetText());
         }},
        {"Move Text", [&] { QTest::mouseClick(bar->Item(CLineTextBar::kPositionId), Qt::LeftButton); },
         [&] { EXPECT_EQ(line()->GetTextPosition(), 2); }},
        {"Set Font",
         [&] {
             SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
             // The tool bar holds actions, so the click goes to the widget it made for the Bold
             // action.
             QTest::mouseClick(bar->ToolBar()->widgetForAction(bar->ToolBar()->Button(kCmdIdBold)), Qt::LeftButton);
         },
         [&] {
             kFontRec font;
             m_drawing->GetPathTextStyle(Path(id))->GetFont(font);
             // 700 is the standard weight of bold in a Windows font record.
             EXPECT_EQ(font.lfWeight, 700);
         }},
        {"Set Color", [&] { ChooseNext(bar->List(CTextBar::kTextColorId)); }, [] {}},
    };
    // The check runs before ExpectOneStep takes the edit back, and the two lines after it run once
    // the undo is done. "Set Color" has an empty check and rests on the step and its undo alone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectOneStep([&] {
            row.edit();
            row.check();
        }, row.name);
        // Undo showed the line as it was.
        EXPECT_EQ(TextField(*bar)->text(), "Skid");
        EXPECT_FALSE(Dimensions(*bar)->isChecked());
    }
}

TEST_F(CLineTextBarTest, TypingSendsEachChangeOnceAndTildesBreakLines)
{
    const int id = AddLine(nullptr, "");
    CLineTextBar* bar = Select<CLineTextBar>(id);
    ASSERT_NE(bar, nullptr);
    QLineEdit* field = TextField(*bar);
    field->setFocus();
    QTest::keyClicks(field, "two~words");
    // One step per keystroke; the reload each step causes sends nothing more.
    EXPECT_EQ(Steps(), 9);
    EXPECT_EQ(Shape(id)->GetText(), "two\r\nwords");
    // The bar reloads after each key, so this also shows that a reload leaves the cursor at the
    // end; if it moved, later letters would land in the wrong place. The stored line break comes
    // back as a tilde.
    EXPECT_EQ(field->text(), "two~words");
    // Enter and Esc neither close the bar nor send anything.
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(Steps(), 9);
    // The same bar object must still be in the host, not a new one made after the first was
    // closed.
    EXPECT_EQ(m_host->GetBar(), bar);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(CLineTextBarTest, TheShapeSideIsNoStep)
{
    const int id = AddLine();
    CLineTextBar* bar = Select<CLineTextBar>(id);
    ASSERT_NE(bar, nullptr);
    CButtonListBox* sides = bar->SideSwitch();
    QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(0)).center());
    EXPECT_EQ(Shape(id)->PropertyBarId(), kLnWrap::kShapeBarId);
    EXPECT_EQ(Steps(), 0);
    // The click changes only the line's bar id; the host swaps the bar at its idle pass. From here
    // on the test works with the new bar, and the side list is fetched from it again.
    CLineBar* shapeSide = Idle<CLineBar>();
    ASSERT_NE(shapeSide, nullptr);
    EXPECT_EQ(shapeSide->GetPath(), Path(id));
    // And back.
    sides = shapeSide->SideSwitch();
    QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(1)).center());
    EXPECT_NE(Idle<CLineTextBar>(), nullptr);
    EXPECT_EQ(Steps(), 0);
}

TEST_F(CLineTextBarTest, ANarrowHostLeavesTheColourListOut)
{
    // Both widths are set before the selection, so the bar is laid out for the narrow host from
    // the start.
    m_frame.resize(500, 60);
    m_host->resize(500, m_host->height());
    CLineTextBar* bar = Select<CLineTextBar>(AddLine());
    ASSERT_NE(bar, nullptr);
    QWidget* colours = bar->Item(CTextBar::kTextColorId);
    EXPECT_FALSE(colours->isVisible());
    // With the colour list gone, "More" moves up to the tool bar: 1 steps past its last pixel and
    // 5 is the gap.
    EXPECT_EQ(bar->MoreButton()->geometry().left(), bar->ToolBar()->geometry().right() + 1 + 5);
}

} // namespace
