// Two environments given services of one kind each, one drawing in each: each drawing
// reaches only the services of its own environment (the shapes its creation tools wrap
// their figures in, the loader of Erase & Start Over's templates), never the other's.
#include "CmdTestSupport.h"
#include "common/application/CommandIds.h"
#include "common/context/kCommandEvent.h"
#include "common/figures/FigureShapeFactory.h"
#include "common/figures/closedFigure.h"
#include "common/figures/outlineFigure.h"
#include "common/model/kCmdSelectTemplate.h"
#include "common/model/kDesktopShell.h"
#include "common/model/kTemplateLoader.h"
#include "platform/profile/AppProfile.h"
#include "SettingsWorld.h"
#include "tests/support/common/model/FigureTestShapes.h"

#include <gtest/gtest.h>

namespace {

const RECT kOwnerView = {0, 0, 400, 300};

// Wraps figures in the tests' figure shapes and counts them.
class CountingFigureShapes : public FigureShapeFactory
{
public:
    kShape* MakeLineShape(outlineFigure* figure) override
    {
        lines.push_back(figure);
        return new FigureShape(figure, 0);
    }
    kShape* MakeClosedFigureShape(closedFigure* figure, WORD bar) override
    {
        closed.push_back(figure);
        return new FigureShape(figure, bar);
    }
    std::vector<const outlineFigure*> lines;
    std::vector<const closedFigure*> closed;
};

// Every template it loads is a drawing of its name with a layer of that name.
class NamedTemplates : public kTemplateLoader
{
public:
    explicit NamedTemplates(std::string name) : m_name(std::move(name)) {}
    std::unique_ptr<kDrawing> LoadTemplate(kEnvironment& environment, const std::string& path) override
    {
        paths.push_back(path);
        auto drawing = std::make_unique<kDrawing>(m_name, kUsScale, environment);
        drawing->AddLayerByName(m_name);
        return drawing;
    }
    std::vector<std::string> paths;

private:
    std::string m_name;
};

// One owner: its environment with its own services, and a window showing its drawing.
struct Owner {
    Owner(const std::string& name, const SettingsWorld& world) : store(world.Profile()), templates(name)
    {
        environment.SetSettings(&store);
        environment.Provide<kDesktopShell>(&shell);
        environment.Provide<FigureShapeFactory>(&figures);
        environment.Provide<kTemplateLoader>(&templates);
        EXPECT_TRUE(screen.CreateRecordingDC(RecordingBackEnd::DefaultInfo()));
        window.clientRect = kOwnerView;
        window.windowRect = kOwnerView;
        drawing.reset(kDrawing::CreateDefault(environment));
        sdc = std::make_unique<Sdc>(&screen, drawing->GetScale(), environment.Settings());
        sdc->SetZoom(1.0, kOwnerView, SPoint(0, 0));
        context = std::make_unique<kIntContext>(environment, &window, sdc.get());
        context->SetDrawing(drawing.get());
        drawing->SetCurrentLayerByName(kLayer::kSymbolsName, *context);
    }
    ~Owner() { environment.Provide<kDesktopShell>(nullptr); }

    // The shape of the creation tool the command makes the current layer's tool.
    const FigureShape* Tool(UINT command)
    {
        kCommandEvent event(context.get(), command);
        drawing->OnCommand(event);
        return dynamic_cast<const FigureShape*>(drawing->GetCurrentLayer()->GetTool());
    }

    kSettings store;
    RecordingDesktopShell shell;
    CountingFigureShapes figures;
    NamedTemplates templates;
    kEnvironment environment;
    CDC screen;
    RecordingIntWindow window;
    std::unique_ptr<kDrawing> drawing;
    std::unique_ptr<Sdc> sdc;
    std::unique_ptr<kIntContext> context;
};

TEST(EnvironmentServices, EachDrawingUsesTheServicesOfItsOwnEnvironment)
{
    SettingsWorld world;
    Owner a("Crossing A", world);
    Owner b("Crossing B", world);

    // The creation tools' shapes come from the factory of the drawing's environment.
    const FigureShape* rectangle = a.Tool(kCmdIdRectangle);
    ASSERT_NE(rectangle, nullptr);
    ASSERT_EQ(a.figures.closed.size(), 1u);
    EXPECT_EQ(rectangle->m_figure.get(), a.figures.closed[0]);
    EXPECT_EQ(rectangle->m_bar, closedFigure::kPropertyBarId);
    const FigureShape* line = b.Tool(kCmdIdLine);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(b.figures.lines.size(), 1u);
    EXPECT_EQ(line->m_figure.get(), b.figures.lines[0]);
    EXPECT_TRUE(a.figures.lines.empty());
    EXPECT_TRUE(b.figures.closed.empty());

    // Erase & Start Over loads through the loader of the drawing's environment.
    for (Owner* side : {&a, &b}) {
        side->shell.newDrawingReplies.push_back({IDOK, side == &a ? "T\\a.qvt" : "T\\b.qvt", 0});
        kCmdSelectTemplate select(side->drawing.get(), {}, "Select Template");
        ASSERT_EQ(select.Do(*side->context), 1);
    }
    EXPECT_EQ(a.templates.paths, std::vector<std::string>{"T\\a.qvt"});
    EXPECT_EQ(b.templates.paths, std::vector<std::string>{"T\\b.qvt"});
    EXPECT_NE(a.drawing->FindLayer("Crossing A"), nullptr);
    EXPECT_EQ(a.drawing->FindLayer("Crossing B"), nullptr);
    EXPECT_NE(b.drawing->FindLayer("Crossing B"), nullptr);
    EXPECT_EQ(b.drawing->FindLayer("Crossing A"), nullptr);

    // Without the service an environment answers as the hook's default did: no tool, no
    // template.
    Owner bare("Bare", world);
    bare.environment.Provide<FigureShapeFactory>(nullptr);
    bare.environment.Provide<kTemplateLoader>(nullptr);
    EXPECT_EQ(bare.Tool(kCmdIdRectangle), nullptr);
    EXPECT_TRUE(bare.figures.closed.empty());
    bare.shell.newDrawingReplies.push_back({IDOK, "T\\bare.qvt", 0});
    kCmdSelectTemplate select(bare.drawing.get(), {}, "Select Template");
    select.Do(*bare.context);
    EXPECT_TRUE(bare.templates.paths.empty());
    EXPECT_EQ(bare.drawing->FindLayer("Bare"), nullptr);
}

} // namespace
