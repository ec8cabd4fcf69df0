// The line's shape-side bar, and with it what every bar does: shown with the line's
// values for each class of line, each control one step that undo takes back whole, a
// change elsewhere shown at once, the switch to the text side without a step, "More" with
// the line's menu, and nothing at all once the line is gone.
#include "PropertyBarTestSupport.h"

#include "common/bars/CLineBar.h"
#include "common/bars/CLineWidthDlg.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CColorCombo.h"
#include "common/editor/CLineStyleCombo.h"
#include "common/figures/olLn.h"
#include "common/shapes/kLnDimLine.h"
#include "common/shapes/kLnShadow.h"
#include "common/shapes/kLnWrap.h"
#include "platform/ui/CDialogTemplate.h"
#include "MenuOutline.h"
#include "Screenshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// Sets the bar id before the line goes into the drawing, because the id decides which of the
// line's two bars a selection brings up. The same pointer comes back, so the call can sit inside
// Add.
kLnWrap* ShapeSide(kLnWrap* line)
{
    line->SetBarId(kLnWrap::kShapeBarId);
    return line;
}

class CLineBarTest : public PropertyBarWorld
{
protected:
    // A null line stands for the plain case: horizontal and 2000 units long, which is 20 ft at 100
    // units a foot. The returned id is what Select, Path and Shape take, so the tests look the
    // line up again instead of keeping its pointer.
    int AddLine(kLnWrap* line = nullptr)
    {
        if (!line)
            line = new kLnWrap(SPoint(0, 0), SPoint(2000, 0), 0, SPoint());
        return Add(ShapeSide(line));
    }
    std::string WidthLabel(CLineBar& bar)
    {
        return qobject_cast<QLabel*>(bar.Item(CLineBar::kWidthLabelId))->text().toStdString();
    }
    // With no row chosen, currentIndex is -1 and there is no item data to read. The value returned
    // then lies above 0x00FFFFFF, the largest plain RGB COLORREF, so it can't equal a colour a
    // test expects.
    COLORREF ShownColor(CLineBar& bar)
    {
        OwnerDrawCombo* list = bar.List(CLineBar::kColorId);
        return list->currentIndex() < 0 ? 0xFFFFFFFEu : list->GetItemData(list->currentIndex());
    }
};

TEST_F(CLineBarTest, EachClassOfLineShowsTheBarWithItsValues)
{
    // The lines lie at heights 0, 500 and 900, so they stay apart although the earlier ones remain
    // in the drawing while the next is selected.
    kLnWrap* lines[] = {new kLnWrap(SPoint(0, 0), SPoint(2000, 0), 0, SPoint()),
                        new kLnDimLine(new olLn(SPoint(0, 500), SPoint(2000, 500))),
                        new kLnShadow(kLnWrap(SPoint(0, 900), SPoint(2000, 900), 0, SPoint()), 20)};
    for (kLnWrap* line : lines) {
        SCOPED_TRACE(line->GetRuntimeClass()->m_lpszClassName);
        line->GetStyle().SetLineColor(kTestRed);
        line->GetStyle().SetLineWidth(50); // half a foot
        const int id = AddLine(line);
        CLineBar* bar = Select<CLineBar>(id);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(ShownColor(*bar), kTestRed);
        // 50 units at 100 a foot are 0.5 ft, which the label gives as 6 inches.
        EXPECT_EQ(WidthLabel(*bar), "Width: 6\"");
        EXPECT_EQ(bar->SideSwitch()->currentRow(), CPropertyBar::kShapeSide);
    }
    // A line of no width of its own, in a layer of none.
    CLineBar* bar = Select<CLineBar>(AddLine());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(WidthLabel(*bar), "Width: 0");
    SaveScreenshot(m_frame, "CLineBar");
}

TEST_F(CLineBarTest, EachControlIsOneStepThatUndoTakesBack)
{
    const int id = AddLine();
    CLineBar* bar = Select<CLineBar>(id);
    ASSERT_NE(bar, nullptr);
    std::string typedWidth;
    struct Row
    {
        const char* name;
        std::function<void()> edit;
        std::function<void()> check;
    };
    // Each row holds the expected name of its step, the edit made through the bar's own control,
    // and a check of the drawing against what the bar shows. The rows share one line and one bar,
    // so each relies on the undo of the row before it.
    const Row rows[] = {
        {"Set Color", [&] { ChooseNext(bar->List(CLineBar::kColorId)); },
         [&] {
             // The drawing reports through this argument whether the colour comes from elsewhere;
             // it has to be 0 here, as the line now holds a colour of its own.
             int inherited = 0;
             EXPECT_EQ(m_drawing->GetPathLineColor(Path(id), inherited), ShownColor(*bar));
             EXPECT_EQ(inherited, 0);
         }},
        {"Set Pattern", [&] { ChooseNext(bar->List(CLineBar::kStyleId)); },
         [&] {
             OwnerDrawCombo* list = bar->List(CLineBar::kStyleId);
             int inherited = 0;
             // Only the low 16 bits are compared. Going through quint16 first stops a negative
             // pattern from being sign-extended: -1 becomes 0xFFFF, not 0xFFFFFFFF, and so can
             // match the masked item data.
             EXPECT_EQ(static_cast<quint32>(static_cast<quint16>(m_drawing->GetPathLinePattern(Path(id), inherited))),
                       list->GetItemData(list->currentIndex()) & 0xFFFF);
         }},
        {"Set Width",
         [&] {
             // The answer is queued before the click, because the click opens the dialog and does
             // not return until the dialog is done. The field's first text is saved before it is
             // overwritten, so the check can see what width the dialog started from.
             m_ui.dialogs.push_back([&](QDialog& dialog) {
                 auto* field = qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, CLineWidthDlg::IDC_WIDTH));
                 typedWidth = field->text().toStdString();
                 field->setText("3 in");
                 dialog.accept();
                 return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
             });
             QTest::mouseClick(bar->Item(CLineBar::kWidthArrowId), Qt::LeftButton);
         },
         [&] {
             EXPECT_EQ(typedWidth, "0\"");
             int inherited = 0;
             // 3 in is a quarter of a foot, so 100 / 4 = 25 units.
             EXPECT_EQ(m_drawing->GetPathLineWidth(Path(id), inherited), 25);
             EXPECT_EQ(WidthLabel(*bar), "Width: 3\"");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The check runs inside the step, while the edit still stands; after ExpectOneStep the
        // edit has been undone and the values would be the old ones.
        ExpectOneStep([&] {
            row.edit();
            // The step came back to the bar at once.
            row.check();
        }, row.name);
    }
    // After the last undo the bar is back at the line's first values, a width of 0 and black,
    // without being selected again.
    EXPECT_EQ(WidthLabel(*bar), "Width: 0");
    EXPECT_EQ(ShownColor(*bar), 0u);

    // Cancel, or a width of 0, sends nothing.
    const int steps = Steps();
    // The empty string marks the Cancel case and leaves the dialog untouched. The other case
    // closes with OK, so it shows that a width of 0 is dropped after the dialog, not refused by
    // it.
    for (const char* typed : {"", "0 in"}) {
        m_ui.dialogs.push_back([typed](QDialog& dialog) {
            if (!*typed)
                return IDCANCEL;
            qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, CLineWidthDlg::IDC_WIDTH))->setText(typed);
            dialog.accept();
            return IDOK;
        });
        QTest::mouseClick(bar->Item(CLineBar::kWidthArrowId), Qt::LeftButton);
    }
    // One title comes from the "Set Width" row and two from the loop above, which proves that the
    // dialog opened each time and that the unchanged step count isn't due to a missed click.
    EXPECT_EQ(m_ui.dialogTitles, (std::vector<std::string>{"Line Width", "Line Width", "Line Width"}));
    EXPECT_EQ(Steps(), steps);
}

TEST_F(CLineBarTest, AColourSetElsewhereShowsAtOnce)
{
    // The layer's colour shows while the line sets none.
    m_layer->GetStyle().SetLineColor(kTestBlue);
    const int id = AddLine();
    CLineBar* bar = Select<CLineBar>(id);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(ShownColor(*bar), kTestBlue);
    // Another window gives the line its own.
    kIntContext other{ModuleEnvironment()};
    // The second context shares only the drawing with the bar's own. The command therefore reaches
    // the bar through the drawing's change notice, and no idle pass runs before the colour is
    // checked.
    other.SetDrawing(m_drawing);
    kCmdRecord record(&other, "LINECOLOR");
    record.m_nValue1 = kTestRed;
    ASSERT_EQ(m_drawing->ExecuteOnPath(record, Path(id)), 1);
    EXPECT_EQ(ShownColor(*bar), kTestRed);
    Undo();
    EXPECT_EQ(ShownColor(*bar), kTestBlue);
}

TEST_F(CLineBarTest, TheTextSideIsNoStep)
{
    const int id = AddLine();
    CLineBar* bar = Select<CLineBar>(id);
    ASSERT_NE(bar, nullptr);
    // The saved bytes are compared at the end, once the bar id is set back, to show that the
    // switch touched nothing else that is stored.
    const std::vector<BYTE> before = Bytes();
    CButtonListBox* sides = bar->SideSwitch();
    EXPECT_EQ(sides->item(0)->text(), "Shape");
    EXPECT_EQ(sides->item(1)->text(), "Text");
    EXPECT_TRUE(sides->isVisible());
    EXPECT_TRUE(sides->isEnabled());
    EXPECT_EQ(sides->width() % 2, 0);
    // Its own side: nothing.
    QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(0)).center());
    EXPECT_EQ(Shape(id)->PropertyBarId(), kLnWrap::kShapeBarId);
    QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(1)).center());
    EXPECT_EQ(Shape(id)->PropertyBarId(), kLnWrap::kTextBarId);
    EXPECT_EQ(Steps(), 0);
    // The id is written as it stands: the drawing's other bytes are the same.
    static_cast<kLnWrap*>(Shape(id))->SetBarId(kLnWrap::kShapeBarId);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(CLineBarTest, MoreShowsTheLinesMenuAtTheButtonsTopRight)
{
    const int id = AddLine();
    CLineBar* bar = Select<CLineBar>(id);
    ASSERT_NE(bar, nullptr);
    CBitTextButton* more = bar->MoreButton();
    // The choice must be queued before the click, which shows the menu and carries out the chosen
    // command before it returns.
    m_ui.menuChoices.push_back(35787); // Rotate Left 90°
    QTest::mouseClick(more, Qt::LeftButton);
    ASSERT_EQ(m_ui.menus.size(), 1u);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CLineBar::kMenuId));
    EXPECT_EQ(MenuOutline(m_ui.menus[0].menu), MenuOutline(*menu.GetSubMenu(0)));
    // The point (width, 0) in the button's own coordinates is its top right corner, and
    // mapToGlobal turns it into the screen position the menu is given.
    EXPECT_EQ(m_ui.menus[0].screenPoint, more->mapToGlobal(QPoint(more->width(), 0)));
    auto* line = static_cast<kLnWrap*>(Shape(id));
    // The line ran level from x 0 to x 2000, so after a quarter turn both ends share one x. This
    // shows that the chosen command reached the line.
    EXPECT_EQ(line->GetStartPoint().x, line->GetEndPoint().x);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(CLineBarTest, WithTheLineGoneNothingHappens)
{
    const int id = AddLine();
    CLineBar* bar = Select<CLineBar>(id);
    ASSERT_NE(bar, nullptr);
    // Deleted while the bar still stands (the host would replace it at its next pass).
    m_layer->ClearSelection(m_context);
    m_drawing->SelectByPath(Path(id), m_context);
    Command(32771); // Delete
    ASSERT_EQ(Shape(id), nullptr);
    // Counted after the delete, which may add a step itself; only what the orphaned bar sends from
    // here on would change the number.
    const int steps = Steps();
    EXPECT_EQ(bar->GetTargetShape(), nullptr);
    SendWndMessage(bar, kMsgDrawingChanged, 0, 0);
    ChooseNext(bar->List(CLineBar::kColorId));
    ChooseNext(bar->List(CLineBar::kStyleId));
    CButtonListBox* sides = bar->SideSwitch();
    QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(1)).center());
    EXPECT_EQ(Steps(), steps);
    // A shape of another class at the path counts as none.
    EXPECT_FALSE(bar->GetTargetShape());
}

// Going to one line, both CR LF and a lone LF become a tilde, while a lone CR vanishes. Going
// back, each tilde becomes CR LF, so the round trip does not keep a lone LF: "a\nb\n" returns as
// "a\r\nb\r\n".
TEST(CPropertyBar, OneLineFieldsShowLineBreaksAsTildes)
{
    const struct
    {
        const char* text;
        const char* line;
        const char* back;
    } cases[] = {
        {"one", "one", "one"},
        {"first\r\nsecond", "first~second", "first\r\nsecond"},
        {"a\nb\n", "a~b~", "a\r\nb\r\n"},
        {"\r\r", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CPropertyBar::ToOneLine(c.text), c.line) << c.text;
        // The way back starts from the one-line form, not from the original text, so it can be
        // checked even where the first conversion loses something.
        EXPECT_EQ(CPropertyBar::FromOneLine(c.line), c.back) << c.line;
    }
    EXPECT_EQ(CPropertyBar::FromOneLine("two~words"), "two\r\nwords");
}

} // namespace
