// The Layers list as the editor frame core fills it: the first layer, or the layer the
// drawing names to start on, by the rules of names that repeat or match none.
#include "common/application/UnitRatios.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CLayerBar.h"
#include "common/editor/EditorFrameCore.h"
#include "common/model/kDrawing.h"
#include "ScreenAt96Dpi.h"
#include "tests/support/common/application/ModuleEnvironment.h"

#include <QMainWindow>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class NoCommands : public CCmdTarget
{
public:
    bool OnCmdMsg(UINT) override { return false; }
    bool OnUpdateCmdUI(UINT, CCmdUI&) override { return false; }
};

struct FillCase
{
    std::vector<std::string> layers;
    EditorFrameCore::StartAt start;
    const char* startLayer;
    int selected;
};

TEST(EditorFrameCore, FillsTheLayersListOnTheFirstOrTheStartLayer)
{
    using StartAt = EditorFrameCore::StartAt;
    const std::vector<std::string> repeated = {"A", "B", "A"};
    const FillCase cases[] = {
        // The first layer, whatever the drawing names.
        {repeated, StartAt::FirstLayer, "B", 0},
        {repeated, StartAt::FirstLayer, "", 0},
        // The start layer: the last of its name; without one the first layer's name.
        {repeated, StartAt::StartLayer, "B", 1},
        {repeated, StartAt::StartLayer, "A", 2},
        {repeated, StartAt::StartLayer, "", 2},
        // A name no layer has, exactly, chooses the first.
        {repeated, StartAt::StartLayer, "a", 0},
        {repeated, StartAt::StartLayer, "Nowhere", 0},
    };
    ScreenAt96Dpi screen;
    for (const FillCase& c : cases) {
        SCOPED_TRACE(std::string(c.startLayer) + (c.start == StartAt::StartLayer ? " start" : " first"));
        kDrawing drawing("Drawing", kScale(kPaperInch, kWorldFoot, 20.0, 24), ModuleEnvironment());
        for (const std::string& layer : c.layers)
            drawing.AddLayerByName(layer);
        if (*c.startLayer)
            drawing.SetAttribute("StartLayer", c.startLayer);
        QMainWindow frame;
        NoCommands chain;
        EditorFrameCore core(frame, ModuleEnvironment(), chain, [&] { return &drawing; }, [] { return nullptr; });
        auto* list = new CLayerBar(&frame);
        core.SetLayerList(list, nullptr);

        EXPECT_EQ(core.FillLayerList(c.start), c.layers[c.selected]);
        ASSERT_EQ(list->GetList()->count(), static_cast<int>(c.layers.size()));
        for (int i = 0; i < list->GetList()->count(); ++i)
            EXPECT_EQ(list->GetList()->item(i)->text().toStdString(), c.layers[i]);
        EXPECT_EQ(list->GetList()->currentRow(), c.selected);
        // Without an edit window no layer is shown.
        EXPECT_FALSE(core.ShowSelectedLayer());
        EXPECT_EQ(core.GetLayerPalette(), nullptr);
    }
}

TEST(EditorFrameCore, ADrawingWithoutLayersLeavesTheListAsItWas)
{
    ScreenAt96Dpi screen;
    kDrawing drawing("Drawing", kScale(kPaperInch, kWorldFoot, 20.0, 24), ModuleEnvironment());
    drawing.SetAttribute("StartLayer", "Streets");
    QMainWindow frame;
    NoCommands chain;
    EditorFrameCore core(frame, ModuleEnvironment(), chain, [&] { return &drawing; }, [] { return nullptr; });
    auto* list = new CLayerBar(&frame);
    list->FillLayers({"Before"}, 0);
    core.SetLayerList(list, nullptr);
    EXPECT_EQ(core.FillLayerList(EditorFrameCore::StartAt::StartLayer), "");
    EXPECT_EQ(list->GetSelectedLayer(), "Before");
}

} // namespace
