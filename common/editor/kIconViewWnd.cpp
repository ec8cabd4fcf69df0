/*
 * Lays a drawing's icons out in columns, scrolls them vertically and translates Qt mouse input
 * into events for the drawing. SetDrawing stores the drawing and cell size, Layout places the
 * cells and returns to the first row, and OnVScroll moves the view within limits taken from the
 * drawing's bounds. A mouse event goes through SendIconEvent to the drawing, which may leave a
 * drag in m_context; StartPendingDrag picks it up after a move. World y grows upwards, so the top
 * edge is at 0 for the first row and negative once scrolled down.
 */
#include "kIconViewWnd.h"
#include "IconBackground.h"
#include "kIconViewDropTarget.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/context/kMouseEvent.h"
#include "common/model/kDrawing.h"
#include "common/model/kPaletteCmdBlock.h"
#include "platform/base/GlobalMemory.h"
#include "platform/services/ClipboardFormats.h"
#include "platform/services/Cursors.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/WndMessages.h"
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Only the two private formats leave an icon view, under the types the drop side reads.
QString DragMimeType(const std::string& formatName)
{
    // An empty type tells StartPendingDrag to drop the block without starting a drag.
    if (formatName != CQvDrawApp::DrawingFormatName() && formatName != CQvDrawApp::kToolFormatName)
        return {};
    return QString::fromStdString(FormatMimeType(formatName));
}

} // namespace

kIconViewWnd::kIconViewWnd(kEnvironment& environment) : kDrawingIntWnd(environment)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setRange(0, kPerMille);
}

bool kIconViewWnd::Create(const char* className, const char* windowName, DWORD style, const QRect& rect,
                          QWidget* parent, UINT id)
{
    if (!kDrawingIntWnd::Create(className ? className : kIconViewClassName, windowName, style, rect, parent, id))
        return false;
    m_context.ResetCursor();
    return true;
}

// The cells are not placed here: Layout does that with the sizes stored here, on a resize or when
// called. The mapping is set before the scroll bar is updated, because the bar's value is worked
// out from the world position of the top edge. A null drawing is accepted and leaves the view
// empty.
void kIconViewWnd::SetDrawing(kDrawing* drawing, CBrush* brush, int cellWidth, int cellHeight, QWidget* owner,
                              bool dragOut)
{
    m_context.SetDrawing(drawing);
    m_pBrush = brush;
    m_nCellWidth = cellWidth;
    m_nCellHeight = cellHeight;
    m_pOwner = owner;
    m_bDragOut = dragOut;
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    m_dc.SetScale(kScale(kPaperPixel, kWorldPixel, 1.0, 1), 1.0);
    m_dc.SetMapping(ClientRect(), SPoint(0, 0));
    UpdateScrollBars();
    InvalidateRect(ClientRect(), true);
    if (drawing)
        drawing->SetCurrentLayerByName(kIconLayerName, m_context);
}

kDrawing* kIconViewWnd::ReleaseDrawing()
{
    // Read before the context is cleared, as the pointer could not be fetched from it afterwards.
    kDrawing* drawing = GetDrawing();
    m_context.SetDrawing(nullptr);
    return drawing;
}

void kIconViewWnd::Layout()
{
    kDrawing* drawing = GetDrawing();
    if (!drawing || !HasDeviceContext())
        return;
    const RECT client = ClientRect();
    m_dc.ResizeViewport(client.right, client.bottom);
    // Mapping world (0, 0) to the corner again scrolls back to the first row, so each layout loses
    // the scroll position.
    m_dc.SetMapping(client, SPoint(0, 0));
    // Only whole cells count: a client 200 wide with cells of 60 gets 3 columns. At least one
    // column remains in a very narrow view or with a cell width of 0.
    m_nColumns = std::max(1, m_nCellWidth > 0 ? static_cast<int>(client.right / m_nCellWidth) : 1);
    drawing->LayoutIconLayers(m_nColumns, m_nCellWidth, m_nCellHeight);
    // Has to follow the placing of the cells, since the bounds that decide the scroll range change
    // with the number of columns.
    UpdateScrollBars();
    InvalidateRect(client, true);
}

void kIconViewWnd::resizeEvent(QResizeEvent* event)
{
    kDrawingIntWnd::resizeEvent(event);
    // A minimized window is skipped, which keeps the columns and the scroll position for when it
    // is restored.
    if (!window()->isMinimized())
        Layout();
}

int kIconViewWnd::TopY() const
{
    return ToWorld(QPoint(0, 0)).y;
}

int kIconViewWnd::GridHeight() const
{
    kDrawing* drawing = GetDrawing();
    if (!drawing)
        return 0;
    SRect bounds;
    drawing->GetBounds(bounds);
    return bounds.top - bounds.bottom;
}

// The top edge can travel the grid height less half the client, because the last row stops at the
// middle. With a grid of 900, half a client of 150 and the top at -375 the position is 1000 * 375
// / 750 = 500.
int kIconViewWnd::ScrollPosition() const
{
    const int total = GridHeight();
    const int half = static_cast<int>(ClientRect().bottom / 2);
    if (total <= half)
        return 0;
    return static_cast<int>(-static_cast<double>(kPerMille) * TopY() / (total - half));
}

void kIconViewWnd::UpdateScrollBars()
{
    if (!GetDrawing())
        return;
    // A grid that does not scroll shows a bar without a thumb.
    const bool scrolls = GridHeight() > static_cast<int>(ClientRect().bottom / 2);
    verticalScrollBar()->setRange(0, scrolls ? kPerMille : 0);
    verticalScrollBar()->setEnabled(scrolls);
    verticalScrollBar()->setValue(ScrollPosition());
}

void kIconViewWnd::OnVScroll(UINT code, int thumbPosition)
{
    kDrawing* drawing = GetDrawing();
    if (!drawing || !HasDeviceContext())
        return;
    const int total = GridHeight();
    const int half = static_cast<int>(ClientRect().bottom / 2);
    // The distance the view moves in world units: positive goes up towards the first row, negative
    // goes down.
    int d = 0;
    switch (code) {
    case SB_LINEUP:
        d = kLineStep;
        break;
    case SB_LINEDOWN:
        d = -kLineStep;
        break;
    case SB_PAGEUP:
        d = half;
        break;
    case SB_PAGEDOWN:
        d = -half;
        break;
    case SB_THUMBPOSITION:
        // Tracking has already moved the grid, so the bar is only brought in line with it.
        UpdateScrollBars();
        break;
    case SB_THUMBTRACK:
        if (total > half) {
            const int current = ScrollPosition();
            // The inverse of ScrollPosition, from the change in per mille: with 750 to travel, a
            // thumb going from 200 to 300 gives -75.
            if (thumbPosition != current)
                d = -static_cast<int>((total - half) * ((thumbPosition - current) * 0.001));
        }
        break;
    default:
        break;
    }
    // The first row never moves below the top edge, and the last row stops at the middle.
    const int yTop = TopY();
    // A step up is cut to what is left above: with the top at -5, a line of 10 becomes 5.
    d = std::min(d, -yTop);
    if (d < 0) {
        SRect bounds;
        drawing->GetBounds(bounds);
        const int yMid = ToWorld(QPoint(0, half)).y;
        // A step down is cut so that the middle of the client stops at the grid's bottom: with the
        // bottom at -900 and the middle at -895, a line of -10 becomes -5. Once the middle is at
        // or past the bottom, nothing moves.
        if (std::abs(yMid + d) > std::abs(bounds.bottom))
            d = std::abs(yMid) >= std::abs(bounds.bottom) ? 0 : std::abs(yMid) - std::abs(bounds.bottom);
    }
    if (d == 0)
        return;
    ScrollBy(0, d);
    // During tracking the thumb stays where the user holds it; writing back a rounded position
    // would work against the drag.
    if (code != SB_THUMBTRACK)
        UpdateScrollBars();
}

void kIconViewWnd::wheelEvent(QWheelEvent* event)
{
    // One line a message, whatever its size; the edit window's rule of direction.
    OnVScroll(WheelScrollCode(event->angleDelta().y()), 0);
    event->accept();
}

// Callers reset the context or its cursor first; this method does not. The cursor is applied last,
// so that one requested while the drawing handles the event takes effect.
void kIconViewWnd::SendIconEvent(int code, UINT flags, const QPoint& device)
{
    kDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    kMouseEvent record(&m_context, code, flags, ToWorld(device), m_pressPoint);
    drawing->OnMouseEvent(record);
    m_context.ApplyCursor();
}

void kIconViewWnd::Notify(WPARAM code)
{
    if (m_pOwner)
        SendWndMessage(m_pOwner, kMsgIconGridNotify, code, 0);
}

void kIconViewWnd::mousePressEvent(QMouseEvent* event)
{
    if (!GetDrawing() || event->button() != Qt::LeftButton)
        return;
    // Marks a press that began in this view. Moves count as held and a release is passed on only
    // while this is false.
    m_bButtonUp = false;
    // Stored before the event is sent, because SendIconEvent hands the press point over with this
    // event and the later ones.
    m_pressPoint = ToWorld(event->position().toPoint());
    m_context.ResetCursor();
    SendIconEvent(kMouseEvent::kLeftDown, KeyFlags(*event), event->position().toPoint());
    Notify(kNotifyPressed);
}

void kIconViewWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (!GetDrawing())
        return;
    if (event->button() == Qt::RightButton) {
        // Ctrl: a colour of the user's; Shift: the pattern again (both, in that order).
        kSettings& settings = m_context.Environment().Settings();
        if (event->modifiers() & Qt::ControlModifier) {
            const int setting = IconBackgroundSetting(settings);
            // A setting of -1 opens the colour dialog on white.
            COLORREF color = setting == -1 ? RGB(255, 255, 255) : static_cast<COLORREF>(setting);
            if (BlockingUi().ChooseColor(color, this)) {
                m_pBrush = SetIconBackgroundColor(settings, color);
                InvalidateRect(ClientRect(), true);
            }
        }
        if (event->modifiers() & Qt::ShiftModifier) {
            if (CBrush* pattern = SetIconBackgroundPattern(settings)) {
                m_pBrush = pattern;
                InvalidateRect(ClientRect(), true);
            }
        }
        return;
    }
    // Qt reports the second press of a double-click as a double-click event, not a press, so the
    // flag is still true at the release after it and that release is dropped. The owner hears
    // pressed, released, double-click.
    if (event->button() != Qt::LeftButton || m_bButtonUp)
        return;
    m_context.ResetCursor();
    SendIconEvent(kMouseEvent::kLeftUp, KeyFlags(*event), event->position().toPoint());
    m_bButtonUp = true;
    Notify(kNotifyReleased);
}

void kIconViewWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (GetDrawing() && event->button() == Qt::LeftButton)
        Notify(kNotifyDoubleClick);
}

void kIconViewWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (!GetDrawing())
        return;
    const bool leftHeld = (event->buttons() & Qt::LeftButton) != 0;
    // Without dragging out, moves with the left button held never reach the drawing, so it gets no
    // chance to start a drag from them.
    if (!m_bDragOut && leftHeld)
        return;
    UINT flags = KeyFlags(*event);
    // A press that began outside the view is a plain move here.
    if (m_bButtonUp)
        flags &= ~UINT(MK_LBUTTON);
    m_context.Reset();
    SendIconEvent(kMouseEvent::kMove, flags, event->position().toPoint());
    StartPendingDrag();
}

void kIconViewWnd::StartPendingDrag()
{
    UINT format = 0;
    if (!m_context.GetPendingDrag(format))
        return;
    // The block belongs to this method from here on and is freed at the end, whether or not a drag
    // was run.
    HGLOBAL block = m_context.TakePendingDrag();
    const std::string formatName = GetClipboardFormatName(format);
    const QString mime = DragMimeType(formatName);
    if (!mime.isEmpty()) {
        HCURSOR cursor = nullptr;
        if (formatName == CQvDrawApp::kToolFormatName) {
            kPaletteCmdBlock tool;
            if (tool.FromGlobal(block))
                cursor = ToolDragCursor(tool.m_strDragCursor);
        }
        const auto* bytes = static_cast<const char*>(GlobalLock(block));
        // QByteArray copies the bytes, so the block can be unlocked before the drag starts. A
        // failed lock gives empty data.
        QByteArray data(bytes, static_cast<qsizetype>(bytes ? GlobalSize(block) : 0));
        GlobalUnlock(block);
        auto* source = new QMimeData;
        source->setData(mime, data);
        BlockingUi().DoDragDrop(source, DROPEFFECT_COPY, this, cursor);
    }
    GlobalFree(block);
}

// The whole name after an optional "#" has to be a decimal number. "#151" gives 151, while "",
// "#", "151x", "+151" and a number too large for UINT give null.
HCURSOR kIconViewWnd::ToolDragCursor(const std::string& name)
{
    const size_t start = !name.empty() && name[0] == '#' ? 1 : 0;
    UINT id = 0;
    const char* end = name.data() + name.size();
    const auto [stop, ec] = std::from_chars(name.data() + start, end, id);
    if (ec != std::errc() || stop != end || start == name.size())
        return nullptr;
    return LoadResourceCursor(id);
}

void kIconViewWnd::dragEnterEvent(QDragEnterEvent* event)
{
    AnswerDrag(*event, kIconViewDropTarget::OnDragEnter(event->mimeData()));
}

void kIconViewWnd::dragMoveEvent(QDragMoveEvent* event)
{
    AnswerDrag(*event, kIconViewDropTarget::OnDragOver(event->mimeData()));
}

// Serves both entering and moving, as Qt's enter event derives from its move event.
void kIconViewWnd::AnswerDrag(QDragMoveEvent& event, int effect)
{
    if (effect == DROPEFFECT_COPY) {
        event.setDropAction(Qt::CopyAction);
        event.accept();
    } else {
        event.ignore();
    }
}

void kIconViewWnd::dropEvent(QDropEvent* event)
{
    // Nothing dropped here is taken.
    if (!kIconViewDropTarget::OnDrop()) {
        // The action is cleared too, so that a drag source looking at the result does not take the
        // drop for a copy.
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}
