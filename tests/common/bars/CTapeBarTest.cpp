// The measuring tape's bar: shown with the tape's colour and print flag, each control one
// step that undo takes back whole (the box ticked again through the reload), its own
// colour kept whatever its layer sets.
#include "PropertyBarTestSupport.h"

#include "common/application/kEnvironment.h"
#include "common/bars/CTapeBar.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/CColorCombo.h"
#include "common/figures/olArc.h"
#include "common/shapes/kLnTp.h"
#include "platform/ui/CDialogTemplate.h"
#include "MenuOutline.h"
#include "Screenshot.h"

#include <QCheckBox>

namespace {

// Checks the measuring tape's bar against the drawing: its print box, its colour list and its More
// menu. AddTape puts a tape with the wanted print flag into the drawing, Select opens its bar, and
// the tests work the controls and compare what the bar shows with what the drawing holds. Unlike a
// symbol's bar, this one is used on through the same pointer after an undo.
class CTapeBarTest : public PropertyBarWorld
{
protected:
    int AddTape(bool print)
    {
        auto* tape = new kLnTp(olArc(SPoint(0, 0), SPoint(3000, 0), 0, SPoint()), m_drawing->Environment().Settings());
        const int id = Add(tape);
        // The command runs only if the new tape's flag is not already the wanted one.
        if (print != static_cast<kLnTp*>(Shape(id))->GetPrintFlag()) {
            kCmdRecord record(&m_context, "PRINTFLAG");
            record.m_nValue1 = print ? 1 : 0;
            m_drawing->ExecuteOnPath(record, Path(id));
        }
        return id;
    }
    QCheckBox* PrintBox(CTapeBar& bar) { return qobject_cast<QCheckBox*>(bar.Item(CTapeBar::kPrintId)); }
    COLORREF Shown(CTapeBar& bar)
    {
        OwnerDrawCombo* list = bar.List(CTapeBar::kColorId);
        // With nothing selected the index is -1, which is no item to ask for data, so a fixed
        // value stands for "no colour shown".
        return list->currentIndex() < 0 ? 0xFFFFFFFEu : list->GetItemData(list->currentIndex());
    }
};

TEST_F(CTapeBarTest, ShowsTheTapesValuesAndEachControlIsOneStep)
{
    // Both starting flags, so that the click is tried as unticking and as ticking.
    for (bool print : {true, false}) {
        SCOPED_TRACE(print);
        const int id = AddTape(print);
        CTapeBar* bar = Select<CTapeBar>(id);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(PrintBox(*bar)->isChecked(), print);
        EXPECT_EQ(PrintBox(*bar)->text(), "Include in Printed Drawing");
        // The tape keeps its template's width.
        EXPECT_EQ(bar->width(), CDialogTemplate::MapDialogRect(0, 0, 240, 20).width());
        // Looks the tape up on each call, because undo may have put another object in its place.
        auto tape = [&] { return static_cast<kLnTp*>(Shape(id)); };
        ExpectOneStep([&] {
            QTest::mouseClick(PrintBox(*bar), Qt::LeftButton);
            EXPECT_EQ(tape()->GetPrintFlag(), !print);
        }, "Change Print Status");
        // The reload put the box back.
        EXPECT_EQ(PrintBox(*bar)->isChecked(), print);
        ExpectOneStep([&] {
            ChooseNext(bar->List(CTapeBar::kColorId));
            int inherited = 0;
            EXPECT_EQ(m_drawing->GetPathLineColor(Path(id), inherited), Shown(*bar));
        }, "Set Color");
        SaveScreenshot(m_frame, "CTapeBar");
    }
}

// A tape carries its own colour from the start: a container's colour does not reach it.
TEST_F(CTapeBarTest, TheTapeKeepsItsOwnColour)
{
    const int id = AddTape(true);
    CTapeBar* bar = Select<CTapeBar>(id);
    ASSERT_NE(bar, nullptr);
    const COLORREF own = Shown(*bar);
    kCmdRecord layerColour(&m_context, "LINECOLOR");
    // The layer's colour must differ from the tape's, or the check below could not tell them
    // apart: red turns to blue, anything else to red.
    layerColour.m_nValue1 = own == kTestRed ? kTestBlue : kTestRed;
    // The path holds the layer's id alone, so the command reaches the container and not the tape.
    ASSERT_EQ(m_drawing->ExecuteOnPath(layerColour, {DWORD(m_layer->GetId())}), 1);
    EXPECT_EQ(Shown(*bar), own);
    auto* colours = dynamic_cast<CColorCombo*>(bar->List(CTapeBar::kColorId));
    ASSERT_TRUE(colours->SelectColor(layerColour.m_nValue1));
    // SelectColor only moves the list; the signal sends the choice on as a user's pick would.
    colours->activated(colours->currentIndex());
    // Starts at 1 so that the 0 checked below must come from the call. The tape now has the same
    // colour as its layer, yet it still counts as the tape's own.
    int inherited = 1;
    EXPECT_EQ(m_drawing->GetPathLineColor(Path(id), inherited), static_cast<COLORREF>(layerColour.m_nValue1));
    EXPECT_EQ(inherited, 0);
}

TEST_F(CTapeBarTest, MoreShowsTheLineMenu)
{
    CTapeBar* bar = Select<CTapeBar>(AddTape(true));
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar->MoreButton(), Qt::LeftButton);
    ASSERT_EQ(m_ui.menus.size(), 1u);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CTapeBar::kMenuId));
    // A menu resource holds its popup as the first submenu, so that is what the shown menu is
    // compared with.
    EXPECT_EQ(MenuOutline(m_ui.menus[0].menu), MenuOutline(*menu.GetSubMenu(0)));
}

} // namespace
