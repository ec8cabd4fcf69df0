// A whole street's bar: each control one step of its verb that undo takes back whole,
// the lane width presets in feet or metres by the user's unit system, "Other..." in the
// width dialog's street kind, the divider menu marking the street's kind, the name fields
// by the names offered, a change made elsewhere shown at once, and the intersections cut
// again exactly as the same verb sent through the engine cuts them.
#include "StreetBarTestSupport.h"

#include "common/bars/CLineWidthDlg.h"
#include "common/bars/CStreetBar.h"
#include "common/bars/CStreetNameFields.h"
#include "common/editor/CBitTextButton.h"
#include "MenuOutline.h"
#include "Screenshot.h"
#include "common/application/CommandIds.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

class CStreetBarTest : public StreetBarWorld
{
protected:
    CStreetBar* SelectStreet(int id) { return SelectPath<CStreetBar>(StreetPath(id)); }
    void SetMetric(bool metric) { m_settings.Store().WriteInt("WorldSettings", "UnitType", metric ? 1 : 0); }
};

TEST_F(CStreetBarTest, EachControlIsOneStepOfItsVerb)
{
    const auto [a, b] = AddCrossing();
    CStreetBar* bar = SelectStreet(a);
    ASSERT_NE(bar, nullptr);
    kStrt& street = Street(a);
    EXPECT_EQ(Label(*bar, CStreetBar::kLanesId), "2");
    EXPECT_EQ(Label(*bar, CStreetBar::kLaneWidthId), "Lane Width: 10'");
    // No names offered: the plain field stands where the list would.
    QLineEdit* name = bar->NameFields().Field();
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->isHidden());
    EXPECT_TRUE(bar->NameFields().List()->isHidden());
    EXPECT_EQ(name->geometry().topLeft(), bar->NameFields().List()->geometry().topLeft());
    SaveScreenshot(m_frame, "CStreetBar");

    std::string shownWidth;
    struct Row
    {
        const char* step;
        std::function<void()> edit;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"Set Name", [&] { QTest::keyClicks(name, "X"); },
         [&] { EXPECT_EQ(street.GetStreetName(), ToStd(name->text())); }},
        {"Add Lane", [&] { Spin(*bar, true); },
         [&] {
             EXPECT_EQ(street.Components().CountLanes(), 3);
             EXPECT_EQ(Label(*bar, CStreetBar::kLanesId), "3");
         }},
        {"Remove Lane", [&] { Spin(*bar, false); },
         [&] {
             EXPECT_EQ(street.Components().CountLanes(), 1);
             EXPECT_EQ(Label(*bar, CStreetBar::kLanesId), "1");
         }},
        {"Set Lane Width",
         [&] {
             Choose(32860); // "1&2 Ft"
             QTest::mouseClick(bar->Item(CStreetBar::kLaneWidthArrowId), Qt::LeftButton);
         },
         [&] {
             EXPECT_EQ(street.LaneWidth(), 1200);
             EXPECT_EQ(Label(*bar, CStreetBar::kLaneWidthId), "Lane Width: 12'");
         }},
        {"Set Lane Width",
         [&] {
             Choose(kCmdIdWidthOther);
             TypeWidth("14", &shownWidth);
             QTest::mouseClick(bar->Item(CStreetBar::kLaneWidthArrowId), Qt::LeftButton);
         },
         [&] {
             // A bare number in the street kind is feet.
             EXPECT_EQ(shownWidth, "10'");
             EXPECT_EQ(street.LaneWidth(), 1400);
             EXPECT_EQ(m_ui.dialogTitles.back(), "Lane Width");
         }},
        {"Set Divider",
         [&] {
             Choose(32852); // "&Painted Divider"
             QTest::mouseClick(bar->Item(CStreetBar::kDividerArrowId), Qt::LeftButton);
         },
         [&] { EXPECT_EQ(street.GetDividerType(), 3); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        ExpectOneStep([&] {
            row.edit();
            row.check();
        }, row.step);
    }
    // The undos came back to the bar: the name field shows the street's name again.
    EXPECT_EQ(ToStd(name->text()), street.GetStreetName());
    EXPECT_EQ(Label(*bar, CStreetBar::kLanesId), "2");
    // The menus as shown: feet, and the divider's with the street's kind marked.
    ASSERT_GE(m_ui.menus.size(), 3u);
    EXPECT_EQ(Items(m_ui.menus[0].menu), "&8 Ft, *1&0 Ft, 1&2 Ft, 1&4 Ft, 1&6 Ft, &20 Ft, &Other...");
    EXPECT_EQ(Items(m_ui.menus.back().menu),
              "*No Divider, &Raised / Depressed, &Painted Divider, 2-Way Left Turn Lane");
    // At the arrow button's top right.
    QWidget* arrow = bar->Item(CStreetBar::kDividerArrowId);
    EXPECT_EQ(m_ui.menus.back().screenPoint, arrow->mapToGlobal(QPoint(arrow->width(), 0)));
}

TEST_F(CStreetBarTest, TheDividerMenuMarksTheKindAndNoDividerRemovesIt)
{
    const auto [a, b] = AddCrossing();
    CStreetBar* bar = SelectStreet(a);
    ASSERT_NE(bar, nullptr);
    const struct
    {
        UINT chosen;
        int kind;
        const char* shown; // the menu as the next click shows it
    } rows[] = {
        {32851, 1, "No Divider, *&Raised / Depressed, &Painted Divider, 2-Way Left Turn Lane"},
        {32853, 2, "No Divider, &Raised / Depressed, &Painted Divider, *2-Way Left Turn Lane"},
        {32852, 3, "No Divider, &Raised / Depressed, *&Painted Divider, 2-Way Left Turn Lane"},
        {32850, 0, "*No Divider, &Raised / Depressed, &Painted Divider, 2-Way Left Turn Lane"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chosen);
        Choose(row.chosen);
        QTest::mouseClick(bar->Item(CStreetBar::kDividerArrowId), Qt::LeftButton);
        EXPECT_EQ(Street(a).GetDividerType(), row.kind);
        QTest::mouseClick(bar->Item(CStreetBar::kDividerArrowId), Qt::LeftButton);
        EXPECT_EQ(Items(m_ui.menus.back().menu), row.shown);
    }
}

TEST_F(CStreetBarTest, LaneWidthPresetsAreFeetOrMetresByTheUnitSystem)
{
    const auto [a, b] = AddCrossing();
    CStreetBar* bar = SelectStreet(a);
    ASSERT_NE(bar, nullptr);
    const struct
    {
        bool metric;
        UINT chosen;
        int width; // logical units, 100 a foot
        const char* menu;
    } rows[] = {
        {false, 32858, 800, "&8 Ft, *1&0 Ft, 1&2 Ft, 1&4 Ft, 1&6 Ft, &20 Ft, &Other..."}, // as it was
        {false, 32863, 2000, nullptr},
        {true, 40016, 984, "&2.5 M, 3.0 M, 3.5 M, 4.0 M, 4.5 M, 5.0 M, &Other..."}, // 3 m
        {true, 40015, 820, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chosen);
        SetMetric(row.metric);
        Choose(row.chosen);
        QTest::mouseClick(bar->Item(CStreetBar::kLaneWidthArrowId), Qt::LeftButton);
        EXPECT_EQ(Street(a).LaneWidth(), row.width);
        if (row.menu) {
            EXPECT_EQ(Items(m_ui.menus.back().menu), row.menu);
        }
    }
    // The menu marks the preset of the street's width, in either system; a width no
    // preset has marks nothing.
    const struct
    {
        bool metric;
        UINT chosen;
        const char* menu; // as the next click shows it
    } marked[] = {
        {false, 32860, "&8 Ft, 1&0 Ft, *1&2 Ft, 1&4 Ft, 1&6 Ft, &20 Ft, &Other..."},
        {true, 40017, "&2.5 M, 3.0 M, *3.5 M, 4.0 M, 4.5 M, 5.0 M, &Other..."},
    };
    for (const auto& row : marked) {
        SCOPED_TRACE(row.chosen);
        SetMetric(row.metric);
        Choose(row.chosen);
        QTest::mouseClick(bar->Item(CStreetBar::kLaneWidthArrowId), Qt::LeftButton);
        SetMetric(row.metric);
        Choose(0);
        QTest::mouseClick(bar->Item(CStreetBar::kLaneWidthArrowId), Qt::LeftButton);
        EXPECT_EQ(Items(m_ui.menus.back().menu), row.menu);
    }
    SetMetric(false);
    Choose(kCmdIdWidthOther);
    TypeWidth("11 ft");
    QTest::mouseClick(bar->Item(CStreetBar::kLaneWidthArrowId), Qt::LeftButton);
    Choose(0);
    QTest::mouseClick(bar->Item(CStreetBar::kLaneWidthArrowId), Qt::LeftButton);
    EXPECT_EQ(Items(m_ui.menus.back().menu), "&8 Ft, 1&0 Ft, 1&2 Ft, 1&4 Ft, 1&6 Ft, &20 Ft, &Other...");
    // Cancel, or a width of 0, sends nothing.
    const int steps = Steps();
    Choose(kCmdIdWidthOther);
    QTest::mouseClick(bar->Item(CStreetBar::kLaneWidthArrowId), Qt::LeftButton);
    Choose(kCmdIdWidthOther);
    TypeWidth("0");
    QTest::mouseClick(bar->Item(CStreetBar::kLaneWidthArrowId), Qt::LeftButton);
    EXPECT_EQ(Steps(), steps);
}

// The street edits of the bar cut the crossing again as the engine's verbs do: the saved
// bytes after the bar's step are those of a twin drawing after the same verb sent to the
// street's path, street A's corners moved away from the x axis, and undo gives back the
// bytes from before the step, B's area that shows its stripes included.
class CStreetBarRecutTest : public CStreetBarTest
{
protected:
    void ExpectRecutAsEngine(const char* verb, int value, const std::function<void(CStreetBar&)>& edit)
    {
        const auto [a, b] = AddCrossing();
        CStreetBar* bar = SelectStreet(a);
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(CurbReturns().size(), 4u);
        const std::vector<BYTE> before = Bytes();
        std::vector<int> apexes;
        for (kCrbRet* corner : CurbReturns())
            apexes.push_back(std::abs(corner->Apex().y));
        const std::vector<BYTE> engine = EngineTwinBytes(StreetPath(a), StreetPath(a), verb, value);
        ASSERT_NE(engine, before);
        const int steps = Steps();
        edit(*bar);
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(Bytes(), engine);
        // Street A widened: every corner moved away from the x axis.
        const std::vector<kCrbRet*> corners = CurbReturns();
        ASSERT_EQ(corners.size(), 4u);
        for (size_t i = 0; i < corners.size(); ++i)
            EXPECT_GT(std::abs(corners[i]->Apex().y), apexes[i]) << i;
        Undo();
        EXPECT_EQ(Bytes(), before);
        EXPECT_FALSE(Street(b).Components().IntersectionAreas().front()->HidesInteriorStripes());
        // Redo and undo once more through the engine's history.
        Command(kCmdIdRedo);
        EXPECT_EQ(Bytes(), engine);
        Undo();
        EXPECT_EQ(Bytes(), before);
    }
};

TEST_F(CStreetBarRecutTest, AddLane)
{
    ExpectRecutAsEngine("ADDLANE", 0, [](CStreetBar& bar) { Spin(bar, true); });
}

TEST_F(CStreetBarRecutTest, SetLaneWidth)
{
    ExpectRecutAsEngine("SETLANEWIDTH", 1400, [this](CStreetBar& bar) {
        Choose(32861);
        QTest::mouseClick(bar.Item(CStreetBar::kLaneWidthArrowId), Qt::LeftButton);
    });
}

TEST_F(CStreetBarRecutTest, SetDivider)
{
    ExpectRecutAsEngine("SETDIVIDER", 1, [this](CStreetBar& bar) {
        Choose(32851);
        QTest::mouseClick(bar.Item(CStreetBar::kDividerArrowId), Qt::LeftButton);
    });
}

TEST_F(CStreetBarTest, OfferedNamesShowTheListAndNamesOfTwoLinesShowInOne)
{
    m_lists.SetNotifyNames("Class=Street;Name1=Main St;Name2=Oak Ave");
    const int a = AddCrossing(false).first;
    kCmdRecord rename(&m_context, "SETNAME");
    rename.m_strArg2 = "First\r\nSecond";
    m_drawing->ExecuteOnPath(rename, StreetPath(a));
    CStreetBar* bar = SelectStreet(a);
    ASSERT_NE(bar, nullptr);
    QComboBox* list = bar->NameFields().List();
    EXPECT_FALSE(list->isHidden());
    EXPECT_TRUE(bar->NameFields().Field()->isHidden());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(ToStd(list->itemText(1)), "Oak Ave");
    // The reload wrote the name in one line and sent nothing.
    EXPECT_EQ(ToStd(list->currentText()), "First~Second");
    EXPECT_EQ(UndoText(), "Undo Set Name");
    const int steps = Steps();
    SendWndMessage(m_host, kMsgDrawingChanged, 0, 0);
    EXPECT_EQ(Steps(), steps);
    SaveScreenshot(m_frame, "CStreetBar_names");

    ExpectOneStep([&] {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(Street(a).GetStreetName(), "Oak Ave");
    }, "Set Name");
    // Typing: a step per character; "~" is a line break.
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), "A~");
    ExpectOneStep([&] {
        QTest::keyClicks(list->lineEdit(), "B");
        EXPECT_EQ(Street(a).GetStreetName(), "A\r\nB");
    }, "Set Name");
}

TEST_F(CStreetBarTest, AChangeMadeElsewhereShowsAtOnce)
{
    const auto [a, b] = AddCrossing();
    CStreetBar* bar = SelectStreet(a);
    ASSERT_NE(bar, nullptr);
    kCmdRecord record(&m_context, "ADDLANE");
    m_drawing->ExecuteOnPath(record, StreetPath(a));
    EXPECT_EQ(Label(*bar, CStreetBar::kLanesId), "3");
    kCmdRecord width(&m_context, "SETLANEWIDTH");
    width.m_nValue1 = 1150;
    m_drawing->ExecuteOnPath(width, StreetPath(a));
    EXPECT_EQ(Label(*bar, CStreetBar::kLaneWidthId), "Lane Width: 11' 6\"");
    // The menu ids of the bar's value menus that reach the editor's command chain are
    // not the bar's: the chain's menus may give them other meanings.
    const int steps = Steps();
    for (UINT id : {32850u, 32851u, 32860u, 32864u, 40016u})
        EXPECT_FALSE(m_host->OnCmdMsg(id)) << id;
    EXPECT_EQ(Steps(), steps);
    // More: the street's menu at the More button.
    QTest::mouseClick(bar->Item(CStreetBar::kMoreButtonId), Qt::LeftButton);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CStreetBar::kMenuId));
    EXPECT_EQ(MenuOutline(m_ui.menus.back().menu), MenuOutline(*menu.GetSubMenu(0)));
}

} // namespace
