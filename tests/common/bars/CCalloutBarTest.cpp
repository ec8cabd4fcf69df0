// A callout's two bars and the text side of a triangulated point. The text bar: the
// callout's text sent when the field is left (nothing when unchanged), the frame style
// stepping round, face, size, bold, italic and colour, each one step that undo takes back
// whole; a text changed elsewhere shown at the next idle pass unless the field is being
// typed in. The line bar: colour, style and width of the leader. The switch between them.
#include "PropertyBarTestSupport.h"

#include "common/bars/CCalloutBar.h"
#include "common/bars/CCalloutLineBar.h"
#include "common/bars/CLineWidthDlg.h"
#include "common/editor/OwnerDrawCombo.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/shapes/kCallout.h"
#include "common/styles/ksText.h"
#include "platform/ui/CDialogTemplate.h"
#include "MenuOutline.h"
#include "Screenshot.h"
#include "common/application/CommandIds.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// Drives a callout's two property bars through real focus changes, clicks and key presses, then
// checks both the callout and the controls. A test adds a callout to the fixture's drawing,
// selects it to get the bar its bar id calls for, and edits through that bar. Tables of steps pair
// an edit with a check made before the step is undone. An idle message is what makes a bar read
// the shape again, so tests send one wherever they expect the controls to catch up.
WORD NextStyle(WORD style)
{
    // Boxed goes to underlined, underlined to text only, and whatever else comes in goes to boxed,
    // which closes the ring.
    return style == kCallout::kBoxed ? kCallout::kUnderlined : style == kCallout::kUnderlined ? kCallout::kTextOnly
                                                                                               : kCallout::kBoxed;
}

class CCalloutBarTest : public PropertyBarWorld
{
protected:
    // The default text is also what the undo and idle checks compare the field with, so changing
    // it here means changing it there. Callers keep the id and look the shape up again.
    int AddCallout(const std::string& text = "Point of impact")
    {
        auto* callout = new kCallout(SPoint(0, 0), SPoint(1000, 500), text);
        kFontRec font;
        // Negative heights show in points: 240 twentieths of a point is the "12 Pts" the size
        // field is expected to show.
        font.lfHeight = -240;
        // The font is passed in and then set on the result as well, so the height holds whether or
        // not the callout already had a text style.
        callout->GetStyle().GetOrAddText(font, 1, 1)->SetFont(font);
        return Add(callout);
    }
    // The cast is unchecked, so the id must be one that AddCallout returned.
    kCallout* Callout(int id) { return static_cast<kCallout*>(Shape(id)); }
    QLineEdit* Size(CCalloutBar& bar) { return qobject_cast<QLineEdit*>(bar.Item(CTextBar::kSizeId)); }
    QComboBox* Faces(CCalloutBar& bar) { return qobject_cast<QComboBox*>(bar.Item(CTextBar::kFaceId)); }
    // The first idle pass brings the buttons in line with the selected callout before the click,
    // the second lets a check read the state the command left. A QAction has no area to click,
    // hence the detour through its widget.
    void Click(CCalloutBar& bar, UINT id)
    {
        SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
        QTest::mouseClick(bar.ToolBar()->widgetForAction(bar.ToolBar()->Button(id)), Qt::LeftButton);
        SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    }
    std::string WidthLabel(CCalloutLineBar& bar)
    {
        return qobject_cast<QLabel*>(bar.Item(CPropertyBar::kWidthLabelId))->text().toStdString();
    }
};

TEST_F(CCalloutBarTest, TheTextBarShowsTheCallout)
{
    // The line break must come through unchanged: a field that lost it would differ from the
    // callout's text and be sent as an edit when left.
    CCalloutBar* bar = Select<CCalloutBar>(AddCallout("two\r\nlines"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->TextField()->text(), "two\r\nlines");
    EXPECT_TRUE(bar->TextField()->isEnabled());
    EXPECT_EQ(Size(*bar)->text(), "12 Pts");
    EXPECT_EQ(bar->SideSwitch()->currentRow(), CPropertyBar::kTextSide);
    EXPECT_TRUE(bar->SideSwitch()->isVisible());
    // Bold and italic only, right of the spinner, without tips; no More.
    EXPECT_EQ(bar->ToolBar()->actions().size(), 2);
    EXPECT_TRUE(bar->ToolBar()->Button(kCmdIdBold)->toolTip().isEmpty());
    // Strict comparisons on both sides, so the toolbar shares no pixel column with the spinner or
    // the colour list.
    EXPECT_GT(bar->ToolBar()->geometry().left(), bar->SizeSpinner()->geometry().right());
    EXPECT_LT(bar->ToolBar()->geometry().right(), bar->Item(CTextBar::kTextColorId)->geometry().left());
    EXPECT_EQ(bar->MoreButton(), nullptr);
    SaveScreenshot(m_frame, "CCalloutBar");
}

TEST_F(CCalloutBarTest, EachControlOfTheTextBarIsOneStepThatUndoTakesBack)
{
    const int id = AddCallout();
    CCalloutBar* bar = Select<CCalloutBar>(id);
    ASSERT_NE(bar, nullptr);
    // Read before the steps run, because the style step is judged against the style the callout
    // began with.
    const WORD style = Callout(id)->Style();
    const std::vector<BarStep> rows = {
        {"Set Text",
         [&] {
             // Selecting everything makes the typed keys replace the old text. Moving the focus to
             // the face list is what sends it.
             bar->TextField()->setFocus();
             bar->TextField()->selectAll();
             QTest::keyClicks(bar->TextField(), "Rest");
             Faces(*bar)->setFocus();
         },
         [&] { EXPECT_EQ(Callout(id)->GetText(), "Rest"); }},
        {"Change Callout Style", [&] { QTest::mouseClick(bar->Item(CCalloutBar::kStyleId), Qt::LeftButton); },
         [&] { EXPECT_EQ(Callout(id)->Style(), NextStyle(style)); }},
        {"Set Font", [&] { Click(*bar, kCmdIdBold); },
         [&] { EXPECT_TRUE(bar->ToolBar()->Button(kCmdIdBold)->isChecked()); }},
        {"Set Font", [&] { Click(*bar, kCmdIdItalic); },
         [&] { EXPECT_TRUE(bar->ToolBar()->Button(kCmdIdItalic)->isChecked()); }},
        {"Set Font",
         [&] {
             Faces(*bar)->setCurrentIndex(0);
             // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user,
             // so the signal is raised by hand.
             Faces(*bar)->activated(0);
         },
         [] {}},
        {"Set Font",
         [&] {
             Size(*bar)->setFocus();
             Size(*bar)->selectAll();
             // A bare number is read as inches, not points, although the field showed points
             // before.
             QTest::keyClicks(Size(*bar), "14");
             Faces(*bar)->setFocus();
         },
         [&] {
             kFontRec font;
             m_drawing->GetPathTextStyle(Path(id))->GetFont(font);
             // 14 / 12 * 100 = 116.67, rounded to 117. The height is now positive, in drawing
             // units, and so shows as feet and inches.
             EXPECT_EQ(font.lfHeight, 117); // 14 in at 100 a foot
             EXPECT_EQ(Size(*bar)->text().toStdString(), "1' 2\"");
         }},
        {"Set Font", [&] { bar->OnCmdMsg(CTextBar::kSizeDownId); }, [&] { EXPECT_EQ(Size(*bar)->text(), "11 Pts"); }},
        {"Set Color", [&] { ChooseNext(bar->List(CTextBar::kTextColorId)); }, [] {}},
    };
    // These are the values from before the edits, so they hold only once a step has been taken
    // back. The idle pass comes first because the size field is refreshed there.
    ExpectEachStep(rows, [&] {
        SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
        EXPECT_EQ(bar->TextField()->text(), "Point of impact");
        EXPECT_EQ(Size(*bar)->text(), "12 Pts");
    });
    // Left unchanged: sent, and no step.
    bar->TextField()->setFocus();
    Faces(*bar)->setFocus();
    EXPECT_EQ(Steps(), 0);
    // The style goes round 0, 1, 3.
    std::vector<WORD> styles;
    // Three clicks make a full round, so the last style must equal the first.
    for (int click = 0; click < 3; ++click) {
        QTest::mouseClick(bar->Item(CCalloutBar::kStyleId), Qt::LeftButton);
        styles.push_back(Callout(id)->Style());
    }
    EXPECT_EQ(styles.back(), style);
    // Sorted so that the comparison does not depend on where in the ring the callout began; it
    // still fails if a style is skipped or repeated.
    std::sort(styles.begin(), styles.end());
    EXPECT_EQ(styles, (std::vector<WORD>{kCallout::kBoxed, kCallout::kUnderlined, kCallout::kTextOnly}));
}

TEST_F(CCalloutBarTest, ATextChangedElsewhereShowsAtTheNextIdlePass)
{
    const int id = AddCallout();
    CCalloutBar* bar = Select<CCalloutBar>(id);
    ASSERT_NE(bar, nullptr);
    // A second context on the same drawing makes the change come from outside the bar.
    kIntContext other{ModuleEnvironment()};
    other.SetDrawing(m_drawing);
    kCmdRecord record(&other, "SETCALLOUTTEXT");
    record.m_strArg2 = "Edited in place";
    ASSERT_EQ(m_drawing->ExecuteOnPath(record, Path(id)), 1);
    // Typed in: left alone.
    bar->TextField()->setFocus();
    // The focus is already in the field, so this pass must not overwrite what the user may be
    // typing.
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    EXPECT_EQ(bar->TextField()->text(), "Point of impact");
    // The field still holds the old text while the callout has the new one, so leaving counts as
    // an edit.
    Faces(*bar)->setFocus();
    // Leaving sent the field's text back: the callout has it again.
    EXPECT_EQ(Callout(id)->GetText(), "Point of impact");
    // Takes back only the text the field sent. The callout is at "Edited in place" again, and with
    // the focus elsewhere the next idle pass may show it.
    Undo();
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    EXPECT_EQ(bar->TextField()->text(), "Edited in place");
}

TEST_F(CCalloutBarTest, TheLineBarSetsTheLeadersLines)
{
    const int id = AddCallout();
    // Must come before Select, since the bar id decides which of the two bars appears.
    Callout(id)->SetBarId(kCallout::kLeaderBarId);
    CCalloutLineBar* bar = Select<CCalloutLineBar>(id);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(WidthLabel(*bar), "Width: 0");
    EXPECT_EQ(bar->SideSwitch()->currentRow(), CPropertyBar::kShapeSide);
    EXPECT_TRUE(bar->SideSwitch()->isVisible());
    SaveScreenshot(m_frame, "CCalloutLineBar");
    int inherited = 0;
    const std::vector<BarStep> rows = {
        {"Set Color", [&] { ChooseNext(bar->List(CCalloutLineBar::kColorId)); },
         [&] {
             OwnerDrawCombo* list = bar->List(CCalloutLineBar::kColorId);
             EXPECT_EQ(m_drawing->GetPathLineColor(Path(id), inherited), list->GetItemData(list->currentIndex()));
         }},
        {"Set Pattern", [&] { ChooseNext(bar->List(CCalloutLineBar::kStyleId)); }, [] {}},
        {"Set Width",
         [&] {
             // Queued before the click, because the click opens the dialog and this answer has to
             // be waiting for it.
             m_ui.dialogs.push_back([&](QDialog& dialog) {
                 qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, CLineWidthDlg::IDC_WIDTH))->setText("2 in");
                 dialog.accept();
                 return IDOK;
             });
             QTest::mouseClick(bar->Item(CPropertyBar::kWidthArrowId), Qt::LeftButton);
         },
         [&] {
             // 2 / 12 * 100 = 16.67, rounded to 17 drawing units, while the label gives the width
             // back as 2 inches.
             EXPECT_EQ(m_drawing->GetPathLineWidth(Path(id), inherited), 17);
             EXPECT_EQ(WidthLabel(*bar), "Width: 2\"");
         }},
    };
    ExpectEachStep(rows);
    EXPECT_EQ(WidthLabel(*bar), "Width: 0");
    // Exactly one title: no step but the width opened a dialog.
    EXPECT_EQ(m_ui.dialogTitles, std::vector<std::string>{"Line Width"});

    // The layer's colour shows while the callout sets none, and a colour set elsewhere at once.
    m_layer->GetStyle().SetLineColor(kTestBlue);
    // The layer's style was set directly, without a command, so the bar has to be told that the
    // drawing changed.
    SendWndMessage(m_host, kMsgDrawingChanged, 0, 0);
    OwnerDrawCombo* colours = bar->List(CCalloutLineBar::kColorId);
    EXPECT_EQ(colours->GetItemData(colours->currentIndex()), kTestBlue);
    kCmdRecord record(&m_context, "LINECOLOR");
    record.m_nValue1 = kTestRed;
    // No message follows this one: the command alone must bring the list up to date, and the
    // callout's own colour now wins over the layer's blue.
    m_drawing->ExecuteOnPath(record, Path(id));
    EXPECT_EQ(colours->GetItemData(colours->currentIndex()), kTestRed);
}

TEST_F(CCalloutBarTest, TheMenuEndsWithEditTextAndTheSidesSwitchWithoutASstep)
{
    const int id = AddCallout();
    Callout(id)->SetBarId(kCallout::kLeaderBarId);
    CCalloutLineBar* lineBar = Select<CCalloutLineBar>(id);
    ASSERT_NE(lineBar, nullptr);
    // A 0 instead of a command id, so the menu is shown and compared but changes nothing; the step
    // count at the end relies on it.
    m_ui.menuChoices.push_back(0);
    QTest::mouseClick(lineBar->MoreButton(), Qt::LeftButton);
    ASSERT_EQ(m_ui.menus.size(), 1u);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CCalloutLineBar::kMenuId));
    EXPECT_EQ(MenuOutline(m_ui.menus[0].menu), MenuOutline(*menu.GetSubMenu(0)));
    const CMenu& shown = m_ui.menus[0].menu;
    EXPECT_EQ(shown.GetMenuItemID(shown.GetMenuItemCount() - 1), 32793u);

    CButtonListBox* sides = lineBar->SideSwitch();
    // Row 0 is the side already showing, so the callout keeps its bar id.
    QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(0)).center());
    EXPECT_EQ(Shape(id)->PropertyBarId(), kCallout::kLeaderBarId);
    QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(1)).center());
    CCalloutBar* textBar = Idle<CCalloutBar>();
    ASSERT_NE(textBar, nullptr);
    // The earlier pointer belongs to the line bar's switch, so the text bar's own must be fetched
    // before clicking back.
    sides = textBar->SideSwitch();
    QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(0)).center());
    EXPECT_NE(Idle<CCalloutLineBar>(), nullptr);
    EXPECT_EQ(Steps(), 0);
}

} // namespace
