#include "common/editor/kDrawingIntWnd.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/application/UnitRatios.h"
#include "common/context/kMouseEvent.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "common/streets/kFrStrp.h"
#include "common/styles/ksCmd.h"
#include "platform/services/ModifierKeys.h"
#include "platform/ui/WndMessages.h"
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"
#include "SettingsWorld.h"
#include "TempDir.h"
#include "common/application/CommandIds.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// 1 in = 20 ft at 24 units a foot: 480 logical units a paper inch.
const kScale kScene(kPaperInch, kWorldFoot, 20.0, 24);

class kDrawingIntWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A drawing of painted stripes, written to a file and read back as the window shows it.
        auto drawing = std::make_unique<kDrawing>("Drawing", kScene, ModuleEnvironment());
        kLayer* layer = drawing->AddLayerByName("Streets 2");
        layer->AddShape(new kFrStrp(new olLn(SPoint(-2400, 0), SPoint(2400, 0))), false);
        layer->AddShape(new kFrStrp(new olLn(SPoint(0, -1500), SPoint(0, 1500))), false);
        layer->AddShape(new kFrStrp(new olArc(SPoint(-1200, 0), SPoint(0, 1200), olArc::kClockwise, SPoint(0, 0))), false);
        drawing->GetStyle().GetOrAddCmd()->m_strPrompt = "Call 555-0100";
        CCorvaneDoc doc(ModuleEnvironment(), new kWrkBk);
        doc.GetWrkBk()->AddDrawing(drawing.release());
        const std::string path = m_files.File("scene.qvd");
        ASSERT_EQ(doc.SaveToPath(path), 1);
        m_drawing = LoadFirstDrawing(ModuleEnvironment(), path);
        ASSERT_NE(m_drawing, nullptr);

        m_parent.resize(420, 320);
        m_window = new kDrawingIntWnd(ModuleEnvironment());
        ASSERT_TRUE(m_window->Create(nullptr, "Drawing", 0, QRect(0, 0, 400, 300), &m_parent, 1));
        m_parent.show();
        Attach();
    }

    // What the edit window's attaching does: the drawing in the context, its scale on
    // the context, the whole drawing in view.
    void Attach()
    {
        m_window->GetContext()->SetDrawing(m_drawing.get());
        m_window->GetSdc().SetScale(m_drawing->GetScale(), 1.0);
        m_window->SetCurrentLayer("Streets 2");
        SendWndMessage(m_window, WM_COMMAND, kCmdIdZoomToFit, 0);
        QApplication::processEvents();
    }

    Sdc& Dc() { return m_window->GetSdc(); }
    QWidget* Client() { return m_window->viewport(); }
    SPoint World(int x, int y)
    {
        SPoint p(x, y);
        Dc().DPtoLP(p);
        return p;
    }
    SPoint Centre() { return World(Client()->width() / 2, Client()->height() / 2); }
    void Command(UINT id) { SendWndMessage(m_window, WM_COMMAND, id, 0); }

    ScreenAt96Dpi m_screen;
    SettingsWorld m_settings;
    TempDir m_files;
    std::unique_ptr<kDrawing> m_drawing;
    QWidget m_parent;
    kDrawingIntWnd* m_window = nullptr;
};

// The share of pixels of two pictures that differ by more than a small amount in a channel.
double Differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1.0;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                std::abs(qBlue(p) - qBlue(q)) > 24)
                ++differ;
        }
    }
    return double(differ) / (a.width() * a.height());
}

int NonWhite(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return count;
}

} // namespace

TEST_F(kDrawingIntWndTest, ShowsTheDrawingAsTheEngineRendersItToABitmap)
{
    const QImage shown = Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    SaveScreenshot(m_parent, "kDrawingIntWnd_scene");

    // The engine draws the same drawing into a bitmap of the client's size at the
    // window's mapping.
    QImage reference(Client()->size(), QImage::Format_ARGB32_Premultiplied);
    reference.fill(Qt::white);
    {
        CDC image;
        ASSERT_TRUE(image.CreateImageDC(&reference, 96));
        image.SetMapMode(Dc().GetMapMode());
        image.SetWindowExt(Dc().GetWindowExt().cx, Dc().GetWindowExt().cy);
        image.SetViewportExt(Dc().GetViewportExt().cx, Dc().GetViewportExt().cy);
        image.SetWindowOrg(Dc().GetWindowOrg().x, Dc().GetWindowOrg().y);
        image.SetViewportOrg(Dc().GetViewportOrg().x, Dc().GetViewportOrg().y);
        Sdc draw(&image, m_drawing->GetScale(), m_drawing->Environment().Settings());
        draw.SetTextZoom(Dc().m_dTextZoom, FALSE);
        m_drawing->DrawPasses(draw, true);
    }
    const QImage expected = reference.convertToFormat(QImage::Format_RGB32);
    expected.save(QString(CORVANE_SCREENSHOT_DIR) + "/kDrawingIntWnd_scene_engine.png");
    EXPECT_GT(NonWhite(expected), 500);
    EXPECT_LT(Differing(shown, expected), 0.002);

    // Scrolled by a line and back, the picture is the same again.
    m_window->OnHScroll(kDrawingIntWnd::SB_LINELEFT, 0);
    m_window->OnHScroll(kDrawingIntWnd::SB_LINERIGHT, 0);
    EXPECT_LT(Differing(Client()->grab().toImage().convertToFormat(QImage::Format_RGB32), expected), 0.002);
}

TEST_F(kDrawingIntWndTest, ZoomCommandsTakeTheirFactorsAboutTheCentre)
{
    FakeModifierKeys keys;
    const struct
    {
        UINT command;
        bool ctrl, alt;
        double factor;
    } cases[] = {
        {kCmdIdZoomIn, false, false, 1.25}, {kCmdIdZoomIn, true, false, 1.5},
        {kCmdIdZoomIn, true, true, 3.0},    {kCmdIdZoomIn, false, true, 1.25},
        {kCmdIdZoomOut, true, true, 0.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " ctrl " << c.ctrl << " alt " << c.alt);
        keys.ctrl = c.ctrl;
        keys.alt = c.alt;
        const double before = Dc().m_dZoom;
        const SPoint centre = Centre();
        Command(c.command);
        EXPECT_NEAR(Dc().m_dZoom / before, c.factor, 0.01);
        EXPECT_LE(std::abs(Centre().x - centre.x), 2.0 * Dc().m_dLogUnitsPerPixel + 1);
        EXPECT_LE(std::abs(Centre().y - centre.y), 2.0 * Dc().m_dLogUnitsPerPixel + 1);
    }
    Command(kCmdIdZoom100);
    EXPECT_NEAR(Dc().m_dZoom, 1.0, 0.01);

    // Zooming in stops once a pixel covers less than a quarter of a logical unit.
    keys.ctrl = keys.alt = true;
    for (int i = 0; i < 20 && Dc().m_dLogUnitsPerPixel >= 0.25; ++i)
        Command(kCmdIdZoomIn);
    ASSERT_LT(Dc().m_dLogUnitsPerPixel, 0.25);
    const double closest = Dc().m_dZoom;
    Command(kCmdIdZoomIn);
    EXPECT_EQ(Dc().m_dZoom, closest);
}

TEST_F(kDrawingIntWndTest, ZoomInKeepsTheSelectionInView)
{
    // The stripe along the x axis is wider than the view once zoomed: its left edge is
    // brought in, and the vertical stripe's ends likewise.
    kIntContext& context = *m_window->GetContext();
    const int layer = m_drawing->FindLayer("Streets 2")->GetId();
    m_drawing->SelectByPath({DWORD(layer), 3}, context); // the arc, left of and above the centre
    SRect selection;
    ASSERT_TRUE(m_drawing->GetSelectionBounds(selection));
    FakeModifierKeys keys;
    keys.ctrl = keys.alt = true;
    Command(kCmdIdZoomIn);
    SRect visible(0, 0, Client()->width(), Client()->height());
    Dc().DPtoLPRect(visible);
    // The edges come in with the grips around the corners whole: a grip reaches 3 pixels
    // beyond its point; the view keeps no more than a few pixels beside it.
    const double pixel = Dc().m_dLogUnitsPerPixel;
    EXPECT_LE(visible.left, selection.left - 3 * pixel);
    EXPECT_GE(visible.left, selection.left - 8 * pixel);
    EXPECT_GE(visible.top, selection.top + 3 * pixel);
    EXPECT_LE(visible.top, selection.top + 8 * pixel);
    SaveScreenshot(m_parent, "kDrawingIntWnd_zoomed_to_selection");
}

TEST_F(kDrawingIntWndTest, ScrollingMovesThePictureByLinesPagesAndTheThumb)
{
    // A world point and where it shows after each scroll code.
    const struct
    {
        bool horizontal;
        int action;
        int dx, dy;
    } cases[] = {
        {true, QAbstractSlider::SliderSingleStepSub, 10, 0}, {true, QAbstractSlider::SliderSingleStepAdd, -10, 0},
        {true, QAbstractSlider::SliderPageStepSub, 100, 0},  {true, QAbstractSlider::SliderPageStepAdd, -100, 0},
        {false, QAbstractSlider::SliderSingleStepSub, 0, 10}, {false, QAbstractSlider::SliderSingleStepAdd, 0, -10},
        {false, QAbstractSlider::SliderPageStepSub, 0, 100},  {false, QAbstractSlider::SliderPageStepAdd, 0, -100},
        {true, QAbstractSlider::SliderToMinimum, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal " : "vertical ") << c.action);
        const SPoint before = World(50, 50);
        // As a click on the bar does it.
        (c.horizontal ? m_window->horizontalScrollBar() : m_window->verticalScrollBar())->triggerAction(
            QAbstractSlider::SliderAction(c.action));
        EXPECT_EQ(World(50 + c.dx, 50 + c.dy), before);
    }

    // The bars show the client's top-left corner in per mille of the drawing's bounds.
    SRect bounds;
    m_drawing->GetBounds(bounds);
    const SPoint corner = World(0, 0);
    const long long h = (corner.x - (long long)bounds.left) * 1000 / ((long long)bounds.right - bounds.left);
    const long long v = (bounds.top - (long long)corner.y) * 1000 / ((long long)bounds.top - bounds.bottom);
    m_window->UpdateScrollBars();
    const auto shown = [](QScrollBar* bar, long long value) {
        return std::clamp<long long>(value, bar->minimum(), bar->maximum());
    };
    EXPECT_EQ(m_window->horizontalScrollBar()->value(), shown(m_window->horizontalScrollBar(), h));
    EXPECT_EQ(m_window->verticalScrollBar()->value(), shown(m_window->verticalScrollBar(), v));

    // Dragging the thumb 100 per mille right moves the picture left by a tenth of the
    // drawing's width, and down by a tenth of its height.
    const SPoint before = World(60, 60);
    m_window->OnHScroll(kDrawingIntWnd::SB_THUMBTRACK, int(h) + 100);
    m_window->OnVScroll(kDrawingIntWnd::SB_THUMBTRACK, int(v) + 100);
    const SPoint after = World(60, 60);
    const double pixel = Dc().m_dLogUnitsPerPixel;
    EXPECT_NEAR(after.x - before.x, (bounds.right - bounds.left) / 10.0, 2 * pixel);
    EXPECT_NEAR(before.y - after.y, (bounds.top - bounds.bottom) / 10.0, 2 * pixel);

    // The end of a scroll repaints everything.
    m_window->OnVScroll(kDrawingIntWnd::SB_ENDSCROLL, 0);
    EXPECT_FALSE(m_window->RectInUpdateRegion(RECT{0, 0, Client()->width(), Client()->height()}));
    SaveScreenshot(m_parent, "kDrawingIntWnd_scrolled");
}

TEST_F(kDrawingIntWndTest, PaintRectangleIsInWorldUnitsWidenedByAboutTwoPixels)
{
    const QRect device(40, 30, 100, 50);
    SRect expected(40, 30, 140, 80);
    Dc().DPtoLPRect(expected);
    const int widen = std::max(1, int(std::ceil(2 * Dc().m_dLogUnitsPerPixel)));
    expected.Inflate(widen, widen);
    const SRect world = m_window->WorldPaintRect(device);
    EXPECT_EQ(world, expected);
    EXPECT_GT(world.top, world.bottom);
}

TEST_F(kDrawingIntWndTest, TheViewerSeesOneReleasePerPress)
{
    kIntContext& context = *m_window->GetContext();
    const QPoint centre(Client()->width() / 2, Client()->height() / 2);
    QTest::mousePress(Client(), Qt::LeftButton, {}, centre);
    EXPECT_FALSE(m_window->IsButtonUp());
    EXPECT_EQ(m_window->GetPressPoint(), World(centre.x(), centre.y()));
    QTest::mouseRelease(Client(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(m_window->IsButtonUp());
    EXPECT_EQ(context.m_strPrompt, "Call 555-0100"); // the drawing's answer to the release

    // A second release without a press: no event reaches the drawing.
    context.m_strPrompt.clear();
    QTest::mouseRelease(Client(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(context.m_strPrompt, "");

    // The cursor the drawing asked for (none: the arrow) is shown.
    QTest::mouseMove(Client(), centre + QPoint(5, 5));
    EXPECT_EQ(Client()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(kDrawingIntWndTest, ResizingAnchorsThePictureUnlessMinimised)
{
    // Minimised: the mapping stays as it is.
    const SPoint corner = World(0, 0);
    const double pixel = Dc().m_dLogUnitsPerPixel;
    m_parent.setWindowState(Qt::WindowMinimized);
    m_window->resize(300, 200);
    EXPECT_EQ(World(0, 0), corner);
    EXPECT_EQ(Dc().m_dLogUnitsPerPixel, pixel);

    // Restored: the picture is anchored to the new client area (the same world width
    // across it, at a new scale) and fills it again.
    m_parent.setWindowState(Qt::WindowNoState);
    m_window->resize(260, 180);
    QApplication::processEvents();
    EXPECT_GT(Dc().m_dLogUnitsPerPixel, pixel);
    EXPECT_NEAR(World(0, 0).x, corner.x, 2 * Dc().m_dLogUnitsPerPixel);
    const QImage shown = Client()->grab().toImage();
    EXPECT_EQ(shown.size(), Client()->size());
    EXPECT_GT(NonWhite(shown), 200);
    SaveScreenshot(m_parent, "kDrawingIntWnd_resized");
}

TEST_F(kDrawingIntWndTest, ZoomToFitOnAnEmptyDrawingLeavesTheView)
{
    kDrawing empty("Drawing", kScene, ModuleEnvironment());
    empty.AddLayerByName("Layer1");
    m_window->GetContext()->SetDrawing(&empty);
    const double zoom = Dc().m_dZoom;
    const SPoint corner = World(0, 0);
    const int h = m_window->horizontalScrollBar()->value();
    Command(kCmdIdZoomToFit);
    EXPECT_EQ(Dc().m_dZoom, zoom);
    EXPECT_EQ(World(0, 0), corner);
    EXPECT_EQ(m_window->horizontalScrollBar()->value(), h);
    m_window->GetContext()->SetDrawing(m_drawing.get());
}

TEST_F(kDrawingIntWndTest, AZoomRectanglePostedToTheWindowIsFreedOnEveryPath)
{
    // The plain window has no handler for it; the sanitizer's leak check would see a
    // rectangle left behind, empty or not.
    kIntContext& context = *m_window->GetContext();
    EXPECT_EQ(context.PostMessage(kMsgZoomToRect, 0, reinterpret_cast<LPARAM>(new SRect(0, 100, 100, 0))), 1);
    EXPECT_EQ(context.PostMessage(kMsgZoomToRect, 0, reinterpret_cast<LPARAM>(new SRect())), 1);
    QCoreApplication::sendPostedEvents();
    // Commands posted through the context arrive as commands.
    Command(kCmdIdZoomIn);
    const double zoomed = Dc().m_dZoom;
    EXPECT_EQ(context.PostMessage(WM_COMMAND, kCmdIdZoomToFit, 0), 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_LT(Dc().m_dZoom, zoomed);
}

TEST_F(kDrawingIntWndTest, TheContextReachesTheRealWindow)
{
    kIntContext& context = *m_window->GetContext();
    // A zero-size world rectangle still invalidates 56 x 56 pixels about its point.
    QApplication::processEvents();
    const SPoint at = World(100, 80);
    EXPECT_TRUE(context.Invalidate(SRect(at.x, at.y, at.x, at.y)));
    EXPECT_TRUE(m_window->RectInUpdateRegion(RECT{72, 52, 73, 53}));
    EXPECT_TRUE(m_window->RectInUpdateRegion(RECT{127, 107, 128, 108}));
    EXPECT_FALSE(m_window->RectInUpdateRegion(RECT{129, 80, 130, 81}));
    EXPECT_FALSE(m_window->RectInUpdateRegion(RECT{70, 80, 71, 81}));
    context.UpdateWindow();
    EXPECT_FALSE(m_window->RectInUpdateRegion(RECT{72, 52, 128, 108}));

    // A window with a 2-pixel border: its rectangle starts at -2 in client coordinates.
    m_window->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_window->setLineWidth(2);
    const SRect rect = context.GetWindowRect();
    EXPECT_EQ(rect.left, -2);
    EXPECT_EQ(rect.top, -2);
    EXPECT_EQ(rect.right, m_window->width() - 2);
}

TEST(kDrawingIntWnd, CreationRegistersTheClassAndAPlainWindowDeletesItselfWhenDestroyed)
{
    kDrawingIntWnd::UnregisterWindowClass();
    QWidget parent;
    QPointer<kDrawingIntWnd> window = new kDrawingIntWnd(ModuleEnvironment());
    EXPECT_FALSE(kDrawingIntWnd::IsWindowClassRegistered());
    ASSERT_TRUE(window->Create(nullptr, "View", 0, QRect(0, 0, 200, 100), &parent, 7));
    EXPECT_TRUE(kDrawingIntWnd::IsWindowClassRegistered());
    EXPECT_EQ(window->GetContext()->GetWindow(), static_cast<InteractionWindow*>(window.data()));
    EXPECT_EQ(window->GetContext()->GetSdc(), &window->GetSdc());
    // Nothing attached: mouse and scroll input do nothing, commands are not handled.
    QTest::mouseClick(window->viewport(), Qt::LeftButton);
    EXPECT_TRUE(window->IsButtonUp());
    EXPECT_FALSE(window->OnCommand(57643));
    window->DestroyWindow();
    EXPECT_EQ(window->GetSdc().GetSafeHdc(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    kDrawingIntWnd::UnregisterWindowClass();
    EXPECT_FALSE(kDrawingIntWnd::IsWindowClassRegistered());
}
