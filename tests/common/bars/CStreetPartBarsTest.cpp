// The bars of a crossing's curb return and intersection area and of a street's stripe:
// each control one step of its verb that undo takes back whole, the labels filled as the
// bars say, and a change made elsewhere shown.
#include "StreetBarTestSupport.h"

#include "common/application/kEnvironment.h"
#include "common/bars/CCurbReturnBar.h"
#include "common/bars/CIntersectionBar.h"
#include "common/bars/CStreetStripeBar.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/CColorCombo.h"
#include "Screenshot.h"
#include "common/application/CommandIds.h"

#include <QAction>
#include <QCheckBox>

namespace {

using CCurbReturnBarTest = StreetBarWorld;
using CIntersectionBarTest = StreetBarWorld;
using CStreetStripeBarTest = StreetBarWorld;

TEST_F(CCurbReturnBarTest, TheSpinnerStepsBothSetbacksAndTheColourIsOneStep)
{
    AddCrossing();
    ASSERT_EQ(CurbReturns().size(), 4u);
    // The pointer is used only up to the first step. The rows hold the path and look the corner up
    // again after each edit, so none of them relies on the old object outliving a step.
    kCrbRet* corner = CurbReturns().front();
    const kIndexPath path = CurbReturnPath(*corner);
    auto* bar = SelectPath<CCurbReturnBar>(path);
    ASSERT_NE(bar, nullptr);
    // The setbacks label is read after an idle pass, here and again in the first row, so that both
    // texts come from the same point in the bar's updating.
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    const std::string first = Label(*bar, CCurbReturnBar::kSetbacksId);
    EXPECT_EQ(first, corner->GetSetbackText(m_drawing->GetScale(), m_drawing->Environment().Settings()));
    SaveScreenshot(m_frame, "CCurbReturnBar");
    // One baseline serves both spinner rows. The increase is undone before the decrease runs, so
    // "greater" and "less" are both measured from this starting value and not from each other.
    const double setback1 = corner->Setback1();
    struct Row
    {
        const char* step;
        std::function<void()> edit;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"Increase Setbacks", [&] { Spin(*bar, true); },
         [&] {
             // Inside a lambda ASSERT_NE returns from the lambda only. It keeps the lines below
             // from using a null corner, but the row loop itself goes on.
             auto* now = At<kCrbRet>(path);
             ASSERT_NE(now, nullptr);
             EXPECT_GT(now->Setback1(), setback1);
             SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
             EXPECT_NE(Label(*bar, CCurbReturnBar::kSetbacksId), first);
         }},
        {"Decrease Setbacks", [&] { Spin(*bar, false); },
         [&] { EXPECT_LT(At<kCrbRet>(path)->Setback1(), setback1); }},
        {"Set Color",
         [&] {
             // Red is selected first so that the arrow key starts from a known entry. The whole
             // sequence may add one step only, so moving the list in code must not send a second
             // "Set Color".
             auto* colours = dynamic_cast<CColorCombo*>(bar->List(CCurbReturnBar::kColorId));
             colours->SelectColor(kTestRed);
             colours->setFocus();
             QTest::keyClick(colours, Qt::Key_Down);
         },
         [&] {
             // The expected colour is read back from the list's current entry, so the check holds
             // whatever colour follows red. The inherited flag is just an output the call
             // requires.
             int inherited = 0;
             OwnerDrawCombo* list = bar->List(CCurbReturnBar::kColorId);
             EXPECT_EQ(m_drawing->GetPathLineColor(path, inherited), list->GetItemData(list->currentIndex()));
         }},
    };
    // Each one step; its undo gives back the saved bytes, the areas' ids included.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        ExpectOneStep([&] {
            row.edit();
            row.check();
        }, row.step);
    }
    // "Transparent" is offered.
    OwnerDrawCombo* list = bar->List(CCurbReturnBar::kColorId);
    bool transparent = false;
    for (int i = 0; i < list->count(); ++i)
        transparent = transparent || list->GetItemData(i) == 0xFFFFFFFFu;
    EXPECT_TRUE(transparent);
    // The same step through the engine moves the corner the same way.
    kCmdRecord record(&m_context, "INCSETBACK");
    // The engine's result is noted and undone before the bar's spinner is clicked, so both start
    // from the same setback. Without the undo the click would add a second increase on top of the
    // first. The bar is fetched again through the idle pass, and the two doubles must match
    // exactly.
    m_drawing->ExecuteOnPath(record, path);
    const double engine = At<kCrbRet>(path)->Setback1();
    Undo();
    Spin(*Idle<CCurbReturnBar>(), true);
    EXPECT_EQ(At<kCrbRet>(path)->Setback1(), engine);
}

TEST_F(CIntersectionBarTest, TheBoxHidesAndShowsTheStripesAsOneStepEach)
{
    const int a = AddCrossing().first;
    // Every step's cut of the crossing gives the areas new ids (its undo gives back the
    // old ones): the area is looked up afresh.
    const auto area = [&] { return ComponentPath<kSCInt>(a); };
    ASSERT_FALSE(area().empty());
    auto* bar = SelectPath<CIntersectionBar>(area());
    ASSERT_NE(bar, nullptr);
    QCheckBox* box = bar->HideStripesBox();
    ASSERT_NE(box, nullptr);
    // The starting state is read, not assumed, so the sequence below works whether a new crossing
    // hides its stripes or shows them.
    const bool initial = At<kSCInt>(area())->HidesInteriorStripes();
    EXPECT_EQ(box->isChecked(), initial);
    // The sentence shows whole, inside the bar.
    EXPECT_GE(box->width(), box->sizeHint().width());
    EXPECT_LE(box->geometry().right(), bar->width());
    SaveScreenshot(m_frame, "CIntersectionBar");
    // Makes one click and checks it from all sides. It requires the area to be in the opposite
    // state, as the box must show !hide before the click. The bar is selected anew each time,
    // because the previous step gave the area another id and so another path.
    const auto step = [&](bool hide) {
        auto* current = SelectPath<CIntersectionBar>(area());
        ASSERT_NE(current, nullptr);
        // The box shows the area's setting when the bar is made.
        EXPECT_EQ(current->HideStripesBox()->isChecked(), !hide);
        const int steps = Steps();
        QTest::mouseClick(current->HideStripesBox(), Qt::LeftButton);
        EXPECT_EQ(Steps(), steps + 1);
        // The one verb names its step by direction: ticking the box gives "Undo Hide Stripes",
        // clearing it "Undo Show Stripes".
        EXPECT_EQ(UndoText(), hide ? "Undo Hide Stripes" : "Undo Show Stripes");
        EXPECT_EQ(At<kSCInt>(area())->HidesInteriorStripes(), hide);
    };
    const std::vector<BYTE> before = BytesUnselected(area());
    step(!initial);
    Undo();
    EXPECT_EQ(At<kSCInt>(area())->HidesInteriorStripes(), initial);
    EXPECT_EQ(BytesUnselected(area()), before);
    step(!initial);
    // A second snapshot, taken with the box already toggled. If the crossing starts with stripes
    // shown, the states run shown, hidden, shown, and the last undo must return to these hidden
    // bytes, not to the starting ones.
    const std::vector<BYTE> hidden = BytesUnselected(area());
    step(initial);
    Undo();
    EXPECT_EQ(At<kSCInt>(area())->HidesInteriorStripes(), !initial);
    EXPECT_EQ(BytesUnselected(area()), hidden);
}

TEST_F(CStreetStripeBarTest, ColourPatternsSplitAndOffsetHandles)
{
    const auto [a, b] = AddCrossing();
    const kIndexPath stripe = ComponentPath<kSCStrp>(a);
    auto* bar = SelectPath<CStreetStripeBar>(stripe);
    ASSERT_NE(bar, nullptr);
    CBarToolBar* tools = bar->ToolBar();
    QAction* offsets = tools->Button(kCmdIdEditOffsets);
    QAction* split = tools->Button(kCmdIdSplitPattern);
    ASSERT_NE(offsets, nullptr);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(ToStd(offsets->toolTip()), "Show offset drag handles");
    EXPECT_EQ(ToStd(split->toolTip()), "Split stripe pattern");
    auto* pattern1 = dynamic_cast<CBitTextButton*>(bar->Item(CStripeBar::kPattern1Id));
    auto* pattern2 = dynamic_cast<CBitTextButton*>(bar->Item(CStripeBar::kPattern2Id));
    // The rows depend on a stripe of a single line: the first button then reads "Pattern" without
    // a number and the second is hidden.
    const int lines = At<kSCStrp>(stripe)->Stripe().Patterns().GetSize();
    ASSERT_EQ(lines, 1);
    EXPECT_EQ(ToStd(pattern1->text()), "Pattern");
    EXPECT_TRUE(pattern2->isHidden());
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    SaveScreenshot(m_frame, "CStreetStripeBar");

    // The offset handles: a display mode, no step.
    const int steps = Steps();
    // Turning the handles on and off again must leave the saved bytes and the step count as they
    // were.
    const std::vector<BYTE> before = Bytes();
    QTest::mouseClick(tools->widgetForAction(offsets), Qt::LeftButton);
    EXPECT_TRUE(At<kSCStrp>(stripe)->EditOffsets());
    // The button's checked state is read after an idle pass, whereas the stripe's own flag is
    // tested directly after the click.
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    EXPECT_TRUE(offsets->isChecked());
    QTest::mouseClick(tools->widgetForAction(offsets), Qt::LeftButton);
    EXPECT_FALSE(At<kSCStrp>(stripe)->EditOffsets());
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Bytes(), before);

    const auto patternType = [&](int line) { return At<kSCStrp>(stripe)->Stripe().Patterns()[line].type; };
    const auto firstType = patternType(0);
    struct Row
    {
        const char* step;
        std::function<void()> edit;
        std::function<void()> check;
    };
    // The order matters little, as each row is undone before the next: "Next Pattern" again works
    // on a single line although the row before it split the stripe.
    const Row rows[] = {
        {"Split Pattern", [&] { QTest::mouseClick(tools->widgetForAction(split), Qt::LeftButton); },
         [&] {
             EXPECT_EQ(At<kSCStrp>(stripe)->Stripe().Patterns().GetSize(), 2);
             EXPECT_EQ(ToStd(pattern1->text()), "Pattern 1");
             EXPECT_FALSE(pattern2->isHidden());
             SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
             EXPECT_TRUE(split->isChecked());
         }},
        {"Next Pattern", [&] { QTest::mouseClick(pattern1, Qt::LeftButton); },
         [&] { EXPECT_NE(patternType(0), firstType); }},
        {"Set Color",
         [&] {
             auto* colours = dynamic_cast<CColorCombo*>(bar->List(CStripeBar::kColorId));
             colours->setFocus();
             QTest::keyClick(colours, Qt::Key_Down);
         },
         [&] {
             int inherited = 0;
             OwnerDrawCombo* list = bar->List(CStripeBar::kColorId);
             EXPECT_EQ(m_drawing->GetPathLineColor(stripe, inherited), list->GetItemData(list->currentIndex()));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        ExpectOneStep([&] {
            row.edit();
            row.check();
        }, row.step);
    }
    // A split made elsewhere shows at once.
    kCmdRecord record(&m_context, "SETNPATTERNS");
    // This split is left in place on purpose for the step below: with two lines present the same
    // button joins them, so the count goes from 2 to 1 and the step is called "Join Patterns".
    record.m_nValue1 = 2;
    m_drawing->ExecuteOnPath(record, stripe);
    EXPECT_FALSE(pattern2->isHidden());
    ExpectOneStep([&] {
        QTest::mouseClick(tools->widgetForAction(split), Qt::LeftButton);
        EXPECT_EQ(At<kSCStrp>(stripe)->Stripe().Patterns().GetSize(), 1);
    }, "Join Patterns");
    // Side by side after the colour list.
    EXPECT_LT(bar->List(CStripeBar::kColorId)->geometry().right(), tools->geometry().left());
    // The comparison is strict, yet touching neighbours pass, because QRect's right() is left +
    // width - 1: a list at 0 that is 100 wide ends at 99, and the next control may begin at 100.
    EXPECT_LT(tools->geometry().right(), pattern1->geometry().left());
}

} // namespace
