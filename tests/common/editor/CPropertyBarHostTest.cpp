/*
 * Checks which property bar a CPropertyBarHost holds, where it sits and when its prompt line
 * shows, as the selection in a drawing changes. The fixture builds a drawing with three shapes and
 * registers a constructor that counts the bars it makes. Changing the selection through the
 * fixture does not notify the host, so the tests follow it with an idle-update or drawing-changed
 * message and then look at the host. A recording bar stands in for the real one, keeping the path
 * it was made for and the messages passed on to it.
 */
#include "common/editor/CPropertyBarHost.h"
#include "common/application/kEnvironment.h"
#include "common/editor/kToolMsgsWnd.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/figures/FigureShapeFactory.h"
#include "common/figures/closedFigure.h"
#include "common/figures/olLn.h"
#include "common/figures/outlineFigure.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "common/streets/kFrStrp.h"
#include "common/streets/kSCLane.h"
#include "common/streets/kStCompList.h"
#include "common/streets/kStrt.h"
#include "platform/services/StringTable.h"
#include "platform/ui/WndMessages.h"
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"
#include "SettingsWorld.h"
#include "common/editor/CBarConstructors.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/application/ScopedService.h"

namespace {

// A bar that keeps what reached it.
class RecordingBar : public QWidget, public CWndMessageTarget
{
public:
    // The height is fixed here, so the tests can work out where the host should place the bar.
    RecordingBar(const kIndexPath& path, int height) : path(path) { resize(200, height); }
    LRESULT OnWndMessage(UINT message, WPARAM, LPARAM) override
    {
        messages.push_back(message);
        return 0;
    }
    kIndexPath path;
    std::vector<UINT> messages;
};

// The figure shapes the tools are made of, where the program has not installed its own:
// enough for the lasso to be a tool of the layer.
class HostFigureShape : public kShape
{
public:
    // Takes ownership of the figure, which is deleted along with the shape.
    explicit HostFigureShape(kFigure* figure) : m_figure(figure) {}
    std::unique_ptr<kFigure> m_figure;
};

class HostFigureShapes : public FigureShapeFactory
{
public:
    // Only where the environment has none.
    HostFigureShapes()
        : m_scope(ModuleEnvironment(), ModuleEnvironment().Find<FigureShapeFactory>()
                                           ? ModuleEnvironment().Find<FigureShapeFactory>()
                                           : this)
    {
    }
    kShape* MakeLineShape(outlineFigure* figure) override { return new HostFigureShape(figure); }
    kShape* MakeClosedFigureShape(closedFigure* figure, WORD) override { return new HostFigureShape(figure); }

private:
    // Registers the factory already in the module environment if there is one, otherwise this
    // object, for as long as the fixture lives.
    ScopedService<FigureShapeFactory> m_scope;
};

class CPropertyBarHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto drawing = std::make_unique<kDrawing>("Drawing", kScale(), ModuleEnvironment());
        m_layer = drawing->AddLayerByName("Streets 2");
        // Three parallel strips at y = 0, 100 and 200. Their ids are stored in order, so tests
        // name a shape by its index 0 to 2.
        for (int i = 0; i < 3; ++i)
            m_ids.push_back(m_layer->AddShape(new kFrStrp(new olLn(SPoint(0, i * 100), SPoint(500, i * 100))), false));
        // The plain pointer is taken before release() gives the drawing away below; from then on
        // m_drawing and m_layer only observe.
        m_drawing = drawing.get();
        m_doc.GetWrkBk()->AddDrawing(drawing.release());
        m_context.SetDrawing(m_drawing);
        ASSERT_TRUE(m_drawing->SetCurrentLayerByName("Streets 2", m_context));

        // The bars come through the context's environment.
        m_environment.Provide(&m_bars);
        // Captures the fixture, so m_barHeight is read when a bar is made and not when the
        // constructor is registered.
        m_bars.Set(kFrStrp::kBarId, [this](CCorvaneDoc* doc, const std::string& name, const kIndexPath& path,
                                           kIntContext* context, CPropertyBarHost*) -> QWidget* {
            EXPECT_EQ(doc, &m_doc);
            EXPECT_EQ(name, "Drawing");
            EXPECT_EQ(context, &m_context);
            ++m_made;
            return new RecordingBar(path, m_barHeight);
        });
        m_frame.resize(700, 80);
        ASSERT_TRUE(m_host->Create(&m_frame));
        m_host->Attach(&m_doc, "Drawing", &m_context);
        // Qt reports a child as visible only when its ancestors are shown, so the isVisible()
        // checks depend on this.
        m_frame.show();
    }

    // Clears the layer's selection first, so exactly the given indices end up selected.
    void Select(std::initializer_list<int> members)
    {
        m_layer->Members().DeselectAll(m_context);
        for (int index : members)
            m_layer->Members().SelectById(m_ids[index]);
    }
    // Null when there is no bar and also when the bar is of another type, so tests assert on it
    // before dereferencing it.
    RecordingBar* Bar() { return dynamic_cast<RecordingBar*>(m_host->GetBar()); }
    // Layer id first, then shape id; a lane inside a street adds a third part.
    kIndexPath PathOf(int index) { return {DWORD(m_layer->GetId()), DWORD(m_ids[index])}; }

    ScreenAt96Dpi m_screen;
    SettingsWorld m_settings;
    HostFigureShapes m_figureShapes;
    CCorvaneDoc m_doc{ModuleEnvironment(), new kWrkBk};
    kDrawing* m_drawing = nullptr;
    kLayer* m_layer = nullptr;
    std::vector<int> m_ids;
    CBarConstructors m_bars;
    kEnvironment m_environment;
    // Must stay declared after m_environment, because members are initialised in declaration order
    // and this one takes it as an argument.
    kIntContext m_context{m_environment};
    // Counts bars over all registered constructors, which tells a kept bar from a recreated one.
    int m_made = 0;
    int m_barHeight = 20;
    QWidget m_frame;
    CPropertyBarHost* m_host = new CPropertyBarHost;
};

} // namespace

TEST_F(CPropertyBarHostTest, ShowsTheBarOfTheOneSelectedShapeAndKeepsItWhileItStays)
{
    EXPECT_EQ(m_host->GetPromptLine()->objectName(), "bar59405");
    EXPECT_FALSE(m_host->GetPromptLine()->isVisible());
    Select({1});
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(m_host->GetBarId(), kFrStrp::kBarId);
    EXPECT_EQ(m_host->GetPath(), PathOf(1));
    EXPECT_EQ(Bar()->path, PathOf(1));
    EXPECT_TRUE(Bar()->isVisible());
    EXPECT_FALSE(m_host->GetPromptLine()->isVisible());

    SendWndMessage(m_host, kMsgDrawingChanged, 0, 0);
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    EXPECT_EQ(m_made, 1);
    // The idle update that caused the bar to be made is also passed on to it, hence three messages
    // and not two.
    EXPECT_EQ(Bar()->messages, (std::vector<UINT>{kMsgIdleUpdate, kMsgDrawingChanged, kMsgIdleUpdate}));
    SaveScreenshot(m_frame, "CPropertyBarHost_bar");
}

TEST_F(CPropertyBarHostTest, AnotherShapeWithTheSameBarRecreatesItWithTheNewPath)
{
    Select({0});
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    // A QPointer turns null once its widget is destroyed, so the end of the old bar can be
    // observed.
    QPointer<QWidget> first = m_host->GetBar();
    Select({2});
    // The drawing-changed message alone is enough to replace the bar; no idle update is sent after
    // the new selection.
    SendWndMessage(m_host, kMsgDrawingChanged, 0, 0);
    EXPECT_EQ(m_made, 2);
    EXPECT_EQ(m_host->GetBarId(), kFrStrp::kBarId);
    EXPECT_EQ(Bar()->path, PathOf(2));
    EXPECT_NE(m_host->GetBar(), first.data());
    // No event loop runs here, so deferred deletions have to be flushed by hand before the old bar
    // can be gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

TEST_F(CPropertyBarHostTest, TwoSelectedShapesGiveNoBarAndTheToolsHint)
{
    Select({0});
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    ASSERT_NE(Bar(), nullptr);

    // The lasso keeps the selection.
    kCommandEvent lasso(&m_context, 40043, std::string());
    m_drawing->OnCommand(lasso);
    Select({0, 1});
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    EXPECT_EQ(m_host->GetBar(), nullptr);
    EXPECT_EQ(m_host->GetBarId(), 0);
    EXPECT_TRUE(m_host->GetPromptLine()->isVisible());
    EXPECT_EQ(m_host->GetPromptLine()->GetText(), LoadString(40044));
    EXPECT_EQ(m_host->GetPromptLine()->geometry(), m_host->rect());
    SaveScreenshot(m_frame, "CPropertyBarHost_hint");

    // Without a hint the line goes.
    m_drawing->ClearCurrentLayerTool();
    // The prompt line is checked only after another idle update, which lets the host notice that
    // the tool is gone.
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    EXPECT_FALSE(m_host->GetPromptLine()->isVisible());
}

TEST_F(CPropertyBarHostTest, IdsOutsideTheTableOrWithoutABarGiveNone)
{
    // A known id is one Set accepts. The last two are accepted but given a null constructor, so
    // they yield no bar either.
    struct Case
    {
        int id;
        bool known;
    } cases[] = {{7066, false}, {0, false}, {7059, false}, {7118, false}, {7061, true}, {7117, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(m_bars.Set(c.id, nullptr), c.known);
        m_host->CreateBar(c.id, PathOf(0));
        EXPECT_EQ(m_host->GetBar(), nullptr);
        EXPECT_EQ(m_host->GetBarId(), 0);
    }
    EXPECT_EQ(CBarConstructors::KnownBarIds().size(), 23u);
}

TEST_F(CPropertyBarHostTest, BarSitsCentredAndNeverAboveTheTop)
{
    const int hostHeight = m_host->height();
    struct Case
    {
        int barHeight;
        // Half the spare height, rounded down and never below 0: 10 spare gives 5, 11 also gives
        // 5, and a bar 30 taller than the host gives 0 instead of -15.
        int y;
    } cases[] = {{hostHeight - 10, 5}, {hostHeight - 11, 5}, {hostHeight + 30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barHeight);
        m_host->DestroyBar();
        // Has to be set before CreateBar, since the constructor reads it while making the bar.
        m_barHeight = c.barHeight;
        m_host->CreateBar(kFrStrp::kBarId, PathOf(0));
        ASSERT_NE(Bar(), nullptr);
        EXPECT_EQ(Bar()->pos(), QPoint(0, c.y));
    }
    // Resizing keeps it centred, and the prompt line covers the host.
    m_host->DestroyBar();
    m_barHeight = 20;
    m_host->CreateBar(kFrStrp::kBarId, PathOf(0));
    m_host->resize(m_host->width() + 50, 60);
    // (60 - 20) / 2 = 20.
    EXPECT_EQ(Bar()->pos(), QPoint(0, 20));
    EXPECT_EQ(m_host->GetPromptLine()->geometry(), QRect(0, 0, m_host->width(), 60));
}

TEST_F(CPropertyBarHostTest, AMissingDrawingChangesNothing)
{
    Select({0});
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    QWidget* bar = m_host->GetBar();
    // No drawing has this name, so the host cannot look up a selection. Two selected shapes would
    // otherwise remove the bar.
    m_host->Attach(&m_doc, "Gone", &m_context);
    Select({0, 1});
    SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    SendWndMessage(m_host, kMsgDrawingChanged, 0, 0);
    EXPECT_EQ(m_host->GetBar(), bar);
    // Only the first idle update arrived; the two messages sent after the second Attach were not
    // passed on.
    EXPECT_EQ(Bar()->messages.size(), 1u);
    // A direct request makes no bar either, so the count stays at 1.
    m_host->CreateBar(kFrStrp::kBarId, PathOf(1));
    EXPECT_EQ(m_made, 1);
}

TEST_F(CPropertyBarHostTest, AnotherLaneOfTheSameStreetRecreatesTheLaneBar)
{
    auto* street = new kStrt(SPoint(0, -1000), SPoint(1000, -1000), kScale(), m_drawing->Environment().Settings(), 2,
                             120, 0, 48);
    const int streetId = m_layer->AddShape(street, false);
    std::vector<int> lanes;
    // The street's components include more than lanes may need, so only those that cast to kSCLane
    // have their ids collected.
    for (const auto& member : street->Components().GetMembers()) {
        if (dynamic_cast<kSCLane*>(member.get()))
            lanes.push_back(member->GetId());
    }
    ASSERT_EQ(lanes.size(), 2u);
    m_bars.Set(kSCLane::kBarId, [this](CCorvaneDoc*, const std::string&, const kIndexPath& path, kIntContext*,
                                       CPropertyBarHost*) -> QWidget* {
        ++m_made;
        return new RecordingBar(path, m_barHeight);
    });
    // Selects on two levels: the street within the layer, then one lane within the street. The
    // message follows once both are in place.
    const auto selectLane = [&](int lane) {
        m_layer->Members().DeselectAll(m_context);
        m_layer->Members().SelectById(streetId);
        street->Components().DeselectAll(m_context);
        street->Components().SelectById(lane);
        SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
    };
    selectLane(lanes[0]);
    ASSERT_NE(Bar(), nullptr);
    QPointer<QWidget> first = m_host->GetBar();
    const kIndexPath firstPath{DWORD(m_layer->GetId()), DWORD(streetId), DWORD(lanes[0])};
    EXPECT_EQ(m_host->GetPath(), firstPath);

    selectLane(lanes[1]);
    // Bar id, layer and street are unchanged; only the lane id at the end of the path differs, and
    // that alone forces a new bar.
    EXPECT_EQ(m_made, 2);
    EXPECT_EQ(m_host->GetBarId(), kSCLane::kBarId);
    EXPECT_EQ(m_host->GetPath(), (kIndexPath{DWORD(m_layer->GetId()), DWORD(streetId), DWORD(lanes[1])}));
    EXPECT_NE(m_host->GetBar(), first.data());
}
