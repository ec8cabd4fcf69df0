// A closed shape's text-side bar: shown for each class of closed shape with its face,
// size and colour; the face, size, font, alignment, constraint and colour controls each
// one step that undo takes back whole; the buttons pressed as the text style says; Edit
// as the menu's Edit Text; the switch back to the shape side of the shape's kind.
#include "PropertyBarTestSupport.h"

#include "common/application/FontNames.h"
#include "platform/services/FontFamilies.h"
#include "common/bars/CClosedShapeBar.h"
#include "common/bars/CShapeTextBar.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/OwnerDrawCombo.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/figures/cfMedian.h"
#include "common/figures/olLn.h"
#include "common/shapes/kCfTxt.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kCmdBtn.h"
#include "common/styles/ksText.h"
#include "Screenshot.h"
#include "common/application/CommandIds.h"

#include <QAction>
#include <algorithm>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A family of the list that is not its first name.
std::string KnownFace()
{
    // Takes the last name in case-insensitive order, so with two or more families it differs from
    // row 0 of the sorted list, which a later test chooses in order to change the face. With no
    // families the result is an empty string.
    std::vector<std::string> faces = GetTrueTypeFontNames();
    std::sort(faces.begin(), faces.end(), [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    });
    return faces.empty() ? std::string() : faces.back();
}

class CShapeTextBarTest : public PropertyBarWorld
{
protected:
    // Without a shape this makes a rectangle 2000 wide and 1000 high. The shape is passed on as a
    // raw pointer to Add, and the id that comes back is what the tests use from then on.
    int AddShape(kCfWrap* shape = nullptr, const std::string& face = KnownFace())
    {
        if (!shape)
            shape = new kCfWrap(SRect(0, 1000, 2000, 0));
        // The shape remembers which side's bar it shows. Without this id Select would not find a
        // CShapeTextBar for it.
        shape->SetBarId(kCfWrap::kTextBarId);
        kFontRec font;
        font.SetFaceName(face);
        ksText* text = shape->GetStyle().GetOrAddText(font, 1, 1);
        // Set on the result as well, so the face holds whether the call above made a text style or
        // returned one already there.
        text->SetFont(font);
        // 1 is centred, 0 left and 2 right. Starting from the centre makes both the left and the
        // right button a real change.
        text->SetHAlign(1);
        text->SetText("Car 1");
        return Add(shape);
    }
    QComboBox* Faces(CShapeTextBar& bar) { return qobject_cast<QComboBox*>(bar.Item(CShapeTextBar::kFaceId)); }
    QAction* Button(CShapeTextBar& bar, UINT id) { return bar.ToolBar()->Button(id); }
    // The idle pass before the click brings the buttons in line with the selected shape; the one
    // after it lets the checks see the new pressed state.
    void Click(CShapeTextBar& bar, UINT id)
    {
        SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
        QTest::mouseClick(bar.ToolBar()->widgetForAction(Button(bar, id)), Qt::LeftButton);
        SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    }
    // Tests ask for the style again after each change instead of keeping one, so a check reads the
    // shape's present state.
    std::unique_ptr<ksText> Style(int id) { return m_drawing->GetPathTextStyle(Path(id)); }
};

TEST_F(CShapeTextBarTest, EachClassOfClosedShapeShowsTheBarWithItsFont)
{
    // The three shapes are stacked 1000 units apart, so none covers another.
    kCfWrap* shapes[] = {new kCfWrap(SRect(0, 1000, 2000, 0)), new kCfTxt(SRect(0, 3000, 2000, 2000)),
                         new kCmdBtn(SRect(0, 5000, 2000, 4000))};
    for (kCfWrap* shape : shapes) {
        SCOPED_TRACE(shape->GetRuntimeClass()->m_lpszClassName);
        CShapeTextBar* bar = Select<CShapeTextBar>(AddShape(shape));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->SideSwitch()->currentRow(), CPropertyBar::kTextSide);
        EXPECT_EQ(Faces(*bar)->currentText().toStdString(), KnownFace());
        // AddShape sets only the face, so 12 points is the size a kFontRec starts with.
        EXPECT_EQ(qobject_cast<QLineEdit*>(bar->Item(CTextBar::kSizeId))->text(), "12 Pts");
    }
    // The faces are the TrueType families, sorted.
    CShapeTextBar* bar = Select<CShapeTextBar>(AddShape());
    ASSERT_NE(bar, nullptr);
    // KnownFace is one of these families, so the style's face adds no row of its own here. A face
    // that is not installed would make the list one longer.
    EXPECT_EQ(Faces(*bar)->count(), static_cast<int>(GetTrueTypeFontNames().size()));
    for (int i = 1; i < Faces(*bar)->count(); ++i)
        EXPECT_LE(Faces(*bar)->itemText(i - 1).compare(Faces(*bar)->itemText(i), Qt::CaseInsensitive), 0);
    // The right end in order, inside the bar.
    QWidget* edit = bar->Item(CShapeTextBar::kEditId);
    QWidget* colours = bar->Item(CTextBar::kTextColorId);
    EXPECT_GT(bar->ToolBar()->geometry().left(), bar->SizeSpinner()->geometry().right());
    EXPECT_GT(colours->geometry().left(), bar->ToolBar()->geometry().right());
    // QRect::right() is the last pixel inside, so the + 1 gives the first one outside and 5 is the
    // gap. With the colour list's right() at 199, Edit starts at 205.
    EXPECT_EQ(edit->geometry().left(), colours->geometry().right() + 1 + 5);
    EXPECT_EQ(bar->MoreButton()->geometry().left(), edit->geometry().right() + 1 + 5);
    EXPECT_EQ(bar->width(), bar->MoreButton()->geometry().right() + 1 + 2);
    SaveScreenshot(m_frame, "CShapeTextBar");
}

// The list shows the style's face, installed or not (its text is set in the face the font
// system substitutes), with one entry for each family; choosing another face is one step.
TEST_F(CShapeTextBarTest, TheListShowsTheStylesFaceEvenOneNotInstalled)
{
    // One face that is not installed, one the font system replaces by another family, and one
    // taken from the installed list.
    for (const std::string& face : {std::string("No Such Face 123"), std::string("Arial"), KnownFace()}) {
        SCOPED_TRACE(face);
        const int id = AddShape(nullptr, face);
        CShapeTextBar* bar = Select<CShapeTextBar>(id);
        ASSERT_NE(bar, nullptr);
        QComboBox* faces = Faces(*bar);
        EXPECT_EQ(faces->currentText().toStdString(), face);
        QStringList names;
        for (int row = 0; row < faces->count(); ++row)
            names << faces->itemText(row);
        EXPECT_EQ(names.count(QString::fromStdString(face)), 1);
        // removeDuplicates returns how many entries it took out, so 0 means that all names differ
        // and the list is unchanged for the checks below.
        EXPECT_EQ(names.removeDuplicates(), 0) << "one entry a family";
        // Qt writes a family offered by several foundries as "Name [Foundry]", hence the look at
        // the closing bracket.
        for (const QString& name : names)
            EXPECT_FALSE(name.endsWith(QLatin1Char(']'))) << name.toStdString() << ": no foundry";
        // A sorted copy is compared with the list as shown, so a face added for the style must
        // stand at its sorted place and not at the end.
        const QStringList sorted = [&] {
            QStringList copy = names;
            std::sort(copy.begin(), copy.end(),
                      [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive) < 0; });
            return copy;
        }();
        EXPECT_EQ(names, sorted) << "the face in its place";
    }
    EXPECT_EQ(SubstitutedFamily("Arial"), "Liberation Sans") << "the metric twin the set-up installs";
    EXPECT_EQ(SubstitutedFamily("No Such Face 123"), SubstitutedFamily("sans-serif"));

    const int id = AddShape(nullptr, "No Such Face 123");
    CShapeTextBar* bar = Select<CShapeTextBar>(id);
    ASSERT_NE(bar, nullptr);
    const int other = Faces(*bar)->findText(QString::fromStdString(KnownFace()));
    // findText gives -1 when the name is not in the list, which must not go on to activated() as a
    // row.
    ASSERT_GE(other, 0);
    ExpectOneStep([&] {
        // activated is the signal Qt sends for a user's choice; emitting it runs the bar's handler
        // without opening the list.
        Faces(*bar)->activated(other);
        kFontRec font;
        Style(id)->GetFont(font);
        EXPECT_EQ(std::string(font.lfFaceName), KnownFace());
    }, "Set Font");
}

TEST_F(CShapeTextBarTest, EachControlIsOneStepThatUndoTakesBack)
{
    const int id = AddShape();
    CShapeTextBar* bar = Select<CShapeTextBar>(id);
    ASSERT_NE(bar, nullptr);
    // Each row holds the text expected of the undo step, the button to click, and a check that
    // runs before the step is undone.
    const struct
    {
        const char* name;
        UINT button;
        std::function<void()> check;
    } rows[] = {
        {"Set Font", kCmdIdBold, [&] {
             kFontRec font;
             Style(id)->GetFont(font);
             EXPECT_EQ(font.lfWeight, 700);
             EXPECT_TRUE(Button(*bar, kCmdIdBold)->isChecked());
         }},
        {"Set Font", kCmdIdItalic, [&] { EXPECT_TRUE(Button(*bar, kCmdIdItalic)->isChecked()); }},
        {"Set Font", kCmdIdUnderline, [&] { EXPECT_TRUE(Button(*bar, kCmdIdUnderline)->isChecked()); }},
        {"Aign Text", kCmdIdTextAlignLeft, [&] {
             // 9 is none of the alignments, so a getter that left the variable untouched would
             // fail the check.
             BYTE align = 9;
             Style(id)->GetHAlign(align);
             EXPECT_EQ(align, 0);
             EXPECT_TRUE(Button(*bar, kCmdIdTextAlignLeft)->isChecked());
             EXPECT_FALSE(Button(*bar, kCmdIdTextAlignCentre)->isChecked());
         }},
        {"Aign Text", kCmdIdTextAlignRight, [&] {
             BYTE align = 9;
             Style(id)->GetHAlign(align);
             EXPECT_EQ(align, 2);
             EXPECT_TRUE(Button(*bar, kCmdIdTextAlignRight)->isChecked());
         }},
        {"Set Text Constraints", kCmdIdConstrainWidth, [&] {
             EXPECT_EQ(Style(id)->GetConstraints(), 1);
             EXPECT_TRUE(Button(*bar, kCmdIdConstrainWidth)->isChecked());
         }},
    };
    // Centred to start with.
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    EXPECT_TRUE(Button(*bar, kCmdIdTextAlignCentre)->isChecked());
    // Makes sure that the constraint row of the table has something to change when it expects 1.
    EXPECT_NE(Style(id)->GetConstraints(), 1);
    // Every row's step is undone before the next row, so the right alignment, for example, starts
    // from centred and not from left.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        ExpectOneStep([&] {
            Click(*bar, row.button);
            row.check();
        }, row.name);
    }
    // Constrain Width goes back from 1 to 2.
    Click(*bar, kCmdIdConstrainWidth);
    // The first click gives 1 again, since the table's step was undone, and the second gives 2.
    // Neither is undone, so the steps below start with 2.
    Click(*bar, kCmdIdConstrainWidth);
    EXPECT_EQ(Style(id)->GetConstraints(), 2);
    EXPECT_FALSE(Button(*bar, kCmdIdConstrainWidth)->isChecked());
    // The vertical alignments come through the editor's command routing.
    ExpectOneStep([&] {
        // The command goes to the host directly, with no button clicked; a true result means that
        // it was handled.
        EXPECT_TRUE(m_host->OnCmdMsg(kCmdIdTextAlignBottom));
        BYTE align = 9;
        Style(id)->GetVAlign(align);
        EXPECT_EQ(align, 2);
    }, "Aign Text");
    ExpectOneStep([&] { ChooseNext(bar->List(CTextBar::kTextColorId)); }, "Set Color");
    // Typing alone does not commit the size. Moving the focus to the face list does, so that line
    // has to stay inside the step.
    ExpectOneStep([&] {
        QLineEdit* size = qobject_cast<QLineEdit*>(bar->Item(CTextBar::kSizeId));
        size->setFocus();
        size->selectAll();
        QTest::keyClicks(size, "20 pt");
        Faces(*bar)->setFocus();
    }, "Set Font");
    ExpectOneStep([&] {
        // setCurrentIndex moves the list but does not emit activated, so the signal follows by
        // hand. Row 0 differs from the shape's present face as long as two families are installed.
        Faces(*bar)->setCurrentIndex(0);
        Faces(*bar)->activated(0);
    }, "Set Font");
    // Undo brought the face back into the list.
    EXPECT_EQ(Faces(*bar)->currentText().toStdString(), KnownFace());
}

TEST_F(CShapeTextBarTest, EditIsTheMenusEditText)
{
    CShapeTextBar* bar = Select<CShapeTextBar>(AddShape());
    ASSERT_NE(bar, nullptr);
    auto* edit = qobject_cast<QPushButton*>(bar->Item(CShapeTextBar::kEditId));
    // Edit is enabled or greyed at idle passes, so one is needed here and again after the greyed
    // commands change.
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    ASSERT_TRUE(edit->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    // The click only sends the menu's command to the frame, which records its id here.
    EXPECT_EQ(m_frame.commands, std::vector<UINT>{kCmdIdEditText});
    // While the editor cannot edit the text, Edit is not offered.
    m_frame.greyed = {kCmdIdEditText};
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    EXPECT_FALSE(edit->isEnabled());
}

TEST_F(CShapeTextBarTest, TheShapeSideIsTheKindsOwn)
{
    const int rectangle = AddShape();
    // The median lies along y = -3000, clear of the rectangle.
    const int median = AddShape(new kCfWrap(new cfMedian(olLn(SPoint(0, -3000), SPoint(3000, -3000)), 400, 400, 0, 0, 0, 0),
                                            kCfWrap::kTextBarId));
    for (int id : {rectangle, median}) {
        CShapeTextBar* bar = Select<CShapeTextBar>(id);
        ASSERT_NE(bar, nullptr);
        CButtonListBox* sides = bar->SideSwitch();
        // Item views take mouse events on their viewport, and visualItemRect is in viewport
        // coordinates. Row 0 is the shape side and row 1 the text side.
        QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(0)).center());
        EXPECT_EQ(Shape(id)->PropertyBarId(), id == median ? kCfWrap::kMedianBarId : kCfWrap::kShapeBarId);
    }
    // The bar id is kept on the shape, yet switching sides is no edit, so there is nothing to
    // undo.
    EXPECT_EQ(Steps(), 0);
    // The rectangle's shape bar shows in place of its text bar, and the way back.
    CClosedShapeBar* shapeSide = Select<CClosedShapeBar>(rectangle);
    ASSERT_NE(shapeSide, nullptr);
    EXPECT_EQ(shapeSide->GetPath(), Path(rectangle));
    CButtonListBox* sides = shapeSide->SideSwitch();
    QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(1)).center());
    // The bar is looked up again after an idle pass, because the click changes which class of bar
    // the shape shows.
    EXPECT_NE(Idle<CShapeTextBar>(), nullptr);
    EXPECT_EQ(Steps(), 0);
}

} // namespace
