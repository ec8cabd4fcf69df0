// The editor's mouse logic of a layer, driven the way a user drives it: mouse events and
// tool commands through the drawing's input hub, in a recording window. Each scenario
// ends with the drawing's record against the one an edit by hand gives, and with undo.
#include "tests/support/common/application/TestEnvironment.h"
#include "CmdTestSupport.h"
#include "tests/support/common/model/FigureTestShapes.h"
#include "TestClasses.h"

#include "common/figures/cfRect.h"
#include "common/figures/kFigure.h"
#include "common/figures/FigureShapeFactory.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kMouseEvent.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kToolShapeServices.h"
#include "common/model/kWrkBk.h"
#include "common/styles/ksDragTracker.h"
#include "platform/profile/AppProfile.h"
#include "platform/services/CMenu.h"
#include "platform/services/StringTable.h"

#include "TempDir.h"
#include "common/application/CommandIds.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/application/ScopedService.h"

namespace {

// A quad that is selected, dragged and reshaped by its top right grip; its drag image
// is its outline. It notes whom OnSelect reached.
class ToolQuad : public CmdTestQuad
{
    DECLARE_SERIAL(ToolQuad)
public:
    static constexpr int kGripMode = 7;

    ToolQuad() = default;
    explicit ToolQuad(const SRect& r) : CmdTestQuad(r) {}

    kShape* Clone() const override
    {
        auto* copy = new ToolQuad();
        copy->m_corners = m_corners;
        copy->GetStyle().CopyFrom(m_style);
        return copy;
    }
    void OnSelect(kMouseEvent&) override { Selects().push_back(GetId()); }
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override
    {
        Routed().push_back({GetId(), event.m_nCode});
        kShape::OnMouseEvent(event, group);
    }
    bool BeginHandleDrag(kMouseEvent& event, kIntContext& context) override
    {
        if (Distance2(event.m_anchor, m_corners[3]) > context.PickTolerance())
            return false;
        SRect bounds;
        GetBounds(bounds);
        m_style.AddDragTracker(*this, bounds, kGripMode, event.m_anchor);
        return true;
    }
    void DragTo(const SPoint& point, kSettings& settings) override
    {
        ksDragTracker* tracker = m_style.FindDragTracker();
        if (tracker && tracker->m_nMode == kGripMode) {
            m_corners[3] = point;
            tracker->m_current = point;
            return;
        }
        kShape::DragTo(point, settings);
    }
    void DrawDragImage(Sdc& dc) override
    {
        dc.MoveToXY(m_corners[3].x, m_corners[3].y);
        for (const SPoint& p : m_corners)
            dc.LineToXY(p.x, p.y);
    }

    static std::vector<int>& Selects()
    {
        static std::vector<int> log;
        return log;
    }
    // The member id and event code of each mouse event forwarded to a quad.
    static std::vector<std::pair<int, int>>& Routed()
    {
        static std::vector<std::pair<int, int>> log;
        return log;
    }

private:
    static double Distance2(const SPoint& a, const SPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
};
IMPLEMENT_SERIAL(ToolQuad, CmdTestQuad, 1)
REGISTER_TEST_CLASS(ToolQuad);

// The shapes of the other tools as figure shapes; what was asked is noted.
class ToolShapes : public kToolShapeServices
{
public:
    static constexpr WORD kTextBar = 7001;
    static constexpr WORD kButtonBar = 7002;

    ToolShapes() { m_environment.Provide<kToolShapeServices>(this); }

    kShape* MakeTextBox(const SRect& rect) override { return Note("TextBox", new FigureShape(new cfRect(rect), kTextBar)); }
    kShape* MakeCommandButton(const SRect& rect) override
    {
        return Note("Button", new FigureShape(new cfRect(rect), kButtonBar));
    }
    kShape* MakeStreet(const SPoint& start, const SPoint& end, const kScale&, kSettings&, int lanes, int laneWidth,
                       int shoulders, int shoulderWidth) override
    {
        return Note("Street " + std::to_string(lanes) + " " + std::to_string(laneWidth) + " " +
                        std::to_string(shoulders) + " " + std::to_string(shoulderWidth),
                    new FigureShape(new olLn(start, end), 0));
    }
    kShape* MakeFreeStripe(std::unique_ptr<olArc> arc) override { return Note("Stripe", new FigureShape(arc.release(), 0)); }
    kShape* MakeMeasuringTape(std::unique_ptr<olArc> arc, kSettings&) override
    {
        return Note("Tape", new FigureShape(arc.release(), 0));
    }
    kShape* MakeCallout() override { return Note("Callout", new FigureShape(new olLn(SPoint(0, 0), SPoint(5, 0)), 0)); }
    bool SetLineFigure(kShape& line, std::unique_ptr<outlineFigure> figure) override
    {
        auto* shape = dynamic_cast<FigureShape*>(&line);
        if (!shape)
            return false;
        calls.push_back("LineFigure");
        shape->m_figure = std::move(figure);
        return true;
    }
    kShape* MakeParkingStalls(const SPoint& origin, int width, int length) override
    {
        return Note("Parking " + std::to_string(width) + " " + std::to_string(length),
                    new FigureShape(new olLn(origin, SPoint(origin.x + 5, origin.y)), 0));
    }

    std::vector<std::string> calls;

private:
    kShape* Note(const std::string& call, kShape* shape)
    {
        calls.push_back(call);
        return shape;
    }
    TestEnvironment m_environment;
};

// Three quads on the plain layer: 1 at x 0..40, 2 at x 100..140 and 3 at x 120..160 on
// top of 2, all from y 10 to 50. At zoom 1 a pixel is 5 units, the pick tolerance 15.
class kLayerTools : public CmdWorld
{
public:
    void SetUp() override
    {
        CmdWorld::SetUp();
        Rebuild();
    }
    // A fresh drawing of the three quads in the view at zoom 1 around the origin.
    void Rebuild()
    {
        m_sdc->SetScale(kUsScale, 1.0);
        m_sdc->SetZoom(1.0, kWindow, SPoint(0, 0));
        m_drawing = std::make_unique<kDrawing>("Drawing", kUsScale, ModuleEnvironment());
        m_context->SetDrawing(m_drawing.get());
        m_layerId = Populate(*m_drawing).GetId();
        m_drawing->SetCurrentLayerByName("Layer", *m_context);
        m_window.invalidated.clear();
        ToolQuad::Selects().clear();
        ToolQuad::Routed().clear();
    }
    // The layer "Layer" with the quads 1, 2 and 3.
    static kLayer& Populate(kDrawing& drawing)
    {
        kLayer* layer = drawing.AddLayerByName("Layer");
        for (const SRect& r : {SRect(0, 50, 40, 10), SRect(100, 50, 140, 10), SRect(120, 50, 160, 10)})
            layer->AddShape(new ToolQuad(r), false);
        return *layer;
    }

    void Mouse(int code, UINT flags, const SPoint& point)
    {
        if (code == kMouseEvent::kLeftDown)
            m_anchor = point;
        kMouseEvent event(m_pEvents ? m_pEvents : &Context(), code, flags, point, m_anchor);
        Drawing().OnMouseEvent(event);
    }
    void Press(const SPoint& p, UINT keys = 0) { Mouse(kMouseEvent::kLeftDown, keys | kMouseEvent::kLeftButtonFlag, p); }
    void Drag(const SPoint& p, UINT keys = 0) { Mouse(kMouseEvent::kMove, keys | kMouseEvent::kLeftButtonFlag, p); }
    void Release(const SPoint& p, UINT keys = 0) { Mouse(kMouseEvent::kLeftUp, keys, p); }
    void Click(const SPoint& p, UINT keys = 0)
    {
        Press(p, keys);
        Release(p, keys);
    }
    // Press at a, two moves on the way to b, release at b.
    void DragFromTo(const SPoint& a, const SPoint& b, UINT keys = 0)
    {
        Press(a, keys);
        Drag(SPoint((a.x + b.x) / 2, (a.y + b.y) / 2), keys);
        Drag(SPoint(b.x, a.y), keys);
        Drag(b, keys);
        Release(b, keys);
    }
    void Tool(DWORD id, const std::string& text = {})
    {
        kCommandEvent event(&Context(), id, text);
        Drawing().OnCommand(event);
    }
    void SelectIds(std::initializer_list<int> ids)
    {
        for (int id : ids)
            Layer()->Members().SelectById(id);
    }
    std::vector<DWORD> Selection() const { return Layer()->Members().Selected(); }
    kShape* Member(int id)
    {
        kShape* member = nullptr;
        Layer()->Members().FindById(id, member);
        return member;
    }
    void UndoAll(int steps)
    {
        for (int i = 0; i < steps; ++i)
            Undo();
    }
    void Undo()
    {
        kCommandEvent event(&Context(), kCmdIdUndo);
        Drawing().OnCommand(event);
    }
    void Redo()
    {
        kCommandEvent event(&Context(), kCmdIdRedo);
        Drawing().OnCommand(event);
    }

    FigureShapes m_figures;
    ToolShapes m_tools;
    SPoint m_anchor;
    // The context the mouse events carry, when not the world's.
    kIntContext* m_pEvents = nullptr;
};

// The drawing's record after the edit applied by hand to a fresh drawing.
std::vector<BYTE> Expected(const std::function<void(kLayer&)>& edit)
{
    kDrawing drawing("Drawing", kUsScale, ModuleEnvironment());
    kLayer* layer = &kLayerTools::Populate(drawing);
    kIntContext detached{ModuleEnvironment()};
    drawing.SetCurrentLayerByName("Layer", detached);
    if (edit)
        edit(*layer);
    return RecordOf(drawing);
}

// The member at the index of the list's order.
ToolQuad& QuadAt(kLayer& layer, int index)
{
    return dynamic_cast<ToolQuad&>(**std::next(layer.Members().GetMembers().begin(), index));
}

ToolQuad* MovedQuad(const SRect& r, const SSize& by = SSize())
{
    auto* quad = new ToolQuad(r);
    quad->MoveBy(by);
    return quad;
}

const SRect kQuad1(0, 50, 40, 10);
const SRect kQuad2(100, 50, 140, 10);
const SRect kQuad3(120, 50, 160, 10);
constexpr UINT kShift = kMouseEvent::kShiftFlag;
constexpr UINT kCtrl = kMouseEvent::kCtrlFlag;

// Selecting, moving, copying, reshaping and the rubber band: each with the selection
// before, what the user does, the selection after, whom OnSelect reached, the record
// after (an edit by hand; none: unchanged), the steps in the history and the ids the
// steps handed out.
TEST_F(kLayerTools, ScenariosEndInTheRecordAnEditByHandGivesAndUndoRestoresIt)
{
    struct Scenario
    {
        const char* name;
        std::vector<int> before;
        std::function<void(kLayerTools&)> act;
        std::vector<DWORD> after;
        std::vector<int> selects;
        std::function<void(kLayer&)> edit;
        int steps;
    };
    const std::vector<Scenario> scenarios = {
        {"a click selects the member under it", {}, [](kLayerTools& w) { w.Click(SPoint(20, 30)); }, {1}, {1}, {}, 0},
        {"a click where two lie selects the topmost", {}, [](kLayerTools& w) { w.Click(SPoint(130, 30)); }, {3}, {3}, {},
         0},
        {"a click on another replaces the one selected without OnSelect", {1},
         [](kLayerTools& w) { w.Click(SPoint(110, 30)); }, {2}, {}, {}, 0},
        {"a Shift click on another adds it", {1}, [](kLayerTools& w) { w.Click(SPoint(110, 30), kShift); }, {1, 2}, {},
         {}, 0},
        {"a Shift click adds to several selected with OnSelect", {1, 2},
         [](kLayerTools& w) { w.Click(SPoint(150, 30), kShift); }, {1, 2, 3}, {3}, {}, 0},
        {"a Shift click on one of several deselects it alone", {1, 2},
         [](kLayerTools& w) { w.Click(SPoint(20, 30), kShift); }, {2}, {}, {}, 0},
        {"a click on one of several selects it alone", {1, 3}, [](kLayerTools& w) { w.Click(SPoint(20, 30)); }, {1},
         {1}, {}, 0},
        {"a click on empty space clears the selection", {1, 2}, [](kLayerTools& w) { w.Click(SPoint(500, 500)); }, {},
         {}, {}, 0},
        {"a Shift click on empty space keeps it", {1, 2}, [](kLayerTools& w) { w.Click(SPoint(500, 500), kShift); },
         {1, 2}, {}, {}, 0},
        {"a drag moves the member under it as one step", {},
         [](kLayerTools& w) { w.DragFromTo(SPoint(20, 30), SPoint(320, 130)); }, {1}, {1},
         [](kLayer& l) { QuadAt(l, 0).MoveBy(SSize(300, 100)); }, 1},
        {"a drag from one selected member moves the whole selection", {1, 3},
         [](kLayerTools& w) { w.DragFromTo(SPoint(150, 30), SPoint(200, -70)); }, {1, 3}, {},
         [](kLayer& l) {
             QuadAt(l, 0).MoveBy(SSize(50, -100));
             QuadAt(l, 2).MoveBy(SSize(50, -100));
         },
         1},
        {"a Ctrl drag copies the selection, the clones selected where it ends", {1, 2},
         [](kLayerTools& w) { w.DragFromTo(SPoint(20, 30), SPoint(20, 430), kCtrl); }, {4, 5}, {},
         [](kLayer& l) {
             l.AddShape(MovedQuad(kQuad1, SSize(0, 400)), false);
             l.AddShape(MovedQuad(kQuad2, SSize(0, 400)), false);
         },
         2},
        {"a drag from a selected member's grip reshapes it", {1},
         [](kLayerTools& w) { w.DragFromTo(SPoint(42, 48), SPoint(400, 300)); }, {1}, {},
         [](kLayer& l) { QuadAt(l, 0).m_corners[3] = SPoint(400, 300); }, 1},
        {"a grip of a member not selected moves it instead", {},
         [](kLayerTools& w) { w.DragFromTo(SPoint(40, 50), SPoint(400, 300)); }, {1}, {1},
         [](kLayer& l) { QuadAt(l, 0).MoveBy(SSize(360, 250)); }, 1},
        {"a rubber band selects exactly what lies inside it", {3},
         [](kLayerTools& w) { w.DragFromTo(SPoint(-20, -100), SPoint(145, 60)); }, {1, 2}, {}, {}, 0},
        {"a rubber band round nothing clears the selection", {3},
         [](kLayerTools& w) { w.DragFromTo(SPoint(-20, -100), SPoint(-10, 60)); }, {}, {}, {}, 0},
    };

    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Rebuild();
        for (int index : s.before)
            Layer()->Members().SelectById(index);
        const std::vector<BYTE> before = RecordOf(Drawing());

        s.act(*this);
        EXPECT_EQ(Selection(), s.after);
        EXPECT_EQ(ToolQuad::Selects(), s.selects);
        EXPECT_EQ(RecordOf(Drawing()), Expected(s.edit)) << "the record after";
        EXPECT_EQ(Drawing().History().GetCount(), s.steps);
        EXPECT_EQ(Layer()->GetPreview(), nullptr);
        for (const auto& member : Layer()->Members().GetMembers())
            EXPECT_FALSE(member->IsDragging());
        EXPECT_FALSE(m_window.capture);

        const std::vector<BYTE> after = RecordOf(Drawing());
        UndoAll(s.steps);
        EXPECT_EQ(RecordOf(Drawing()), before) << "undone";
        for (int i = 0; i < s.steps; ++i)
            Redo();
        EXPECT_EQ(RecordOf(Drawing()), after) << "redone";
    }
}

// The copies join the layer in the step of the first move and move in the step of the
// release; the originals stay, unselected.
TEST_F(kLayerTools, CtrlDragAddsTheClonesAtTheFirstMoveAndMovesThemAtTheRelease)
{
    SelectIds({1, 2});
    Press(SPoint(20, 30), kCtrl);
    Drag(SPoint(20, 40), kCtrl);
    EXPECT_EQ(Drawing().History().GetCount(), 1);
    EXPECT_EQ(Selection(), (std::vector<DWORD>{4, 5}));
    ASSERT_NE(Member(4), nullptr);
    EXPECT_TRUE(Member(4)->IsDragging());
    EXPECT_TRUE(m_window.capture);
    Drag(SPoint(20, 230), kCtrl);
    Release(SPoint(20, 230), kCtrl);
    EXPECT_EQ(Drawing().History().GetCount(), 2);
    EXPECT_EQ(dynamic_cast<ToolQuad&>(*Member(4)).m_corners[0], SPoint(0, 250));
    EXPECT_EQ(dynamic_cast<ToolQuad&>(*Member(1)).m_corners[0], SPoint(0, 50));
    EXPECT_EQ(Member(4)->GetAttribute("TrackErase"), "");
}

// The drag images are exclusive-or outlines: drawn once when the drag starts, then
// erased and drawn again at each step, and erased when the button comes up.
TEST_F(kLayerTools, DragImagesAreDrawnOnceAndErasedAtEachStep)
{
    SelectIds({1});
    Press(SPoint(20, 30));
    Drag(SPoint(30, 30)); // starts the drag; nothing drawn yet
    Recorder().Clear();
    Drag(SPoint(70, 30));
    Drag(SPoint(120, 30));
    Release(SPoint(120, 30));
    // Each image is the quad's outline of four lines ending at its top right corner,
    // all drawn with the exclusive-or raster operation.
    std::vector<int> ends;
    std::set<int> rops;
    int rop = R2_COPYPEN;
    for (const std::string& line : Lines()) {
        int x = 0, y = 0;
        if (std::sscanf(line.c_str(), "SetROP2(%d)", &rop) == 1)
            continue;
        if (std::sscanf(line.c_str(), "LineTo(%d,%d)", &x, &y) == 2) {
            ends.push_back(x);
            rops.insert(rop);
        }
    }
    ASSERT_EQ(ends.size() % 4, 0u);
    std::vector<int> images;
    for (size_t i = 3; i < ends.size(); i += 4)
        images.push_back(ends[i]);
    EXPECT_EQ(images, (std::vector<int>{40, 40, 90, 90, 140, 140, 140, 140}))
        << "drawn at the first step, then erased and drawn at each step, and erased at the end";
    EXPECT_EQ(rops, (std::set<int>{R2_XORPEN}));
}

TEST_F(kLayerTools, RightClickOpensTheMenuOfWhatIsSelectedOrTheMemberUnderIt)
{
    const auto firstItemOfShownMenu = [this]() -> std::string {
        CMenu* menu = Context().GetPopupMenu();
        if (!menu || !menu->GetSubMenu(0))
            return "none";
        return menu->GetSubMenu(0)->GetMenuString(0);
    };
    Mouse(kMouseEvent::kRightUp, 0, SPoint(500, 500));
    EXPECT_EQ(firstItemOfShownMenu(), "&Draw") << "nothing selected: menu 135";
    EXPECT_EQ(Context().GetPopupPoint(), SPoint(500, 500));
    Context().ClearPopupMenu();

    SelectIds({1, 2});
    Mouse(kMouseEvent::kRightUp, 0, SPoint(500, 500));
    EXPECT_EQ(firstItemOfShownMenu(), "&Undo\tCtrl+Z") << "several selected: menu 136";
    Context().ClearPopupMenu();

    // On a member it becomes the only selection and opens its properties.
    Mouse(kMouseEvent::kRightUp, 0, SPoint(20, 30));
    EXPECT_EQ(Selection(), (std::vector<DWORD>{1}));
    EXPECT_EQ(ToolQuad::Selects(), (std::vector<int>{1}));
    EXPECT_EQ(firstItemOfShownMenu(), "none");
    EXPECT_EQ(m_dialogs.calls.size(), 1u);
}

// With one member selected, a press goes to it, a double click only where it lies, and a
// click on it comes to it on the release; with several selected none of them goes.
TEST_F(kLayerTools, ClicksGoToTheOneSelectedMember)
{
    using Routed = std::vector<std::pair<int, int>>;
    SelectIds({2});
    Mouse(kMouseEvent::kDoubleClick, 0, SPoint(500, 500));
    Mouse(kMouseEvent::kDoubleClick, 0, SPoint(110, 30));
    Click(SPoint(110, 30));
    EXPECT_EQ(ToolQuad::Routed(), (Routed{{2, kMouseEvent::kDoubleClick}, {2, kMouseEvent::kLeftDown},
                                          {2, kMouseEvent::kLeftUp}}));
    EXPECT_EQ(Selection(), (std::vector<DWORD>{2}));
    ToolQuad::Routed().clear();
    SelectIds({1});
    Mouse(kMouseEvent::kDoubleClick, 0, SPoint(20, 30));
    Press(SPoint(20, 30));
    EXPECT_EQ(ToolQuad::Routed(), Routed{});
}

// Every creation tool makes its shape from a press and a drag (or clicks and an end),
// as one undoable step that selects it; settings give the street and stall sizes.
TEST_F(kLayerTools, EachCreationToolCreatesItsShapeAsOneStep)
{
    enum How { kDragged, kClicked };
    const struct
    {
        DWORD id;
        How how;
        const char* figure;
        WORD bar;
        const char* call;
    } tools[] = {
        {32776, kDragged, "olLn", 0, ""},
        {32784, kDragged, "olArc", 0, ""},
        {32785, kClicked, "olPolyArc", 0, ""},
        {32777, kDragged, "cfRect", 7068, ""},
        {32838, kDragged, "cfSq", 7068, ""},
        {32839, kDragged, "cfCirc", 7068, ""},
        {32840, kDragged, "cfEllip", 7068, ""},
        {32841, kClicked, "cfPolyg", 7068, ""},
        {37006, kDragged, "cfMedian", 7094, ""},
        {40021, kDragged, "cfCrossWalk", 7095, ""},
        {32842, kDragged, "cfRect", ToolShapes::kTextBar, "TextBox"},
        {32770, kDragged, "cfRect", ToolShapes::kButtonBar, "Button"},
        // No settings: 2 lanes of 10 ft (24 units a foot) and 4-ft shoulders.
        {32816, kDragged, "olLn", 0, "Street 2 240 1 96"},
        {32817, kDragged, "olArc", 0, "Stripe"},
        {32843, kDragged, "olArc", 0, "Tape"},
        {40027, kDragged, "olLn", 0, "Callout"},
        {40022, kDragged, "olLn", 0, "Parking 204 432"},
    };
    const SPoint a(300, 200), b(600, 420);
    for (const auto& t : tools) {
        SCOPED_TRACE(t.id);
        Rebuild();
        m_tools.calls.clear();
        SelectIds({1});
        const std::vector<BYTE> before = RecordOf(Drawing());

        Tool(t.id);
        ASSERT_NE(Layer()->GetTool(), nullptr);
        EXPECT_TRUE(Selection().empty()) << "a creation tool clears the selection";
        EXPECT_EQ(m_tools.calls, t.call[0] ? std::vector<std::string>{t.call} : std::vector<std::string>{});
        if (t.how == kDragged) {
            DragFromTo(a, b);
        } else {
            for (const SPoint& p : {a, SPoint(600, 200), b, SPoint(300, 420)}) {
                Mouse(kMouseEvent::kMove, 0, p);
                Click(p);
            }
            Mouse(kMouseEvent::kEndCreation, 0, SPoint(300, 420));
        }
        EXPECT_EQ(Layer()->GetTool(), nullptr);
        EXPECT_EQ(Drawing().History().GetCount(), 1);
        ASSERT_EQ(Selection(), (std::vector<DWORD>{4}));
        auto* made = dynamic_cast<FigureShape*>(Member(4));
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->m_figure->GetRuntimeClass()->m_lpszClassName, t.figure);
        EXPECT_EQ(made->PropertyBarId(), t.bar);
        EXPECT_FALSE(made->IsCreating());
        SRect bounds;
        made->GetBounds(bounds);
        EXPECT_TRUE(bounds.Contains(a)) << "the shape starts where the user pressed";
        EXPECT_GT(bounds.Width(), 50);

        const std::vector<BYTE> after = RecordOf(Drawing());
        Undo();
        EXPECT_EQ(RecordOf(Drawing()), Expected({}));
        Redo();
        EXPECT_EQ(RecordOf(Drawing()), after);
    }
}

TEST_F(kLayerTools, DrawnShapesAreTheFiguresBetweenThePointsPressedAndReleased)
{
    Tool(32776);
    DragFromTo(SPoint(300, 200), SPoint(600, 420));
    Tool(32777);
    DragFromTo(SPoint(600, -100), SPoint(300, -400));
    EXPECT_EQ(RecordOf(Drawing()), Expected([](kLayer& l) {
                  l.AddShape(new FigureShape(new olLn(SPoint(300, 200), SPoint(600, 420)), 0), false);
                  l.AddShape(new FigureShape(new cfRect(SRect(300, -100, 600, -400)), 7068), false);
              }));
}

// Abandoned or too small, a tool leaves nothing behind; a second tool replaces the first.
TEST_F(kLayerTools, AbandonedToolsLeaveNothingBehind)
{
    const std::vector<BYTE> before = RecordOf(Drawing());
    Tool(32776);
    Tool(32776);
    ASSERT_NE(Layer()->GetTool(), nullptr);
    Click(SPoint(300, 200)); // a line without length is dropped
    EXPECT_EQ(Layer()->GetTool(), nullptr);

    Tool(32785);
    Click(SPoint(300, 200));
    Mouse(kMouseEvent::kEndCreation, 0, SPoint(300, 200)); // a chain needs two points
    EXPECT_EQ(Layer()->GetTool(), nullptr);

    Tool(32777);
    DragFromTo(SPoint(300, 200), SPoint(320, 220)); // under 10 pixels both ways
    EXPECT_EQ(Layer()->GetTool(), nullptr);
    EXPECT_EQ(RecordOf(Drawing()), before);
    EXPECT_EQ(Drawing().History().GetCount(), 0);
    EXPECT_TRUE(Layer()->Members().Selected().empty());
}

TEST_F(kLayerTools, LassoZoomPostsOneRectangleAndKeepsTheSelection)
{
    SelectIds({2});
    const std::vector<BYTE> before = RecordOf(Drawing());
    Tool(40043);
    int code = 0;
    ASSERT_TRUE(Layer()->GetActiveToolCode(code));
    EXPECT_EQ(code, 94);
    std::string hint;
    EXPECT_EQ(Layer()->GetStatusHint(hint), 1);
    EXPECT_EQ(hint, LoadString(40044));
    DragFromTo(SPoint(-300, 200), SPoint(600, -420));

    ASSERT_EQ(m_window.posted.size(), 1u);
    EXPECT_EQ(m_window.posted[0].message, 0x4CAu);
    EXPECT_EQ(m_window.posted[0].wParam, 0u);
    std::unique_ptr<SRect> zoom(reinterpret_cast<SRect*>(m_window.posted[0].lParam)); // the window's to delete
    EXPECT_EQ(*zoom, SRect(-300, 200, 600, -420));
    EXPECT_EQ(Layer()->GetTool(), nullptr);
    EXPECT_EQ(RecordOf(Drawing()), before);
    EXPECT_EQ(Selection(), (std::vector<DWORD>{2}));

    // A window that refuses the message leaves nothing to leak.
    m_window.acceptMessages = false;
    Tool(40043);
    DragFromTo(SPoint(-300, 200), SPoint(600, -420));
    EXPECT_EQ(m_window.posted.size(), 1u);
}

TEST_F(kLayerTools, HintsNameTheToolInUseOrTheSymbolsProperties)
{
    std::string hint;
    EXPECT_EQ(Layer()->GetStatusHint(hint), 0);
    Tool(32776);
    EXPECT_EQ(Layer()->GetStatusHint(hint), 1);
    EXPECT_EQ(hint, LoadString(68));
    Layer()->ClearTool();
    Layer()->SetName("Symbol");
    EXPECT_EQ(Layer()->GetStatusHint(hint), 1);
    EXPECT_EQ(hint, "Press F6 to edit this symbol's global properties");
    SelectIds({1});
    EXPECT_EQ(Layer()->GetStatusHint(hint), 0);
}

// The line-symbol paint takes the symbol a drawing of a symbol set stands for, drawn
// like connected lines.
TEST_F(kLayerTools, LineSymbolPaintTakesTheSymbolOfTheNamedDrawingOfTheSet)
{
    TempDir dir;
    const std::string path = dir.File("lines.qvds");
    {
        CCorvaneDoc document{ModuleEnvironment()};
        auto* drawing = new kDrawing("Guard Rail", kUsScale, ModuleEnvironment());
        drawing->AddLayerByName("Symbol")->AddShape(new FigureShape(new olLn(SPoint(0, 0), SPoint(100, 0)), 0), false);
        document.GetWrkBk()->AddDrawing(drawing);
        ASSERT_TRUE(document.SaveToPath(path));
    }
    SelectIds({1});
    Tool(40049, path + "\\Guard Rail");
    auto* tool = dynamic_cast<FigureShape*>(Layer()->GetTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(m_tools.calls, std::vector<std::string>{"LineFigure"});
    EXPECT_STREQ(tool->m_figure->GetRuntimeClass()->m_lpszClassName, "olPolyArc");
    EXPECT_EQ(tool->GetAttribute("Source"), "lines.qvds\\Guard Rail");
    EXPECT_TRUE(Selection().empty());

    // A drawing the set does not hold changes nothing.
    Layer()->ClearTool();
    SelectIds({1});
    Tool(40049, path + "\\Kerb");
    EXPECT_EQ(Layer()->GetTool(), nullptr);
    EXPECT_EQ(Selection(), (std::vector<DWORD>{1}));
}

// The dimension line is the symbol of the drawing "Dimension Line" in the streets set of
// the system folder.
TEST_F(kLayerTools, DimensionLineIsTheSymbolOfTheStreetsSet)
{
    TempDir dir;
    ASSERT_TRUE(m_world.Store().Profile().WriteString("Symbolics", "sysfldr", dir.Path().c_str()));
    {
        CCorvaneDoc document{ModuleEnvironment()};
        auto* drawing = new kDrawing("Dimension Line", kUsScale, ModuleEnvironment());
        drawing->AddLayerByName("Symbol")->AddShape(new FigureShape(new cfRect(SRect(0, 10, 100, 0)), 7068), false);
        document.GetWrkBk()->AddDrawing(drawing);
        ASSERT_TRUE(document.SaveToPath(dir.File("streets.qvds")));
    }
    SelectIds({1});
    Tool(32844);
    auto* tool = dynamic_cast<FigureShape*>(Layer()->GetTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_STREQ(tool->m_figure->GetRuntimeClass()->m_lpszClassName, "cfRect");
    EXPECT_EQ(tool->GetAttribute("Source"), "streets.qvds\\Dimension Line");
    EXPECT_TRUE(m_tools.calls.empty()) << "only the line-symbol paint changes the figure";
    EXPECT_TRUE(Selection().empty());
}

// A tool that cannot be made (no shape services installed) changes nothing.
TEST_F(kLayerTools, AToolThatCannotBeMadeLeavesTheStateAsItWas)
{
    ScopedService<kToolShapeServices> bare(Drawing().Environment(), nullptr);
    SelectIds({1});
    Tool(32776);
    kShape* line = Layer()->GetTool();
    Tool(32842);
    EXPECT_EQ(Layer()->GetTool(), line);
    Layer()->ClearTool();
    SelectIds({1});
    Tool(32844); // no streets symbol set in the system folder
    Tool(40049, "no backslash");
    EXPECT_EQ(Layer()->GetTool(), nullptr);
    EXPECT_EQ(Selection(), (std::vector<DWORD>{1}));
}

// What the exclusive-or trackers leave in a raster back buffer: a tracker drawn twice
// leaves the pixels as they were, so a drag or a rubber band ends on the buffer it began
// on, and the window's redraw around scrolling (code 2) takes the image away and puts it
// back.
TEST_F(kLayerTools, ExclusiveOrTrackersDrawnTwiceLeaveTheRasterBufferUnchanged)
{
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    CDC raster;
    ASSERT_TRUE(raster.CreateImageDC(&image, 96));
    Sdc sdc(&raster, kUsScale, Drawing().Environment().Settings());
    sdc.SetZoom(1.0, RECT{0, 0, 400, 400}, SPoint(0, 0));
    kIntContext context(ModuleEnvironment(), &m_window, &sdc);
    context.SetDrawing(&Drawing());
    m_pEvents = &context;
    const QImage blank = image.copy();

    // A drag of a member: its outline follows the pointer.
    Press(SPoint(20, 30));
    Drag(SPoint(30, 30));
    Drag(SPoint(70, 30));
    Drag(SPoint(120, 60));
    EXPECT_NE(image, blank) << "one drag image shows";
    Drawing().DrawToolPreview(context, 2);
    EXPECT_EQ(image, blank) << "drawn again, it is gone";
    Drawing().DrawToolPreview(context, 2);
    EXPECT_NE(image, blank);
    Release(SPoint(120, 60));
    EXPECT_EQ(image, blank) << "the release takes the last image away";

    // A rubber band from empty space.
    Press(SPoint(-300, -300));
    Drag(SPoint(-250, -200));
    Drag(SPoint(-150, -100));
    EXPECT_NE(image, blank);
    Drawing().DrawToolPreview(context, 2);
    EXPECT_EQ(image, blank);
    Drawing().DrawToolPreview(context, 2);
    Release(SPoint(-150, -100));
    EXPECT_EQ(image, blank);

    // A shape under creation.
    Tool(32777);
    Press(SPoint(200, -300));
    Drag(SPoint(250, -200));
    Drag(SPoint(350, -100));
    EXPECT_NE(image, blank);
    Drawing().DrawToolPreview(context, 2);
    EXPECT_EQ(image, blank);
    Drawing().DrawToolPreview(context, 2);
    Release(SPoint(350, -100));
    EXPECT_EQ(image, blank);
    EXPECT_EQ(Drawing().History().GetCount(), 2) << "the move and the new rectangle";
}

} // namespace
