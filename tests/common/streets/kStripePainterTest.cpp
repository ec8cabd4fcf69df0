#include "IntersectionTestSupport.h"

#include "common/context/kMouseEvent.h"
#include "common/figures/olArc.h"
#include "common/streets/kFrStrp.h"
#include "common/streets/kSCStrp.h"
#include "common/streets/kStripePainter.h"
#include "common/streets/kStrtLayer.h"
#include "platform/services/StringTable.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The streets layer holds a street along the x axis from (-1200, 0) to (1200, 0) (two
// lanes of 240, no shoulders: stripes at y = 240, 0 and -240) and a free stripe from
// (-1200, 1000) to (1200, 1000). At zoom 1 the pick tolerance is 15 units, so the painter
// finds stripes within 30 units.
class kStripePainterTest : public StreetsDrawingTest
{
protected:
    static constexpr double kReach = 30.0;
    static constexpr UINT kEraser = 40026;
    static constexpr UINT kDash = 40031;
    static constexpr UINT kDouble = 40032;
    static constexpr UINT kDashAndSolid = 40034;

    void SetUp() override
    {
        StreetsDrawingTest::SetUp();
        AddStripes();
    }
    // The street and the free stripe, added to the layer.
    void AddStripes()
    {
        m_street = new kStrt(SPoint(-1200, 0), SPoint(1200, 0), kFigureScale, m_settings.Store(), 2, 240, 0, 0);
        m_layer->AddShape(m_street, false);
        m_free = new kFrStrp(new olArc(SPoint(-1200, 1000), SPoint(1200, 1000), olArc::kStraight, SPoint(0, 0)));
        m_layer->AddShape(m_free, false);
        double distance = 0;
        m_centre = m_street->Components().NearestStripe(SPoint(0, 0), distance);
        ASSERT_NE(m_centre, nullptr);
        ASSERT_EQ(distance, 0.0);
    }
    // Every member of the layer goes, then the stripes come again.
    void ResetStripes()
    {
        std::vector<int> ids;
        for (const auto& member : m_layer->Members().GetMembers())
            ids.push_back(member->GetId());
        int position = 0;
        for (int id : ids)
            delete m_layer->RemoveShape(id, position);
        AddStripes();
    }

    const kStripePainter& Painter() const { return m_layer->Painter(); }
    void Mouse(int code, const SPoint& point)
    {
        const UINT flags = code == kMouseEvent::kLeftDown || code == kMouseEvent::kMove ? UINT(kMouseEvent::kLeftButtonFlag) : 0u;
        kMouseEvent event(m_context.get(), code, flags, point, point);
        m_drawing->OnMouseEvent(event);
    }
    // A whole stroke: press, drag to the middle, release.
    void Stroke(const SPoint& from, const SPoint& to)
    {
        Mouse(kMouseEvent::kMove, from);
        Mouse(kMouseEvent::kLeftDown, from);
        Mouse(kMouseEvent::kMove, SPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        Mouse(kMouseEvent::kLeftUp, to);
    }
    int Steps() { return m_drawing->History().GetCount(); }
    kIndexPath CentrePath() const
    {
        return {DWORD(m_layer->GetId()), DWORD(m_street->GetId()), DWORD(m_centre->GetId())};
    }
    kIndexPath FreePath() const { return {DWORD(m_layer->GetId()), DWORD(m_free->GetId())}; }
    // The type of the segment holding the fraction of the stripe's length.
    static int TypeAt(const kSPArray& segments, double fraction)
    {
        int type = -1;
        for (int i = 0; i < segments.GetSize(); ++i) {
            if (segments[i].start <= fraction)
                type = segments[i].type;
        }
        return type;
    }
    std::string RequestedCursor() const { return CursorName(m_context->GetRequestedCursor()); }

    kStrt* m_street = nullptr;
    kFrStrp* m_free = nullptr;
    kSCStrp* m_centre = nullptr;
};

// Each pattern command clears the selection and arms the painter with its type and
// cursor; the commands answer disabled while it is active.
TEST_F(kStripePainterTest, PatternCommandsArmThePainter)
{
    const struct
    {
        UINT command;
        int type;
        const char* cursor;
    } cases[] = {
        {40026, 0, "PTRNINVISIBLE"}, {40030, 0, "PTRNINVISIBLE"},   {40029, 1, "PTRNSINGLESOLID"},
        {40031, 2, "PTRNDASH"},      {40032, 3, "PTRNDOUBLESOLID"}, {40034, 4, "PTRNDASHSOLID"},
        {40033, 5, "PTRNSOLIDDASH"}, {40035, 6, "PTRNCIRCLE"},      {40038, 8, "PTRNDOUBLEDASH"},
    };
    const UINT enabledWhileIdle[] = {40026, 40029, 40030, 40031, 40032, 40033, 40034, 40035};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        std::string text;
        for (UINT id : enabledWhileIdle)
            EXPECT_TRUE(m_drawing->OnUpdateCommand(id, text)) << id;
        m_layer->Members().SelectById(m_street->GetId());
        m_context->ResetCursor();
        Menu(c.command);
        EXPECT_EQ(Painter().State(), kStripePainter::kArmed);
        EXPECT_EQ(Painter().PatternType(), c.type);
        EXPECT_TRUE(m_layer->Members().Selected().empty());
        EXPECT_EQ(RequestedCursor(), c.cursor);
        EXPECT_EQ(m_context->GetCursorPriority(), kStripePainter::kCursorPriority);
        HCURSOR cursor = nullptr;
        ASSERT_TRUE(m_drawing->GetStripePainterCursor(cursor));
        EXPECT_EQ(CursorName(cursor), c.cursor);
        for (UINT id : enabledWhileIdle)
            EXPECT_FALSE(m_drawing->OnUpdateCommand(id, text)) << id;
        // A press away from every stripe ends the painter.
        Mouse(kMouseEvent::kLeftDown, SPoint(0, 600));
        Mouse(kMouseEvent::kLeftUp, SPoint(0, 600));
        EXPECT_EQ(Painter().State(), kStripePainter::kIdle);
        EXPECT_FALSE(m_drawing->GetStripePainterCursor(cursor));
    }
    EXPECT_EQ(Steps(), 0);
    // The types the palette's stripe commands do not name keep the plain cursor.
    EXPECT_STREQ(kStripePainter::CursorName(7), "PTRNSINGLESOLID");
    EXPECT_STREQ(kStripePainter::CursorName(1), "PTRNSINGLESOLID");
}

// The states the mouse leads the painter through, one row an event.
TEST_F(kStripePainterTest, MouseEventsDriveTheStates)
{
    struct Row
    {
        const char* what;
        int code;
        SPoint point;
        int state;
        std::optional<SPoint> tick; // the tick's midpoint, or no tick
    };
    const Row rows[] = {
        {"move far from the stripes", kMouseEvent::kMove, SPoint(-500, 120), kStripePainter::kArmed, std::nullopt},
        {"move near the centre stripe", kMouseEvent::kMove, SPoint(-500, 10), kStripePainter::kHovering,
         SPoint(-500, 0)},
        {"the tick follows", kMouseEvent::kMove, SPoint(-400, -12), kStripePainter::kHovering, SPoint(-400, 0)},
        {"beyond the reach", kMouseEvent::kMove, SPoint(-400, 45), kStripePainter::kArmed, std::nullopt},
        {"a double click does nothing", kMouseEvent::kDoubleClick, SPoint(-400, 5), kStripePainter::kArmed,
         std::nullopt},
        {"back on the stripe", kMouseEvent::kMove, SPoint(-650, 20), kStripePainter::kHovering, SPoint(-650, 0)},
        {"press a little further", kMouseEvent::kLeftDown, SPoint(-600, 5), kStripePainter::kPainting,
         SPoint(-600, 0)},
        {"drag far off the stripe", kMouseEvent::kMove, SPoint(0, 400), kStripePainter::kPainting, SPoint(-600, 0)},
        {"a right click does nothing", kMouseEvent::kRightUp, SPoint(0, 400), kStripePainter::kPainting,
         SPoint(-600, 0)},
        {"release", kMouseEvent::kLeftUp, SPoint(300, 5), kStripePainter::kIdle, std::nullopt},
    };
    Menu(kDouble);
    const int original = TypeAt(m_centre->Stripe().Patterns(), 0.5);
    ASSERT_NE(original, kStrpPtrn::kDoubleSolid);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Mouse(row.code, row.point);
        EXPECT_EQ(Painter().State(), row.state);
        ASSERT_EQ(Painter().Highlight() != nullptr, row.tick.has_value());
        if (row.tick) {
            EXPECT_NEAR(Painter().Highlight()->GetMidpoint().Distance(*row.tick), 0.0, 1.0);
            EXPECT_NEAR(Painter().Highlight()->GetLength(), 2 * kReach, 2.0);
        }
        EXPECT_EQ(Painter().Preview() != nullptr, row.state == kStripePainter::kPainting);
        EXPECT_EQ(!Painter().StripePath().empty(), row.state == kStripePainter::kPainting);
        if (row.state == kStripePainter::kPainting) {
            EXPECT_EQ(Painter().StripePath(), CentrePath());
        }
        if (row.state != kStripePainter::kIdle) {
            EXPECT_EQ(RequestedCursor(), "PTRNDOUBLESOLID");
        }
    }
    // The stretch from the press to the release, measured along the stripe: -600 to 300
    // of a stripe from -1200 to 1200.
    ASSERT_EQ(Steps(), 1);
    EXPECT_EQ(UndoText(), "Undo Paint Stripe");
    const kSPArray& segments = m_centre->Stripe().Patterns();
    EXPECT_EQ(TypeAt(segments, 0.2), original);
    EXPECT_EQ(TypeAt(segments, 0.26), kStrpPtrn::kDoubleSolid);
    EXPECT_EQ(TypeAt(segments, 0.62), kStrpPtrn::kDoubleSolid);
    EXPECT_EQ(TypeAt(segments, 0.64), original);
    // The painted stripe ends selected, alone.
    EXPECT_EQ(m_layer->Members().Selected(), (kShapeSelList::Selection{DWORD(m_street->GetId())}));
    EXPECT_EQ(m_street->GetSelectedComponent(), m_centre);

    // The painter is idle: the next click is the layer's, which selects the free stripe.
    Mouse(kMouseEvent::kLeftDown, SPoint(0, 1005));
    Mouse(kMouseEvent::kLeftUp, SPoint(0, 1005));
    EXPECT_EQ(Painter().State(), kStripePainter::kIdle);
    EXPECT_EQ(m_layer->Members().Selected(), (kShapeSelList::Selection{DWORD(m_free->GetId())}));
    EXPECT_EQ(Steps(), 1);
}

// A press away from every stripe ends the painter without a step; code 4 ends it from the
// armed and the hovering state alike.
TEST_F(kStripePainterTest, PressAwayOrCancelEndsThePainter)
{
    Menu(kDash);
    Mouse(kMouseEvent::kLeftDown, SPoint(0, 600));
    EXPECT_EQ(Painter().State(), kStripePainter::kIdle);
    for (bool hovering : {false, true}) {
        Menu(kDash);
        if (hovering)
            Mouse(kMouseEvent::kMove, SPoint(0, 1010));
        ASSERT_EQ(Painter().State(), hovering ? kStripePainter::kHovering : kStripePainter::kArmed);
        Mouse(kStripePainter::kCancelCode, SPoint(0, 1010));
        EXPECT_EQ(Painter().State(), kStripePainter::kIdle);
        EXPECT_EQ(Painter().Highlight(), nullptr);
    }
    EXPECT_EQ(Steps(), 0);
    EXPECT_TRUE(m_layer->Members().Selected().empty());
}

// The eraser previews the stretch as a solid line and makes it hidden as one step, which
// undo takes back to the saved bytes; on a free stripe and on a street stripe alike.
TEST_F(kStripePainterTest, EraserStrokeIsOneUndoableStep)
{
    const struct
    {
        const char* what;
        int y;
    } cases[] = {{"free stripe", 1000}, {"street stripe", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes before = State();
        const int steps = Steps();
        Menu(kEraser);
        Mouse(kMouseEvent::kLeftDown, SPoint(-600, c.y + 8));
        Mouse(kMouseEvent::kMove, SPoint(600, c.y - 8));
        ASSERT_NE(Painter().Preview(), nullptr);
        const kSPArray& shown = Painter().Preview()->Stripe().Patterns();
        EXPECT_EQ(TypeAt(shown, 0.1), kStrpPtrn::kInvisible);
        EXPECT_EQ(TypeAt(shown, 0.5), kStrpPtrn::kSingleSolid);
        EXPECT_EQ(TypeAt(shown, 0.9), kStrpPtrn::kInvisible);
        Mouse(kMouseEvent::kLeftUp, SPoint(600, c.y - 8));
        ASSERT_EQ(Steps(), steps + 1);
        EXPECT_EQ(UndoText(), "Undo Paint Stripe");
        const olStrp& stripe = c.y == 0 ? m_centre->Stripe() : m_free->Stripe();
        EXPECT_EQ(TypeAt(stripe.Patterns(), 0.5), kStrpPtrn::kInvisible);
        EXPECT_NE(TypeAt(stripe.Patterns(), 0.1), kStrpPtrn::kInvisible);
        Undo();
        EXPECT_EQ(State(), before);
        EXPECT_TRUE(m_layer->Members().Selected().empty());
        Redo();
        EXPECT_EQ(TypeAt(stripe.Patterns(), 0.5), kStrpPtrn::kInvisible);
    }
}

// "Dash and Solid" paints DASHSOLID (dashes on the left line) when released on the left of
// the stripe and SOLIDDASH when released on its right, whichever side the drag went.
TEST_F(kStripePainterTest, DashAndSolidFollowsTheSideOfTheRelease)
{
    const struct
    {
        const char* what;
        int dragY;
        int releaseY;
        int type;
    } cases[] = {
        {"left", 20, 20, kStrpPtrn::kDashSolid},
        {"right", -20, -20, kStrpPtrn::kSolidDash},
        {"dragged left, released right", 20, -5, kStrpPtrn::kSolidDash},
        {"dragged right, released left", -20, 5, kStrpPtrn::kDashSolid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The free stripe runs toward +x, so its left is +y.
        Menu(kDashAndSolid);
        Mouse(kMouseEvent::kLeftDown, SPoint(-600, 1000));
        Mouse(kMouseEvent::kMove, SPoint(0, 1000 + c.dragY));
        const int shownDuringDrag = TypeAt(Painter().Preview()->Stripe().Patterns(), 0.4);
        EXPECT_EQ(shownDuringDrag, c.dragY > 0 ? kStrpPtrn::kDashSolid : kStrpPtrn::kSolidDash);
        Mouse(kMouseEvent::kLeftUp, SPoint(600, 1000 + c.releaseY));
        EXPECT_EQ(TypeAt(m_free->Stripe().Patterns(), 0.5), c.type);
    }
}

// On a street stripe whose start is shifted sideways, a stroke pressed nearer the unshifted
// axis extension paints the axis extension only; one pressed nearer the main stripe paints
// the main stripe only.
TEST_F(kStripePainterTest, AStreetStripePaintsTheStripePressedNearer)
{
    // The start grip dragged 100 up: the axis extension runs on along y = 0 from the start.
    m_centre->Stripe().MoveGrip(SPoint(-1200, 100), 7, 0, 0.0);
    m_centre->Place(m_street->Centreline(), 0);
    m_centre->FollowMainProfile();
    ASSERT_TRUE(m_centre->HasAxisExtension());
    ASSERT_EQ(TypeAt(m_centre->AxisExtension().Patterns(), 0.0), kStrpPtrn::kSingleSolid);
    // Half way along and three quarters of the way along the shifted main stripe.
    const outlineFigure& main = m_centre->Stripe().GetProfile();
    const struct
    {
        const char* what;
        SPoint from;
        SPoint to;
        int side;
        double fraction; // the middle of the stroke
    } cases[] = {
        {"axis extension", SPoint(-1180, 3), SPoint(-1120, 3), kStripePainter::kAxisExtension, 0.025},
        {"main stripe", main.PointAtDistance(0.5 * main.GetLength()), main.PointAtDistance(0.75 * main.GetLength()),
         kStripePainter::kMainStripe, 0.625},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        olStrp& painted = c.side == kStripePainter::kMainStripe ? m_centre->Stripe() : m_centre->AxisExtension();
        olStrp& other = c.side == kStripePainter::kMainStripe ? m_centre->AxisExtension() : m_centre->Stripe();
        const Bytes untouched = Store(other);
        Menu(kDouble);
        Mouse(kMouseEvent::kLeftDown, c.from);
        Mouse(kMouseEvent::kMove, c.to);
        EXPECT_EQ(Painter().StripeSide(), c.side);
        Mouse(kMouseEvent::kLeftUp, c.to);
        EXPECT_EQ(TypeAt(painted.Patterns(), c.fraction), kStrpPtrn::kDoubleSolid);
        EXPECT_EQ(Store(other), untouched);
    }
}

// When the stripe at the stored path is gone at the release, nothing is painted, no step
// is added and the painter is idle again.
TEST_F(kStripePainterTest, StripeGoneAtReleaseAddsNoStep)
{
    const struct
    {
        const char* what;
        int y;
        bool replace; // a new street takes the old one's place
    } cases[] = {
        {"free stripe deleted", 1000, false},
        {"street deleted", 0, false},
        {"street replaced", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetStripes();
        Menu(kDash);
        Mouse(kMouseEvent::kLeftDown, SPoint(-600, c.y));
        Mouse(kMouseEvent::kMove, SPoint(0, c.y));
        ASSERT_EQ(Painter().State(), kStripePainter::kPainting);
        int position = 0;
        delete m_layer->RemoveShape(c.y == 0 ? m_street->GetId() : m_free->GetId(), position);
        if (c.replace) {
            m_layer->AddShape(new kStrt(SPoint(-1200, 0), SPoint(1200, 0), kFigureScale, m_settings.Store(), 2, 240, 0, 0), false);
            m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
        }
        const Bytes before = State();
        Mouse(kMouseEvent::kLeftUp, SPoint(600, c.y));
        EXPECT_EQ(Steps(), 0);
        EXPECT_EQ(State(), before);
        EXPECT_EQ(Painter().State(), kStripePainter::kIdle);
        EXPECT_EQ(Painter().Preview(), nullptr);
        EXPECT_EQ(Painter().Highlight(), nullptr);
        EXPECT_TRUE(Painter().StripePath().empty());
    }
}

// The hint while the painter is armed, hovering or painting is string 37010; the layer's
// own hint otherwise.
TEST_F(kStripePainterTest, HintWhileActive)
{
    const std::string hint = "To modify a street's stripe, move the mouse over the stripe until it is highlighted; "
                             "click and drag over the desired region, then release the mouse button.";
    EXPECT_EQ(LoadString(kStripePainter::kHintId), hint);
    std::string text;
    EXPECT_FALSE(m_drawing->GetHintText(text));
    Menu(kDash);
    for (const auto& [code, point] : {std::pair{kMouseEvent::kMove, SPoint(0, 600)},
                                      std::pair{kMouseEvent::kMove, SPoint(0, 5)},
                                      std::pair{kMouseEvent::kLeftDown, SPoint(0, 5)}}) {
        Mouse(code, point);
        text.clear();
        ASSERT_TRUE(m_drawing->GetHintText(text)) << Painter().State();
        EXPECT_EQ(text, hint);
        EXPECT_TRUE(m_layer->GetHintText(text));
        EXPECT_EQ(text, hint);
    }
    Mouse(kMouseEvent::kLeftUp, SPoint(100, 5));
    EXPECT_FALSE(m_drawing->GetHintText(text));
}

// What the window's drawing context sees: the tick is drawn green, exclusive-or, one and
// a half pick tolerances wide; drawn a second time into a real back buffer it leaves the
// buffer as it was, and so does the preview of a stroke.
TEST_F(kStripePainterTest, FeedbackIsGreenExclusiveOrAndErasesItself)
{
    Menu(kDash);
    Recorder().Clear();
    Mouse(kMouseEvent::kMove, SPoint(0, 1005));
    const std::vector<std::vector<SPoint>> lines = Polylines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (std::vector<SPoint>{SPoint(0, 1030), SPoint(0, 970)}));
    // A solid green pen 1.5 pick tolerances wide, no fill, transparent, exclusive-or; then
    // the context is put back as it was.
    const int width = RoundToInt(1.5 * m_context->PickTolerance());
    const std::vector<std::string> expected = {
        "SelectObject(pen 0 " + std::to_string(width) + " 0x0200FF00)",
        "SelectObject(brush 1 0x02FFFFFF 0)",
        "SetBkMode(1)",
        "SetROP2(7)",
        "MoveTo(0,1030)",
        "LineTo(0,970)",
        "SelectObject(pen 0 0 0x02000000)",
        "SelectObject(brush 0 0x02FFFFFF 0)",
        "SetBkMode(2)",
        "SetROP2(13)",
    };
    EXPECT_EQ(Lines(), expected);

    // The same events on a raster back buffer.
    Mouse(kStripePainter::kCancelCode, SPoint(0, 600));
    QImage image(960, 960, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    CDC rasterDC;
    ASSERT_TRUE(rasterDC.CreateImageDC(&image, 96));
    Sdc raster(&rasterDC, kFigureScale, m_drawing->Environment().Settings());
    raster.SetZoom(1.0, kWindow, SPoint(0, 0));
    raster.m_bEditorWindow = true;
    m_context->SetSdc(&raster);
    m_drawing->Draw(raster);
    const QImage drawn = image.copy();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb whiteXorGreen = qRgb(255, 0, 255);
    const auto pixelNear = [&](int worldX, int worldY) {
        // 5 units a pixel, the origin in the middle, y up.
        return image.pixel(480 + worldX / 5, 480 - worldY / 5);
    };

    Menu(kDash);
    Mouse(kMouseEvent::kMove, SPoint(0, 1005));
    EXPECT_NE(image, drawn);
    EXPECT_EQ(pixelNear(0, 1025), whiteXorGreen);
    Mouse(kMouseEvent::kMove, SPoint(200, 995));
    EXPECT_EQ(pixelNear(0, 1025), white);
    EXPECT_EQ(pixelNear(200, 1025), whiteXorGreen);
    Mouse(kMouseEvent::kMove, SPoint(200, 1200));
    EXPECT_EQ(image, drawn);

    Mouse(kMouseEvent::kMove, SPoint(-600, 1005));
    Mouse(kMouseEvent::kLeftDown, SPoint(-600, 1005));
    EXPECT_EQ(image, drawn);
    Mouse(kMouseEvent::kMove, SPoint(0, 1010));
    EXPECT_NE(image, drawn);
    Mouse(kMouseEvent::kMove, SPoint(400, 990));
    EXPECT_NE(image, drawn);
    Mouse(kMouseEvent::kLeftUp, SPoint(400, 990));
    EXPECT_EQ(image, drawn);
    EXPECT_EQ(Steps(), 1);
    m_context->SetSdc(&sdc());
}

} // namespace
