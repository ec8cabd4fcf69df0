#include "IntersectionTestSupport.h"
#include "common/application/kEnvironment.h"

#include "MenuOutline.h"
#include "common/application/kTemplateLists.h"
#include "common/context/kKeyEvent.h"
#include "common/context/kMouseEvent.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/streets/kFrStrp.h"
#include "common/streets/kStrtLayer.h"
#include "common/application/CommandIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One street of two lanes of 120 with shoulders of 48 along the x axis from (0, 0) to
// (1000, 0), selected in the "Streets" layer of a drawing; every input goes through the
// drawing as the editor sends it. Its components in order: S1 H S2 L S3 L S4 H S5
// (ids 1 to 9), the first edge stripe at y = 168.
class kStrtCommandsTest : public StreetsDrawingTest
{
protected:
    void SetUp() override
    {
        StreetsDrawingTest::SetUp();
        m_streetId = m_layer->AddShape(StraightStreet(m_settings.Store(), 2, 120, 1, 48).release(), true);
        // A street drawn with the tool takes the layer's style at its first step; this
        // one takes it here, so that every step below starts from a street as drawn.
        Verb("SUPPRESSSTRIPES", 5, 1);
        m_drawing->History().Clear();
    }
    kStrt& Street()
    {
        kShape* member = nullptr;
        m_layer->Members().FindById(m_streetId, member);
        return dynamic_cast<kStrt&>(*member);
    }
    kIndexPath Path() const { return {DWORD(m_layer->GetId()), DWORD(m_streetId)}; }
    // The input runs; when a step was kept, its name, its rebuild and undo and redo are
    // checked against the bytes before and after it. The number of new steps.
    int Run(const std::function<void()>& input, const std::string& step, int rebuilds)
    {
        const kCmdGroup* newest = NewestStep();
        const Bytes before = State();
        input();
        // A new step stands first in the history (undone steps make way for it).
        const int added = NewestStep() != newest && m_drawing->History().GetPosition() == 0 ? 1 : 0;
        if (added != 1)
            return added;
        EXPECT_EQ(UndoText(), "Undo " + step);
        EXPECT_EQ(NewestStep()->GetRecalcCount(), rebuilds);
        const Bytes after = State();
        Undo();
        EXPECT_EQ(State(), before);
        Redo();
        EXPECT_EQ(State(), after);
        return added;
    }
    void Verb(const std::string& verb, int a = 0, int b = 0, const std::string& argument2 = {})
    {
        kCmdRecord record(m_context.get(), verb);
        record.m_nValue1 = a;
        record.m_nValue2 = b;
        record.m_strArg2 = argument2;
        m_drawing->ExecuteOnPath(record, Path());
    }
    void Drop(const std::string& message, const std::string& argument, const SPoint& point,
              const std::string& argument2 = {})
    {
        kToolMsgRecord record(m_context.get(), kToolMsgRecord::kDrop, point);
        record.m_strMessage = message;
        record.m_strArgs[0] = argument;
        record.m_strArgs[1] = argument2;
        m_drawing->OnToolMessage(record);
    }
    void Key(UINT code)
    {
        kKeyEvent event(m_context.get(), kKeyEvent::kKeyDown, code, 1, 0);
        m_drawing->OnKey(event);
    }
    void Mouse(int code, const SPoint& point)
    {
        kMouseEvent event(m_context.get(), code, 0, point, point);
        m_drawing->OnMouseEvent(event);
    }
    // What the layer shows while the tool is dragged over the point.
    std::unique_ptr<kShape> DragOver(const std::string& message, const std::string& argument, const SPoint& point)
    {
        kToolMsgRecord record(m_context.get(), kToolMsgRecord::kDragOver, point);
        record.m_strMessage = message;
        record.m_strArgs[0] = argument;
        record.m_strArgs[1] = "Main St";
        m_drawing->OnToolMessage(record);
        std::unique_ptr<CObject> feedback(record.TakeFeedback());
        auto* shape = dynamic_cast<kShape*>(feedback.get());
        if (shape)
            feedback.release();
        return std::unique_ptr<kShape>(shape);
    }
    static SRect BoundsOf(const kShape& shape)
    {
        SRect bounds;
        shape.GetBounds(bounds);
        return bounds;
    }
    int m_streetId = 0;
};

// The pattern types a stripe preview shows, the hidden segments left out.
std::vector<int> VisibleTypes(const olStrp& stripe)
{
    std::vector<int> types;
    for (int type : Types(stripe.Patterns())) {
        if (type != kStrpPtrn::kInvisible)
            types.push_back(type);
    }
    return types;
}

// The bars' verbs: what each changes, its step and whether the streets are rebuilt.
TEST_F(kStrtCommandsTest, VerbsAsSteps)
{
    struct Case {
        const char* verb;
        int a, b;
        const char* argument2;
        const char* step; // null: no step at all
        int rebuilds;
        const char* kinds;
    };
    const Case cases[] = {
        {"ADDLANE", 0, 0, "", "Add Lane", 1, "S1 H S1 L S2 L S2 L S1 H S1"},
        {"REMOVELANE", 0, 0, "", "Remove Lane", 1, "S1 H S1 L S1 H S1"},
        {"REMOVEREGION", 4, 0, "", "Remove Lane", 1, "S1 H S1 L S1 H S1"},
        {"REMOVEREGION", 999, 0, "", "Remove Region", 1, "S1 H S1 L S2 L S1 H S1"},
        {"SETNAME", 0, 0, "Main St", "Set Name", 0, "S1 H S1 L S2 L S1 H S1 N"},
        {"SETLANEWIDTH", 0, 0, "", nullptr, 0, "S1 H S1 L S2 L S1 H S1"},
        {"SETLANEWIDTH", 144, 0, "", "Set Lane Width", 1, "S1 H S1 L S2 L S1 H S1"},
        {"SETREGIONWIDTH", 2, 60, "", "Set Shoulder Width", 1, "S1 H S1 L S2 L S1 H S1"},
        {"SETREGIONWIDTH", 4, 0, "", nullptr, 0, "S1 H S1 L S2 L S1 H S1"},
        {"SETDIVIDER", 2, 0, "", "Set Divider", 1, "S1 H S1 L S5 D2 S4 L S1 H S1"},
        {"SETDIVIDER", 0, 0, "", "Remove Divider", 1, "S1 H S1 L S2 L S1 H S1"},
        {"SUPPRESSSTRIPES", 5, 1, "", "Hide Stripes", 1, "S1 H S1 L S2 L S1 H S1"},
        {"SUPPRESSSTRIPES", 5, 0, "", "Show Stripes", 1, "S1 H S1 L S2 L S1 H S1"},
        {"SUPPRESSSTRIPES", 0, 1, "", nullptr, 0, "S1 H S1 L S2 L S1 H S1"},
        {"NOSUCHVERB", 1, 1, "", nullptr, 0, "S1 H S1 L S2 L S1 H S1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.verb) + " " + std::to_string(c.a));
        const int steps = Run([&] { Verb(c.verb, c.a, c.b, c.argument2); }, c.step ? c.step : "", c.rebuilds);
        EXPECT_EQ(steps, c.step ? 1 : 0);
        EXPECT_EQ(Kinds(Street().Components()), c.kinds);
        if (!c.step)
            continue;
        Undo();
        EXPECT_EQ(Kinds(Street().Components()), "S1 H S1 L S2 L S1 H S1");
    }
    // The widths themselves.
    Verb("SETLANEWIDTH", 144);
    std::vector<kSCLane*> lanes;
    Street().Components().CollectLanes(lanes);
    for (const kSCLane* lane : lanes)
        EXPECT_EQ(lane->GetWidth(), 144);
    EXPECT_EQ(NewestStep()->GetCommandCount() +
                  NewestStep()->GetRecalcCount(),
              2);
    Verb("SETNAME", 0, 0, "Elm");
    EXPECT_EQ(Street().GetStreetName(), "Elm");
    Verb("SETTEXT", 0, 0, "Oak");
    EXPECT_EQ(Street().GetStreetName(), "Oak");
}

// Palette tools dropped on the street.
TEST_F(kStrtCommandsTest, ToolMessagesAsSteps)
{
    const double twice = 2.0 * m_context->PickTolerance();
    // The point above the middle stripe exactly 2t from it, as the street measures.
    double measured = 0.0;
    Street().Components().NearestStripe(SPoint(500, int(twice)), measured);
    const int atTwice = int(twice + (twice - measured));
    Street().Components().NearestStripe(SPoint(500, atTwice), measured);
    ASSERT_DOUBLE_EQ(measured, twice);
    struct Case {
        const char* message;
        const char* argument;
        SPoint point;
        const char* step;
        int rebuilds;
        const char* kinds;
    };
    const Case cases[] = {
        {"ADDDIVIDER", "FOO", SPoint(500, 0), "Add Divider", 1, "S1 H S1 L S1 D1 S1 L S1 H S1"},
        {"ADDDIVIDER", "PAINTED", SPoint(500, 0), "Add Divider", 1, "S1 H S1 L S3 D3 S3 L S1 H S1"},
        {"ADDLANE", "", SPoint(500, 10), "Add Lane", 1, "S1 H S1 L S2 L S2 L S1 H S1"},
        {"ADDLANE", "BIKE", SPoint(500, 100), "Add Bike Lane", 1, "S1 H S1 B S1 L S2 L S1 H S1"},
        {"REMOVE", "", SPoint(500, 60), "Remove Lane", 1, "S1 H S1 L S1 H S1"},
        {"SETPATTERN", "DASH", SPoint(500, atTwice), "Set Stripe Pattern", 0, "S1 H S1 L S2 L S1 H S1"},
        {"SETTEXT", "STREET", SPoint(300, 30), "Set Name", 0, "S1 H S1 L S2 L S1 H S1 N"},
        {"SETPROFILE", "ARC", SPoint(300, 30), "Set Profile", 1, "S1 H S1 L S2 L S1 H S1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " " + c.argument);
        EXPECT_EQ(Run([&] { Drop(c.message, c.argument, c.point, "Main St"); }, c.step, c.rebuilds), 1);
        EXPECT_EQ(Kinds(Street().Components()), c.kinds);
        Undo();
    }
    // The drop at 2t set the middle stripe's pattern.
    Drop("SETPATTERN", "SINGLESOLID", SPoint(500, atTwice));
    EXPECT_EQ(Kinds(Street().Components()), "S1 H S1 L S1 L S1 H S1");
}

// The menu, the mouse and the keys.
TEST_F(kStrtCommandsTest, MenuMouseAndKeys)
{
    // Right button without a selected component: the street's menu.
    Mouse(kMouseEvent::kRightUp, SPoint(500, 60));
    ASSERT_NE(m_context->GetPopupMenu(), nullptr);
    EXPECT_EQ(MenuOutline(*m_context->GetPopupMenu()), MenuResourceOutline(5110));
    EXPECT_NE(MenuResourceOutline(5110).find("32790 &Triple Arc"), std::string::npos);

    // Properties: the line page, and the interior page when the street has a fill.
    m_dialogs.replies.push_back({IDCANCEL, {}, {}});
    Menu(32774);
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_EQ(m_dialogs.calls[0].title, "Shape Properties");
    COLORREF fill = 0;
    EXPECT_EQ(m_dialogs.calls[0].pages.size(), Street().GetStyle().GetFillColor(fill) ? 2u : 1u);

    // A profile from the menu, a rotation from the shape's commands: both rebuild.
    EXPECT_EQ(Run([&] { Menu(kCmdIdProfileArc); }, "Set Profile", 1), 1);
    EXPECT_FALSE(Street().Centreline().IsStraight());
    EXPECT_EQ(Run([&] { Menu(35787); }, "Rotate Shape", 1), 1);
    Undo();
    Undo();
    EXPECT_TRUE(Street().Centreline().IsStraight());

    // F5: the next name of the "Street" list; after the last the first.
    kTemplateLists lists{kEnvironment::Module().Settings()};
    lists.SetNotifyNames("Class=Street;Name1=First Ave;Name2=Last Ave");
    m_context->SetTemplateLists(&lists);
    Verb("SETNAME", 0, 0, "Last Ave");
    EXPECT_EQ(Run([&] { Key(0x74); }, "Set Name", 0), 1);
    EXPECT_EQ(Street().GetStreetName(), "First Ave");

    // On the selected street a release picks a component: a lane, then a stripe under the
    // point.
    m_layer->ClearSelection(*m_context);
    m_layer->Members().SelectById(m_streetId);
    Mouse(kMouseEvent::kLeftUp, SPoint(800, 60));
    ASSERT_NE(Street().GetSelectedComponent(), nullptr);
    EXPECT_NE(dynamic_cast<kSCLane*>(Street().GetSelectedComponent()), nullptr);
    Mouse(kMouseEvent::kLeftUp, SPoint(800, 0));
    EXPECT_NE(dynamic_cast<kSCStrp*>(Street().GetSelectedComponent()), nullptr);
    // Delete on the selected stripe hides it, without a rebuild.
    EXPECT_EQ(Run([&] { Key(0x2E); }, "Set Stripe Pattern", 0), 1);
    // The right button with a selected component goes through the selection rules (the
    // street and its stripe selected again: the steps' undo left nothing selected).
    m_layer->ClearSelection(*m_context);
    m_layer->Members().SelectById(m_streetId);
    Street().Components().SelectById(5);
    ASSERT_NE(Street().GetSelectedComponent(), nullptr);
    m_context->ClearPopupMenu();
    Mouse(kMouseEvent::kRightUp, SPoint(500, 500));
    EXPECT_EQ(m_context->GetPopupMenu(), nullptr);
    EXPECT_EQ(Street().GetSelectedComponent(), nullptr);

    std::string text;
    EXPECT_TRUE(Street().OnUpdateCommand(32860, text));
    EXPECT_EQ(text, "Set Lane Width");
    EXPECT_FALSE(Street().OnUpdateCommand(32865, text));
}

// While a tool is dragged over the street, the layer shows where its drop would work:
// both edges for the whole-street tools, the stripe a lane, shoulder or divider goes
// beside (drawn solid), the centre line of the band a removal takes.
TEST_F(kStrtCommandsTest, ToolPreviewsLieWhereTheDropWorks)
{
    const double t = m_context->PickTolerance();
    ASSERT_GT(t, 0.0);
    const int stripeWidth = RoundToInt(1.5 * t);
    const int bandWidth = RoundToInt(2.0 * t);
    ASSERT_LT(bandWidth, 48); // narrower than every band of the street
    enum Look { kNone, kEdges, kStripe, kBand };
    struct Case {
        const char* message;
        const char* argument;
        SPoint point;
        Look look;
        int y; // the line a stripe or band preview runs along
    };
    const Case cases[] = {
        {"SETPROFILE", "ARC", SPoint(500, 30), kEdges, 0},
        {"SETPROFILE", "NOSUCHPROFILE", SPoint(500, 30), kEdges, 0},
        {"ADDSHOULDER", "BOTH", SPoint(500, -100), kEdges, 0},
        {"SETTEXT", "STREET", SPoint(500, 30), kEdges, 0},
        {"SETTEXT", "VEHICLE", SPoint(500, 30), kNone, 0},
        // The dashed middle stripe, between two lanes; beside a shoulder the stripe of the
        // lane, never the edge.
        {"ADDLANE", "", SPoint(500, 10), kStripe, 0},
        {"ADDLANE", "BIKE", SPoint(500, 150), kStripe, 120},
        {"ADDSHOULDER", "", SPoint(500, -100), kStripe, -168},
        {"ADDSHOULDER", "", SPoint(500, 100), kStripe, 168},
        // Without a divider: the stripe after the middle lane.
        {"ADDDIVIDER", "PAINTED", SPoint(500, 100), kStripe, 0},
        {"REMOVE", "", SPoint(500, 60), kBand, 60},
        {"REMOVE", "", SPoint(500, -150), kBand, -144},
        {"NOSUCHTOOL", "", SPoint(500, 30), kNone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " " + c.argument);
        std::unique_ptr<kShape> preview = DragOver(c.message, c.argument, c.point);
        if (c.look == kNone) {
            EXPECT_EQ(preview, nullptr);
            continue;
        }
        ASSERT_NE(preview, nullptr);
        const SRect bounds = BoundsOf(*preview);
        auto* stripe = dynamic_cast<kSCStrp*>(preview.get());
        EXPECT_EQ(stripe != nullptr, c.look == kStripe);
        EXPECT_EQ(preview->IsSymbol(), c.look == kEdges);
        if (c.look == kEdges) {
            // Both edge lines, end to end, and nothing beyond their pens.
            EXPECT_EQ(preview->GetStyle().GetRawLineWidth(), stripeWidth);
            EXPECT_GE(bounds.top, 168);
            EXPECT_LE(bounds.top, 168 + stripeWidth);
            EXPECT_LE(bounds.bottom, -168);
            EXPECT_GE(bounds.bottom, -168 - stripeWidth);
            EXPECT_LE(bounds.left, 0);
            EXPECT_GE(bounds.right, 1000);
            EXPECT_EQ(preview->Distance(SPoint(500, 168)), 0.0);
            EXPECT_EQ(preview->Distance(SPoint(500, -168)), 0.0);
            EXPECT_GT(preview->Distance(SPoint(100, 0)), 90.0);
            continue;
        }
        // One line along the street at y.
        EXPECT_EQ(preview->Distance(SPoint(0, c.y)), 0.0);
        EXPECT_EQ(preview->Distance(SPoint(1000, c.y)), 0.0);
        EXPECT_NEAR((bounds.top + bounds.bottom) / 2.0, c.y, 1.0);
        EXPECT_LE(bounds.top - bounds.bottom, 2 * bandWidth);
        if (stripe) {
            EXPECT_EQ(stripe->Stripe().GetStart(), SPoint(0, c.y));
            EXPECT_EQ(stripe->Stripe().GetEnd(), SPoint(1000, c.y));
            EXPECT_EQ(Types(stripe->Stripe().Patterns()), std::vector<int>{kStrpPtrn::kSingleSolid});
            EXPECT_EQ(preview->GetStyle().GetRawLineWidth(), stripeWidth);
        } else {
            EXPECT_EQ(preview->GetStyle().GetRawLineWidth(), bandWidth);
        }
    }
    // The street itself is left as it was: the dashed middle stripe stays dashed.
    EXPECT_EQ(Kinds(Street().Components()), "S1 H S1 L S2 L S1 H S1");

    // The name tool adds a label box 20 x 4 units of 2t centred on the point, where the
    // profile tool shows the edges alone.
    const SPoint corner(980, 150);
    const SRect edges = BoundsOf(*DragOver("SETPROFILE", "LINE", corner));
    const SRect named = BoundsOf(*DragOver("SETTEXT", "STREET", corner));
    EXPECT_EQ(named.bottom, edges.bottom);
    EXPECT_EQ(named.left, edges.left);
    EXPECT_NEAR(named.right, corner.x + 10 * bandWidth, 1.0);
    EXPECT_NEAR(named.top, corner.y + 2 * bandWidth, 1.0);
}

// The pattern tool's preview is the nearest stripe's own, within 2t only (the drop itself
// still takes a stripe at exactly 2t); a divider there is shows its centre line; a band
// narrower than the highlight is highlighted at its own width.
TEST_F(kStrtCommandsTest, ToolPreviewsOfPatternsDividersAndNarrowBands)
{
    const double t = m_context->PickTolerance();
    const int twice = RoundToInt(2.0 * t);
    double measured = 0.0;
    Street().Components().NearestStripe(SPoint(500, twice), measured);
    const int atTwice = int(2.0 * t + (2.0 * t - measured));
    Street().Components().NearestStripe(SPoint(500, atTwice), measured);
    ASSERT_DOUBLE_EQ(measured, 2.0 * t);
    EXPECT_EQ(DragOver("SETPATTERN", "DASH", SPoint(500, atTwice)), nullptr);
    const struct {
        const char* pattern;
        int shown;
    } patterns[] = {{"DOUBLESOLID", kStrpPtrn::kDoubleSolid}, {"INVISIBLE", kStrpPtrn::kSingleSolid}};
    for (const auto& p : patterns) {
        SCOPED_TRACE(p.pattern);
        std::unique_ptr<kShape> preview = DragOver("SETPATTERN", p.pattern, SPoint(500, atTwice - 1));
        auto* free = dynamic_cast<kFrStrp*>(preview.get());
        ASSERT_NE(free, nullptr);
        EXPECT_EQ(free->Stripe().GetStart(), SPoint(0, 0));
        EXPECT_EQ(free->Stripe().GetEnd(), SPoint(1000, 0));
        EXPECT_EQ(VisibleTypes(free->Stripe()), std::vector<int>{p.shown});
        EXPECT_EQ(preview->GetStyle().GetRawLineWidth(), RoundToInt(1.5 * t));
    }

    Verb("SETDIVIDER", kSCDiv::kPainted);
    kSCDiv* divider = nullptr;
    ASSERT_TRUE(Street().Components().FindDivider(divider));
    const SPoint start = divider->CentreLine().GetStart();
    std::unique_ptr<kShape> line = DragOver("ADDDIVIDER", "", SPoint(500, 30));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(dynamic_cast<kSCStrp*>(line.get()), nullptr);
    EXPECT_EQ(line->Distance(start), 0.0);
    EXPECT_EQ(line->Distance(divider->CentreLine().GetEnd()), 0.0);
    EXPECT_EQ(line->GetStyle().GetRawLineWidth(), twice);

    // The first shoulder narrowed below 2t.
    const int narrow = twice / 2;
    Verb("SETREGIONWIDTH", 2, narrow);
    kStComp* shoulder = nullptr;
    ASSERT_TRUE(Street().Components().FindComponentById(2, shoulder));
    ASSERT_EQ(shoulder->GetWidth(), narrow);
    const SPoint middle = static_cast<kSCRgn*>(shoulder)->CentreLine().GetStart();
    std::unique_ptr<kShape> band = DragOver("REMOVE", "", SPoint(500, middle.y));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->Distance(middle), 0.0);
    EXPECT_EQ(band->GetStyle().GetRawLineWidth(), narrow);
}

// A street without components (as read from a damaged file, before its layout) has no
// edges, stripes or bands to show: no tool makes a preview.
TEST_F(kStrtCommandsTest, ToolPreviewsOfAStreetWithoutComponentsAreNone)
{
    kStrt bare;
    ASSERT_TRUE(bare.Components().GetMembers().empty());
    for (const char* message : {"SETPROFILE", "SETTEXT", "ADDSHOULDER", "SETPATTERN", "ADDLANE", "ADDDIVIDER",
                                "REMOVE"}) {
        for (const char* argument : {"", "STREET", "BOTH"}) {
            SCOPED_TRACE(std::string(message) + " " + argument);
            kToolMsgRecord record(m_context.get(), kToolMsgRecord::kDragOver, SPoint(50, 50));
            record.m_strMessage = message;
            record.m_strArgs[0] = argument;
            EXPECT_EQ(std::unique_ptr<kShape>(bare.QueryToolMessage(record)), nullptr);
        }
    }
}

// A name given from the bar stands half a lane off the centre line, in the lane beside the
// centre stripe, and meets none of the street's stripes.
TEST_F(kStrtCommandsTest, ANameFromTheBarStandsBetweenStripes)
{
    Verb("SETNAME", 0, 0, "Main Street");
    kSCName* label = Street().Components().FindName();
    ASSERT_NE(label, nullptr);
    EXPECT_DOUBLE_EQ(label->AcrossOffset(), 60.0);
    // Drawn once, the box fits the text.
    m_drawing->Draw(sdc());
    const SRect box = label->Box().GetBounds();
    ASSERT_GT(box.Width(), 0);
    ASSERT_GT(box.top - box.bottom, 0);
    std::vector<kSCStrp*> stripes;
    Street().Components().CollectStripes(stripes);
    ASSERT_EQ(stripes.size(), 5u);
    for (const kSCStrp* stripe : stripes) {
        const int y = stripe->Stripe().GetProfile().GetStart().y;
        EXPECT_TRUE(y > box.top || y < box.bottom) << "a stripe at " << y;
    }
    EXPECT_GT(box.bottom, 0);
    EXPECT_LT(box.top, 120);
}

} // namespace
