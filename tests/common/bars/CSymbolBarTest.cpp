// A placed symbol's shape-side bar: the flip arrows show the way the symbol faces (and
// follow a flip at once), the ring button only for units and enabled only with a ring,
// each control one step that undo takes back whole, and the switch to the text side.
#include "PropertyBarTestSupport.h"

#include "common/bars/CSymbolBar.h"
#include "common/editor/CArrowButtonEx.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/OwnerDrawCombo.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kRSymb.h"
#include "MenuOutline.h"
#include "Screenshot.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

class CSymbolBarTest : public PropertyBarWorld
{
protected:
    // A box symbol 400 x 200 turned by the angle (degrees), with its attributes.
    int AddSymbol(double degrees, const std::vector<std::pair<std::string, std::string>>& attributes = {})
    {
        std::vector<kShape*> parts = {new kCfWrap(SRect(0, 200, 400, 0))};
        auto* symbol = new kRSymb(parts, 0);
        symbol->Rotate(degrees * kPi / 180.0, SPoint(200, 100));
        for (const auto& [name, value] : attributes)
            symbol->SetAttribute(name, value);
        return Add(symbol);
    }
    kRSymb& Symbol(int id) { return *static_cast<kRSymb*>(Shape(id)); }
    // The direction folded into a half turn, as the arrows show it.
    static double Folded(double radians)
    {
        double a = std::fmod(radians, kPi);
        return a < 0 ? a + kPi : a;
    }
};

TEST_F(CSymbolBarTest, TheFlipArrowsShowTheWayTheSymbolFaces)
{
    // Each turn with the one a half turn on: the same arrows, the symbol's direction and
    // a quarter turn from it.
    const double rows[] = {30, 200, 0, 135};
    for (double degrees : rows) {
        SCOPED_TRACE(degrees);
        std::vector<double> shown;
        for (double turn : {degrees, degrees + 180}) {
            const int id = AddSymbol(turn);
            auto* bar = Select<CSymbolBar>(id);
            ASSERT_NE(bar, nullptr);
            const double along = bar->FlipButton(false)->GetAngle();
            const double across = bar->FlipButton(true)->GetAngle();
            EXPECT_NEAR(along, Folded(Symbol(id).GetFrame().GetAngle()), 1e-6);
            EXPECT_NEAR(across, Folded(along + kPi / 2), 1e-6);
            shown.push_back(along);
            if (degrees == 30 && turn == degrees)
                SaveScreenshot(m_frame, "CSymbolBar");
        }
        EXPECT_NEAR(shown[0], shown[1], 1e-6);
    }
    // The tips of the three buttons.
    auto* bar = Select<CSymbolBar>(AddSymbol(0, {{"Class", "Unit"}}));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->FlipButton(false)->toolTip().toStdString(), "Flip");
    EXPECT_EQ(bar->FlipButton(true)->toolTip().toStdString(), "Flip");
    EXPECT_EQ(bar->RingButton()->toolTip().toStdString(), "Flip over");
}

TEST_F(CSymbolBarTest, TheRingButtonIsOnlyForUnits)
{
    const struct
    {
        std::vector<std::pair<std::string, std::string>> attributes;
        bool shown;
        bool enabled;
    } rows[] = {
        {{{"Class", "unit"}, {"Ring", "Cars"}}, true, true},
        {{{"Class", "UNIT"}}, true, false},
        {{{"Class", "Tree"}, {"Ring", "Cars"}}, false, false},
        {{}, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.attributes.empty() ? std::string("no class") : row.attributes[0].second);
        auto* bar = Select<CSymbolBar>(AddSymbol(0, row.attributes));
        ASSERT_NE(bar, nullptr);
        CBitTextButton* ring = bar->RingButton();
        EXPECT_EQ(!ring->isHidden(), row.shown);
        EXPECT_EQ(ring->isEnabled(), row.enabled);
        // Without the ring button More moves to its place.
        if (row.shown)
            EXPECT_GT(bar->MoreButton()->x(), ring->geometry().right());
        else
            EXPECT_EQ(bar->MoreButton()->x(), ring->x() + 5);
        if (!row.shown && !row.attributes.empty())
            SaveScreenshot(m_frame, "CSymbolBar_noring");
    }
}

TEST_F(CSymbolBarTest, EachControlIsOneStepThatUndoTakesBack)
{
    const int id = AddSymbol(30, {{"Class", "Unit"}});
    auto* bar = Select<CSymbolBar>(id);
    ASSERT_NE(bar, nullptr);
    struct Row
    {
        const char* step;
        std::function<void()> edit;
        std::function<void()> check;
    };
    const auto arrowsFollow = [&] {
        const double angle = Symbol(id).GetFrame().GetAngle();
        EXPECT_NEAR(bar->FlipButton(false)->GetAngle(), Folded(angle), 1e-6);
        EXPECT_NEAR(bar->FlipButton(true)->GetAngle(), Folded(angle + kPi / 2), 1e-6);
    };
    const Row rows[] = {
        {"Set Interior Color", [&] { ChooseNext(bar->List(CSymbolBar::kFillColorId)); },
         [&] {
             int inherited = 0;
             OwnerDrawCombo* list = bar->List(CSymbolBar::kFillColorId);
             EXPECT_EQ(m_drawing->GetPathFillColor(Path(id), inherited), list->GetItemData(list->currentIndex()));
         }},
        {"Set Color", [&] { ChooseNext(bar->List(CSymbolBar::kLineColorId)); },
         [&] {
             int inherited = 0;
             OwnerDrawCombo* list = bar->List(CSymbolBar::kLineColorId);
             EXPECT_EQ(m_drawing->GetPathLineColor(Path(id), inherited), list->GetItemData(list->currentIndex()));
         }},
        {"Set Pattern", [&] { ChooseNext(bar->List(CSymbolBar::kLineStyleId)); }, [] {}},
        {"Flip Front to Back", [&] { QTest::mouseClick(bar->FlipButton(false), Qt::LeftButton); }, arrowsFollow},
        {"Flip Top to Bottom", [&] { QTest::mouseClick(bar->FlipButton(true), Qt::LeftButton); }, arrowsFollow},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        ExpectOneStep([&] {
            row.edit();
            row.check();
        }, row.step);
        arrowsFollow();
    }
    // A turn made elsewhere turns the arrows.
    Symbol(id);
    kCommandEvent rotate(&m_context, 35787); // Rotate Left 90°
    m_drawing->OnCommand(rotate);
    arrowsFollow();
    // More: the symbol's menu; "Text": the text side without a step.
    QTest::mouseClick(bar->MoreButton(), Qt::LeftButton);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CSymbolBar::kMenuId));
    EXPECT_EQ(MenuOutline(m_ui.menus.back().menu), MenuOutline(*menu.GetSubMenu(0)));
    const int steps = Steps();
    bar->SideSwitch()->setCurrentRow(CPropertyBar::kTextSide);
    EXPECT_EQ(Symbol(id).PropertyBarId(), kRSymb::kLabelBarId);
    EXPECT_EQ(Steps(), steps);
}

} // namespace
