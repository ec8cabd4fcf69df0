// A triangulated point's shape-side bar: colour, style and width of its legs, both legs
// from the Leg Length dialog, Flip and Printable, each one step that undo takes back
// whole; the print flag and the colours follow a change made elsewhere. Its text side is
// the callout bar with the field disabled, whose font and style reach both labels.
#include "PropertyBarTestSupport.h"

#include "common/application/kSettings.h"
#include "common/bars/CCalloutBar.h"
#include "common/bars/CLineWidthDlg.h"
#include "common/bars/CTrigLegsBar.h"
#include "common/editor/OwnerDrawCombo.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CButtonListBox.h"
#include "common/measure/CLegLengthDlg.h"
#include "common/measure/kTrigBase.h"
#include "common/measure/kTrigLegs.h"
#include "common/shapes/kCallout.h"
#include "common/styles/ksText.h"
#include "platform/ui/CDialogTemplate.h"
#include "Screenshot.h"
#include "common/application/CommandIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Works the bars of a triangulated point with scripted clicks, keys and dialog answers, then
// compares what they show with the drawing and its undo history. Each test makes a point with
// AddPoint, gets the bar for it from Select, and edits through the bar's own controls. A dialog's
// answer is queued before the click that opens it. The point is looked up by id for each check, so
// no test holds a shape pointer across an undo.
class CTrigLegsBarTest : public PropertyBarWorld
{
protected:
    // A point 6 ft from both ends of a 10-ft base line.
    int AddPoint()
    {
        auto* point = new kTrigLegs;
        kTrigBase baseline(SPoint(0, 0), SPoint(1000, 0));
        // The third point starts above the base line, at positive y, which is what lets the flip
        // row test for a negative y later.
        point->AttachTo(baseline, SPoint(500, 500));
        const int id = Add(point);
        kCmdRecord record(&m_context, "LEGLENGTH");
        // Lengths are in logical units, 100 to the foot: 600 is 6 ft and the base line's 1000 is
        // 10 ft. Legs of 600 over a base of 1000 put the point at x 500, about 332 off the line.
        record.m_nValue1 = 600;
        record.m_nValue2 = 600;
        m_drawing->ExecuteOnPath(record, Path(id));
        // The leg command above is set-up, not an edit under test. With the history emptied, the
        // tests can compare Steps() with plain 0, 1 or 2.
        m_drawing->History().Clear();
        return id;
    }
    // The cast is unchecked, so the id must be one that AddPoint returned.
    kTrigLegs* Point(int id) { return static_cast<kTrigLegs*>(Shape(id)); }
    QCheckBox* Printable(CTrigLegsBar& bar) { return qobject_cast<QCheckBox*>(bar.Item(CTrigLegsBar::kPrintableId)); }
    std::string WidthLabel(CTrigLegsBar& bar)
    {
        return qobject_cast<QLabel*>(bar.Item(CPropertyBar::kWidthLabelId))->text().toStdString();
    }
    // The Leg Length dialog answers with the two texts (empty: Cancel).
    void AnswerLegs(const char* legA, const char* legB, std::vector<std::string>* shown = nullptr)
    {
        // This only queues the answer; it runs when a later click opens the dialog. The captures
        // are copies of pointers, so the texts and the vector behind shown must still exist then.
        m_ui.dialogs.push_back([=](QDialog& dialog) {
            auto* a = qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, CLegLengthDlg::IDC_LEG_A));
            auto* b = qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, CLegLengthDlg::IDC_LEG_B));
            // Read before the fields are overwritten, so shown holds what the dialog offered.
            if (shown)
                *shown = {a->text().toStdString(), b->text().toStdString()};
            // Only the first text decides on Cancel; legB is not looked at.
            if (!*legA)
                return IDCANCEL;
            a->setText(legA);
            b->setText(legB);
            dialog.accept();
            // The dialog can refuse the lengths and stay unaccepted after accept(), so the answer
            // follows its result instead of assuming OK.
            return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        });
    }
};

TEST_F(CTrigLegsBarTest, EachControlIsOneStepThatUndoTakesBack)
{
    const int id = AddPoint();
    ASSERT_NE(Point(id)->LabelA(), nullptr);
    CTrigLegsBar* bar = Select<CTrigLegsBar>(id);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(WidthLabel(*bar), "Width: 0");
    EXPECT_TRUE(Printable(*bar)->isVisible());
    EXPECT_EQ(bar->SideSwitch()->currentRow(), CPropertyBar::kShapeSide);
    SaveScreenshot(m_frame, "CTrigLegsBar");
    std::vector<std::string> shownLegs;
    int inherited = 0;
    // Each check runs after its edit and before the undo. The pattern row has an empty check: for
    // it only the step's name, the changed bytes and their return are tested.
    const std::vector<BarStep> rows = {
        {"Set Color", [&] { ChooseNext(bar->List(CTrigLegsBar::kColorId)); },
         [&] {
             OwnerDrawCombo* list = bar->List(CTrigLegsBar::kColorId);
             // Compared with the chosen item's own data, so the test does not depend on which
             // colour comes next in the list.
             EXPECT_EQ(m_drawing->GetPathLineColor(Path(id), inherited), list->GetItemData(list->currentIndex()));
         }},
        {"Set Pattern", [&] { ChooseNext(bar->List(CTrigLegsBar::kStyleId)); }, [] {}},
        {"Set Width",
         [&] {
             m_ui.dialogs.push_back([&](QDialog& dialog) {
                 qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, CLineWidthDlg::IDC_WIDTH))->setText("3 in");
                 dialog.accept();
                 return IDOK;
             });
             QTest::mouseClick(bar->Item(CPropertyBar::kWidthArrowId), Qt::LeftButton);
         },
         [&] {
             // 3 in is a quarter of a foot, so 25 of the 100 units.
             EXPECT_EQ(m_drawing->GetPathLineWidth(Path(id), inherited), 25);
             EXPECT_EQ(WidthLabel(*bar), "Width: 3\"");
         }},
        {"SetLegLength",
         [&] {
             AnswerLegs("7 ft", "8 ft", &shownLegs);
             QTest::mouseClick(bar->Item(CTrigLegsBar::kLegArrowId), Qt::LeftButton);
         },
         [&] {
             EXPECT_EQ(shownLegs, (std::vector<std::string>{"6'", "6'"}));
             EXPECT_EQ(Point(id)->GetLegA(), 700);
             EXPECT_EQ(Point(id)->GetLegB(), 800);
         }},
        {"SetTrigDirection", [&] { QTest::mouseClick(bar->Item(CTrigLegsBar::kFlipId), Qt::LeftButton); },
         [&] { EXPECT_LT(Point(id)->GetP().y, 0); }},
        {"Change Print Status", [&] { QTest::mouseClick(Printable(*bar), Qt::LeftButton); },
         [&] { EXPECT_EQ(Point(id)->GetPrintFlag(), Printable(*bar)->isChecked() ? 1 : 0); }},
    };
    const bool printable = Printable(*bar)->isChecked();
    ExpectEachStep(rows, [&] {
        // Undo showed the point as it was, the print flag too.
        EXPECT_EQ(Printable(*bar)->isChecked(), printable);
        EXPECT_EQ(WidthLabel(*bar), "Width: 0");
    });
    // Cancel sends nothing.
    AnswerLegs("", "");
    QTest::mouseClick(bar->Item(CTrigLegsBar::kLegArrowId), Qt::LeftButton);
    // Steps() leaves out undone steps, so after the six rows it is back at 0 and a cancelled
    // dialog must keep it there.
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(m_ui.dialogTitles.back(), "Leg Length");
}

TEST_F(CTrigLegsBarTest, PrintableOffAndOnAreTwoSteps)
{
    const int id = AddPoint();
    CTrigLegsBar* bar = Select<CTrigLegsBar>(id);
    ASSERT_NE(bar, nullptr);
    const int start = Point(id)->GetPrintFlag();
    QTest::mouseClick(Printable(*bar), Qt::LeftButton);
    QTest::mouseClick(Printable(*bar), Qt::LeftButton);
    EXPECT_EQ(Steps(), 2);
    EXPECT_EQ(Point(id)->GetPrintFlag(), start);
    Undo();
    // With a start of 1 the clicks give 0, then 1, and one undo returns to 0 with the box
    // unchecked. Had the two clicks merged into one step, undo would give 1.
    EXPECT_EQ(Point(id)->GetPrintFlag(), start ? 0 : 1);
    EXPECT_EQ(Printable(*bar)->isChecked(), start == 0);
}

TEST_F(CTrigLegsBarTest, TheTextSideSetsBothLabelsAndKeepsTheFieldDisabled)
{
    const int id = AddPoint();
    CTrigLegsBar* bar = Select<CTrigLegsBar>(id);
    ASSERT_NE(bar, nullptr);
    CButtonListBox* sides = bar->SideSwitch();
    // An item view takes its mouse input on the viewport, so the click goes there, at the centre
    // of the second item.
    QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(1)).center());
    EXPECT_EQ(Point(id)->PropertyBarId(), kCallout::kTextBarId);
    EXPECT_EQ(Steps(), 0);
    // The shape-side bar is replaced here, so bar and sides must not be used after this; sides is
    // fetched anew from the text bar below.
    CCalloutBar* text = Idle<CCalloutBar>();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->TextField()->isEnabled());
    EXPECT_TRUE(text->TextField()->text().isEmpty());
    // A further idle pass must not fill the disabled field either.
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    EXPECT_TRUE(text->TextField()->text().isEmpty());
    SaveScreenshot(m_frame, "CCalloutBar_triangulation");

    const auto labelFont = [&](kCallout* label) {
        kFontRec font;
        // A label without a text style gives the font record as constructed, which the weight
        // checks would then compare.
        if (const ksText* style = label->GetStyle().FindText())
            style->GetFont(font);
        return font;
    };
    ExpectOneStep([&] {
        SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
        QTest::mouseClick(text->ToolBar()->widgetForAction(text->ToolBar()->Button(kCmdIdBold)), Qt::LeftButton);
        // Checked inside the edit, because ExpectOneStep undoes the step before it returns. Both
        // labels change in that single step.
        EXPECT_EQ(labelFont(Point(id)->LabelA()).lfWeight, 700);
        EXPECT_EQ(labelFont(Point(id)->LabelB()).lfWeight, 700);
    }, "Set Font");
    ExpectOneStep([&] {
        ChooseNext(text->List(CTextBar::kTextColorId));
        // The two start unequal, so the comparison fails if neither colour is filled in.
        COLORREF a = 1, b = 2;
        Point(id)->LabelA()->GetStyle().FindText()->GetTextColor(a);
        Point(id)->LabelB()->GetStyle().FindText()->GetTextColor(b);
        EXPECT_EQ(a, b);
    }, "Set Color");
    const WORD style = Point(id)->LabelA()->Style();
    ExpectOneStep([&] {
        QTest::mouseClick(text->Item(CCalloutBar::kStyleId), Qt::LeftButton);
        EXPECT_NE(Point(id)->LabelA()->Style(), style);
        EXPECT_EQ(Point(id)->LabelB()->Style(), Point(id)->LabelA()->Style());
    }, "Change Callout Style");
    // And back to the shape side.
    sides = text->SideSwitch();
    QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(0)).center());
    EXPECT_NE(Idle<CTrigLegsBar>(), nullptr);
}

TEST_F(CTrigLegsBarTest, TheLegMultiplierComesFromTheSettings)
{
    const int id = AddPoint();
    CTrigLegsBar* bar = Select<CTrigLegsBar>(id);
    ASSERT_NE(bar, nullptr);
    // Legs over four times the base line are refused with the default multiplier 4 ...
    m_ui.dialogs.push_back([&](QDialog& dialog) {
        // The base line is 1000, so the limit is 4000 with multiplier 4, and 4500 and 4400 both
        // exceed it. The legs differ by only 100, less than the base line, so the triangle itself
        // could close.
        qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, CLegLengthDlg::IDC_LEG_A))->setText("45 ft");
        qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, CLegLengthDlg::IDC_LEG_B))->setText("44 ft");
        dialog.accept();
        return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    QTest::mouseClick(bar->Item(CTrigLegsBar::kLegArrowId), Qt::LeftButton);
    EXPECT_EQ(Steps(), 0);
    EXPECT_FALSE(m_messages.messages.empty());
    // ... and taken with a larger one.
    m_settings.Store().WriteInt("TrigProperties", "LegMultiplier", 10);
    AnswerLegs("45 ft", "44 ft");
    // The bar is still the one made before the setting was written, so the new multiplier has to
    // take effect without selecting the point again. The limit is now 10000.
    QTest::mouseClick(bar->Item(CTrigLegsBar::kLegArrowId), Qt::LeftButton);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Point(id)->GetLegA(), 4500);
}

} // namespace
