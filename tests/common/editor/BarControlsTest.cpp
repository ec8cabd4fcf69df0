#include "common/editor/BarTexts.h"
#include "common/editor/CArrowButtonEx.h"
#include "common/editor/CBarStatusBar.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/CBitmapMenu.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CTransBmpButton.h"
#include "platform/services/DialogResource.h"
#include "platform/services/ResourceBitmap.h"
#include "platform/services/StringTable.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CDialogTemplate.h"
#include "Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

// A bar that handles some commands and logs those it is sent.
class BarWindow : public QWidget, public CCmdTarget, public CWndMessageTarget
{
public:
    bool OnCmdMsg(UINT) override { return false; }
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override
    {
        const auto it = states.find(id);
        // Returning false tells the asking bar that nobody handles the command, which is how a
        // button without an entry in the table comes to be disabled.
        if (it == states.end())
            return false;
        ui = it->second;
        return true;
    }
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        // Logs the command id a bar sends when a button is used; other messages are swallowed with
        // the same result of 0.
        if (message == WM_COMMAND)
            sent.push_back(static_cast<UINT>(wParam));
        return 0;
    }
    // The answers given to update queries, by command id. A missing entry means unhandled, which
    // differs from an entry that is present but disabled.
    std::map<UINT, CCmdUI> states;
    std::vector<UINT> sent;
};

CCmdUI State(bool enabled, int check = 0)
{
    CCmdUI ui;
    ui.Enable(enabled);
    ui.SetCheck(check);
    return ui;
}

void MakeButtonDialog(QDialog& dialog)
{
    DialogResource resource;
    resource.id = 9302;
    resource.cx = 160;
    resource.cy = 60;
    resource.fontFace = "MS Sans Serif";
    // The captions matter as much as the ids: AutoLoad finds its bitmaps by the caption, so
    // "Delete" leads to DELETEU, DELETED and DELETEX, while "Nothing" leads to none.
    resource.items = {{1010, "BUTTON", 7, 7, 20, 14, 0x5001000B, "Delete"},
                      {1011, "BUTTON", 37, 7, 60, 14, 0x5001000B, "More"},
                      {1012, "BUTTON", 7, 27, 20, 14, 0x5001000B, "Nothing"}};
    CDialogTemplate::Create(resource, dialog);
}

} // namespace

TEST(CArrowButtonEx, DirectionsPickTheirFrameEveryFifteenDegrees)
{
    CArrowButtonEx arrow;
    const struct
    {
        double degrees;
        int frame;
    } cases[] = {{0, 0}, {7, 0}, {8, 1}, {15, 1}, {90, 6}, {270, 6}, {172, 11}, {173, 0}, {180, 0}, {359.8, 0}, {-90, 6}};
    for (const auto& c : cases) {
        arrow.SetAngle(c.degrees * M_PI / 180);
        // The stored angle lies in the half-open range from 0 to pi: half a turn itself has to
        // come back as 0.
        EXPECT_GE(arrow.GetAngle(), 0.0) << c.degrees;
        EXPECT_LT(arrow.GetAngle(), M_PI) << c.degrees;
        EXPECT_EQ(arrow.FrameIndex(), c.frame) << c.degrees;
    }
    arrow.SetAngle(3 * M_PI / 2);
    EXPECT_NEAR(arrow.GetAngle(), M_PI / 2, 1e-12);
    arrow.resize(25, 25);
    arrow.show();
    SaveScreenshot(arrow, "CArrowButtonEx_90");
}

TEST(CBitmapMenu, ShortTextsMeasuredItemsAndNothingForSeparatorsAlone)
{
    // Texts: "Draw a ", "Draw an" and "Draw " go, in any case; others stay whole.
    const struct
    {
        UINT id;
        const char* string;
        const char* text;
    } texts[] = {{9401, "Draw a Line", "Line"},
                 {9402, "Draw an Arc", "Arc"},
                 {9403, "Draw Connected Lines", "Connected Lines"},
                 {9404, "DRAW A SQUARE", "SQUARE"},
                 {9405, "Drawing Tools", "Drawing Tools"}};
    for (const auto& t : texts) {
        SetString(t.id, t.string);
        EXPECT_EQ(BitmapMenuText(t.id), t.text) << t.string;
    }
    // Id 0 marks a separator and has no text.
    EXPECT_EQ(BitmapMenuText(0), "");

    QWidget owner;
    const QFont font("Liberation Sans", 8);
    CBitmapMenu none(&owner, font, 2);
    const UINT zeros[] = {0, 0};
    // With separators alone there is no command to share the strip among, so building fails and
    // leaves no menu behind.
    EXPECT_FALSE(none.Build(216, zeros, 2));
    EXPECT_EQ(none.GetSubMenu(0), nullptr);

    // Three commands and a separator over the arrow strip (252 pixels): 84-pixel frames.
    CBitmapMenu menu(&owner, font, 2);
    const UINT ids[] = {9401, 0, 9402, 9403};
    ASSERT_TRUE(menu.Build(216, ids, 4));
    // The strip is divided by the three commands; the separator's id does not count, or the frames
    // would be 63 pixels wide.
    EXPECT_EQ(menu.GetFrameWidth(), 252 / 3);
    EXPECT_EQ(menu.GetFrameHeight(), 21);
    QMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->actions().size(), 4);
    EXPECT_TRUE(popup->actions()[1]->isSeparator());
    // Each action carries its command id as data. Positions still count the separator, so the
    // third entry is 9402.
    EXPECT_EQ(popup->actions()[2]->data().value<UINT>(), 9402u);
    EXPECT_EQ(menu.MeasureItem(1), QSize(25, 21 + 6));
    // Frame width, text width and 5 pixels more. The text measured is the shortened "Line", not
    // the full string "Draw a Line".
    EXPECT_EQ(menu.MeasureItem(0).width(), 84 + QFontMetrics(font, &owner).horizontalAdvance("Line") + 5);
    EXPECT_EQ(menu.MeasureItem(0).height(), 27);
}

TEST(CButtonListBox, ColumnsShareTheWidth)
{
    CButtonListBox list;
    list.FitColumns(QRect(0, 0, 200, 80), 4);
    // An empty list has no columns to divide the width by and falls back to a width of 1.
    EXPECT_EQ(list.GetColumnWidth(), 1); // no items
    for (int i = 0; i < 7; ++i)
        list.addItem(QString("Tool %1").arg(i));
    list.FitColumns(QRect(0, 0, 200, 80), 4);
    EXPECT_EQ(list.GetColumnWidth(), 100); // 7 items in 4 rows: 2 columns
    list.FitColumns(QRect(0, 0, 210, 80), 1);
    EXPECT_EQ(list.GetColumnWidth(), 30); // one row: a column each
    // Returns to four rows after the single-row case, since the positions below rely on columns of
    // 100 pixels.
    list.FitColumns(QRect(0, 0, 200, 80), 4);
    list.resize(200, 120);
    list.setCurrentRow(5);
    list.show();
    // The item rectangles are valid only after the pending layout has run.
    QApplication::processEvents();
    // Item 5 runs down the second column.
    EXPECT_EQ(list.visualItemRect(list.item(5)).left() - list.visualItemRect(list.item(0)).left(), 100);
    SaveScreenshot(list, "CButtonListBox");
}

TEST(CButtonListBox, AListAsHighAsItsRowsShowsEveryItem)
{
    const int itemHeight = 17;
    const struct
    {
        int items, rows;
    } cases[] = {{5, 5}, {6, 3}, {7, 4}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        CButtonListBox list;
        // Frame and scroll bars would take pixels from a list that is exactly as high as its rows,
        // and the last row would no longer fit.
        list.setFrameShape(QFrame::NoFrame);
        list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (int i = 0; i < c.items; ++i)
            list.addItem(QString("Set %1").arg(i));
        list.SetItemHeight(itemHeight);
        // No spare pixel: 7 items in 4 rows make a list 68 pixels high. One pixel too many in a
        // row would push its last item into the next column.
        list.resize(200, c.rows * itemHeight);
        list.FitColumns(list.rect(), c.rows);
        list.show();
        QApplication::processEvents();
        for (int i = 0; i < c.items; ++i) {
            const QRect item = list.visualItemRect(list.item(i));
            EXPECT_TRUE(list.rect().contains(item)) << i;
            // Items fill a column from top to bottom before the next begins: with 4 rows, item 6
            // is in row 6 % 4 = 2, at y = 34.
            EXPECT_EQ(item.top(), i % c.rows * itemHeight) << i;
        }
        // Choosing the last item scrolls nothing.
        list.setCurrentRow(c.items - 1);
        QApplication::processEvents();
        EXPECT_EQ(list.horizontalScrollBar()->value(), 0);
        EXPECT_EQ(list.verticalScrollBar()->value(), 0);
    }
}

TEST(CBarToolBar, TipsTextsAndButtonsNobodyHandlesAreDisabled)
{
    // Tooltips: the second part of the string, else all of it; at most 80 characters.
    const struct
    {
        const char* string;
        const char* tip;
    } tips[] = {{"Draw a Street\nDraw a Street", "Draw a Street"},
                {"Stripe Eraser", "Stripe Eraser"},
                {"Long\n", "Long\n"},
                {"Prompt\nTip\nMore", "Tip"}};
    for (const auto& t : tips) {
        SetString(9410, t.string);
        std::string tip;
        EXPECT_TRUE(OnToolTipNeedText(9410, tip));
        EXPECT_EQ(tip, t.tip) << t.string;
    }
    SetString(9410, "x\n" + std::string(100, 'y'));
    std::string tip;
    OnToolTipNeedText(9410, tip);
    // The limit applies to the part after the line feed: 100 characters are cut to 80.
    EXPECT_EQ(tip, std::string(80, 'y'));

    BarWindow bar;
    auto* tools = new CBarToolBar(&bar);
    // A toolbar whose resource does not exist reports failure, and the same object can still be
    // loaded afterwards.
    EXPECT_FALSE(tools->LoadToolBar(9999, {32872, 32873}));
    ASSERT_TRUE(tools->LoadToolBar(800, {57601, 0, 57603}, 16, 15));
    tools->SetCheckButton(57603);
    bar.states[57603] = State(true, 1);
    // Makes the toolbar ask its window about each command. At this point 57603 alone has an entry,
    // so 57601 becomes disabled for want of a handler.
    SendWndMessage(tools, kMsgUpdateCommandStates, 0, 0);
    EXPECT_FALSE(tools->Button(57601)->isEnabled()); // nobody handles Open
    EXPECT_TRUE(tools->Button(57603)->isEnabled());
    EXPECT_TRUE(tools->Button(57603)->isChecked());
    bar.states[57603] = State(false);
    SendWndMessage(tools, kMsgUpdateCommandStates, 0, 0);
    EXPECT_FALSE(tools->Button(57603)->isEnabled());

    // A button sends its command to the bar.
    bar.states[57601] = State(true);
    tools->UpdateButtons();
    bar.resize(200, 40);
    bar.show();
    QTest::mouseClick(tools->widgetForAction(tools->Button(57601)), Qt::LeftButton);
    EXPECT_EQ(bar.sent, std::vector<UINT>{57601});

    QSize size;
    // Starts at a value the result can never have, as the expected offset is cut off at 0; an
    // offset that is not filled in would therefore fail.
    int offset = -1;
    QRect first, last;
    tools->GetLayout(3, size, offset, first, last);
    EXPECT_EQ(first, tools->widgetForAction(tools->Button(57601))->geometry());
    EXPECT_EQ(last, tools->widgetForAction(tools->Button(57603))->geometry());
    EXPECT_EQ(offset, std::max(0, (size.height() - last.height()) / 2));
}

TEST(CBarStatusBar, PanesFollowTheTargetThatHoldsThem)
{
    BarWindow frame;
    auto* status = new CBarStatusBar(&frame);
    SetString(9420, "CAP");
    status->SetIndicators({0, 9420});
    // The pane starts enabled, so its turning disabled shows that this frame was really asked.
    frame.states[9420] = State(false);
    SendWndMessage(status, kMsgUpdateCommandStates, 0, 0);
    EXPECT_TRUE(status->Pane(9420)->isEnabled()); // no target yet
    BarWindow stranger;
    // The target has to be an ancestor of the status bar. With an unrelated window the update
    // leaves the pane as it was.
    status->SetTarget(&stranger);
    SendWndMessage(status, kMsgUpdateCommandStates, 0, 0);
    EXPECT_TRUE(status->Pane(9420)->isEnabled()); // not an ancestor
    status->SetTarget(&frame);
    SendWndMessage(status, kMsgUpdateCommandStates, 0, 0);
    EXPECT_FALSE(status->Pane(9420)->isEnabled());
}

TEST(CTransBmpButton, StateBitmapsAndTheirFallbacks)
{
    QDialog dialog;
    MakeButtonDialog(dialog);
    auto* button = new CTransBmpButton;
    ASSERT_TRUE(button->AutoLoad(1010, &dialog));
    // AutoLoad puts the button in the place of the dialog's item, so looking up the id now returns
    // this object.
    EXPECT_EQ(CDialogTemplate::GetDlgItem(dialog, 1010), button);
    ResourceBitmap up;
    ASSERT_TRUE(up.LoadBitmap("DELETEU"));
    EXPECT_EQ(button->size(), QSize(up.Width(), up.Height()));
    dialog.show();
    // Compares the bitmap chosen for the current state with one freshly loaded by name. Both are
    // converted to one pixel format, so a difference in storage alone cannot fail the comparison.
    const auto shows = [&](const char* name) {
        ResourceBitmap expected;
        EXPECT_TRUE(expected.LoadBitmap(name));
        return button->StateBitmap()->GetImage().convertToFormat(QImage::Format_RGB32) ==
               expected.Image().convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_TRUE(shows("DELETEU"));
    button->setDown(true);
    EXPECT_TRUE(shows("DELETED"));
    // Released before it is disabled, so that the disabled bitmap is chosen for that state alone.
    button->setDown(false);
    button->setEnabled(false);
    EXPECT_TRUE(shows("DELETEX"));
    // Without a disabled bitmap a disabled button shows its up bitmap.
    ASSERT_TRUE(button->LoadBitmaps("DELETEU", "DELETED"));
    EXPECT_TRUE(shows("DELETEU"));
    // A name that is given but not found makes the call fail, even when the up bitmap exists.
    EXPECT_FALSE(button->LoadBitmaps("DELETEU", "NOSUCHD"));
    EXPECT_FALSE(button->LoadBitmaps("NOSUCHU"));

    // A button whose caption names no bitmaps is refused.
    CTransBmpButton nothing;
    EXPECT_FALSE(nothing.AutoLoad(1012, &dialog));

    // Bitmap and caption: the bitmap left, the caption after it; pressed, both one
    // pixel right and down.
    auto* more = new CBitTextButton;
    ASSERT_TRUE(more->Attach(1011, &dialog, "Arrow", "More", TRUE, CBitTextButton::DT_CENTER | CBitTextButton::DT_VCENTER));
    QPoint at, pressedAt;
    QRect caption, pressedCaption;
    more->Layout(false, at, caption);
    more->Layout(true, pressedAt, pressedCaption);
    EXPECT_EQ(at, QPoint(5, (more->height() - 16) / 2));
    // The bitmap is 16 pixels wide and starts at 5; another 5 pixels separate it from the caption,
    // hence 16 + 10 = 26.
    EXPECT_EQ(caption.left(), 16 + 10);
    // QRect::right() names the last pixel inside the rectangle, so the edge lies one further, 5
    // pixels short of the button's width.
    EXPECT_EQ(caption.right() + 1, more->width() - 5);
    EXPECT_EQ(pressedAt, at + QPoint(1, 1));
    EXPECT_EQ(pressedCaption, caption.translated(1, 1));
    more->m_bBitmapLeft = FALSE;
    more->Layout(false, at, caption);
    EXPECT_EQ(caption.left(), 5);
    // With the sides swapped the caption starts at the margin of 5, and the bitmap follows 5
    // pixels after its edge.
    EXPECT_EQ(at.x(), caption.right() + 1 + 5);
    SaveScreenshot(dialog, "CTransBmpButton_dialog");
}
