#include "common/application/kEnvironment.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "platform/base/GlobalMemory.h"
#include "platform/services/CMenu.h"
#include "tests/support/common/context/RecordingIntWindow.h"

#include "SdcTestSupport.h"

#include <climits>
#include <cmath>
#include <memory>
#include <tuple>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

const SPoint kViewCentre(1000, 1000);

// The editor window's context over a US-scale drawing on a 960-pixel window: zoom 1
// gives 5 logical units per pixel.
class InteractionTest : public SdcTest
{
protected:
    void SetUp() override
    {
        SdcTest::SetUp();
        m_sdc = std::make_unique<Sdc>(&m_dc, kUsScale, m_world.Store());
        MapAtZoom(1.0);
        m_context = std::make_unique<kIntContext>(ModuleEnvironment(), &m_window, m_sdc.get());
    }
    void TearDown() override
    {
        m_context.reset();
        m_sdc.reset();
    }
    void MapAtZoom(double zoom) { m_sdc->SetZoom(zoom, kWindow, kViewCentre); }
    double Lupp() const { return m_sdc->m_dLogUnitsPerPixel; }

    RecordingIntWindow m_window;
    std::unique_ptr<Sdc> m_sdc;
    std::unique_ptr<kIntContext> m_context;
};

TEST_F(InteractionTest, WithoutAWindowRequestsToTheWindowDoNothing)
{
    kIntContext lone(ModuleEnvironment(), nullptr, m_sdc.get());
    lone.Invalidate(SRect(0, 100, 100, 0));
    lone.SetModified();
    EXPECT_FALSE(lone.LockUpdate());
    lone.ReleaseUpdate();
    lone.PostIdleUpdate();
    lone.ApplyCursor();
    lone.UpdateWindow();
    EXPECT_EQ(lone.PostMessage(0x466, 1, 2), 0);
    EXPECT_TRUE(lone.GetWindowRect().IsNull());
    EXPECT_DOUBLE_EQ(lone.PickTolerance(), 3 * Lupp());

    // A window without a drawing context posts nothing and is not updated.
    kIntContext noSdc(ModuleEnvironment(), &m_window, nullptr);
    EXPECT_EQ(noSdc.PostMessage(0x466, 1, 2), 0);
    EXPECT_FALSE(noSdc.Invalidate(SRect(0, 100, 100, 0)));
    noSdc.UpdateWindow();
    EXPECT_DOUBLE_EQ(noSdc.PickTolerance(), 3.0);
    EXPECT_TRUE(m_window.posted.empty());
    EXPECT_EQ(m_window.updates, 0);
    EXPECT_TRUE(m_window.invalidated.empty());
}

// What the window's owner makes the context with is what the engine's commands reach
// through it, whichever environment is the module's meanwhile.
TEST_F(InteractionTest, TheContextReachesTheEnvironmentItIsMadeWith)
{
    kEnvironment owner;
    kIntContext context(owner);
    EXPECT_EQ(&context.Environment(), &owner);
    kEnvironment module;
    module.EnterModule();
    EXPECT_EQ(&context.Environment(), &owner);
    module.LeaveModule();
    EXPECT_EQ(&context.Environment(), &owner);
}

TEST_F(InteractionTest, InvalidateCoversTheMappedRectangleAndTwentyEightPixelsAround)
{
    ASSERT_DOUBLE_EQ(Lupp(), 5.0);
    for (double zoom : {1.0, 4.0}) {
        SCOPED_TRACE(zoom);
        MapAtZoom(zoom);
        const SRect world(900, 1300, 1500, 700); // y up: top above bottom
        m_window.invalidated.clear();
        EXPECT_TRUE(m_context->Invalidate(world));
        // Given upside down it is the same area.
        m_context->Invalidate(SRect(1500, 700, 900, 1300));
        ASSERT_EQ(m_window.invalidated.size(), 2u);
        const RECT r = m_window.invalidated[0].rect;
        EXPECT_TRUE(m_window.invalidated[0].erase);
        const RECT again = m_window.invalidated[1].rect;
        EXPECT_EQ(std::tie(r.left, r.top, r.right, r.bottom), std::tie(again.left, again.top, again.right, again.bottom));

        // Each edge lies 28 pixels outside the device position of the world edge.
        EXPECT_EQ(r.left, m_sdc->LogicalToDeviceX(900) - 28);
        EXPECT_EQ(r.right, m_sdc->LogicalToDeviceX(1500) + 28);
        EXPECT_EQ(r.top, m_sdc->LogicalToDeviceY(1300) - 28);
        EXPECT_EQ(r.bottom, m_sdc->LogicalToDeviceY(700) + 28);
        EXPECT_NEAR(r.right - r.left - 56, 600 / Lupp(), 1.0);
        EXPECT_TRUE(m_window.RectInUpdateRegion(RECT{r.left, r.top, r.left + 1, r.top + 1}));
    }
    // A rectangle of no size still repaints 56 x 56 pixels about its point.
    m_window.invalidated.clear();
    m_context->Invalidate(SRect(kViewCentre.x, kViewCentre.y, kViewCentre.x, kViewCentre.y));
    ASSERT_EQ(m_window.invalidated.size(), 1u);
    const RECT dot = m_window.invalidated[0].rect;
    EXPECT_EQ(dot.right - dot.left, 56);
    EXPECT_EQ(dot.bottom - dot.top, 56);
    EXPECT_EQ(dot.left, m_sdc->LogicalToDeviceX(kViewCentre.x) - 28);

    // Near the coordinate limits the margin does not wrap around.
    m_window.invalidated.clear();
    m_context->Invalidate(SRect(INT_MIN, INT_MAX, INT_MAX, INT_MIN));
    ASSERT_EQ(m_window.invalidated.size(), 1u);
    const RECT huge = m_window.invalidated[0].rect;
    EXPECT_LE(huge.left, huge.right);
    EXPECT_LE(huge.top, huge.bottom);
}

TEST_F(InteractionTest, PickToleranceIsThreePixelsAtEveryZoom)
{
    for (double zoom : {0.5, 1.0, 3.0}) {
        MapAtZoom(zoom);
        EXPECT_DOUBLE_EQ(m_context->PickTolerance(), 3 * Lupp());
        // Three pixels of the window, measured through the mapping.
        const double pixels =
            (m_sdc->LogicalToDeviceX(int(1000 + 100 * m_context->PickTolerance())) - m_sdc->LogicalToDeviceX(1000)) / 100.0;
        EXPECT_NEAR(pixels, 3.0, 0.05);
    }
}

TEST_F(InteractionTest, OnlyAStrictlyHigherPriorityReplacesTheRequestedCursor)
{
    const HCURSOR arrow = LoadStandardCursor(IDC_ARROW);
    const HCURSOR cross = LoadStandardCursor(IDC_CROSS);
    const HCURSOR sizeAll = LoadStandardCursor(IDC_SIZEALL);
    m_context->ResetCursor();
    EXPECT_EQ(m_context->GetRequestedCursor(), arrow);
    EXPECT_EQ(m_context->GetCursorPriority(), 0);
    m_context->RequestCursor(cross, 0); // not above the arrow's 0
    EXPECT_EQ(m_context->GetRequestedCursor(), arrow);
    m_context->RequestCursor(sizeAll, 5);
    m_context->RequestCursor(cross, 5); // equal: the first stays
    m_context->RequestCursor(cross, 2);
    EXPECT_EQ(m_context->GetRequestedCursor(), sizeAll);
    m_context->RequestCursor(cross, 6);
    EXPECT_EQ(m_context->GetRequestedCursor(), cross);
    EXPECT_EQ(m_context->GetCursorPriority(), 6);
    m_context->ApplyCursor();
    EXPECT_EQ(m_window.cursors, std::vector<HCURSOR>{cross});

    // The next event starts afresh.
    m_context->ResetCursor();
    m_context->RequestCursor(sizeAll, 1);
    EXPECT_EQ(m_context->GetRequestedCursor(), sizeAll);
}

TEST_F(InteractionTest, WindowRequestsGoToTheWindow)
{
    // The whole window in client coordinates: a 2-pixel border starts it at -2.
    m_window.windowRect = RECT{-2, -2, 642, 482};
    EXPECT_EQ(m_context->GetWindowRect(), SRect(-2, -2, 642, 482));
    m_context->PostIdleUpdate();
    ASSERT_EQ(m_window.postedToFrame.size(), 1u);
    EXPECT_EQ(m_window.postedToFrame[0].message, 0x465u);
    EXPECT_EQ(m_context->PostMessage(40007, 3, -4), 1);
    ASSERT_EQ(m_window.posted.size(), 1u);
    EXPECT_EQ(m_window.posted[0].message, 40007u);
    EXPECT_EQ(m_window.posted[0].wParam, 3u);
    EXPECT_EQ(m_window.posted[0].lParam, -4);
    m_window.acceptMessages = false;
    EXPECT_EQ(m_context->PostMessage(40007, 0, 0), 0);

    EXPECT_TRUE(m_context->LockUpdate());
    m_context->ReleaseUpdate();
    EXPECT_EQ(m_window.locks, (std::vector<bool>{true, false}));
    m_context->SetModified();
    EXPECT_EQ(m_window.modified, 1);
    m_context->UpdateWindow();
    EXPECT_EQ(m_window.updates, 1);
}

TEST_F(InteractionTest, PendingMenuAndDragWaitForTheWindow)
{
    // The context owns the menu (the sanitizer reports the first one if it leaks).
    m_context->RequestPopupMenu(new CMenu, SPoint(1, 1));
    CMenu* const menu = new CMenu;
    m_context->RequestPopupMenu(menu, SPoint(12, -7));
    EXPECT_EQ(m_context->GetPopupMenu(), menu);
    EXPECT_EQ(m_context->GetPopupPoint(), SPoint(12, -7));
    m_context->ClearPopupMenu();
    EXPECT_EQ(m_context->GetPopupMenu(), nullptr);
    EXPECT_EQ(m_context->GetPopupPoint(), SPoint(12, -7)); // the point stays
    // Under each of its names the request replaces the one before.
    for (void (kIntContext::*request)(CMenu*, const SPoint&) : {&kIntContext::SetContextMenu, &kIntContext::SetPendingMenu}) {
        CMenu* const named = new CMenu;
        ((*m_context).*request)(named, SPoint(5, 6));
        EXPECT_EQ(m_context->GetPopupMenu(), named);
        EXPECT_EQ(m_context->GetPopupPoint(), SPoint(5, 6));
    }
    m_context->ClearPopupMenu();

    // A second drag in one event replaces the first, whose block is freed (the sanitizer
    // would report it lost otherwise); the window takes the last one.
    m_context->RequestDrag(GlobalAlloc(GHND, 16), 0xC100);
    HGLOBAL second = GlobalAlloc(GHND, 32);
    m_context->RequestDrag(second, 0xC101);
    UINT format = 7;
    EXPECT_EQ(m_context->GetPendingDrag(format), second);
    EXPECT_EQ(format, 0xC101u);
    EXPECT_EQ(m_context->TakePendingDrag(), second);
    format = 7;
    EXPECT_EQ(m_context->GetPendingDrag(format), nullptr);
    EXPECT_EQ(format, 7u); // nothing pending: the format is not written
    GlobalFree(second);

    // Reset clears every request of an icon view's event, freeing a pending block.
    m_context->RequestDrag(GlobalAlloc(GHND, 8), 0xC100);
    m_context->RequestPopupMenu(new CMenu, SPoint(3, 3));
    m_context->RequestCursor(LoadStandardCursor(IDC_CROSS), 9);
    m_context->m_strPrompt = "CMDID: 40029";
    m_context->Reset();
    EXPECT_EQ(m_context->GetPendingDrag(format), nullptr);
    EXPECT_EQ(m_context->GetPopupMenu(), nullptr);
    EXPECT_EQ(m_context->GetCursorPriority(), 0);
    EXPECT_EQ(m_context->m_strPrompt, "");
    // One never taken goes with the context.
    m_context->RequestDrag(GlobalAlloc(GHND, 8), 0xC100);
}

// ---- mouse events -----------------------------------------------------------------------

// Snapping distances are in device pixels: the same cases hold at every zoom.
TEST_F(InteractionTest, SnapToAxisTakesTheAnchorsCoordinateNearTheAxes)
{
    struct Case {
        const char* name;
        double dxPixels, dyPixels;
        bool snapped;
        bool takesX; // else takes y (when snapped)
    };
    const Case cases[] = {
        {"on the anchor: nothing moves", 0, 0, false, false},
        {"3 pixels beside a vertical", 3, 200, true, true},
        {"3 pixels beside a horizontal", -200, -3, true, false},
        {"4 pixels beside and 20 above, 11 degrees off", 4, -20, false, false},
        {"1.9 degrees off vertical", 200 * std::tan(1.9 * M_PI / 180), -200, true, true},
        {"2.1 degrees off vertical", 200 * std::tan(2.1 * M_PI / 180), 200, false, false},
        {"1.9 degrees off horizontal", 200, 200 * std::tan(1.9 * M_PI / 180), true, false},
        {"2.1 degrees off horizontal", -200, 200 * std::tan(2.1 * M_PI / 180), false, false},
    };
    for (double zoom : {1.0, 0.25}) {
        MapAtZoom(zoom);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at zoom " + std::to_string(zoom));
            const SPoint point(kViewCentre.x + int(std::lround(c.dxPixels * Lupp())),
                               kViewCentre.y + int(std::lround(c.dyPixels * Lupp())));
            kMouseEvent ev(m_context.get(), kMouseEvent::kMove, 0, point, kViewCentre);
            EXPECT_EQ(ev.SnapToAxis(kViewCentre), c.snapped);
            EXPECT_EQ(ev.m_bSnapped, c.snapped);
            if (!c.snapped) {
                EXPECT_EQ(ev.m_point, point);
            } else if (c.takesX) {
                EXPECT_EQ(ev.m_point, SPoint(kViewCentre.x, point.y));
            } else {
                EXPECT_EQ(ev.m_point, SPoint(point.x, kViewCentre.y));
            }
            // Once snapped, a later call answers true and moves nothing.
            if (c.snapped) {
                const SPoint after = ev.m_point;
                EXPECT_TRUE(ev.SnapToAxis(SPoint(point.x + 1, point.y + 1)));
                EXPECT_EQ(ev.m_point, after);
            }
        }
    }
}

TEST_F(InteractionTest, SnapToPointWithinThreePixelsUnlessAlreadySnapped)
{
    const SPoint target(5000, 5000);
    const double d = 2.0 * Lupp(); // 2.83 pixels away diagonally
    kMouseEvent near(m_context.get(), kMouseEvent::kLeftUp, kMouseEvent::kShiftFlag,
                     SPoint(int(5000 + d), int(5000 - d)), SPoint());
    EXPECT_TRUE(near.IsShiftDown());
    EXPECT_FALSE(near.IsCtrlDown());
    EXPECT_TRUE(near.SnapToPoint(target));
    EXPECT_EQ(near.m_point, target);

    // Within 3 pixels on both axes, not by distance: 3 and 3 pixels off snaps, 4 off does not.
    kMouseEvent corner(m_context.get(), kMouseEvent::kMove, 0, SPoint(int(5000 + 3 * Lupp()), int(5000 - 3 * Lupp())),
                       SPoint());
    EXPECT_TRUE(corner.SnapToPoint(target));
    const SPoint offFour(int(5000 + 4 * Lupp()), int(5000 + Lupp()));
    kMouseEvent far(m_context.get(), kMouseEvent::kMove, 0, offFour, SPoint());
    EXPECT_FALSE(far.SnapToPoint(target));
    EXPECT_EQ(far.m_point, offFour);

    // Snapped to an axis first: false, and the point stays where the axis put it.
    kMouseEvent axis(m_context.get(), kMouseEvent::kMove, 0, SPoint(5002, 9000), SPoint(5000, 0));
    ASSERT_TRUE(axis.SnapToAxis(SPoint(5000, 0)));
    EXPECT_FALSE(axis.SnapToPoint(SPoint(5010, 9010)));
    EXPECT_EQ(axis.m_point, SPoint(5000, 9000));
}

// ---- other input records ------------------------------------------------------------------

TEST_F(InteractionTest, CommandEventStartsWithoutPointOrArgument)
{
    const kCommandEvent cmd(m_context.get(), 32816);
    EXPECT_EQ(cmd.m_point, SPoint(0, 0));
    EXPECT_TRUE(cmd.m_strArgument.empty());
}

} // namespace
