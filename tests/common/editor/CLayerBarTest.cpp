/*
 * Checks the layer bar's layout arithmetic and its selection: the list gets a width that divides
 * evenly among its columns, and filling it does not report a selection change.
 */
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"
#include <QApplication>
#include "common/editor/CButtonListBox.h"
#include "common/editor/CLayerBar.h"
#include "platform/ui/CDialogTemplate.h"
#include <gtest/gtest.h>

namespace {

TEST(CLayerBar, ListTakesWholeColumnsRightOfTheLabel)
{
    ScreenAt96Dpi screen;
    CLayerBar bar;
    bar.show();
    QWidget* label = CDialogTemplate::GetDlgItem(bar, CLayerBar::kLabelId);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(bar.GetList(), nullptr);
    label->setGeometry(0, 3, 40, 13);
    bar.FillLayers({"Streets", "Symbols", "Field Measurements"}, 0);
    // In whole numbers (240 - 44) / 3 is 65, so three columns take 195 pixels and the list starts
    // at 45; the spare pixel widens the gap after the label.
    bar.resize(240, 21);
    // 240 - 3 x ((240 - 44) / 3)
    EXPECT_EQ(bar.GetList()->geometry(), QRect(45, 0, 195, 21));
    EXPECT_EQ(bar.GetList()->GetItemHeight(), 21);
    EXPECT_EQ(bar.GetList()->GetColumnWidth(), 65);
    QApplication::processEvents();
    SaveScreenshot(bar, "CLayerBar_three_layers");
    EXPECT_EQ(bar.GetList()->visualItemRect(bar.GetList()->item(0)).left(), 0) << "the first layer shows first";

    // Without layers the list starts 4 pixels right of the label.
    bar.FillLayers({}, 0);
    bar.resize(241, 21);
    EXPECT_EQ(bar.GetList()->geometry(), QRect(44, 0, 197, 21));
}

TEST(CLayerBar, FillSelectsOnlyAnIndexInsideTheList)
{
    CLayerBar bar;
    int changes = 0;
    bar.onSelChange = [&] { ++changes; };
    bar.FillLayers({"A", "B"}, 1);
    EXPECT_EQ(bar.GetSelectedLayer(), "B");
    // Index 2 is one past the end of two layers, so no row is selected and the name is empty.
    bar.FillLayers({"C", "D"}, 2);
    EXPECT_EQ(bar.GetSelectedLayer(), "");
    EXPECT_EQ(changes, 0) << "filling is no choice of the user's";
    bar.GetList()->setCurrentRow(0);
    EXPECT_EQ(bar.GetSelectedLayer(), "C");
    EXPECT_EQ(changes, 1);
}

} // namespace
