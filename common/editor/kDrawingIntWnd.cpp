/*
 * Shows one drawing in a scrollable window by painting it into a memory bitmap and copying that
 * bitmap to the screen. Invalidated areas gather in m_invalid in device pixels; paintEvent has the
 * drawing repaint them in the buffer and then shows the buffer. Scrolling, zooming and resizing
 * change the mapping held by the scaled context, mark what must be redrawn and notify the
 * drawing's current layer. Mouse positions go through the same mapping to become world points in
 * the records handed to the drawing. Create has to succeed first, because it makes the buffer and
 * attaches the memory context the mapping depends on.
 */
#include "kDrawingIntWnd.h"

#include "common/application/KeyState.h"
#include "common/application/kEnvironment.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kMouseEvent.h"
#include "common/model/kDrawing.h"
#include "platform/gdi/CBrush.h"
#include "platform/services/Cursors.h"
#include "platform/ui/CWndHandle.h"
#include "common/application/CommandIds.h"

#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// One flag shared by all windows: a Create without a class name sets it, UnregisterWindowClass
// clears it.
bool g_classRegistered = false;

// Scroll-bar positions run over per mille of the drawing.
constexpr int kScrollPerMille = 1000;
// Shifts of the line and page codes, device pixels.
constexpr int kLineShift = 10;
constexpr int kPageShift = 100;
// Room kept between a selection brought into view and the window's edge, device pixels:
// a grip reaches 3 pixels beyond its point, and two more keep it clear of the edge.
constexpr int kSelectionMargin = 5;
// A per-mille position of bounds without width or height.
constexpr int kNoPosition = INT32_MIN;

// Saturates instead of wrapping, so a tiny drawing far from the view gives an extreme position
// rather than one with the wrong sign.
int ClampedToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// A RECT's right and bottom lie just outside the area, while this QRect constructor takes the last
// pixel inside, hence the minus one: 0, 0, 10, 5 becomes a rectangle 10 wide and 5 high.
QRect ToQRect(const RECT& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

} // namespace

// Sets up only what needs no device context; the buffer and the attachment come in Create. m_dc is
// declared before m_context and so is built first, which is why it takes its settings from the
// parameter and not through the context.
kDrawingIntWnd::kDrawingIntWnd(kEnvironment& environment) : m_dc(environment.Settings()), m_context(environment)
{
    m_dc.SetShortcuts(m_context.Environment().GetShortcuts());
    m_dc.SetAppEnv(m_context.Environment().App().m_env);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without tracking Qt reports moves only while a button is held, and the drawing would get no
    // kViewMove for a hovering mouse.
    viewport()->setMouseTracking(true);
    // The window paints every pixel itself, from its buffer.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        // Room for a view a drawing's width or height beyond either side.
        bar->setRange(-kScrollPerMille, 2 * kScrollPerMille);
        // OnScrollAction puts the bar's own page step back, so this value serves to size the thumb
        // against the range.
        bar->setPageStep(kScrollPerMille);
        const bool horizontal = bar == horizontalScrollBar();
        // Qt emits actionTriggered after the slider position has moved but before the value
        // follows, which is what lets OnScrollAction take the bar's own step back.
        QObject::connect(bar, &QScrollBar::actionTriggered, this,
                         [this, horizontal](int action) { OnScrollAction(horizontal, action); });
        // The end of a drag sends two codes that have no step. Each calls ScrollBy with 0, which
        // repaints the whole client area, and then UpdateScrollBars, which sets the bar to the
        // position the mapping really has.
        QObject::connect(bar, &QScrollBar::sliderReleased, this, [this, horizontal] {
            horizontal ? OnHScroll(SB_THUMBPOSITION, horizontalScrollBar()->value())
                       : OnVScroll(SB_THUMBPOSITION, verticalScrollBar()->value());
            horizontal ? OnHScroll(SB_ENDSCROLL, 0) : OnVScroll(SB_ENDSCROLL, 0);
        });
    }
}

kDrawingIntWnd::~kDrawingIntWnd()
{
    // m_dc outlives m_memory, since members go in reverse order of declaration, so it must let go
    // of the handle here.
    m_dc.DetachDC();
    // m_buffer is destroyed before m_memory, so the bitmap must be taken out of the memory context
    // before it goes.
    if (m_pOriginalBitmap)
        m_memory.SelectObject(m_pOriginalBitmap);
}

bool kDrawingIntWnd::Create(const char* className, const char* windowName, DWORD, const QRect& rect,
                            QWidget* parent, UINT id)
{
    if (!className)
        g_classRegistered = true;
    setParent(parent);
    setObjectName(QString::fromUtf8(className ? className : kWindowClassName));
    setWindowTitle(QString::fromUtf8(windowName ? windowName : ""));
    setProperty("dialogItemId", QVariant::fromValue(id));
    setGeometry(rect);
    // The order counts: the memory context must exist before ResizeBuffer can select a bitmap into
    // it, and m_dc is attached only once there is a bitmap to draw on.
    if (!m_memory.CreateCompatibleDC(nullptr))
        return false;
    const QSize client = viewport()->size();
    ResizeBuffer(client.width(), client.height());
    if (!m_buffer)
        return false;
    // Later buffers are selected into this same memory context, so the handle m_dc holds stays
    // valid across resizes.
    m_dc.AttachDC(m_memory.GetSafeHdc());
    m_context.Attach(this, &m_dc);
    return true;
}

kDrawing* kDrawingIntWnd::GetDrawing() const
{
    // The cast is unchecked, so whatever the context holds must be a kDrawing. Null means no
    // drawing is attached, a normal state the callers test for.
    return static_cast<kDrawing*>(m_context.GetDrawing());
}

void kDrawingIntWnd::DestroyWindow()
{
    OnDestroy();
    if (HasDeviceContext())
        m_dc.DetachDC();
    hide();
    PostNcDestroy();
}

void kDrawingIntWnd::PostNcDestroy()
{
    deleteLater();
}

bool kDrawingIntWnd::IsWindowClassRegistered()
{
    return g_classRegistered;
}

void kDrawingIntWnd::UnregisterWindowClass()
{
    g_classRegistered = false;
}

// If the new bitmap can't be made, the old one stays selected and in use. A width or height of 0
// is raised to 1, so an empty client area still has a buffer.
void kDrawingIntWnd::ResizeBuffer(int width, int height)
{
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->CreateBitmap(std::max(width, 1), std::max(height, 1), 1, 32, nullptr))
        return;
    CBitmap* previous = m_memory.SelectObject(bitmap.get());
    // Only the first bitmap taken out is the memory context's own, to be put back by the
    // destructor; later ones belong to m_buffer.
    if (!m_pOriginalBitmap)
        m_pOriginalBitmap = previous;
    // The assignment deletes the old bitmap, so it has to come after the new one has been selected
    // in its place.
    m_buffer = std::move(bitmap);
    // The new buffer is white until the drawing paints it.
    EraseBackground(QRect(0, 0, width, height));
    // Assigned, not added: what was pending belonged to the old buffer, and all of the new one
    // needs painting.
    m_invalid = QRegion(0, 0, width, height);
}

void kDrawingIntWnd::EraseBackground(const QRect& device)
{
    if (!m_buffer)
        return;
    // The rectangle is in pixels, so the world mapping is set aside for the fill. During Create
    // m_dc is not attached yet, and the memory context is switched to pixels directly.
    const bool mapped = HasDeviceContext();
    if (mapped)
        m_dc.SetDeviceMapping();
    else
        m_memory.SetMapMode(MM_TEXT);
    // QRect's right and bottom are the last pixels inside, while FillRect stops short of its right
    // and bottom edges, hence the plus one.
    const RECT r{device.left(), device.top(), device.right() + 1, device.bottom() + 1};
    CBrush white(RGB(255, 255, 255));
    CBrush* brush = BackgroundBrush();
    m_memory.FillRect(&r, brush ? brush : &white);
    if (mapped)
        m_dc.RestoreMapping();
}

RECT kDrawingIntWnd::ClientRect() const
{
    return RECT{0, 0, viewport()->width(), viewport()->height()};
}

SPoint kDrawingIntWnd::ToWorld(const QPoint& device) const
{
    SPoint point(device.x(), device.y());
    m_dc.DPtoLP(point);
    return point;
}

SRect kDrawingIntWnd::VisibleWorld() const
{
    const RECT client = ClientRect();
    // World y grows upwards, so top is the larger y in the result; the comparisons in OnZoomIn
    // rely on that.
    SRect world(client.left, client.top, client.right, client.bottom);
    m_dc.DPtoLPRect(world);
    return world;
}

SRect kDrawingIntWnd::WorldPaintRect(const QRect& device) const
{
    SRect world(device.left(), device.top(), device.right() + 1, device.bottom() + 1);
    m_dc.DPtoLPRect(world);
    // At 3.2 units per pixel the margin is ceil(6.4) = 7 units, at 0.1 it is 1. It brings in
    // shapes whose drawn pixels reach just into the area.
    const int widen = std::max(1, static_cast<int>(std::ceil(2.0 * m_dc.m_dLogUnitsPerPixel)));
    world.Inflate(widen, widen);
    return world;
}

void kDrawingIntWnd::paintEvent(QPaintEvent* event)
{
    if (!m_buffer)
        return;
    // What was invalidated is painted into the buffer (over the bounding rectangle, as the
    // window system reports a paint), then the buffer is shown.
    const QRect area = (m_invalid & event->region()).boundingRect() & viewport()->rect();
    // Only what this event covers is taken off; the rest keeps waiting in m_invalid for its own
    // paint.
    m_invalid -= event->region();
    // When the event exposes pixels that are already up to date, the area is empty and the buffer
    // is copied without asking the drawing again.
    if (!area.isEmpty())
        OnPaint(area);
    QPainter painter(viewport());
    painter.drawImage(event->rect(), m_buffer->GetImage(), event->rect());
}

void kDrawingIntWnd::OnPaint(const QRect& area)
{
    // The erase, then the drawing's passes over what meets the rectangle.
    if (HasDeviceContext()) {
        // The clip is given in pixels, so the world mapping is off while it is set. A clip region
        // is kept in device units and still holds once the mapping is back.
        m_dc.SetDeviceMapping();
        m_memory.IntersectClipRect(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
        m_dc.RestoreMapping();
    }
    // The buffer is only shown once the paint is done: one painter serves the whole paint.
    m_memory.SetBatchDrawing(true);
    EraseBackground(area);
    if (kDrawing* drawing = GetDrawing(); drawing && HasDeviceContext())
        drawing->DrawClippedPasses(m_dc, WorldPaintRect(area), true);
    if (HasDeviceContext()) {
        ReapplyFeedback(area);
        // IntersectClipRect can only narrow a clip, so one left in place would cut down the next
        // paint.
        m_memory.SelectClipRgn(nullptr);
    }
    m_memory.SetBatchDrawing(false);
}

void kDrawingIntWnd::ReapplyFeedback(const QRect&)
{
    // A viewer shows no feedback.
}

QImage kDrawingIntWnd::BackBuffer() const
{
    return m_buffer ? m_buffer->GetImage() : QImage();
}

void kDrawingIntWnd::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Minimised windows keep their mapping.
    if (window()->isMinimized() || !HasDeviceContext())
        return;
    const QSize client = viewport()->size();
    // The buffer comes first, then the mapping, then the bars, which read their position from the
    // new mapping. ResizeBuffer has marked everything invalid, and Qt sends the paint event for
    // the resized viewport itself.
    ResizeBuffer(client.width(), client.height());
    m_dc.ResizeViewport(client.width(), client.height());
    UpdateScrollBars();
    BroadcastViewChanged();
}

UINT kDrawingIntWnd::KeyFlags(const QMouseEvent& event)
{
    UINT flags = 0;
    // In a release event Qt's buttons() no longer holds the released button, so kViewLeftReleased
    // goes out without MK_LBUTTON.
    if (event.buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (event.buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (event.modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event.modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

void kDrawingIntWnd::SendMouseEvent(int code, UINT flags, const QPoint& device)
{
    kDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    kMouseEvent record(&m_context, code, flags, ToWorld(device), m_pressPoint);
    m_context.ResetCursor();
    drawing->OnMouseEvent(record);
    m_context.ApplyCursor();
}

void kDrawingIntWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !GetDrawing())
        return;
    // Set before the event goes out, because SendMouseEvent copies it into the record. Being a
    // world point, it stays on the same spot of the drawing if the view scrolls during a drag.
    m_pressPoint = ToWorld(event->position().toPoint());
    m_bButtonUp = false;
    SendMouseEvent(kMouseEvent::kViewLeftPressed, KeyFlags(*event), event->position().toPoint());
}

void kDrawingIntWnd::mouseReleaseEvent(QMouseEvent* event)
{
    // A right-button release gets default processing only.
    if (event->button() != Qt::LeftButton || !GetDrawing() || m_bButtonUp)
        return;
    SendMouseEvent(kMouseEvent::kViewLeftReleased, KeyFlags(*event), event->position().toPoint());
    // Cleared down only after the record has gone out, so IsButtonUp is still false while the
    // drawing handles the release. A release with no press before it is dropped by the test above.
    m_bButtonUp = true;
}

void kDrawingIntWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends this in place of the second press, so m_bButtonUp stays true: the release that
    // follows is not passed on, and the press point remains that of the first click.
    SendMouseEvent(kMouseEvent::kViewDoubleClick, KeyFlags(*event), event->position().toPoint());
}

void kDrawingIntWnd::mouseMoveEvent(QMouseEvent* event)
{
    UINT flags = KeyFlags(*event);
    // A button held without a press delivered here, as after a double click, must not look like a
    // drag.
    if (m_bButtonUp)
        flags &= ~UINT(MK_LBUTTON);
    SendMouseEvent(kMouseEvent::kViewMove, flags, event->position().toPoint());
}

void kDrawingIntWnd::scrollContentsBy(int, int)
{
    // The bars only show positions; moving the picture is the scroll handlers' work.
}

void kDrawingIntWnd::SetCurrentLayer(const std::string& layerName)
{
    if (kDrawing* drawing = GetDrawing())
        drawing->SetCurrentLayerByName(layerName, m_context);
}

void kDrawingIntWnd::BroadcastViewChanged()
{
    if (kDrawing* drawing = GetDrawing())
        drawing->BroadcastToCurrentLayer(m_context, kDrawing::kViewChanged);
}

void kDrawingIntWnd::ScrollBy(int dx, int dy)
{
    kDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    // The two messages bracket the move: this one goes out while pixels and mapping are still the
    // old ones, kScrolled after both have changed.
    drawing->BroadcastToCurrentLayer(m_context, kDrawing::kAboutToScroll);
    if (HasDeviceContext()) {
        // The buffer's pixels move with the mapping; what the move uncovers is painted anew.
        m_dc.Scroll(GetWnd(), dx, dy);
        const QRect client = viewport()->rect();
        QRegion uncovered(client);
        // In a client 200 pixels wide with dx = 10, the moved picture covers x 10 to 199 and the
        // strip 0 to 9 is uncovered. A shift larger than the client uncovers all of it.
        uncovered -= QRegion(client.translated(dx, dy) & client);
        // Areas still waiting for paint move along with their stale pixels. The uncovered strip is
        // already in final coordinates, so it is added after the move.
        m_invalid.translate(dx, dy);
        m_invalid += uncovered;
    }
    // Codes without a step end up here with no shift and get a full repaint instead.
    if (dx == 0 && dy == 0)
        InvalidateRect(ClientRect(), true);
    // Shown at once, moved pixels and all.
    if (!m_bLocked && isVisible())
        viewport()->repaint();
    drawing->BroadcastToCurrentLayer(m_context, kDrawing::kScrolled);
    // The tracking drawn again in the buffer is shown.
    viewport()->update();
}

bool kDrawingIntWnd::CurrentPerMille(int& horizontal, int& vertical) const
{
    kDrawing* drawing = GetDrawing();
    if (!drawing)
        return false;
    SRect bounds;
    drawing->GetBounds(bounds);
    const SPoint corner = ToWorld(QPoint(0, 0));
    // Two int coordinates can lie further apart than an int holds, and the factor of 1000
    // overflows sooner still, so the sums are done in 64 bits.
    const long long width = static_cast<long long>(bounds.right) - bounds.left;
    const long long height = static_cast<long long>(bounds.top) - bounds.bottom;
    // With bounds from 0 to 2000 and the corner at x = 500, the position is 500 * 1000 / 2000 =
    // 250.
    horizontal = width != 0 ? ClampedToInt((corner.x - static_cast<long long>(bounds.left)) * kScrollPerMille / width) : kNoPosition;
    // Measured downwards from the top: with top 1000, bottom 0 and the corner at y = 900, the
    // position is 100.
    vertical = height != 0 ? ClampedToInt((bounds.top - static_cast<long long>(corner.y)) * kScrollPerMille / height) : kNoPosition;
    return true;
}

// setValue limits the position to the bar's range and leads to scrollContentsBy, which does
// nothing, so setting the bars doesn't scroll the picture again.
void kDrawingIntWnd::UpdateScrollBars()
{
    int horizontal = 0, vertical = 0;
    if (!CurrentPerMille(horizontal, vertical))
        return;
    // A bound of no width or height leaves its bar where it is.
    if (horizontal != kNoPosition)
        horizontalScrollBar()->setValue(horizontal);
    if (vertical != kNoPosition)
        verticalScrollBar()->setValue(vertical);
}

void kDrawingIntWnd::OnScrollAction(bool horizontal, int action)
{
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    // One set of codes serves both bars, since the left and right names have the same values as up
    // and down.
    UINT code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINEUP;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINEDOWN;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGEUP;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGEDOWN;
        break;
    case QAbstractSlider::SliderMove:
        code = SB_THUMBTRACK;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = SB_TOP;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = SB_BOTTOM;
        break;
    default:
        return;
    }
    // Read before the bar is set back below. In a drag it is where the thumb was pulled to, and
    // the bar is left alone so that the thumb stays under the mouse.
    const int position = bar->sliderPosition();
    // The bar shows what the handler sets, not its own step.
    if (code != SB_THUMBTRACK)
        bar->setSliderPosition(bar->value());
    horizontal ? OnHScroll(code, position) : OnVScroll(code, position);
}

int kDrawingIntWnd::StepShift(UINT code)
{
    switch (code) {
    case SB_LINEUP:
        return kLineShift;
    case SB_LINEDOWN:
        return -kLineShift;
    case SB_PAGEUP:
        return kPageShift;
    case SB_PAGEDOWN:
        return -kPageShift;
    default:
        return 0;
    }
}

void kDrawingIntWnd::OnHScroll(UINT code, int thumbPosition)
{
    kDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    int shift = StepShift(code);
    if (code == SB_THUMBTRACK && HasDeviceContext()) {
        int current = 0, unused = 0;
        CurrentPerMille(current, unused);
        SRect bounds;
        drawing->GetBounds(bounds);
        const long long width = static_cast<long long>(bounds.right) - bounds.left;
        // With a width of 2000, the view at 250 and the thumb at 300, this is 2000 * (250 - 300) /
        // 1000 = -100 units: the picture moves left as the thumb moves right.
        const int length = ClampedToInt(width * (current - thumbPosition) / kScrollPerMille);
        // Subtracting the converted 0 removes the mapping's offset and leaves a plain length in
        // pixels.
        shift = m_dc.LogicalToDeviceX(length) - m_dc.LogicalToDeviceX(0);
    }
    ScrollBy(shift, 0);
    // The bar is not corrected during a drag, where rounding could pull the thumb away from the
    // mouse; the codes sent on release do it.
    if (code != SB_THUMBTRACK)
        UpdateScrollBars();
}

void kDrawingIntWnd::OnVScroll(UINT code, int thumbPosition)
{
    kDrawing* drawing = GetDrawing();
    if (!drawing || !HasDeviceContext())
        return;
    int shift = StepShift(code);
    if (code == SB_THUMBTRACK) {
        int unused = 0, current = 0;
        CurrentPerMille(unused, current);
        SRect bounds;
        drawing->GetBounds(bounds);
        const long long height = static_cast<long long>(bounds.top) - bounds.bottom;
        // The operands are the other way round than in OnHScroll because world y grows upwards.
        // With a height of 1000, the view at 100 and the thumb at 150, the picture moves up 50
        // units, a negative shift in pixels.
        const int length = ClampedToInt(height * (thumbPosition - current) / kScrollPerMille);
        shift = m_dc.LogicalToDeviceY(length) - m_dc.LogicalToDeviceY(0);
    }
    ScrollBy(0, shift);
    if (code != SB_THUMBTRACK)
        UpdateScrollBars();
}

void kDrawingIntWnd::OnZoomIn()
{
    if (!HasDeviceContext())
        return;
    // A zoom of 2.0 becomes 2.5, with Ctrl 3.0, with Ctrl and Alt 6.0. Alt alone changes nothing.
    double increment = 0.25;
    if (IsCtrlKeyDown())
        increment = IsAltKeyDown() ? 2.0 : 0.5;
    // The closest view: a device pixel covers less than a quarter of a logical unit.
    if (m_dc.m_dLogUnitsPerPixel < 0.25)
        return;
    const double zoom = (1.0 + increment) * m_dc.m_dZoom;
    const RECT client = ClientRect();
    SPoint centre = ToWorld(QPoint((client.left + client.right) / 2, (client.top + client.bottom) / 2));
    // The new scale is set around the old centre first, because the margin and the visible
    // rectangle below must be measured at that scale.
    m_dc.SetZoom(zoom, client, centre);
    SRect selection;
    if (kDrawing* drawing = GetDrawing(); drawing && drawing->GetSelectionBounds(selection)) {
        // The selection's edges come in with room for the grips drawn around its corners.
        const int margin = static_cast<int>(std::ceil(kSelectionMargin * m_dc.m_dLogUnitsPerPixel));
        selection.Inflate(margin, margin);
        const SRect visible = VisibleWorld();
        // The centre moves by just the overhang: with the view's left edge at 100 and the
        // selection's at 80, it goes 20 units left. When the selection sticks out on both sides,
        // left and top win.
        SPoint moved = centre;
        if (selection.left < visible.left)
            moved.x += selection.left - visible.left;
        else if (selection.right > visible.right)
            moved.x += selection.right - visible.right;
        if (selection.top > visible.top)
            moved.y += selection.top - visible.top;
        else if (selection.bottom < visible.bottom)
            moved.y += selection.bottom - visible.bottom;
        if (moved != centre)
            m_dc.SetZoom(zoom, client, moved);
    }
    InvalidateRect(client, true);
    BroadcastViewChanged();
}

void kDrawingIntWnd::OnZoomOut()
{
    if (!HasDeviceContext())
        return;
    // The factor undoes a plain zoom in, as 1.25 * 0.8 = 1. The centre is worked out as an
    // argument, while the old mapping still holds.
    m_dc.SetZoom(0.8 * m_dc.m_dZoom, ClientRect(), VisibleWorld().Center());
    InvalidateRect(ClientRect(), true);
    BroadcastViewChanged();
}

void kDrawingIntWnd::OnZoomToFit()
{
    kDrawing* drawing = GetDrawing();
    if (!HasDeviceContext() || !drawing)
        return;
    // Read before the fit and put back after it, ahead of measuring the bounds with handles.
    const double textZoom = m_dc.m_dTextZoom;
    SRect bounds;
    drawing->GetBounds(bounds);
    SRect last = bounds;
    if (!bounds.IsEmpty()) {
        m_dc.ZoomToFit(ClientRect(), bounds, 3);
        m_dc.SetTextZoom(textZoom, FALSE);
        // How much room the handles take in world units depends on the scale, so they are measured
        // after a first fit to the plain bounds. A second fit follows only if they change the
        // bounds.
        drawing->GetBoundsWithHandles(last, m_dc, true);
        if (last != bounds)
            m_dc.ZoomToFit(ClientRect(), last, 3);
    }
    // Bounds that are empty but not null skip the fit above, yet still get the bars set and a
    // repaint.
    if (last.IsNull())
        return;
    UpdateScrollBars();
    InvalidateRect(ClientRect(), true);
    BroadcastViewChanged();
}

void kDrawingIntWnd::OnZoom100()
{
    if (!HasDeviceContext())
        return;
    m_dc.SetZoom(1.0, ClientRect(), VisibleWorld().Center());
    UpdateScrollBars();
    InvalidateRect(ClientRect(), true);
    BroadcastViewChanged();
}

bool kDrawingIntWnd::OnCommand(UINT id)
{
    // The zoom commands count as handled even when they change nothing, so they don't reach the
    // drawing.
    switch (id) {
    case kCmdIdZoomIn:
        OnZoomIn();
        return true;
    case kCmdIdZoomOut:
        OnZoomOut();
        return true;
    case kCmdIdZoomToFit:
        OnZoomToFit();
        return true;
    case kCmdIdZoom100:
        OnZoom100();
        return true;
    default:
        break;
    }
    kDrawing* drawing = GetDrawing();
    if (!drawing)
        return false;
    kCommandEvent record(&m_context, id);
    return drawing->OnCommand(record) != 0;
}

LRESULT kDrawingIntWnd::OnWndMessage(UINT message, WPARAM wParam, LPARAM)
{
    // The whole of wParam is taken as the command id and no notification code is split off, so
    // senders must pass the bare id.
    if (message == WM_COMMAND)
        return OnCommand(static_cast<UINT>(wParam)) ? 1 : 0;
    return 0;
}

bool kDrawingIntWnd::OnCmdMsg(UINT id)
{
    return OnCommand(id);
}

bool kDrawingIntWnd::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    switch (id) {
    case kCmdIdZoomIn:
    case kCmdIdZoomOut:
    case kCmdIdZoomToFit:
    case kCmdIdZoom100:
        ui.Enable(true);
        return true;
    default:
        break;
    }
    kDrawing* drawing = GetDrawing();
    if (!drawing)
        return false;
    // The drawing may fill in a new caption; if it leaves this empty, the item keeps the one it
    // has. The result is true for a disabled command too.
    std::string text;
    ui.Enable(drawing->OnUpdateCommand(id, text));
    if (!text.empty())
        ui.SetText(text);
    return true;
}

CWnd* kDrawingIntWnd::GetWnd() const
{
    return ToCWnd(const_cast<kDrawingIntWnd*>(this));
}

RECT kDrawingIntWnd::GetWindowRectInClient() const
{
    // The whole window (frame and bars included) in the coordinates of the client area.
    const QPoint origin = viewport()->mapTo(this, QPoint(0, 0));
    // With the viewport at (2, 3) in a window of 200 by 100, the result is -2, -3, 198, 97.
    return RECT{-origin.x(), -origin.y(), width() - origin.x(), height() - origin.y()};
}

void kDrawingIntWnd::InvalidateRect(const RECT& rect, bool)
{
    // Every repaint erases first.
    const QRect area = ToQRect(rect) & viewport()->rect();
    if (area.isEmpty())
        return;
    // This record is what makes paintEvent redraw; update alone would just copy the buffer again.
    // It is kept while the window is locked, and unlocking asks for its paint.
    m_invalid += area;
    if (!m_bLocked)
        viewport()->update(area);
}

bool kDrawingIntWnd::RectInUpdateRegion(const RECT& rect) const
{
    return m_invalid.intersects(ToQRect(rect));
}

void kDrawingIntWnd::UpdateWindow()
{
    // A locked or hidden window keeps its pending areas in m_invalid for a later paint. Otherwise
    // they are painted before the call returns.
    if (m_bLocked || m_invalid.isEmpty() || !isVisible())
        return;
    viewport()->repaint(m_invalid);
}

bool kDrawingIntWnd::LockWindowUpdate(bool lock)
{
    // Locks don't nest: a single unlock ends them however often the window was locked.
    m_bLocked = lock;
    viewport()->setUpdatesEnabled(!lock);
    if (!lock && !m_invalid.isEmpty())
        viewport()->update(m_invalid);
    return true;
}

void kDrawingIntWnd::SetCapture()
{
    // The viewport takes the grab, not this widget, because the mouse handlers work in the
    // viewport's coordinates. HasCapture compares with the viewport for the same reason.
    viewport()->grabMouse();
}

void kDrawingIntWnd::ReleaseCapture()
{
    viewport()->releaseMouse();
}

bool kDrawingIntWnd::HasCapture() const
{
    return QWidget::mouseGrabber() == viewport();
}

bool kDrawingIntWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The rectangle of a zoom request travels with the message and is freed on every path.
    if (message == kMsgZoomToRect && lParam) {
        // Ownership passes with the call: the rectangle must come from new, and the caller must
        // not use it afterwards.
        auto* rect = reinterpret_cast<SRect*>(lParam);
        return PostWndMessage(this, message, wParam, lParam, [rect] { delete rect; });
    }
    return PostWndMessage(this, message, wParam, lParam);
}

void kDrawingIntWnd::PostToParentFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window without a parent is its own top-level window, and the message would come back to
    // it. SendToTopLevelFrame answers 0 in that case.
    if (window() != this)
        PostWndMessage(window(), message, wParam, lParam);
}

LPARAM kDrawingIntWnd::SendToTopLevelFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    return window() != this ? SendWndMessage(window(), message, wParam, lParam) : 0;
}

void kDrawingIntWnd::SetCursor(HCURSOR cursor)
{
    viewport()->setCursor(ToQCursor(cursor));
}

void kDrawingIntWnd::SetDocumentModified()
{
    // The windows up to the document's frame (a document window of a multiple-document
    // area, else the top-level window) show its state; the view among them marks its
    // document.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        // Marking comes before the test, so the frame where the walk ends is marked too. Stopping
        // at a QMdiSubWindow leaves the main window, which all documents share, unmarked.
        w->setWindowModified(true);
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w))
            break;
    }
}
