#include "EditWndTestSupport.h"
#include "tests/support/common/application/TestEnvironment.h"

#include "common/application/VirtualKeys.h"
#include "common/context/Sdc.h"
#include "common/model/kPaletteCmdBlock.h"
#include "common/streets/kStrtLayer.h"
#include "platform/services/ClipboardFormats.h"
#include "platform/services/Cursors.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDialogTemplate.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/ui/WndMessages.h"
#include "MemoryClipboard.h"
#include "common/application/CommandIds.h"

#include <QDialog>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include "tests/support/common/application/ScopedService.h"

namespace {

class kDrawingEditWndTest : public EditWndWorld
{
protected:
    QPoint Middle() { return QPoint(Client()->width() / 2, Client()->height() / 2); }
    void Wheel(const QPoint& local, int delta, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QWheelEvent event(QPointF(local), QPointF(Client()->mapToGlobal(local)), QPoint(), QPoint(0, delta), buttons,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Client(), &event);
    }
    void DoubleClick(const QPoint& at)
    {
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(at), QPointF(Client()->mapToGlobal(at)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Client(), &event);
    }
    void DrawingChanged(const SRect& extent)
    {
        SendWndMessage(m_window, kMsgDrawingChanged, 0, reinterpret_cast<LPARAM>(&extent));
    }
    CCmdUI Update(UINT id, bool* handled = nullptr)
    {
        CCmdUI ui;
        const bool answered = m_window->OnUpdateCmdUI(id, ui);
        if (handled)
            *handled = answered;
        return ui;
    }
};

// A widget of the frame that counts the scroll messages it gets.
class ScrollCounter : public QWidget, public CWndMessageTarget
{
public:
    using QWidget::QWidget;
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_VSCROLL)
            codes.push_back(UINT(wParam));
        return 0;
    }
    std::vector<UINT> codes;
};

// A rectangle that shows its figure's grips while selected.
class GrippedRectangle : public FigureShape
{
public:
    using FigureShape::FigureShape;
    void CreateHandles(Sdc& dc, kHandleList& handles) override { m_figure->CreateHandles(dc, handles); }
};

} // namespace

// Grips are made in device pixels: after each change of view the window shows them
// where a repaint with grips made afresh puts them, not where the shape was before.
TEST_F(kDrawingEditWndTest, AfterAChangeOfViewTheGripsAreThoseOfAFreshRepaint)
{
    const int id = m_layer->AddShape(new GrippedRectangle(new cfRect(SRect(-600, 300, 0, -300)), 0), false);
    const auto repaint = [this] {
        m_window->InvalidateRect(m_window->ClientRect(), true);
        Settle();
        return m_window->BackBuffer();
    };
    const QImage unselected = repaint();
    m_layer->Members().SelectById(id);
    const QImage selected = repaint();
    ASSERT_NE(selected, unselected);
    ASSERT_TRUE(m_layer->Members().GetMembers().back()->GetStyle().FindHandleCache());

    const struct
    {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"zoom out", [&] { ASSERT_TRUE(m_window->OnCmdMsg(kCmdIdZoomOut)); }},
        {"wheel zoom in", [&] { Wheel(QPoint(90, 70), 120); }},
        {"wheel zoom out", [&] { Wheel(QPoint(300, 200), -120); }},
        {"smaller window", [&] { m_window->resize(300, 220); }},
        {"larger window", [&] { m_window->resize(400, 300); }},
        {"scrolled a page", [&] { SendWndMessage(m_window, WM_HSCROLL, kDrawingIntWnd::SB_PAGERIGHT, 0); }},
        {"scrolled a line", [&] { SendWndMessage(m_window, WM_VSCROLL, kDrawingIntWnd::SB_LINEDOWN, 0); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        Settle();
        const QImage shown = m_window->BackBuffer();
        m_drawing->RemoveHandles();
        EXPECT_TRUE(shown == repaint());
        if (HasFailure()) {
            shown.save(QString("kDrawingEditWnd_stale_grips_%1.png").arg(c.name));
            return;
        }
    }
}

TEST_F(kDrawingEditWndTest, CoordinateRangeIsFourTimesTheExtentWithinATenthOfTheLimitAndTheLimit)
{
    const struct
    {
        SRect extent;
        int half;
    } cases[] = {
        {SRect(0, 0, 1, 0), 1000},                  // a tenth of the limit at least
        {SRect(-100, 50, 100, -50), 1000},          // 800 is raised to it
        {SRect(-150, 100, 150, -100), 1200},        // 4 x 300
        {SRect(-2000, 100, 2000, -100), 10000},     // 16000 is cut to the limit
        {SRect(0, 900000, 1, -900000), 10000},      // a huge one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extent.Width() << " x " << c.extent.Height());
        DrawingChanged(c.extent);
        EXPECT_EQ(m_window->GetExtent(), c.extent);
        const SPoint centre = c.extent.Center();
        EXPECT_EQ(m_window->GetCoordinateRange(), SRect(centre.x - c.half, centre.y + c.half, centre.x + c.half,
                                                        centre.y - c.half));
    }
    // The same extent again, or none, changes nothing.
    const SRect range = m_window->GetCoordinateRange();
    SendWndMessage(m_window, kMsgDrawingChanged, 0, 0);
    EXPECT_EQ(m_window->GetCoordinateRange(), range);
}

TEST_F(kDrawingEditWndTest, ZoomOutStopsOnceTheWholeCoordinateRangeIsVisible)
{
    // Command and wheel zoom out while the view lies within the range.
    ASSERT_TRUE(Update(kCmdIdZoomOut).IsEnabled());
    int steps = 0;
    while (Update(kCmdIdZoomOut).IsEnabled() && steps < 40) {
        ASSERT_TRUE(m_window->OnCmdMsg(kCmdIdZoomOut));
        ++steps;
    }
    ASSERT_LT(steps, 40);
    EXPECT_FALSE(m_window->GetCoordinateRange().Contains(Visible()));
    const double zoom = Dc().m_dZoom;
    Wheel(Middle(), -120);
    EXPECT_EQ(Dc().m_dZoom, zoom);
    // Zooming in is possible again, and with it zooming out.
    Wheel(Middle(), 120);
    EXPECT_NEAR(Dc().m_dZoom / zoom, 1.25, 1e-3);
    SaveScreenshot(m_parent, "kDrawingEditWnd_zoomed_out");
}

TEST_F(kDrawingEditWndTest, EveryCommandOfTheTableReachesItsHandlerWithItsUpdateRule)
{
    // Generic: to the drawing as a command record at the popup point, the state from
    // the drawing. Enabled: always enabled. Bars: not handled here, enabled. Kept: the
    // drawing answers the command itself (not run here: it opens dialogs).
    enum Kind { Generic, Enabled, Bars, Kept };
    std::vector<std::pair<UINT, Kind>> table;
    for (UINT id : {57634u, 57635u, 57637u, 32877u, 57642u, 32772u, 32773u, 32825u, 32827u, 32834u, 32835u, 32836u,
                    32837u, 32828u, 32829u, 35791u, 35792u, 35784u, 35785u, 35786u, 35787u, 35788u, 35789u, 35790u,
                    32774u, 32770u, 32776u, 32777u, 32784u, 32785u, 32838u, 32839u, 32840u, 32841u, 32843u,
                    32844u, 37006u, 40021u, 40022u, 40027u, 40036u, 40037u, 40029u, 40030u, 40031u, 40032u,
                    40033u, 40034u, 40035u, 37002u, 37004u, 40004u})
        table.emplace_back(id, Generic);
    for (UINT id : {32786u, 32787u, 32788u, 32789u, 32790u, 32803u, 32807u, 32808u, 32809u, 32793u, 32821u, 32792u,
                    32801u, 32802u, 40042u})
        table.emplace_back(id, Enabled);
    for (UINT id : {32850u, 32851u, 32852u, 32853u, 32858u, 32859u, 32860u, 32861u, 32862u, 32863u, 32864u, 32865u,
                    32866u, 32867u, 32868u, 32869u})
        table.emplace_back(id, Bars);
    for (UINT id : {57643u, 57644u, 36013u, 32783u, 37001u, 40003u, 40047u, 40048u, 32875u})
        table.emplace_back(id, Kept);

    Context().RequestPopupMenu(new CMenu, SPoint(123, -45));
    Context().ClearPopupMenu();
    for (const auto& [id, kind] : table) {
        SCOPED_TRACE(testing::Message() << id);
        bool handled = false;
        const CCmdUI ui = Update(id, &handled);
        EXPECT_TRUE(handled);
        if (kind == Generic) {
            EXPECT_EQ(ui.IsEnabled(), id % 2 == 0);
            EXPECT_EQ(ui.GetText().value_or(""), "T" + std::to_string(id));
        } else if (kind != Kept) {
            EXPECT_TRUE(ui.IsEnabled());
            EXPECT_FALSE(ui.GetText().has_value());
        }
        if (kind == Kept)
            continue;
        m_layer->commands.clear();
        EXPECT_EQ(m_window->OnCmdMsg(id), kind != Bars);
        EXPECT_EQ(m_window->GetRoutedCommand(), 0u);
        if (kind == Bars) {
            EXPECT_TRUE(m_layer->commands.empty());
            // Sent straight to the window, the fallback hands it to the drawing.
            SendWndMessage(m_window, WM_COMMAND, id, 0);
        }
        ASSERT_EQ(m_layer->commands.size(), 1u);
        EXPECT_EQ(m_layer->commands[0].id, id);
        EXPECT_EQ(m_layer->commands[0].text, "");
        EXPECT_EQ(m_layer->commands[0].point, kind == Bars ? SPoint() : SPoint(123, -45));
    }
    // Ids outside the table are not the window's.
    bool handled = true;
    Update(32771, &handled);
    EXPECT_FALSE(handled);
    EXPECT_FALSE(m_window->OnCmdMsg(32771));

    // The drawing's own rules: the step names of Undo and Redo, the layer's properties.
    EXPECT_FALSE(Update(57643).IsEnabled());
    EXPECT_TRUE(Update(32783).IsEnabled());

    // The description pane: the selection's description in fixed notation, 1 decimal.
    const CCmdUI pane = Update(kDrawingEditWnd::kDescriptionPaneId);
    EXPECT_TRUE(pane.IsEnabled());
    EXPECT_EQ(pane.GetText().value_or("?"), "Width: 12.3");
    EXPECT_FALSE(m_window->OnCmdMsg(kDrawingEditWnd::kDescriptionPaneId));

    // Without a drawing the window leaves the generic states to the rest of the chain.
    m_window->SetDrawing(nullptr, nullptr);
    Update(57634, &handled);
    EXPECT_FALSE(handled);
    Update(kDrawingEditWnd::kDescriptionPaneId, &handled);
    EXPECT_FALSE(handled);
    m_layer->commands.clear();
    EXPECT_TRUE(m_window->OnCmdMsg(57634));
    EXPECT_TRUE(m_layer->commands.empty());
}

TEST_F(kDrawingEditWndTest, ZoomCommandsAreEnabledByTheContextAndRefitTheRange)
{
    EXPECT_TRUE(Update(kCmdIdZoom100).IsEnabled());
    EXPECT_TRUE(Update(kCmdIdZoomToFit).IsEnabled());
    // Zoom In while a pixel covers more than a logical unit.
    EXPECT_EQ(Update(kCmdIdZoomIn).IsEnabled(), Dc().m_dLogUnitsPerPixel > 1.0);
    while (Dc().m_dLogUnitsPerPixel > 1.0)
        m_window->OnCmdMsg(kCmdIdZoomIn);
    EXPECT_FALSE(Update(kCmdIdZoomIn).IsEnabled());
    // A zoom sets the bars anew: the horizontal one shows the left edge of the view.
    EXPECT_NEAR(m_window->horizontalScrollBar()->value(), Visible().left, 2 * Dc().m_dLogUnitsPerPixel + 1);

    // A zoom rectangle of the lasso fits the view round it, 3 pixels in.
    const double textZoom = Dc().m_dTextZoom;
    EXPECT_EQ(Context().PostMessage(kMsgZoomToRect, 0, reinterpret_cast<LPARAM>(new SRect(-300, 200, 300, -200))), 1);
    EXPECT_EQ(Context().PostMessage(kMsgZoomToRect, 0, reinterpret_cast<LPARAM>(new SRect())), 1);
    QCoreApplication::sendPostedEvents();
    const SRect visible = Visible();
    EXPECT_TRUE(visible.Contains(SRect(-300, 200, 300, -200)));
    EXPECT_NEAR(visible.Width(), 600 + 6 * Dc().m_dLogUnitsPerPixel, 2 * Dc().m_dLogUnitsPerPixel + 1);
    EXPECT_EQ(Dc().m_dTextZoom, textZoom);
}

TEST_F(kDrawingEditWndTest, MouseInputBecomesTheEditCodesWithOneReleasePerPress)
{
    const QPoint a(100, 100), b(140, 120);
    QTest::mousePress(Client(), Qt::LeftButton, {}, a);
    QTest::mouseRelease(Client(), Qt::LeftButton, {}, a);
    DoubleClick(a);
    QTest::mouseRelease(Client(), Qt::LeftButton, {}, a); // no code 2 after a double-click
    EXPECT_EQ(m_layer->Codes(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m_layer->mouse[0].point, World(a.x(), a.y()));
    EXPECT_EQ(m_layer->mouse[0].anchor, World(a.x(), a.y()));

    // A move with the button up carries no left-button flag; the anchor is the press. The
    // cursor outlives a case and a move to where it stands is no move: it goes to the press
    // point first.
    QTest::mouseMove(Client(), a);
    m_layer->mouse.clear();
    QTest::mouseMove(Client(), b);
    ASSERT_EQ(m_layer->Codes(), (std::vector<int>{0}));
    EXPECT_EQ(m_layer->mouse[0].flags & kDrawingIntWnd::MK_LBUTTON, 0u);
    EXPECT_EQ(m_layer->mouse[0].anchor, World(a.x(), a.y()));

    // Right-up with the left button held makes nothing; alone, code 5.
    m_layer->mouse.clear();
    QTest::mousePress(Client(), Qt::LeftButton, {}, b);
    QMouseEvent rightUp(QEvent::MouseButtonRelease, QPointF(b), QPointF(Client()->mapToGlobal(b)), Qt::RightButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Client(), &rightUp);
    QTest::mouseRelease(Client(), Qt::LeftButton, {}, b);
    QTest::mouseRelease(Client(), Qt::RightButton, {}, b);
    EXPECT_EQ(m_layer->Codes(), (std::vector<int>{1, 2, 5}));
}

TEST_F(kDrawingEditWndTest, EnterWhileTheCaptureIsHeldEndsAtThePressPointOtherKeysGoAsKeys)
{
    const QPoint a(80, 60);
    QTest::mousePress(Client(), Qt::LeftButton, {}, a);
    m_window->SetCapture();
    m_layer->mouse.clear();
    QTest::keyClick(m_window, Qt::Key_Return);
    m_window->ReleaseCapture();
    ASSERT_EQ(m_layer->Codes(), (std::vector<int>{kMouseEvent::kEnterCaptured}));
    EXPECT_EQ(m_layer->mouse[0].point, World(a.x(), a.y()));
    EXPECT_EQ(m_layer->mouse[0].anchor, World(a.x(), a.y()));
    EXPECT_EQ(m_layer->mouse[0].flags, 0u);
    EXPECT_TRUE(m_layer->keys.empty()); // the carriage return is no character

    // Without the capture: keys going down, and graphic characters, blank and backspace
    // as characters; tab makes no character.
    const struct
    {
        Qt::Key key;
        std::vector<std::pair<int, UINT>> records;
    } cases[] = {
        {Qt::Key_Return, {{kKeyEvent::kKeyDown, VK_RETURN}}},
        {Qt::Key_A, {{kKeyEvent::kKeyDown, 'A'}, {kKeyEvent::kCharacter, 'a'}}},
        {Qt::Key_Space, {{kKeyEvent::kKeyDown, VK_SPACE}, {kKeyEvent::kCharacter, ' '}}},
        {Qt::Key_Backspace, {{kKeyEvent::kKeyDown, VK_BACK}, {kKeyEvent::kCharacter, 8}}},
        {Qt::Key_Tab, {{kKeyEvent::kKeyDown, VK_TAB}}},
        {Qt::Key_Delete, {{kKeyEvent::kKeyDown, VK_DELETE}}},
        {Qt::Key_F5, {{kKeyEvent::kKeyDown, VK_F5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key);
        m_layer->keys.clear();
        QTest::keyClick(m_window, c.key);
        std::vector<std::pair<int, UINT>> seen;
        for (const auto& k : m_layer->keys)
            seen.emplace_back(k.kind, k.code);
        EXPECT_EQ(seen, c.records);
    }
    EXPECT_EQ(m_layer->Codes(), (std::vector<int>{kMouseEvent::kEnterCaptured}));
    // The button goes up again: the test tool keeps it held for the tests after this one.
    QTest::mouseRelease(Client(), Qt::LeftButton, {}, a);
}

TEST_F(kDrawingEditWndTest, WheelScrollsTheCommandIconsSixLinesOrZoomsAboutTheCursor)
{
    auto* icons = new ScrollCounter(&m_parent);
    icons->setGeometry(405, 0, 15, 300);
    icons->setProperty("dialogItemId", QVariant::fromValue(UINT(kDrawingEditWnd::kCommandIconViewId)));
    icons->show();
    const double zoom = Dc().m_dZoom;
    const QPoint over = m_window->viewport()->mapFrom(&m_parent, QPoint(410, 50));
    Wheel(over, 120);
    Wheel(over, -120);
    std::vector<UINT> expected(6, kDrawingIntWnd::SB_LINEUP);
    expected.insert(expected.end(), 6, kDrawingIntWnd::SB_LINEDOWN);
    EXPECT_EQ(icons->codes, expected);
    EXPECT_EQ(Dc().m_dZoom, zoom);

    // Over the window: in by 1.25, out by 0.8, the world point under the cursor kept.
    const QPoint at(90, 70);
    const SPoint under = World(at.x(), at.y());
    Wheel(at, 120);
    EXPECT_NEAR(Dc().m_dZoom / zoom, 1.25, 1e-3);
    EXPECT_LE(std::abs(World(at.x(), at.y()).x - under.x), Dc().m_dLogUnitsPerPixel + 1);
    EXPECT_LE(std::abs(World(at.x(), at.y()).y - under.y), Dc().m_dLogUnitsPerPixel + 1);
    Wheel(at, -120);
    EXPECT_NEAR(Dc().m_dZoom / zoom, 1.0, 1e-3);

    // Not while the left button is down or a creation tool is active.
    Wheel(at, 120, Qt::LeftButton);
    EXPECT_NEAR(Dc().m_dZoom / zoom, 1.0, 1e-3);
    m_layer->forward = true;
    m_window->SendCommand(32777); // Rectangle
    int tool = 0;
    ASSERT_TRUE(m_drawing->GetActiveToolCode(tool));
    Wheel(at, 120);
    EXPECT_NEAR(Dc().m_dZoom / zoom, 1.0, 1e-3);
}

TEST_F(kDrawingEditWndTest, DraggingOutsideScrollsByItselfFivePixelsATick)
{
    m_layer->forward = false;
    QTest::mousePress(Client(), Qt::LeftButton, {}, QPoint(60, 60));
    m_window->SetCapture();
    // A move onto the left edge starts the timer though the point is inside.
    QTest::mouseMove(Client(), QPoint(0, 60));
    EXPECT_NE(m_window->GetAutoScrollTimer(), 0);

    const struct
    {
        QPoint cursor;
        int dx, dy;
        QPoint moved;
    } ticks[] = {
        {QPoint(-3, 60), 5, 0, QPoint(-5, 60)},
        {QPoint(450, 60), -5, 0, QPoint(m_window->ClientRect().right + 5, 60)},
        {QPoint(60, -9), 0, 5, QPoint(60, -5)},
        {QPoint(-1, 320), 5, -5, QPoint(-5, m_window->ClientRect().bottom + 5)},
    };
    for (const auto& t : ticks) {
        SCOPED_TRACE(testing::Message() << t.cursor.x() << ", " << t.cursor.y());
        m_window->cursor = t.cursor;
        const SPoint before = World(100, 100);
        m_layer->mouse.clear();
        SendWndMessage(m_window, kMsgAutoScrollTick, 0, 0);
        EXPECT_EQ(World(100 + t.dx, 100 + t.dy), before);
        ASSERT_EQ(m_layer->Codes(), (std::vector<int>{kMouseEvent::kMove}));
        EXPECT_EQ(m_layer->mouse[0].flags, UINT(kDrawingIntWnd::MK_LBUTTON));
        EXPECT_EQ(m_layer->mouse[0].point, World(t.moved.x(), t.moved.y()));
    }
    // Back inside, the timer stops; so does it once the capture is gone.
    m_window->cursor = QPoint(50, 50);
    SendWndMessage(m_window, kMsgAutoScrollTick, 0, 0);
    EXPECT_EQ(m_window->GetAutoScrollTimer(), 0);
    QTest::mouseMove(Client(), QPoint(0, 70));
    EXPECT_NE(m_window->GetAutoScrollTimer(), 0);
    m_window->ReleaseCapture();
    SendWndMessage(m_window, kMsgAutoScrollTick, 0, 0);
    EXPECT_EQ(m_window->GetAutoScrollTimer(), 0);
    QTest::mouseRelease(Client(), Qt::LeftButton, {}, QPoint(0, 70));
}

TEST_F(kDrawingEditWndTest, TextCommandsImportTheirPathOrGoWholeAsCommand1124)
{
    const struct
    {
        const char* text;
        DWORD id;
        const char* argument;
    } cases[] = {
        {"import:plan.dxf", 37002, "plan.dxf"},
        {"IMPORT:plan.dxf", 1124, "IMPORT:plan.dxf"},
        {"import:", 37002, ""},
        {"open it", 1124, "open it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_layer->commands.clear();
        EXPECT_EQ(SendWndMessage(m_window, kMsgTextCommand, 0, reinterpret_cast<LPARAM>(c.text)), 0);
        ASSERT_EQ(m_layer->commands.size(), 1u);
        EXPECT_EQ(m_layer->commands[0].id, c.id);
        EXPECT_EQ(m_layer->commands[0].text, c.argument);
        EXPECT_EQ(m_layer->commands[0].point, SPoint());
    }
    m_layer->commands.clear();
    SendWndMessage(m_window, kMsgTextCommand, 0, 0);
    EXPECT_EQ(SendWndMessage(m_window, kMsgIdleUpdate, 0, 0), 0);
    EXPECT_TRUE(m_layer->commands.empty());
}

TEST_F(kDrawingEditWndTest, APopupMenuOfTheModelIsTrackedAtItsPointAndItsChoiceRouted)
{
    const SPoint at = World(120, 90);
    m_layer->onMouse = [at](kMouseEvent& event) {
        if (event.m_nCode != kMouseEvent::kLeftDown && event.m_nCode != kMouseEvent::kRightUp)
            return;
        auto menu = std::make_unique<CMenu>();
        auto items = std::make_unique<CMenu>();
        items->AppendMenu(0, 32772, "Bring to Front");
        menu->AppendPopup(std::move(items), "Shape");
        event.m_pContext->RequestPopupMenu(menu.release(), at);
    };
    m_ui.menuChoices = {32772, 0};
    QTest::mouseClick(Client(), Qt::RightButton, {}, QPoint(120, 90));
    QTest::mouseClick(Client(), Qt::LeftButton, {}, QPoint(120, 90));
    ASSERT_EQ(m_ui.menus.size(), 2u);
    EXPECT_EQ(m_ui.menus[0].menu.GetMenuItemID(0), 32772u);
    EXPECT_EQ(m_ui.menus[0].screenPoint, Client()->mapToGlobal(QPoint(120, 90)));
    ASSERT_EQ(m_layer->commands.size(), 1u);
    EXPECT_EQ(m_layer->commands[0].id, 32772u);
    EXPECT_EQ(m_layer->commands[0].point, at);
    EXPECT_EQ(Context().GetPopupMenu(), nullptr);

    // A menu without a submenu is dropped unshown.
    m_layer->onMouse = [at](kMouseEvent& event) {
        auto menu = std::make_unique<CMenu>();
        menu->AppendMenu(0, 32773, "Send to Back");
        event.m_pContext->RequestPopupMenu(menu.release(), at);
    };
    QTest::mouseClick(Client(), Qt::RightButton, {}, QPoint(120, 90));
    EXPECT_EQ(m_ui.menus.size(), 2u);
    EXPECT_EQ(Context().GetPopupMenu(), nullptr);
}

TEST_F(kDrawingEditWndTest, TheSnapMarkerIsShownAtOnceAndErasedExactlyAlsoAcrossARepaint)
{
    Settle();
    const QImage clean = m_window->BackBuffer();
    m_layer->onMouse = [](kMouseEvent& event) {
        if (event.m_nCode == kMouseEvent::kMove)
            event.m_pContext->SetMarker(new FigureShape(new cfRect(SRect(event.m_point, 150, 150)), 7068));
    };
    QTest::mouseMove(Client(), QPoint(150, 100));
    ASSERT_NE(m_window->GetShownMarker(), nullptr);
    EXPECT_EQ(Context().GetMarker(), nullptr);
    EXPECT_NE(m_window->BackBuffer(), clean);
    SaveScreenshot(m_parent, "kDrawingEditWnd_snap_marker");
    // A repaint of everything draws the marker again, so the next move still erases it.
    m_window->InvalidateRect(m_window->ClientRect(), true);
    Settle();
    m_layer->onMouse = {};
    QTest::mouseMove(Client(), QPoint(152, 100));
    EXPECT_EQ(m_window->GetShownMarker(), nullptr);
    EXPECT_EQ(m_window->BackBuffer(), clean);
}

TEST_F(kDrawingEditWndTest, APendingDragOfTheModelStartsWithItsFormatAndCursor)
{
    std::vector<BYTE> block(kPaletteCmdBlock::kSize, 0);
    std::memcpy(block.data(), "PTZERO", 6);
    std::memcpy(block.data() + 64, "#5001", 5);
    m_layer->onMouse = [&block](kMouseEvent& event) {
        if (event.m_nCode != kMouseEvent::kMove)
            return;
        HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, block.size());
        std::memcpy(GlobalLock(handle), block.data(), block.size());
        GlobalUnlock(handle);
        event.m_pContext->RequestDrag(handle, RegisterClipboardFormat(CQvDrawApp::kToolFormatName));
    };
    QTest::mouseMove(Client(), QPoint(30, 30));
    block[64] = 'X'; // a cursor that does not load: the default cursors
    QTest::mouseMove(Client(), QPoint(31, 30));
    ASSERT_EQ(m_ui.drags.size(), 2u);
    EXPECT_EQ(m_ui.drags[0].formats, std::vector<std::string>{"application/x-qvd-cmd"});
    EXPECT_EQ(m_ui.drags[0].allowedEffects, DROPEFFECT_COPY);
    EXPECT_EQ(m_ui.drags[0].cursor, LoadResourceCursor(5001));
    EXPECT_EQ(m_ui.drags[1].cursor, nullptr);
    UINT format = 0;
    EXPECT_EQ(Context().GetPendingDrag(format), nullptr);
}

TEST_F(kDrawingEditWndTest, ScrollingKeepsTheThumbAtTheLeftEdgeAndTheLinesAndPagesInPixels)
{
    const int position = m_window->horizontalScrollBar()->value() - 500;
    m_window->OnHScroll(kDrawingIntWnd::SB_THUMBTRACK, position);
    EXPECT_NEAR(Visible().left, position, Dc().m_dLogUnitsPerPixel + 1);
    const int vertical = m_window->verticalScrollBar()->value() + 300;
    m_window->OnVScroll(kDrawingIntWnd::SB_THUMBTRACK, vertical);
    EXPECT_NEAR(-Visible().top, vertical, Dc().m_dLogUnitsPerPixel + 1);

    const struct
    {
        bool horizontal;
        UINT code;
        int dx, dy;
    } cases[] = {
        {true, kDrawingIntWnd::SB_LINELEFT, 10, 0},   {true, kDrawingIntWnd::SB_PAGERIGHT, -100, 0},
        {false, kDrawingIntWnd::SB_LINEDOWN, 0, -10}, {false, kDrawingIntWnd::SB_PAGEUP, 0, 100},
        {false, kDrawingIntWnd::SB_TOP, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code);
        const SPoint before = World(50, 50);
        SendWndMessage(m_window, c.horizontal ? WM_HSCROLL : WM_VSCROLL, c.code, 0);
        EXPECT_EQ(World(50 + c.dx, 50 + c.dy), before);
    }
    // The bars span the coordinate range, world y downward on the vertical one.
    EXPECT_EQ(m_window->horizontalScrollBar()->minimum(), m_window->GetCoordinateRange().left);
    EXPECT_EQ(m_window->verticalScrollBar()->minimum(), -m_window->GetCoordinateRange().top);
    EXPECT_EQ(m_window->horizontalScrollBar()->pageStep(), Visible().Width());
}

TEST_F(kDrawingEditWndTest, DestroyingTheWindowDeactivatesTheCurrentLayer)
{
    m_drawing->SelectByPath({DWORD(m_layer->GetId()), 1}, Context());
    ASSERT_TRUE(m_drawing->IsSelectedAtPath({DWORD(m_layer->GetId()), 1}));
    m_window->DestroyWindow();
    EXPECT_FALSE(m_drawing->IsSelectedAtPath({DWORD(m_layer->GetId()), 1}));
    EXPECT_FALSE(m_window->acceptDrops());
}

TEST_F(kDrawingEditWndTest, OptionsRunTheSheetAndOkMakesOneSettingsStep)
{
    int built = 0;
    kDrawingEditWnd::OptionsSheetFactory sheets = [&built](kDrawingEditWnd&) {
        ++built;
        return std::make_unique<QDialog>();
    };
    {
        // Only where the window's owner gave a sheet is the command on.
        ScopedService<kDrawingEditWnd::OptionsSheetFactory> none(m_window->GetContext()->Environment(), nullptr);
        EXPECT_FALSE(Update(kCmdIdOptions).IsEnabled());
    }
    ScopedService<kDrawingEditWnd::OptionsSheetFactory> given(m_window->GetContext()->Environment(), &sheets);
    EXPECT_TRUE(Update(kCmdIdOptions).IsEnabled());
    m_ui.dialogs.push_back([](QDialog&) { return IDCANCEL; });
    m_ui.dialogs.push_back([](QDialog&) { return IDOK; });
    ASSERT_TRUE(m_window->OnCmdMsg(kCmdIdOptions));
    EXPECT_FALSE(Update(57643).IsEnabled()); // cancelled: no step
    ASSERT_TRUE(m_window->OnCmdMsg(kCmdIdOptions));
    const CCmdUI undo = Update(57643);
    EXPECT_TRUE(undo.IsEnabled());
    EXPECT_NE(undo.GetText().value_or("").find("Settings Change"), std::string::npos);
    EXPECT_EQ(built, 2);
}

namespace {

std::vector<BYTE> RecordOfDrawing(kDrawing& drawing)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        drawing.Serialize(ar);
        ar.Close();
    }
    return file.Detach();
}

std::vector<SRect> MemberBounds(kLayer& layer)
{
    std::vector<SRect> bounds;
    for (const auto& member : layer.Members().GetMembers()) {
        SRect b;
        member->GetBounds(b);
        bounds.push_back(b);
    }
    return bounds;
}

} // namespace

// A user's editing run driven through the window: a rectangle and a line drawn with the
// tools, the rectangle dragged, undone and redone, copied and pasted. Each step leaves
// what the user did; undoing a drag and redoing give back the records exactly; the back
// buffer always equals a fresh repaint once no feedback is shown.
TEST_F(kDrawingEditWndTest, AnEditingRunDrivenThroughTheWindowKeepsTheRecordAndTheBuffer)
{
    MemoryClipboard clipboard;
    m_layer->forward = true;
    const auto drag = [this](const QPoint& from, const QPoint& to) {
        QTest::mousePress(Client(), Qt::LeftButton, {}, from);
        QTest::mouseMove(Client(), (from + to) / 2);
        QTest::mouseMove(Client(), to);
        QTest::mouseRelease(Client(), Qt::LeftButton, {}, to);
    };
    const auto bufferIsARepaint = [this](const char* step) {
        SCOPED_TRACE(step);
        Settle();
        const QImage shown = m_window->BackBuffer();
        m_window->InvalidateRect(m_window->ClientRect(), true);
        Settle();
        EXPECT_EQ(shown, m_window->BackBuffer());
    };
    const auto command = [this](UINT id) { ASSERT_TRUE(m_window->OnCmdMsg(id)); };
    // Each edge where the device points put it, to a pixel.
    const auto near = [this](const SRect& a, const SRect& b) {
        const double pixel = Dc().m_dLogUnitsPerPixel + 1;
        return std::abs(a.left - b.left) <= pixel && std::abs(a.right - b.right) <= pixel &&
               std::abs(a.top - b.top) <= pixel && std::abs(a.bottom - b.bottom) <= pixel;
    };
    std::vector<std::vector<BYTE>> records{RecordOfDrawing(*m_drawing)};

    // The rectangle tool: a rectangle between the press and the release.
    command(32777);
    drag(QPoint(60, 60), QPoint(120, 100));
    std::vector<SRect> bounds = MemberBounds(*m_layer);
    ASSERT_EQ(bounds.size(), 2u);
    const SRect drawn = bounds[1];
    EXPECT_PRED2(near, drawn, SRect(World(60, 60), World(120, 100)));
    records.push_back(RecordOfDrawing(*m_drawing));
    EXPECT_NE(records[1], records[0]);
    const std::vector<SRect> afterRectangle = bounds;
    bufferIsARepaint("rectangle");

    // The line tool: a line between them.
    command(32776);
    drag(QPoint(200, 60), QPoint(260, 140));
    bounds = MemberBounds(*m_layer);
    ASSERT_EQ(bounds.size(), 3u);
    EXPECT_PRED2(near, bounds[2], SRect(World(200, 60), World(260, 140)));
    records.push_back(RecordOfDrawing(*m_drawing));
    bufferIsARepaint("line");

    // The rectangle dragged by its left edge.
    drag(QPoint(60, 80), QPoint(150, 180));
    bounds = MemberBounds(*m_layer);
    const SPoint from = World(60, 80), to = World(150, 180);
    SRect moved = drawn;
    moved.Offset(to.x - from.x, to.y - from.y);
    EXPECT_EQ(bounds[1], moved);
    records.push_back(RecordOfDrawing(*m_drawing));
    bufferIsARepaint("drag");
    SaveScreenshot(m_parent, "kDrawingEditWnd_editing_run");

    // Undo twice, redo twice: the records of the steps.
    command(57643);
    EXPECT_EQ(RecordOfDrawing(*m_drawing), records[2]);
    command(57643);
    // Ids a creation handed out are not handed out again: the members are those of
    // the first step.
    EXPECT_EQ(MemberBounds(*m_layer), afterRectangle);
    bufferIsARepaint("undo");
    command(57644);
    command(57644);
    EXPECT_EQ(RecordOfDrawing(*m_drawing), records[3]);
    bufferIsARepaint("redo");

    // The dragged rectangle selected, copied and pasted: one more of its size.
    const std::vector<SRect> afterDrag = MemberBounds(*m_layer);
    QTest::mouseClick(Client(), Qt::LeftButton, {}, QPoint(150, 180));
    command(57634);
    command(57637);
    bounds = MemberBounds(*m_layer);
    ASSERT_EQ(bounds.size(), 4u);
    EXPECT_EQ(bounds[3].Width(), moved.Width());
    EXPECT_EQ(bounds[3].Height(), moved.Height());
    bufferIsARepaint("paste");
    command(57643);
    EXPECT_EQ(MemberBounds(*m_layer), afterDrag);
    bufferIsARepaint("paste undone");
}
