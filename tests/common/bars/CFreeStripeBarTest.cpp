// A free stripe's bar: shown with the stripe's colour and pattern buttons; the colour, each
// line's pattern and the split each one step that undo takes back whole; Split Pattern
// pressed while the stripe has two lines; no "Transparent" colour.
#include "PropertyBarTestSupport.h"

#include "common/bars/CFreeStripeBar.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/CColorCombo.h"
#include "common/figures/olLn.h"
#include "common/streets/kFrStrp.h"
#include "MenuOutline.h"
#include "Screenshot.h"
#include "common/application/CommandIds.h"

#include <QAction>

namespace {

// Clicks the bar's buttons and colour list as a user would and reads the result back from the
// stripe's pattern list, the drawing and the buttons themselves. Each test adds one stripe,
// selects it to get its bar, then makes its edits inside ExpectOneStep under the step's expected
// name. That call also undoes the edit, so what the edit did is checked inside the lambda, and a
// test that needs a split stripe afterwards has to split it again.
class CFreeStripeBarTest : public PropertyBarWorld
{
protected:
    int AddStripe() { return Add(new kFrStrp(new olLn(SPoint(0, 0), SPoint(5000, 0)))); }
    // The cast is unchecked, so the id must be one that AddStripe returned.
    kFrStrp& Stripe(int id) { return *static_cast<kFrStrp*>(Shape(id)); }
    CBitTextButton* Pattern(CFreeStripeBar& bar, UINT id) { return dynamic_cast<CBitTextButton*>(bar.Item(id)); }
    void Split(CFreeStripeBar& bar)
    {
        QTest::mouseClick(bar.ToolBar()->widgetForAction(bar.ToolBar()->Button(kCmdIdSplitPattern)),
                          Qt::LeftButton);
        // The idle update is sent by hand so that the checks after a click see the tool bar
        // button's state brought up to date.
        SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    }
};

TEST_F(CFreeStripeBarTest, SplitShowsBothPatternButtonsAndJoinHidesOne)
{
    const int id = AddStripe();
    CFreeStripeBar* bar = Select<CFreeStripeBar>(id);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(Stripe(id).Stripe().Patterns().GetSize(), 1);
    QAction* split = bar->ToolBar()->Button(kCmdIdSplitPattern);
    EXPECT_EQ(split->toolTip(), "Split stripe pattern");
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    EXPECT_TRUE(split->isEnabled());
    EXPECT_FALSE(split->isChecked());
    EXPECT_TRUE(Pattern(*bar, CFreeStripeBar::kPattern1Id)->isVisible());
    EXPECT_EQ(Pattern(*bar, CFreeStripeBar::kPattern1Id)->text(), "Pattern");
    EXPECT_FALSE(Pattern(*bar, CFreeStripeBar::kPattern2Id)->isVisible());
    SaveScreenshot(m_frame, "CFreeStripeBar");

    ExpectOneStep([&] {
        Split(*bar);
        EXPECT_EQ(Stripe(id).Stripe().Patterns().GetSize(), 2);
        EXPECT_TRUE(split->isChecked());
        EXPECT_EQ(Pattern(*bar, CFreeStripeBar::kPattern1Id)->text(), "Pattern 1");
        EXPECT_TRUE(Pattern(*bar, CFreeStripeBar::kPattern2Id)->isVisible());
        SaveScreenshot(m_frame, "CFreeStripeBar_split");
    }, "Split Pattern");
    // The undo's reload hid the second button again.
    EXPECT_FALSE(Pattern(*bar, CFreeStripeBar::kPattern2Id)->isVisible());
    // Split once more outside ExpectOneStep, so that the stripe stays at two lines; the next click
    // on the same button then joins them, taking the count from 2 to 1.
    Split(*bar);
    ExpectOneStep([&] {
        Split(*bar);
        EXPECT_EQ(Stripe(id).Stripe().Patterns().GetSize(), 1);
        EXPECT_FALSE(Pattern(*bar, CFreeStripeBar::kPattern2Id)->isVisible());
        EXPECT_FALSE(split->isChecked());
    }, "Join Patterns");
}

TEST_F(CFreeStripeBarTest, EachPatternButtonStepsItsOwnLine)
{
    const int id = AddStripe();
    CFreeStripeBar* bar = Select<CFreeStripeBar>(id);
    ASSERT_NE(bar, nullptr);
    // The second button is hidden and pattern index 1 does not exist until the stripe is split.
    Split(*bar);
    for (UINT button : {CFreeStripeBar::kPattern1Id, CFreeStripeBar::kPattern2Id}) {
        SCOPED_TRACE(button);
        const int line = button == CFreeStripeBar::kPattern1Id ? 0 : 1;
        // The index of the line that must not change: for kPattern2Id, line is 1 and other is 0.
        const int other = 1 - line;
        // Looks the pattern up afresh at each call, so the values saved before the click can be
        // compared with those after it.
        const auto typeOf = [&](int index) { return Stripe(id).Stripe().Patterns()[index].type; };
        const auto before = typeOf(line);
        const auto otherBefore = typeOf(other);
        ExpectOneStep([&] {
            QTest::mouseClick(Pattern(*bar, button), Qt::LeftButton);
            EXPECT_NE(typeOf(line), before);
            EXPECT_EQ(typeOf(other), otherBefore);
        }, "Next Pattern");
    }
}

TEST_F(CFreeStripeBarTest, TheColourIsOneStepAndOffersNoTransparent)
{
    const int id = AddStripe();
    CFreeStripeBar* bar = Select<CFreeStripeBar>(id);
    ASSERT_NE(bar, nullptr);
    auto* colours = dynamic_cast<CColorCombo*>(bar->List(CFreeStripeBar::kColorId));
    ASSERT_NE(colours, nullptr);
    EXPECT_TRUE(colours->m_bShowNames);
    for (int i = 0; i < colours->count(); ++i)
        EXPECT_NE(colours->GetItemData(i), 0xFFFFFFFFu);
    ExpectOneStep([&] {
        ChooseNext(colours);
        int inherited = 0;
        // The expected colour is read from the list after the choice, so the test does not depend
        // on which colour comes next.
        EXPECT_EQ(m_drawing->GetPathLineColor(Path(id), inherited), colours->GetItemData(colours->currentIndex()));
    }, "Set Color");
    // More: the stripe's menu.
    QTest::mouseClick(bar->MoreButton(), Qt::LeftButton);
    ASSERT_EQ(m_ui.menus.size(), 1u);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CFreeStripeBar::kMenuId));
    EXPECT_EQ(MenuOutline(m_ui.menus[0].menu), MenuOutline(*menu.GetSubMenu(0)));
    // Side by side, ending with More.
    EXPECT_LT(bar->ToolBar()->geometry().left(), Pattern(*bar, CFreeStripeBar::kPattern1Id)->geometry().left());
    EXPECT_LT(Pattern(*bar, CFreeStripeBar::kPattern1Id)->geometry().right(), bar->MoreButton()->geometry().left());
    // QRect::right() is left + width - 1, hence the + 1: a button at 100 that is 20 wide has
    // right() 119 and needs a bar at least 120 wide.
    EXPECT_GE(bar->width(), bar->MoreButton()->geometry().right() + 1);
}

} // namespace
