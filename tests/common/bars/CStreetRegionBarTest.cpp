// The bars of a street's lane, shoulder and divider: the width label filled at the idle
// pass, each width preset, "Other..." and "Remove" one step of the street's verb naming
// the region, which undo takes back whole; the menus by the user's unit system; the
// divider's kind label and menu with its kind marked; the crossing cut again exactly as
// the same verb sent through the engine cuts it.
#include "StreetBarTestSupport.h"

#include "common/bars/CDividerBar.h"
#include "common/bars/CLaneBar.h"
#include "common/bars/CShoulderBar.h"
#include "common/bars/StreetWidthPresets.h"
#include "common/editor/CBitTextButton.h"
#include "Screenshot.h"
#include "common/application/CommandIds.h"

namespace {

class StreetRegionBarWorld : public StreetBarWorld
{
protected:
    // Can be called with a bar already up: the shoulder test switches units that way and expects
    // the next menu to be in metres.
    void SetMetric(bool metric) { m_settings.Store().WriteInt("WorldSettings", "UnitType", metric ? 1 : 0); }
    void IdlePass() { SendWndMessage(m_host, kMsgIdleUpdate, 0, 0); }
    // A preset or "Other..." chosen from the bar's width menu.
    void ChooseWidth(QWidget& bar, UINT arrowId, UINT command)
    {
        // The answer has to be set before the click, since the click itself opens the menu and
        // acts on what is chosen. The idle pass afterwards fills the width label, so callers can
        // read it at once.
        Choose(command);
        QTest::mouseClick(CDialogTemplate::GetDlgItem(bar, arrowId), Qt::LeftButton);
        IdlePass();
    }
    // Gives -1 when the path leads to no region, so a width check on a removed region fails with a
    // readable number instead of using a null pointer.
    int Width(const kIndexPath& path) { return At<kSCRgn>(path) ? At<kSCRgn>(path)->GetWidth() : -1; }

    struct Row
    {
        const char* step;
        std::function<void()> edit;
        std::function<void()> check;
    };
    // Each row starts with the component selected again; the bar is the host's bar of
    // the moment (the host may build it anew while a step runs).
    void RunRows(const kIndexPath& path, const std::vector<Row>& rows)
    {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.step);
            m_drawing->SelectByPath(path, m_context);
            // Lets the host put up the bar for the new selection before the step is counted. The
            // returned bar is dropped, as the rows fetch theirs through Current.
            Idle<CPropertyBar>();
            ExpectOneComponentStep(path, [&] {
                row.edit();
                row.check();
            }, row.step);
        }
    }
    template <class Bar>
    Bar& Current()
    {
        // Asks the host at each call, so a lambda that calls this again after an edit gets the bar
        // now shown and not one the edit replaced.
        auto* bar = dynamic_cast<Bar*>(m_host->GetBar());
        EXPECT_NE(bar, nullptr);
        return *bar;
    }
};

using CLaneBarTest = StreetRegionBarWorld;
using CShoulderBarTest = StreetRegionBarWorld;
using CDividerBarTest = StreetRegionBarWorld;

TEST_F(CLaneBarTest, EachControlIsOneStepOfTheStreetsVerb)
{
    const int a = AddCrossing(false).first;
    const kIndexPath lane = ComponentPath<kSCLane>(a);
    auto* bar = SelectPath<CLaneBar>(lane);
    ASSERT_NE(bar, nullptr);
    // The bar is selected on the lane but has to know the street that holds it, because the verbs
    // it sends are the street's.
    EXPECT_EQ(bar->GetStreetPath(), StreetPath(a));
    auto* remove = dynamic_cast<CBitTextButton*>(bar->Item(CStreetRegionBar::kRemoveId));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(ToStd(remove->text()), "Remove Lane");
    EXPECT_EQ(Label(*bar, CLaneBar::kWidthLabelId), "Lane Width: 10'");
    SaveScreenshot(m_frame, "CLaneBar");
    std::string shown;
    const auto label = [&] { return Label(Current<CLaneBar>(), CLaneBar::kWidthLabelId); };
    RunRows(lane, {
        {"Set Lane Width", [&] { ChooseWidth(Current<CLaneBar>(), CLaneBar::kWidthArrowId, 32865); },
         [&] {
             // Widths are stored at 100 units a foot, so the 4 foot preset gives 400 and the label
             // reads 4'.
             EXPECT_EQ(Width(lane), 400);
             EXPECT_EQ(label(), "Lane Width: 4'");
         }},
        {"Set Lane Width",
         [&] {
             // The typed text must be set before the menu choice, because the dialog opens during
             // that click. The dialog offers 10', not 4', since the row before was undone.
             TypeWidth("11 ft", &shown);
             ChooseWidth(Current<CLaneBar>(), CLaneBar::kWidthArrowId, kCmdIdWidthOther);
         },
         [&] {
             EXPECT_EQ(shown, "10'");
             EXPECT_EQ(m_ui.dialogTitles.back(), "Lane Width");
             EXPECT_EQ(Width(lane), 1100);
         }},
        {"Remove Lane", [&] { QTest::mouseClick(Current<CLaneBar>().Item(CStreetRegionBar::kRemoveId), Qt::LeftButton); },
         [&] {
             EXPECT_EQ(Street(a).Components().CountLanes(), 1);
         }},
    });
    // The first menu was opened before its choice took effect, so the mark stands at 10 feet, the
    // lane's width at that moment.
    EXPECT_EQ(Items(m_ui.menus.front().menu), "&4 Ft, &8 Ft, *1&0 Ft, 1&2 Ft, 1&4 Ft, 1&6 Ft, &20 Ft, &Other...");
}

// A lane's width from the bar cuts the crossing again exactly as the same verb sent
// through the engine does: the curb returns move out with the wider street.
TEST_F(CLaneBarTest, TheWidthRecutsTheCrossingAsTheEngineDoes)
{
    const auto [a, b] = AddCrossing();
    const kIndexPath lane = ComponentPath<kSCLane>(a);
    std::vector<SPoint> corners;
    for (kCrbRet* curbReturn : CurbReturns())
        corners.push_back(curbReturn->Apex());
    m_drawing->SelectByPath(lane, m_context);
    kCmdRecord record(&m_context, "SETREGIONWIDTH");
    // The verb goes to the street's path and names the region by the last element of the lane's
    // path. The second value is the new width, 1600 for 16 feet.
    record.m_nValue1 = int(lane.back());
    record.m_nValue2 = 1600;
    m_drawing->ExecuteOnPath(record, StreetPath(a));
    std::vector<SPoint> engine;
    for (kCrbRet* curbReturn : CurbReturns())
        engine.push_back(curbReturn->Apex());
    // Takes the engine's width back so that the bar starts from the same crossing. Otherwise the
    // lane would already be 1600 wide and the comparison would prove nothing.
    Undo();
    ChooseWidth(*SelectPath<CLaneBar>(lane), CLaneBar::kWidthArrowId, 32862);
    EXPECT_EQ(Width(lane), 1600);
    std::vector<SPoint> byBar;
    for (kCrbRet* curbReturn : CurbReturns())
        byBar.push_back(curbReturn->Apex());
    EXPECT_EQ(byBar, engine);
    ASSERT_EQ(CurbReturns().size(), corners.size());
    // Equality with the engine would also hold if neither had moved a corner, so the movement is
    // checked on its own. Absolute values are compared because a corner below the x axis moves out
    // towards smaller y.
    for (size_t i = 0; i < corners.size(); ++i)
        EXPECT_GT(std::abs(CurbReturns()[i]->Apex().y), std::abs(corners[i].y)) << i;
}

TEST_F(CLaneBarTest, MetricUsersChooseMetres)
{
    SetMetric(true);
    const auto [a, b] = AddCrossing();
    const kIndexPath lane = ComponentPath<kSCLane>(a);
    auto* bar = SelectPath<CLaneBar>(lane);
    ASSERT_NE(bar, nullptr);
    ChooseWidth(*bar, CLaneBar::kWidthArrowId, 40014);
    EXPECT_EQ(Width(lane), 328); // 1 m at 100 units a foot
    // Nothing is marked: the lane was 1000 units wide when the menu opened, and the nearest
    // preset, 3.0 M, is 984.
    EXPECT_EQ(Items(m_ui.menus.back().menu), "1.0 M, 2.5 M, 3.0 M, 3.5 M, 4.0 M, 4.5 M, 5.0 M, &Other...");
    ChooseWidth(Current<CLaneBar>(), CLaneBar::kWidthArrowId, 40017);
    // 3.5 m is 11.483 feet, which is 1148 in whole units.
    EXPECT_EQ(Width(lane), 1148);
}

TEST_F(CShoulderBarTest, EachControlIsOneStepOfTheStreetsVerb)
{
    const auto [a, b] = AddCrossing(false);
    const kIndexPath shoulder = ComponentPath<kSCShldr>(a);
    auto* bar = SelectPath<CShoulderBar>(shoulder);
    ASSERT_NE(bar, nullptr);
    IdlePass();
    EXPECT_EQ(Label(*bar, CShoulderBar::kWidthLabelId), "Shoulder Width: 4'");
    SaveScreenshot(m_frame, "CShoulderBar");
    RunRows(shoulder, {
        {"Set Shoulder Width", [&] { ChooseWidth(Current<CShoulderBar>(), CShoulderBar::kWidthArrowId, 32867); },
         [&] {
             EXPECT_EQ(Width(shoulder), 200);
             EXPECT_EQ(Label(Current<CShoulderBar>(), CShoulderBar::kWidthLabelId), "Shoulder Width: 2'");
         }},
        {"Set Shoulder Width",
         [&] {
             // A bare number is taken as feet here, and fractions are kept: 3.5 becomes 350.
             TypeWidth("3.5");
             ChooseWidth(Current<CShoulderBar>(), CShoulderBar::kWidthArrowId, kCmdIdWidthOther);
         },
         [&] {
             EXPECT_EQ(m_ui.dialogTitles.back(), "Shoulder Width");
             EXPECT_EQ(Width(shoulder), 350);
         }},
        {"Remove Region",
         [&] { QTest::mouseClick(Current<CShoulderBar>().Item(CStreetRegionBar::kRemoveId), Qt::LeftButton); },
         [&] { EXPECT_EQ(At<kSCShldr>(shoulder), nullptr); }},
    });
    EXPECT_EQ(Items(m_ui.menus.front().menu), "&1 Ft, &2 Ft, &3 Ft, *&4 Ft, &6 Ft, &8 Ft, 1&0 Ft, &Other...");
    // Lane-only presets are not the shoulder's.
    m_drawing->SelectByPath(shoulder, m_context);
    const int steps = Steps();
    // The choice is a command the shoulder's own menu does not list, as that ends at 10 feet. It
    // must add no step. The shoulder is there to be selected because the removal above was undone.
    ChooseWidth(*Idle<CShoulderBar>(), CShoulderBar::kWidthArrowId, 32863);
    EXPECT_EQ(Steps(), steps);
    // A metric user: metres.
    SetMetric(true);
    ChooseWidth(Current<CShoulderBar>(), CShoulderBar::kWidthArrowId, 40015);
    EXPECT_EQ(Width(shoulder), 820);
    // At 400 units the shoulder lay between 1.0 M (328) and 2.5 M (820), so no entry is marked.
    EXPECT_EQ(Items(m_ui.menus.back().menu), "1.0 M, 2.5 M, 3.0 M, 3.5 M, 4.0 M, &Other...");
}

TEST_F(CDividerBarTest, EachControlIsOneStepOfTheStreetsVerb)
{
    const int a = AddCrossing(false).first;
    kCmdRecord add(&m_context, "SETDIVIDER");
    add.m_nValue1 = 2;
    m_drawing->ExecuteOnPath(add, StreetPath(a));
    // The path can be looked up only now: the divider exists once the verb above has added it,
    // here as kind 2, the turn lane.
    const kIndexPath divider = ComponentPath<kSCDiv>(a);
    ASSERT_FALSE(divider.empty());
    auto* bar = SelectPath<CDividerBar>(divider);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Label(*bar, CDividerBar::kKindLabelId), "2-Way Left Turn Lane");
    const std::string width = Label(*bar, CDividerBar::kWidthLabelId);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix and leaves the default width open.
    EXPECT_EQ(width.rfind("Divider Width: ", 0), 0u) << width;
    SaveScreenshot(m_frame, "CDividerBar");
    // The kind menu marks the divider's kind.
    QTest::mouseClick(bar->Item(CDividerBar::kKindArrowId), Qt::LeftButton);
    EXPECT_EQ(Items(m_ui.menus.back().menu), "&Raised / Depressed, &Painted Divider, *2-Way Left Turn Lane");
    RunRows(divider, {
        {"Set Divider",
         [&] {
             Choose(32852);
             QTest::mouseClick(Current<CDividerBar>().Item(CDividerBar::kKindArrowId), Qt::LeftButton);
             IdlePass();
         },
         [&] {
             // Kinds are not numbered in menu order: the painted divider is the second entry but
             // kind 3, and the turn lane is the third but kind 2.
             EXPECT_EQ(Street(a).GetDividerType(), 3);
             EXPECT_EQ(Label(Current<CDividerBar>(), CDividerBar::kKindLabelId), "Painted Divider");
         }},
        {"Set Divider Width", [&] { ChooseWidth(Current<CDividerBar>(), CDividerBar::kWidthArrowId, 32869); },
         [&] {
             EXPECT_EQ(Width(divider), 600);
             EXPECT_EQ(Label(Current<CDividerBar>(), CDividerBar::kWidthLabelId), "Divider Width: 6'");
         }},
        {"Set Divider Width",
         [&] {
             TypeWidth("7 ft");
             ChooseWidth(Current<CDividerBar>(), CDividerBar::kWidthArrowId, kCmdIdWidthOther);
         },
         [&] {
             EXPECT_EQ(m_ui.dialogTitles.back(), "Divider Width");
             EXPECT_EQ(Width(divider), 700);
         }},
        // Removing is the region's removal, not "No Divider".
        {"Remove Divider",
         [&] { QTest::mouseClick(Current<CDividerBar>().Item(CStreetRegionBar::kRemoveId), Qt::LeftButton); },
         [&] { EXPECT_EQ(Street(a).GetDividerType(), 0); }},
    });
    // Index 2 is the first width menu: index 0 was the kind menu opened above just to be read, and
    // index 1 the one the first row chose from.
    EXPECT_EQ(Items(m_ui.menus[2].menu), "&4 Ft, &6 Ft, &8 Ft, 1&0 Ft, 12 Ft, &20 Ft, &Other...");
}

} // namespace
