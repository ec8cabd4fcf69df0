// A symbol's text-side bar: the label typed into a free field, or picked from the names of
// the symbol's class when a host gave some; the position stepping around the symbol in
// the symbol's order; the face, size, font, alignment and colour each one step that undo
// takes back whole; a change made elsewhere shown at once; the switch to the shape side;
// a narrow host losing the tool bar before the colours.
#include "PropertyBarTestSupport.h"
#include "common/application/kEnvironment.h"

#include "common/application/kTemplateLists.h"
#include "common/bars/CSymbolTextBar.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/OwnerDrawCombo.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kRSymb.h"
#include "common/styles/ksText.h"
#include "MenuOutline.h"
#include "Screenshot.h"
#include "common/application/CommandIds.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// Drives the text side of a symbol's property bar through real Qt events and reads the outcome
// from the drawing, the bar and the undo step count. The fixture hands its own name list to the
// context, builds one-box symbols that open on their text side, and finds the bar's controls by
// id. A test selects a symbol to get its bar, works a control and checks the symbol. Undo brings
// the symbol back on its shape side, so a test that goes on afterwards must fetch the bar again
// through LabelSideAgain and drop the old pointer.
class CSymbolTextBarTest : public PropertyBarWorld
{
protected:
    void SetUp() override
    {
        PropertyBarWorld::SetUp();
        // One class, Vehicle, with three names. A symbol of another class, such as Pedestrian,
        // finds no names here and gets the free field.
        m_lists.SetNotifyNames("Class=Vehicle;Name1=V1;Name2=V2;Name3=V3");
        m_context.SetTemplateLists(&m_lists);
    }
    // A car of one box, its label in 12 points.
    int AddSymbol(const std::string& labelClass, const std::string& text = "Car")
    {
        std::vector<kShape*> parts = {new kCfWrap(SRect(0, 200, 400, 0))};
        auto* symbol = new kRSymb(parts, 0);
        // Select<CSymbolTextBar> depends on this id: it makes the selection open the text side.
        symbol->SetBarId(kRSymb::kLabelBarId);
        // An empty class leaves the attribute off altogether instead of setting it to an empty
        // value.
        if (!labelClass.empty())
            symbol->SetAttribute("Class", labelClass);
        kFontRec font;
        // Heights are negative and count 20 units to the point: 12 points are 12 x 20 = 240, so
        // -240.
        font.lfHeight = -240;
        ksText* style = symbol->GetStyle().GetOrAddText(font, 1, 1);
        style->SetFont(font);
        style->SetText(text);
        return Add(symbol);
    }
    QLineEdit* TextField(CSymbolTextBar& bar) { return qobject_cast<QLineEdit*>(bar.Item(CSymbolTextBar::kTextId)); }
    QComboBox* Labels(CSymbolTextBar& bar) { return qobject_cast<QComboBox*>(bar.Item(CSymbolTextBar::kLabelListId)); }
    QComboBox* Faces(CSymbolTextBar& bar) { return qobject_cast<QComboBox*>(bar.Item(CTextBar::kFaceId)); }
    QLineEdit* Size(CSymbolTextBar& bar) { return qobject_cast<QLineEdit*>(bar.Item(CTextBar::kSizeId)); }
    void Click(CSymbolTextBar& bar, UINT id)
    {
        // The buttons take their state from the idle update. The one before the click brings them
        // up to date, the one after it lets a check read isChecked straight away.
        SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
        // Button gives a QAction, which takes no mouse events; the click has to go to the widget
        // the tool bar made for it.
        QTest::mouseClick(bar.ToolBar()->widgetForAction(bar.ToolBar()->Button(id)), Qt::LeftButton);
        SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    }
    // Looks the symbol up anew on each call, since undo reads it back and a kept pointer could be
    // stale. The cast is unchecked, so the id must be a symbol's.
    kRSymb* Symbol(int id) { return static_cast<kRSymb*>(Shape(id)); }
    // A symbol read back (as undo does) shows its shape side: back to the label's bar.
    CSymbolTextBar* LabelSideAgain(int id)
    {
        Symbol(id)->SetBarId(kRSymb::kLabelBarId);
        // The new id takes effect in the idle pass. Callers store the result over their old
        // pointer and check it for null.
        return Idle<CSymbolTextBar>();
    }
    // The caller owns the result, and each call asks the drawing again, so a check made after an
    // edit sees the new font.
    std::unique_ptr<ksText> Style(int id) { return m_drawing->GetPathTextStyle(Path(id)); }

    kTemplateLists m_lists{kEnvironment::Module().Settings()};
};

// Three cases: no class, a class without names and a class with names. Both controls exist in each
// of them and just one is visible. The label has two lines, which a one-line field shows joined by
// "~".
TEST_F(CSymbolTextBarTest, TheLabelIsAFieldOrTheClasssNames)
{
    const struct
    {
        const char* labelClass;
        bool list;
    } cases[] = {{"", false}, {"Pedestrian", false}, {"Vehicle", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.labelClass);
        CSymbolTextBar* bar = Select<CSymbolTextBar>(AddSymbol(c.labelClass, "first\r\nsecond"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->InLabelMode(), c.list);
        EXPECT_EQ(Labels(*bar)->isVisible(), c.list);
        EXPECT_EQ(TextField(*bar)->isVisible(), !c.list);
        EXPECT_EQ(bar->SideSwitch()->currentRow(), CPropertyBar::kTextSide);
        EXPECT_EQ(Size(*bar)->text(), "12 Pts");
        if (c.list) {
            // The label is none of the three names, and the count stays 3: it shows as the current
            // text without becoming an item.
            ASSERT_EQ(Labels(*bar)->count(), 3);
            EXPECT_EQ(Labels(*bar)->itemText(0), "V1");
            EXPECT_EQ(Labels(*bar)->currentText(), "first~second");
            SaveScreenshot(m_frame, "CSymbolTextBar_names");
        } else {
            // The field takes the list's place.
            EXPECT_EQ(TextField(*bar)->geometry(), Labels(*bar)->geometry());
            EXPECT_EQ(TextField(*bar)->text(), "first~second");
        }
    }
    SaveScreenshot(m_frame, "CSymbolTextBar");
    // The right end: tool bar after the spinner, colours and More after it, in the bar.
    auto* bar = static_cast<CSymbolTextBar*>(m_host->GetBar());
    QWidget* colours = bar->Item(CTextBar::kTextColorId);
    EXPECT_GT(bar->ToolBar()->geometry().left(), bar->SizeSpinner()->geometry().right());
    EXPECT_GT(colours->geometry().left(), bar->ToolBar()->geometry().right());
    EXPECT_GT(bar->MoreButton()->geometry().left(), colours->geometry().right());
    // QRect::right() is left + width - 1, so the 1 gives the edge just past More and the 2 is the
    // margin after it.
    EXPECT_EQ(bar->width(), bar->MoreButton()->geometry().right() + 1 + 2);
}

TEST_F(CSymbolTextBarTest, EachControlIsOneStepThatUndoTakesBack)
{
    const int id = AddSymbol("");
    CSymbolTextBar* bar = Select<CSymbolTextBar>(id);
    ASSERT_NE(bar, nullptr);
    // The steps capture bar by reference because the callback below replaces it after an undo; a
    // copy would keep pointing to the earlier bar.
    const std::vector<BarStep> rows = {
        {"Set Text",
         [&] {
             TextField(*bar)->setFocus();
             // Puts the caret at the end with nothing selected, so the key adds to the label:
             // "Car" becomes "Cars". A single key keeps it to a single step.
             TextField(*bar)->end(false);
             QTest::keyClick(TextField(*bar), Qt::Key_S);
         },
         [&] { EXPECT_EQ(Symbol(id)->GetText(), "Cars"); }},
        {"Move Text", [&] { QTest::mouseClick(bar->Item(CSymbolTextBar::kPositionId), Qt::LeftButton); },
         [&] { EXPECT_EQ(Symbol(id)->GetTextPosition(), 1); }},
        {"Set Font", [&] { Click(*bar, kCmdIdBold); },
         [&] {
             kFontRec font;
             Style(id)->GetFont(font);
             EXPECT_EQ(font.lfWeight, 700);
             EXPECT_TRUE(bar->ToolBar()->Button(kCmdIdBold)->isChecked());
         }},
        {"Set Font", [&] { Click(*bar, kCmdIdItalic); },
         [&] { EXPECT_TRUE(bar->ToolBar()->Button(kCmdIdItalic)->isChecked()); }},
        {"Set Font", [&] { Click(*bar, kCmdIdUnderline); },
         [&] { EXPECT_TRUE(bar->ToolBar()->Button(kCmdIdUnderline)->isChecked()); }},
        {"Aign Text", [&] { Click(*bar, kCmdIdTextAlignRight); },
         [&] {
             // Starts at a value that is not the expected 2, so the check fails if GetHAlign
             // leaves it untouched.
             BYTE align = 9;
             Style(id)->GetHAlign(align);
             EXPECT_EQ(align, 2);
             EXPECT_TRUE(bar->ToolBar()->Button(kCmdIdTextAlignRight)->isChecked());
             EXPECT_FALSE(bar->ToolBar()->Button(kCmdIdTextAlignCentre)->isChecked());
         }},
        {"Set Font",
         [&] {
             Faces(*bar)->setCurrentIndex(Faces(*bar)->count() - 1);
             // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the
             // test emits it itself.
             Faces(*bar)->activated(Faces(*bar)->count() - 1);
         },
         [&] {
             kFontRec font;
             Style(id)->GetFont(font);
             EXPECT_EQ(QString(font.lfFaceName), Faces(*bar)->itemText(Faces(*bar)->count() - 1));
         }},
        {"Set Font",
         [&] {
             Size(*bar)->setFocus();
             Size(*bar)->selectAll();
             QTest::keyClicks(Size(*bar), "8 pts");
             // The size is committed when its field loses the focus, so moving to the face list
             // sends it. 8 points are 8 x 20 = 160, hence -160, and the field rewrites "pts" as
             // "Pts".
             Faces(*bar)->setFocus();
         },
         [&] {
             kFontRec font;
             Style(id)->GetFont(font);
             EXPECT_EQ(font.lfHeight, -160);
             EXPECT_EQ(Size(*bar)->text(), "8 Pts");
         }},
        {"Set Font", [&] { bar->OnCmdMsg(CTextBar::kSizeUpId); },
         [&] { EXPECT_EQ(Size(*bar)->text(), "13 Pts"); }},
        {"Set Color", [&] { ChooseNext(bar->List(CTextBar::kTextColorId)); }, [] {}},
    };
    // Each step has to start from the same symbol, so the callback brings back the text side and
    // checks that label and size are the starting ones.
    ExpectEachStep(rows, [&] {
        bar = LabelSideAgain(id);
        ASSERT_NE(bar, nullptr);
        // Undo gave the label back as it was.
        EXPECT_EQ(TextField(*bar)->text(), "Car");
        EXPECT_EQ(Size(*bar)->text(), "12 Pts");
    });
}

TEST_F(CSymbolTextBarTest, ANameIsPickedOnceAndItsOwnNameSendsNothing)
{
    const int id = AddSymbol("Vehicle", "V2");
    CSymbolTextBar* bar = Select<CSymbolTextBar>(id);
    ASSERT_NE(bar, nullptr);
    QComboBox* labels = Labels(*bar);
    // The name it carries: nothing.
    labels->setCurrentIndex(1);
    // Index 1 is V2, the label the symbol already has; picking it must not leave an empty step on
    // the undo list.
    labels->activated(1);
    EXPECT_EQ(Steps(), 0);
    ExpectOneStep([&] {
        labels->setCurrentIndex(2);
        labels->activated(2);
        EXPECT_EQ(Symbol(id)->GetText(), "V3");
        EXPECT_EQ(labels->currentText(), "V3");
    }, "Set Text");
    bar = LabelSideAgain(id);
    ASSERT_NE(bar, nullptr);
    // The combo box belongs to the bar, so it is fetched again along with it.
    labels = Labels(*bar);
    EXPECT_EQ(labels->currentText(), "V2");
    // Typed into the list's field: "~" breaks the line.
    labels->lineEdit()->selectAll();
    // Neither Enter nor a change of focus follows, so the text must reach the symbol while it is
    // being typed.
    QTest::keyClicks(labels->lineEdit(), "A~C");
    EXPECT_EQ(Symbol(id)->GetText(), "A\r\nC");
}

// Five clicks are one more than the four places, which shows the wrap: 1, 2, 3, back to 0, then 1
// again. Each click is a step of its own.
TEST_F(CSymbolTextBarTest, PositionsGoRoundTheSymbolInOrder)
{
    const int id = AddSymbol("");
    CSymbolTextBar* bar = Select<CSymbolTextBar>(id);
    ASSERT_NE(bar, nullptr);
    std::vector<int> seen;
    for (int click = 0; click < 5; ++click) {
        QTest::mouseClick(bar->Item(CSymbolTextBar::kPositionId), Qt::LeftButton);
        seen.push_back(Symbol(id)->GetTextPosition());
    }
    // Without a label frame among its parts the fifth place is left out.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
    EXPECT_EQ(Steps(), 5);
}

TEST_F(CSymbolTextBarTest, AChangeElsewhereShowsAtOnce)
{
    const int id = AddSymbol("");
    CSymbolTextBar* bar = Select<CSymbolTextBar>(id);
    ASSERT_NE(bar, nullptr);
    // A second context on the same drawing stands for another sender, so the bar can learn of the
    // new text only from the drawing.
    kIntContext other{ModuleEnvironment()};
    other.SetDrawing(m_drawing);
    kCmdRecord record(&other, "SETTEXT");
    record.m_strArg2 = "Unit 1\r\nNorth";
    ASSERT_EQ(m_drawing->ExecuteOnPath(record, Path(id)), 1);
    EXPECT_EQ(TextField(*bar)->text(), "Unit 1~North");
    // Showing it sent nothing back.
    EXPECT_EQ(Steps(), 1);
    // The undo also reads the symbol back, so the text side has to be asked for again before the
    // field is read.
    Undo();
    bar = LabelSideAgain(id);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(TextField(*bar)->text(), "Car");
}

TEST_F(CSymbolTextBarTest, ShapeSideMoreAndANarrowHost)
{
    const int id = AddSymbol("");
    CSymbolTextBar* bar = Select<CSymbolTextBar>(id);
    ASSERT_NE(bar, nullptr);
    m_ui.menuChoices.push_back(0);
    QTest::mouseClick(bar->MoreButton(), Qt::LeftButton);
    ASSERT_EQ(m_ui.menus.size(), 1u);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CSymbolTextBar::kMenuId));
    EXPECT_EQ(MenuOutline(m_ui.menus[0].menu), MenuOutline(*menu.GetSubMenu(0)));
    CButtonListBox* sides = bar->SideSwitch();
    // An item view takes its mouse events on the viewport, and visualItemRect is in viewport
    // coordinates. Row 0 is the shape side.
    QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(0)).center());
    EXPECT_EQ(Shape(id)->PropertyBarId(), kRSymb::kSymbolBarId);
    EXPECT_EQ(Steps(), 0);

    // Narrow: the tool bar goes, the colours take its place; narrower: they go as well.
    const QRect tools = bar->ToolBar()->geometry();
    const int colourWidth = bar->Item(CTextBar::kTextColorId)->width();
    const int moreWidth = bar->MoreButton()->width();
    const int moreRight = bar->MoreButton()->geometry().right() + 1;
    // The first width is 10 pixels short of the whole bar. The second has room for More and 10
    // pixels from the tool bar's left edge on, too little for the colours.
    for (int width : {moreRight - 10, tools.left() + moreWidth + 10}) {
        SCOPED_TRACE(width);
        // The click on the side switch left the symbol on its shape side, and Select below needs
        // the text side.
        Symbol(id)->SetBarId(kRSymb::kLabelBarId);
        m_frame.resize(width, 60);
        m_host->resize(width, m_host->height());
        // Selecting the symbol again after an empty selection gives a bar laid out for the new
        // width.
        m_layer->ClearSelection(m_context);
        Idle<QWidget>();
        bar = Select<CSymbolTextBar>(id);
        ASSERT_NE(bar, nullptr);
        QWidget* colours = bar->Item(CTextBar::kTextColorId);
        EXPECT_FALSE(bar->ToolBar()->isVisible());
        const bool coloursShown = width == moreRight - 10;
        EXPECT_EQ(colours->isVisible(), coloursShown);
        if (coloursShown) {
            EXPECT_EQ(colours->x(), tools.left());
        }
        // More follows the colours after a gap of 5, or takes the tool bar's place when they are
        // gone. With the tool bar at 200 and colours 60 wide that is 265 or 200.
        EXPECT_EQ(bar->MoreButton()->x(), tools.left() + (coloursShown ? colourWidth + 5 : 0));
        EXPECT_LE(bar->MoreButton()->geometry().right(), width);
    }
}

} // namespace
