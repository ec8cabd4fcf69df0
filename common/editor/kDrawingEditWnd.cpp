/*
 * Turns Qt input and window messages into command, mouse and key events for the attached drawing,
 * and keeps the view, the scroll bars and the drag feedback in step with it. Commands are looked
 * up in one table that gives both their handler and their menu state. Events to the drawing are
 * followed by an update of the viewport, since the drawing may have painted into the buffer.
 * Markers and outlines are exclusive-or drawings, so they must be erased before the view scrolls
 * or the next event draws. Drags in are handed to the drop target, and pending drags out start
 * from the mouse move.
 */
#include "kDrawingEditWnd.h"
#include "QtVirtualKeys.h"

#include "common/application/CQvDrawApp.h"
#include "common/application/VirtualKeys.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/application/kScale.h"
#include "common/application/UnitRatios.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kKeyEvent.h"
#include "common/context/kMouseEvent.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kDrawing.h"
#include "common/model/kPaletteCmdBlock.h"
#include "common/model/SettingsChangeRequest.h"
#include "common/model/kWrkBk.h"
#include "platform/base/CException.h"
#include "platform/services/CMenu.h"
#include "platform/services/ClipboardFormats.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CDialogTemplate.h"
#include "common/application/CommandIds.h"

#include <QCursor>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace {

// Margins of fitting, device pixels.
constexpr int kAttachMargin = 10;
constexpr int kZoomRectMargin = 3;
// The wheel's zoom factors, and the closest view it zooms in to.
constexpr double kWheelZoomIn = 1.25;
// The inverse of the step in: 1.25 times 0.8 is 1, so one notch in and one out give the same zoom
// again.
constexpr double kWheelZoomOut = 0.8;
constexpr double kClosestUnitsPerPixel = 0.25;
// The description pane's text stream holds this many characters.
constexpr size_t kDescriptionChars = 256;
// The prefix of a text command that imports a file.
constexpr const char kImportPrefix[] = "import:";
// The size of the array counts the terminating zero, so "import:" has 8 bytes and a prefix length
// of 7.
constexpr size_t kImportPrefixLength = sizeof kImportPrefix - 1;
// The fixed scroll mapping of a drawing in inches: per mille over the 16-bit range.
constexpr long long kInchRange = 65534;
constexpr long long kPerMille = 1000;

// Sums are made in 64 bits and brought back through here, so a value past the int range stops at
// its end instead of wrapping to the other sign.
int Clamped(long long value)
{
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The timer's callback: the tick as a message to the window, when it is one that
// answers messages.
void AutoScrollProc(QObject* window)
{
    SendWndMessage(window, kMsgAutoScrollTick, 0, 0);
}

} // namespace

kDrawingEditWnd::kDrawingEditWnd(kEnvironment& environment)
    : kDrawingIntWnd(environment), m_pDropTarget(std::make_unique<kDrawingDropTarget>())
{
    // The model leaves snap markers for mouse moves only in an editing window.
    m_dc.m_bEditorWindow = TRUE;
    setFocusPolicy(Qt::StrongFocus);
    const LONG limit = m_context.Environment().App().m_nCoordinateMax;
    // World y grows upwards, so the top edge is the larger number. Until a zoom or a changed
    // extent narrows it, the whole range of coordinates can be scrolled.
    m_coordinateRange = SRect(-limit, limit, limit, -limit);
}

kDrawingEditWnd::~kDrawingEditWnd()
{
    // The timer is stopped first, so that no tick can reach a window that is half gone.
    StopAutoScroll();
    // The marker first, then the drop target with what a drag left.
    m_pShownMarker.reset();
    m_pDropTarget.reset();
}

void kDrawingEditWnd::PostNcDestroy()
{
    // A member of its owner: the owner deletes it.
}

// --- attaching a drawing ---------------------------------------------------------------------

void kDrawingEditWnd::SetDrawing(kDrawing* drawing, kTemplateLists* lists)
{
    // Without a drawing only the context is changed: the mapping and the bars stay as they were,
    // and the event handlers return early on the missing drawing.
    m_context.SetTemplateLists(lists);
    m_context.SetDrawing(drawing);
    if (!drawing)
        return;
    m_dc.SetScale(drawing->GetScale(), 1.0);
    // An empty drawing has null bounds and nothing to fit to, which is why that case is mapped
    // separately below.
    drawing->GetBounds(m_extent);
    const RECT client = ClientRect();
    if (m_extent.IsNull()) {
        // The origin in the middle of the window.
        m_dc.SetMapping(client, SPoint(0, 0));
    } else {
        m_dc.ZoomToFit(client, m_extent, kAttachMargin);
        kCmdGroup(*drawing).RefitTextZoom(m_context);
        // Besides the zoom itself, this derives the coordinate range and the bars from the new
        // extent.
        OnZoomCommand(kCmdIdZoomToFit);
    }
    UpdateScrollBars();
    InvalidateRect(client, true);
    // Revoking first frees what a drag over the earlier drawing left behind; registering then
    // turns drops on again.
    m_pDropTarget->Revoke();
    m_pDropTarget->Register(this);
}

// The range that can be scrolled reaches four times the larger side of the extent to each side of
// its centre, but at least a tenth of the coordinate limit and at most the limit. With a limit of
// 100000, an extent 5000 wide gives 20000 each way, while one 1000 wide would give 4000 and is
// raised to 10000.
void kDrawingEditWnd::UpdateCoordinateRange()
{
    const LONG limit = m_context.Environment().App().m_nCoordinateMax;
    long long half = 4 * std::max<long long>((long long)m_extent.right - m_extent.left,
                                             (long long)m_extent.top - m_extent.bottom);
    if (half >= limit)
        half = limit;
    if (half <= limit / 10)
        half = limit / 10;
    const SPoint centre = m_extent.Center();
    m_coordinateRange = SRect(Clamped(centre.x - half), Clamped(centre.y + half), Clamped(centre.x + half),
                              Clamped(centre.y - half));
}

void kDrawingEditWnd::UpdateScrollBars()
{
    kDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    QScrollBar* horizontal = horizontalScrollBar();
    QScrollBar* vertical = verticalScrollBar();
    const kScale& scale = drawing->GetScale();
    if (scale.m_nPaperUnit == kPaperInch && scale.m_nWorldUnit == kWorldInch) {
        // A fixed mapping of the window's top-left corner over the 16-bit range.
        const SPoint corner = ToWorld(QPoint(0, 0));
        for (QScrollBar* bar : {horizontal, vertical}) {
            bar->setRange(0, int(kPerMille));
            bar->setEnabled(true);
        }
        // The corner is shifted by half the range to start from zero and then scaled to
        // thousandths. The vertical bar counts from the top, so there y is subtracted.
        horizontal->setValue(Clamped(((long long)corner.x + kInchMappingHalfRange) * kPerMille / kInchRange));
        vertical->setValue(Clamped((kInchMappingHalfRange - (long long)corner.y) * kPerMille / kInchRange));
        return;
    }
    const RECT client = ClientRect();
    const SPoint centre = ToWorld(QPoint((client.left + client.right) / 2, (client.top + client.bottom) / 2));
    const SRect visible = VisibleWorld();
    // As the window system takes range, page and position: the position runs from the
    // minimum to the maximum less the page; a bar that cannot scroll is disabled.
    const auto set = [](QScrollBar* bar, long long minimum, long long maximum, long long page, long long position) {
        // Qt's maximum is the last position, not the end of the content, so the page is taken off.
        // With a range from -1000 to 1000 and a page of 400 the bar runs from -1000 to 600, and at
        // 600 the view ends at 1000. If the page covers the whole range, the bar is disabled.
        page = std::max<long long>(page, 0);
        bar->setRange(Clamped(minimum), Clamped(std::max(minimum, maximum - page)));
        bar->setPageStep(Clamped(std::max<long long>(page, 1)));
        bar->setValue(Clamped(position));
        bar->setEnabled(maximum - minimum > page);
    };
    // The position handed over is the left or top edge of the view, the centre less half its size.
    // Vertical values are negated because bars grow downwards and world y upwards: a top of 1000
    // becomes a minimum of -1000.
    const long long width = (long long)visible.right - visible.left;
    const long long height = (long long)visible.top - visible.bottom;
    set(horizontal, m_coordinateRange.left, m_coordinateRange.right, width, centre.x - width / 2);
    set(vertical, -(long long)m_coordinateRange.top, -(long long)m_coordinateRange.bottom, height,
        -(long long)centre.y - height / 2);
}

// --- scrolling -------------------------------------------------------------------------------

void kDrawingEditWnd::OnHScroll(UINT code, int thumbPosition)
{
    int shift = StepShift(code);
    // A dragged thumb names the world position the left edge should get. The present edge is the
    // centre less half a page, and the difference is turned into pixels: centre 500, page 400 and
    // thumb 100 give 300 - 100 = 200 units, which at 2 units per pixel is a shift of 100. A
    // positive shift brings content from the left into view.
    if (code == SB_THUMBTRACK && HasDeviceContext() && m_dc.m_dLogUnitsPerPixel > 0) {
        const RECT client = ClientRect();
        const SPoint centre = ToWorld(QPoint(client.right / 2, client.bottom / 2));
        const long long page = horizontalScrollBar()->pageStep();
        shift = Clamped((long long)std::ceil(double(centre.x - page / 2 - thumbPosition) / m_dc.m_dLogUnitsPerPixel));
    }
    ScrollBy(shift, 0);
    // While the thumb is held it already stands where the user put it, so the bars are set again
    // only after the other scroll codes.
    if (code != SB_THUMBTRACK)
        UpdateScrollBars();
}

void kDrawingEditWnd::OnVScroll(UINT code, int thumbPosition)
{
    int shift = StepShift(code);
    // As in OnHScroll, but on the negated y axis of the vertical bar: centre 300 with a page of
    // 400 puts the top edge at -500, so a thumb at -700 asks for 200 units.
    if (code == SB_THUMBTRACK && HasDeviceContext() && m_dc.m_dLogUnitsPerPixel > 0) {
        const RECT client = ClientRect();
        const SPoint centre = ToWorld(QPoint(client.right / 2, client.bottom / 2));
        const long long page = verticalScrollBar()->pageStep();
        shift = Clamped(
            (long long)std::ceil(double(-(long long)centre.y - page / 2 - thumbPosition) / m_dc.m_dLogUnitsPerPixel));
    }
    ScrollBy(0, shift);
    if (code != SB_THUMBTRACK)
        UpdateScrollBars();
}

// --- commands --------------------------------------------------------------------------------

const kDrawingEditWnd::CommandEntry* kDrawingEditWnd::FindCommand(UINT id)
{
    using H = Handler;
    using U = Update;
    // Each row gives an id, what runs it and what decides its menu state. OnCmdMsg reads the
    // second column and OnUpdateCmdUI the third. H::None leaves the command itself to others while
    // its item is still updated here. A new command needs a row, or both functions report it as
    // unknown.
    static constexpr CommandEntry kTable[] = {
        // Clipboard, selection and history.
        {kCmdIdCopy, H::Generic, U::Generic}, {kCmdIdCut, H::Generic, U::Generic},
        {kCmdIdPaste, H::Generic, U::Generic}, {kCmdIdPasteReplace, H::Generic, U::Generic},
        {kCmdIdSelectAll, H::Generic, U::Generic}, {kCmdIdUndo, H::Generic, U::Generic},
        {kCmdIdRedo, H::Generic, U::Generic}, {kCmdIdCopyDrawing, H::Generic, U::Generic},
        // Order, group, align, flip and rotate.
        {kCmdIdBringToFront, H::Generic, U::Generic}, {kCmdIdSendToBack, H::Generic, U::Generic},
        {kCmdIdGroup, H::Generic, U::Generic}, {kCmdIdUngroup, H::Generic, U::Generic},
        {kCmdIdAlignLeft, H::Generic, U::Generic}, {kCmdIdAlignRight, H::Generic, U::Generic},
        {kCmdIdAlignTop, H::Generic, U::Generic}, {kCmdIdAlignBottom, H::Generic, U::Generic},
        {kCmdIdFlipFrontToBack, H::Generic, U::Generic}, {kCmdIdFlipTopToBottom, H::Generic, U::Generic},
        {kCmdIdFlipHorizontal, H::Generic, U::Generic}, {kCmdIdFlipVertical, H::Generic, U::Generic},
        {kCmdIdRotate180, H::Generic, U::Generic}, {kCmdIdRotateLeft10, H::Generic, U::Generic},
        {kCmdIdRotateLeft45, H::Generic, U::Generic}, {kCmdIdRotateLeft90, H::Generic, U::Generic},
        {kCmdIdRotateRight10, H::Generic, U::Generic}, {kCmdIdRotateRight45, H::Generic, U::Generic},
        {kCmdIdRotateRight90, H::Generic, U::Generic},
        // Shape and layer properties.
        {kCmdIdProperties, H::Generic, U::Generic}, {kCmdIdLayerProperties, H::Generic, U::Generic},
        // Creation tools.
        {kCmdIdButtonTool, H::Generic, U::Generic}, {kCmdIdLine, H::Generic, U::Generic},
        {kCmdIdRectangle, H::Generic, U::Generic}, {kCmdIdArc, H::Generic, U::Generic},
        {kCmdIdConnectedLines, H::Generic, U::Generic}, {kCmdIdSquare, H::Generic, U::Generic},
        {kCmdIdCircle, H::Generic, U::Generic}, {kCmdIdEllipse, H::Generic, U::Generic},
        {kCmdIdClosedShape, H::Generic, U::Generic}, {kCmdIdMeasuringTape, H::Generic, U::Generic},
        {kCmdIdDimensionLine, H::Generic, U::Generic}, {kCmdIdMedian, H::Generic, U::Generic},
        {kCmdIdCrosswalk, H::Generic, U::Generic}, {kCmdIdParkingStalls, H::Generic, U::Generic},
        {kCmdIdCallout, H::Generic, U::Generic}, {kCmdIdTriangulatedPoint, H::Generic, U::Generic},
        {kCmdIdTriangulationBase, H::Generic, U::Generic},
        // Stripe kinds.
        {kCmdIdStripeSingleSolid, H::Generic, U::Generic}, {kCmdIdStripeHidden, H::Generic, U::Generic},
        {kCmdIdStripeDash, H::Generic, U::Generic}, {kCmdIdStripeDouble, H::Generic, U::Generic},
        {kCmdIdStripeSolidDash, H::Generic, U::Generic}, {kCmdIdStripeDashSolid, H::Generic, U::Generic},
        {kCmdIdStripeDotted, H::Generic, U::Generic},
        // Export, import, start over, outline only.
        {kCmdIdExport, H::Generic, U::Generic}, {kCmdIdImport, H::Generic, U::Generic},
        {kCmdIdRoutedSpare, H::Generic, U::Generic}, {kCmdIdStartOver, H::Generic, U::Generic},
        {kCmdIdOutlineOnly, H::Generic, U::Generic},
        // Conversions, text, tape and drawing properties: always enabled.
        {kCmdIdProfileLine, H::Generic, U::Enabled}, {kCmdIdProfileArc, H::Generic, U::Enabled},
        {kCmdIdProfileMultipleArc, H::Generic, U::Enabled}, {kCmdIdProfileOffsetArc, H::Generic, U::Enabled},
        {kCmdIdProfileTripleArc, H::Generic, U::Enabled}, {kCmdIdToRectangle, H::Generic, U::Enabled},
        {kCmdIdToSquare, H::Generic, U::Enabled}, {kCmdIdToEllipse, H::Generic, U::Enabled},
        {kCmdIdToCircle, H::Generic, U::Enabled}, {kCmdIdEditText, H::Generic, U::Enabled},
        {kCmdIdMeasuringTapeItem, H::Generic, U::Enabled}, {kCmdIdDrawingProperties, H::Generic, U::Enabled},
        // Segments, vertices, measurements and text size.
        {kCmdIdSplitSegment, H::Generic, U::Enabled}, {kCmdIdMergeSegments, H::Generic, U::Enabled},
        {kCmdIdEditVertex, H::Generic, U::Enabled}, {kCmdIdEditMeasurements, H::Generic, U::Enabled},
        {kCmdIdIncreaseText, H::Generic, U::Enabled}, {kCmdIdDecreaseText, H::Generic, U::Enabled},
        // The property bars' menus: handled by the bars, enabled here.
        {kCmdIdNoDivider, H::None, U::Enabled}, {kCmdIdRaisedDivider, H::None, U::Enabled},
        {kCmdIdPaintedDivider, H::None, U::Enabled}, {kCmdIdTurnLaneDivider, H::None, U::Enabled},
        {kCmdIdWidth8Ft, H::None, U::Enabled}, {kCmdIdWidth10Ft, H::None, U::Enabled},
        {kCmdIdWidth12Ft, H::None, U::Enabled}, {kCmdIdWidth14Ft, H::None, U::Enabled},
        {kCmdIdWidth16Ft, H::None, U::Enabled}, {kCmdIdWidth20Ft, H::None, U::Enabled},
        {kCmdIdWidthOther, H::None, U::Enabled}, {kCmdIdWidth4Ft, H::None, U::Enabled},
        {kCmdIdWidth1Ft, H::None, U::Enabled}, {kCmdIdWidth2Ft, H::None, U::Enabled},
        {kCmdIdWidth3Ft, H::None, U::Enabled}, {kCmdIdWidth6Ft, H::None, U::Enabled},
        // Zoom.
        {kCmdIdZoomIn, H::Zoom, U::ZoomIn}, {kCmdIdZoomOut, H::Zoom, U::ZoomOut},
        {kCmdIdZoomToFit, H::Zoom, U::Enabled}, {kCmdIdZoom100, H::Zoom, U::Zoom100},
        {kCmdIdOptions, H::Options, U::Options}, {kDescriptionPaneId, H::None, U::Description},
    };
    // The search below stops at the first match, so a second row with the same id would never be
    // reached; the build fails instead.
    static_assert(UniqueCommandIds(kTable, &CommandEntry::id), "two commands on one id");
    for (const CommandEntry& entry : kTable) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

bool kDrawingEditWnd::OnCmdMsg(UINT id)
{
    const CommandEntry* entry = FindCommand(id);
    // False tells the caller that the command is still open; OnWndMessage then tries OnCommand.
    if (!entry || entry->handler == Handler::None)
        return false;
    // The generic handler takes no argument and reads the id from this member, which is valid only
    // until it is cleared below.
    m_nRoutedCommand = id;
    switch (entry->handler) {
    case Handler::Generic:
        OnRoutedCommand();
        break;
    case Handler::Zoom:
        OnZoomCommand(id);
        break;
    case Handler::Options:
        OnOptions();
        break;
    // Already returned above; the case is here to keep the switch complete.
    case Handler::None:
        break;
    }
    m_nRoutedCommand = 0;
    return true;
}

bool kDrawingEditWnd::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    const CommandEntry* entry = FindCommand(id);
    if (!entry)
        return false;
    switch (entry->update) {
    case Update::Generic: {
        // Without a drawing the rest of the chain decides.
        if (!GetDrawing())
            return false;
        m_nRoutedCommand = id;
        OnUpdateCommand(ui);
        m_nRoutedCommand = 0;
        return true;
    }
    case Update::Enabled:
        ui.Enable(true);
        return true;
    case Update::ZoomIn:
        // The command is greyed at one world unit per pixel or closer, while the wheel goes on to
        // a quarter of a unit.
        ui.Enable(HasDeviceContext() && m_dc.m_dLogUnitsPerPixel > 1.0);
        return true;
    case Update::ZoomOut:
        // Zooming out is offered only while the whole view lies inside the coordinate range, the
        // same test the wheel uses.
        ui.Enable(HasDeviceContext() && m_coordinateRange.Contains(VisibleWorld()));
        return true;
    case Update::Zoom100:
        ui.Enable(HasDeviceContext());
        return true;
    case Update::Options: {
        // Only where the window's owner gave an options sheet does the command do anything.
        const OptionsSheetFactory* sheets = m_context.Environment().Find<OptionsSheetFactory>();
        ui.Enable(sheets && *sheets);
        return true;
    }
    case Update::Description:
        if (!GetDrawing())
            return false;
        OnUpdateDescription(ui);
        return true;
    case Update::None:
        break;
    }
    return false;
}

void kDrawingEditWnd::OnRoutedCommand()
{
    SendCommand(m_nRoutedCommand);
}

// Relies on OnUpdateCmdUI for the check that a drawing is attached. The drawing fills the text
// only when it wants another caption; when it is left empty, the item keeps its own.
void kDrawingEditWnd::OnUpdateCommand(CCmdUI& ui)
{
    std::string text;
    ui.Enable(GetDrawing()->OnUpdateCommand(m_nRoutedCommand, text));
    if (!text.empty())
        ui.SetText(text);
}

void kDrawingEditWnd::OnUpdateDescription(CCmdUI& ui)
{
    kDrawing* drawing = GetDrawing();
    ui.Enable(true);
    std::ostringstream text;
    // Numbers streamed in fixed form get one decimal: 12.34 is shown as 12.3.
    text << std::fixed << std::setprecision(1);
    drawing->AppendDescription(text, &m_context, drawing->GetScale(), drawing->Environment().Settings());
    std::string description = text.str();
    // The stream holds its characters and a terminating zero; a character is not cut.
    if (description.size() >= kDescriptionChars) {
        // Keeps at most 255 bytes of UTF-8. Bytes of the form 10xxxxxx continue a character, so
        // the cut moves back to the byte that starts it: with a three-byte character at 254 to
        // 256, byte 255 is a continuation and the text ends after 254 bytes.
        size_t end = kDescriptionChars - 1;
        while (end > 0 && (static_cast<unsigned char>(description[end]) & 0xC0) == 0x80)
            --end;
        description.resize(end);
    }
    ui.SetText(description);
}

void kDrawingEditWnd::SendCommand(UINT id)
{
    // Focus returns to the drawing, so that keys typed after a click on a menu or toolbar reach
    // it. This happens even without a drawing.
    setFocus(Qt::OtherFocusReason);
    if (GetDrawing())
        SendCommandRecord(id, {}, m_context.GetPopupPoint());
}

// Brings the keyboard back to the drawing, except when that would disturb the user: while the
// window is disabled, while a line edit or combo box has the focus, or while a mouse button is
// held in the middle of a click or drag.
void kDrawingEditWnd::TakeIdleFocus()
{
    if (!isEnabled())
        return;
    QWidget* focus = QApplication::focusWidget();
    const bool typing = qobject_cast<QLineEdit*>(focus) || qobject_cast<QComboBox*>(focus);
    const bool buttonDown = QApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton);
    if (focus != this && !typing && !buttonDown)
        setFocus();
}

void kDrawingEditWnd::SendCommandRecord(UINT id, const std::string& text, const SPoint& point)
{
    kDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    kCommandEvent record(&m_context, id, text, point);
    // The cursor is cleared before the drawing is called and applied after it, so the one shown is
    // what this event asked for and not a leftover. The key handlers use the same bracket.
    m_context.ResetCursor();
    drawing->OnCommand(record);
    m_context.ApplyCursor();
    // Whatever the step drew outside painting is shown.
    viewport()->update();
}

void kDrawingEditWnd::OnZoomCommand(UINT id)
{
    // Named with its class, so the base class handles the zoom itself; range and bars are brought
    // up to date only afterwards, from the new view.
    kDrawingIntWnd::OnCommand(id);
    UpdateCoordinateRange();
    UpdateScrollBars();
}

void kDrawingEditWnd::OnOptions()
{
    kEnvironment& environment = m_context.Environment();
    const OptionsSheetFactory* sheets = environment.Find<OptionsSheetFactory>();
    if (!sheets || !*sheets)
        return;
    std::unique_ptr<QDialog> sheet = (*sheets)(*this);
    if (!sheet)
        return;
    // Taken before the sheet opens, so that it holds the settings as they were before any edit.
    // The drawing gets it with the request when the sheet is accepted.
    std::unique_ptr<kSettingsMap> snapshot = environment.Settings().Snapshot();
    const int answer = BlockingUi().DoModal(*sheet);
    // Asked for after the sheet has closed, since the sheet runs its own event loop and the
    // attached drawing need not be the same afterwards.
    kDrawing* drawing = GetDrawing();
    if (answer != IDOK || !snapshot || !drawing)
        return; // the snapshot goes
    SettingsChangeRequest request;
    request.m_pContext = &m_context;
    request.m_pSnapshot = std::move(snapshot);
    request.m_clientRect = ClientRect();
    drawing->ApplySettingsChange(request);
    viewport()->update();
}

// --- private messages ------------------------------------------------------------------------

LRESULT kDrawingEditWnd::OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        // The map first, then the fallback, which hands the drawing what the map leaves.
        const UINT id = UINT(wParam);
        // The result is 1 when the command was taken and 0 when it was not; the other messages
        // answer 0 in any case.
        return (OnCmdMsg(id) || OnCommand(id)) ? 1 : 0;
    }
    case kMsgTextCommand:
        OnTextCommand(reinterpret_cast<const char*>(lParam));
        return 0;
    case kMsgIdleUpdate:
        return 0;
    case kMsgDrawingChanged:
        OnDrawingChanged(reinterpret_cast<const SRect*>(lParam));
        return 0;
    case kMsgAutoScrollTick:
        OnAutoScrollTick();
        return 0;
    case kMsgZoomToRect:
        OnZoomToRect(reinterpret_cast<SRect*>(lParam));
        return 0;
    case WM_HSCROLL:
        OnHScroll(UINT(wParam), 0);
        return 0;
    case WM_VSCROLL:
        OnVScroll(UINT(wParam), 0);
        return 0;
    default:
        return 0;
    }
}

void kDrawingEditWnd::OnTextCommand(const char* text)
{
    if (!GetDrawing() || !text)
        return;
    // A text such as "import:plan" becomes the import command with "plan" as its argument. Any
    // other text goes to the drawing whole, as a text command. The comparison is case-sensitive,
    // so "Import:plan" is not an import.
    std::string command(text);
    UINT id = kCmdIdTextCommand;
    if (command.compare(0, kImportPrefixLength, kImportPrefix) == 0) {
        id = kCmdIdImport;
        command.erase(0, kImportPrefixLength);
    }
    SendCommandRecord(id, command, SPoint());
}

void kDrawingEditWnd::OnDrawingChanged(const SRect* extent)
{
    // An unchanged extent needs no new range, which spares the bars an update on edits that leave
    // the bounds alone.
    if (!extent || *extent == m_extent)
        return;
    m_extent = *extent;
    UpdateCoordinateRange();
    UpdateScrollBars();
}

void kDrawingEditWnd::OnZoomToRect(SRect* rect)
{
    // The rectangle travels with the posted message, which frees it once this returns.
    if (!rect || !HasDeviceContext() || rect->IsEmpty())
        return;
    // The text zoom in force is noted before the fit and set again after it, so looking closer at
    // a part does not change the size of the texts.
    const double textZoom = m_dc.m_dTextZoom;
    const RECT client = ClientRect();
    m_dc.ZoomToFit(client, *rect, kZoomRectMargin);
    m_dc.SetTextZoom(textZoom, FALSE);
    UpdateScrollBars();
    InvalidateRect(client, true);
    BroadcastViewChanged();
}

void kDrawingEditWnd::OnDestroy()
{
    StopAutoScroll();
    // The current layer lets its selection go; none stays active.
    kDrawing* drawing = GetDrawing();
    // Done here and not in the destructor, while the window and its context can still serve the
    // layer.
    if (kLayer* layer = drawing ? drawing->GetCurrentLayer() : nullptr)
        layer->Deactivate(m_context);
    m_pDropTarget->Revoke();
}

// --- mouse -----------------------------------------------------------------------------------

void kDrawingEditWnd::SendEditMouseEvent(int code, UINT flags, const QPoint& device)
{
    SendMouseEvent(code, flags, device);
    // The step's feedback went into the buffer: shown now.
    viewport()->update();
}

void kDrawingEditWnd::mousePressEvent(QMouseEvent* event)
{
    // Only the left button acts on the press. The right button acts on its release, in
    // mouseReleaseEvent.
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(KeyFlags(*event), event->position().toPoint());
}

void kDrawingEditWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(KeyFlags(*event), event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        OnRButtonUp(KeyFlags(*event), event->position().toPoint());
}

void kDrawingEditWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(KeyFlags(*event), event->position().toPoint());
}

void kDrawingEditWnd::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(KeyFlags(*event), event->position().toPoint());
}

void kDrawingEditWnd::OnLButtonDown(UINT flags, const QPoint& device)
{
    if (!GetDrawing())
        return;
    m_bButtonUp = false;
    // Kept in world units, so it names the same place after scrolling. OnKeyDown uses it when
    // Enter ends a captured action.
    m_pressPoint = ToWorld(device);
    SendEditMouseEvent(kMouseEvent::kLeftDown, flags, device);
    TrackRequestedPopup();
}

void kDrawingEditWnd::OnLButtonUp(UINT flags, const QPoint& device)
{
    // A release with no press on record is dropped: one that follows a double click, or a second
    // one in a row.
    if (!GetDrawing() || m_bButtonUp)
        return;
    // The marker is erased before the event, while the pixels under it are still those it was
    // drawn over.
    EraseMarker();
    SendEditMouseEvent(kMouseEvent::kLeftUp, flags, device);
    StopAutoScroll();
    m_bButtonUp = true;
}

// Qt reports the second press of a double click as this event instead of a press, so the sequence
// is press, release, double click, release.
void kDrawingEditWnd::OnLButtonDblClk(UINT flags, const QPoint& device)
{
    if (!GetDrawing())
        return;
    SendEditMouseEvent(kMouseEvent::kDoubleClick, flags, device);
    // The release that follows makes no event.
    m_bButtonUp = true;
}

void kDrawingEditWnd::OnRButtonUp(UINT flags, const QPoint& device)
{
    // While the left button is down a tool may be in the middle of a drag, so a right release is
    // ignored.
    if (!GetDrawing() || (flags & MK_LBUTTON))
        return;
    // Drops an older request, so that the menu tracked below is one this event asked for.
    m_context.ClearPopupMenu();
    SendEditMouseEvent(kMouseEvent::kRightUp, flags, device);
    TrackRequestedPopup();
}

void kDrawingEditWnd::OnMouseMove(UINT flags, const QPoint& device)
{
    if (!GetDrawing())
        return;
    // After a double click the button can still be held although its action is over. Without its
    // flag the tools see a plain move and do not start dragging.
    if (m_bButtonUp)
        flags &= ~UINT(MK_LBUTTON);
    EraseMarker();
    SendEditMouseEvent(kMouseEvent::kMove, flags, device);
    // The window takes the marker over.
    if (CObject* marker = m_context.GetMarker()) {
        m_context.SetMarker(nullptr);
        // A marker that is no shape cannot be drawn; the cast gives null and the object is
        // deleted, as the window is now its owner.
        m_pShownMarker.reset(dynamic_cast<kShape*>(marker));
        if (m_pShownMarker)
            DrawXorShape(*m_pShownMarker);
        else
            delete marker;
    }
    // Dragging outside, or onto the left edge, scrolls by itself.
    const bool outside = !viewport()->rect().contains(device) || device.x() == 0;
    // Starts the timer once per drag out of the view: only with the capture held and no timer
    // running. Column 0 counts as outside because at the edge of the screen the pointer may be
    // unable to go further left.
    if (HasCapture() && !m_nAutoScrollTimer && outside) {
        m_nAutoScrollTimer = startTimer(kAutoScrollPeriodMs);
        m_pAutoScrollProc = m_nAutoScrollTimer ? &AutoScrollProc : nullptr;
    }
    // Comes last because the drag and drop it may start blocks until the drop is over.
    StartPendingDrag();
}

// Shows the menu an event left in the context, if there is one, and sends on the chosen command.
// The drawing only names the menu and a world point; tracking starts after its event handler has
// returned.
void kDrawingEditWnd::TrackRequestedPopup()
{
    const CMenu* menu = m_context.GetPopupMenu();
    const CMenu* popup = menu ? menu->GetSubMenu(0) : nullptr;
    if (!popup) {
        m_context.ClearPopupMenu();
        return;
    }
    // A copy, because its items may be greyed for this one showing and the context's menu is
    // cleared before the choice is carried out.
    CMenu shown(*popup);
    SPoint device = m_context.GetPopupPoint();
    m_dc.LPtoDP(device);
    const QPoint screen = viewport()->mapToGlobal(QPoint(device.x, device.y));
    QWidget* owner = window();
    // The main window greys what its commands' states say cannot run.
    SendWndMessage(owner, WM_INITMENUPOPUP, 0, reinterpret_cast<LPARAM>(&shown));
    const UINT chosen = BlockingUi().TrackPopupMenu(shown, screen, owner);
    m_context.ClearPopupMenu();
    // Zero means the menu was closed without a choice.
    if (!chosen)
        return;
    // The choice comes back through the main window's command routing; without a main
    // window that routes commands, through this window's.
    if (owner != this && dynamic_cast<CWndMessageTarget*>(owner))
        SendWndMessage(owner, WM_COMMAND, chosen, 0);
    else
        OnWndMessage(WM_COMMAND, chosen, 0);
}

// Drawing the marker a second time takes it off the screen. That works only while the mapping is
// the one it was drawn with, so this must come before any scroll or zoom.
void kDrawingEditWnd::EraseMarker()
{
    if (!m_pShownMarker)
        return;
    DrawXorShape(*m_pShownMarker);
    m_pShownMarker.reset();
}

// Shows a shape or, called again with the same shape and mapping, removes it. The caller keeps
// track of which of the two it is.
void kDrawingEditWnd::DrawXorShape(kShape& shape)
{
    if (!HasDeviceContext())
        return;
    shape.DrawFeedback(m_dc);
    SRect bounds;
    shape.GetBoundsWithHandles(bounds, m_dc, true);
    m_dc.LPtoDPRect(bounds);
    // A few pixels round the outline for its pen.
    constexpr int kPenSlack = 4;
    ShowBufferRect(QRect(QPoint(std::min(bounds.left, bounds.right), std::min(bounds.top, bounds.bottom)),
                         QPoint(std::max(bounds.left, bounds.right), std::max(bounds.top, bounds.bottom)))
                       .adjusted(-kPenSlack, -kPenSlack, kPenSlack, kPenSlack));
}

// Schedules the part of the rectangle that lies in the viewport for painting; a rectangle wholly
// outside causes no update.
void kDrawingEditWnd::ShowBufferRect(const QRect& device)
{
    const QRect shown = device & viewport()->rect();
    if (!shown.isEmpty())
        viewport()->update(shown);
}

void kDrawingEditWnd::ReapplyFeedback(const QRect& area)
{
    // The repaint has wiped the marker, so one drawing shows it again and m_pShownMarker stays
    // set.
    if (m_pShownMarker)
        m_pShownMarker->DrawFeedback(m_dc);
    if (m_pDropTarget)
        m_pDropTarget->ReapplyFeedback(area);
}

void kDrawingEditWnd::StartPendingDrag()
{
    UINT format = 0;
    if (!m_context.GetPendingDrag(format))
        return;
    // The block now belongs to this function and is freed below on every normal path, also when
    // its format is unknown and no drag starts.
    HGLOBAL block = m_context.TakePendingDrag();
    const size_t size = GlobalSize(block);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    HCURSOR cursor = nullptr;
    bool known = true;
    if (format == RegisterClipboardFormat(CQvDrawApp::kToolFormatName)) {
        // A cursor named by its resource number; one that does not load leaves the
        // default cursors.
        kPaletteCmdBlock block;
        std::string name = block.FromBytes(bytes, size) ? block.m_strDragCursor : std::string();
        if (!name.empty() && name[0] == '#')
            name.erase(0, 1);
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        // Fewer than ten digits keep the number within 32 bits: the largest is 999999999. "#123"
        // loses its sign above and loads resource 123, while a name with letters loads nothing.
        if (!name.empty() && name.size() < 10 && std::all_of(name.begin(), name.end(), digit))
            cursor = LoadResourceCursor(UINT(std::stoul(name)));
    } else if (format != RegisterClipboardFormat(CQvDrawApp::DrawingFormatName())) {
        known = false;
    }
    QMimeData* data = nullptr;
    if (known && bytes) {
        // The byte array copies the block, which can therefore be released before the drag starts.
        data = new QMimeData;
        data->setData(QString::fromStdString(FormatMimeType(GetClipboardFormatName(format))),
                      QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)));
    }
    GlobalUnlock(block);
    GlobalFree(block);
    if (data)
        BlockingUi().DoDragDrop(data, DROPEFFECT_COPY, this, cursor);
}

// May be called at any time: without a running timer it only clears what is already clear.
void kDrawingEditWnd::StopAutoScroll()
{
    if (m_nAutoScrollTimer)
        killTimer(m_nAutoScrollTimer);
    m_nAutoScrollTimer = 0;
    m_pAutoScrollProc = nullptr;
}

void kDrawingEditWnd::timerEvent(QTimerEvent* event)
{
    // Ticks of other timers belong to the base class.
    if (event->timerId() == m_nAutoScrollTimer && m_pAutoScrollProc)
        m_pAutoScrollProc(this);
    else
        kDrawingIntWnd::timerEvent(event);
}

QPoint kDrawingEditWnd::CursorInClient() const
{
    return viewport()->mapFromGlobal(QCursor::pos());
}

void kDrawingEditWnd::OnAutoScrollTick()
{
    // First of all, because the scrolling below would move the pixels away from under the marker.
    EraseMarker();
    QPoint point = CursorInClient();
    // Without the capture the drag is over, whatever the pointer's position, and the timer must
    // not go on.
    if (!HasCapture()) {
        StopAutoScroll();
        return;
    }
    const RECT client = ClientRect();
    bool xInside = true;
    // Column 0 scrolls here as it starts the timer in OnMouseMove. The point is then set to a
    // fixed distance beyond the edge, so the tool advances evenly however far out the pointer is.
    if (point.x() <= 0) {
        ScrollBy(kAutoScrollShift, 0);
        point.setX(-kAutoScrollShift);
        xInside = false;
    } else if (point.x() > client.right) {
        ScrollBy(-kAutoScrollShift, 0);
        point.setX(client.right + kAutoScrollShift);
        xInside = false;
    }
    if (point.y() < 0) {
        ScrollBy(0, kAutoScrollShift);
        point.setY(-kAutoScrollShift);
    } else if (point.y() > client.bottom) {
        ScrollBy(0, -kAutoScrollShift);
        point.setY(client.bottom + kAutoScrollShift);
    } else if (xInside) {
        // Reached only when the pointer is inside in both directions: back in the view, the drag
        // goes on through ordinary mouse moves.
        StopAutoScroll();
        return;
    }
    UpdateScrollBars();
    // The tool keeps dragging at the edge.
    OnMouseMove(MK_LBUTTON, point);
}

// --- keys and the wheel ----------------------------------------------------------------------

void kDrawingEditWnd::keyPressEvent(QKeyEvent* event)
{
    const UINT repeat = UINT(std::max(1, event->count()));
    // The flags word of the key: scan code, and whether the key was down already.
    const UINT flags = (event->nativeScanCode() & 0xFF) | (event->isAutoRepeat() ? 0x4000u : 0u);
    // One Qt event can give two model events: the letter a is first a key press and then the
    // character 97. Keys without a virtual code skip the first and keys without text the second.
    // The text is split into whole code points, so a surrogate pair arrives as one character.
    if (const UINT key = VirtualKeyOf(event->key()))
        OnKeyDown(key, repeat, flags);
    for (const char32_t character : event->text().toUcs4())
        OnChar(UINT(character), repeat, flags);
}

void kDrawingEditWnd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    kDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    if (HasCapture() && key == VK_RETURN) {
        // Enter ends what the tool holding the capture is doing, at the last press.
        kMouseEvent record(&m_context, kMouseEvent::kEnterCaptured, 0, m_pressPoint, m_pressPoint);
        m_context.ResetCursor();
        drawing->OnMouseEvent(record);
        m_context.ApplyCursor();
        viewport()->update();
        return;
    }
    kKeyEvent record(&m_context, kKeyEvent::kKeyDown, key, repeat, flags);
    m_context.ResetCursor();
    drawing->OnKey(record);
    m_context.ApplyCursor();
    viewport()->update();
}

void kDrawingEditWnd::OnChar(UINT character, UINT repeat, UINT flags)
{
    kDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    constexpr UINT kBackspace = 8;
    constexpr UINT kBlank = 32;
    // Printable characters above the blank pass, as do the blank and the backspace. The delete
    // character, 127, is not printable and is dropped; the key itself still arrives through
    // OnKeyDown.
    const bool graphic = character > kBlank && QChar::isPrint(char32_t(character));
    if (!graphic && character != kBlank && character != kBackspace)
        return; // tab, line feed, carriage return and the other controls
    kKeyEvent record(&m_context, kKeyEvent::kCharacter, character, repeat, flags);
    m_context.ResetCursor();
    drawing->OnKey(record);
    m_context.ApplyCursor();
    viewport()->update();
}

bool kDrawingEditWnd::viewportEvent(QEvent* event)
{
    // The wheel is the window's own, not the scroll area's.
    if (event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return kDrawingIntWnd::viewportEvent(event);
}

void kDrawingEditWnd::wheelEvent(QWheelEvent* event)
{
    UINT flags = 0;
    if (event->buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    OnMouseWheel(event->angleDelta().y(), flags, event->globalPosition().toPoint());
    event->accept();
}

QWidget* kDrawingEditWnd::FindFrameDescendant(UINT id) const
{
    // The search starts at the top-level window and covers all its descendants, since the icon
    // view is not a child of this window.
    for (QWidget* child : window()->findChildren<QWidget*>()) {
        if (CDialogTemplate::GetDlgCtrlID(child) == id)
            return child;
    }
    return nullptr;
}

void kDrawingEditWnd::OnMouseWheel(int delta, UINT flags, const QPoint& screen)
{
    kDrawing* drawing = GetDrawing();
    int tool = 0;
    // The view must not change under a running tool or a held left button, so the wheel does
    // nothing then, not even over the palette.
    if (drawing && (drawing->GetActiveToolCode(tool) || (flags & MK_LBUTTON)))
        return;
    // Over the palette's command icons the wheel scrolls them.
    if (QWidget* icons = FindFrameDescendant(kCommandIconViewId)) {
        if (QRect(icons->mapToGlobal(QPoint(0, 0)), icons->size()).contains(screen)) {
            for (int i = 0; i < kWheelLines; ++i)
                SendWndMessage(icons, WM_VSCROLL, WheelScrollCode(delta), 0);
            return;
        }
    }
    // The wheel is judged by the place of the pointer, so turns made outside this window do not
    // zoom it.
    if (!QRect(mapToGlobal(QPoint(0, 0)), size()).contains(screen) || !HasDeviceContext())
        return;
    const RECT client = ClientRect();
    const QPoint cursor = viewport()->mapFromGlobal(screen);
    SPoint centre = ToWorld(QPoint((client.left + client.right) / 2, (client.top + client.bottom) / 2));
    const SPoint anchor = ToWorld(cursor);
    double zoom = m_dc.m_dZoom;
    if (delta < 0) {
        // Not beyond the whole coordinate range.
        if (!m_coordinateRange.Contains(VisibleWorld()))
            return;
        zoom *= kWheelZoomOut;
    } else {
        // Tested before the step, so the last step taken may end a little closer than the limit.
        if (m_dc.m_dLogUnitsPerPixel < kClosestUnitsPerPixel)
            return;
        zoom *= kWheelZoomIn;
    }
    m_dc.SetZoom(zoom, client, centre);
    // The world point under the cursor stays where it was.
    const SPoint moved = ToWorld(cursor);
    // Zooming keeps the centre fixed, so the point under the cursor drifts. With the centre at 0
    // and the cursor over 100, a step in leaves 80 under the cursor; moving the centre to 0 + 100
    // - 80 = 20 brings 100 back.
    if (moved != anchor) {
        centre.x = Clamped((long long)centre.x + anchor.x - moved.x);
        centre.y = Clamped((long long)centre.y + anchor.y - moved.y);
        m_dc.SetMapping(client, centre);
    }
    InvalidateRect(client, true);
    BroadcastViewChanged();
    // The bars are set from the coordinate range, so the range is renewed before them.
    UpdateCoordinateRange();
    UpdateScrollBars();
}

// --- drops -----------------------------------------------------------------------------------

namespace {

UINT DropKeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT state = 0;
    if (buttons & Qt::LeftButton)
        state |= kDrawingIntWnd::MK_LBUTTON;
    if (buttons & Qt::RightButton)
        state |= kDrawingIntWnd::MK_RBUTTON;
    if (modifiers & Qt::ShiftModifier)
        state |= kDrawingIntWnd::MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        state |= kDrawingIntWnd::MK_CONTROL;
    return state;
}

// Used for each move: an ignored move shows the user that this spot takes no drop, while later
// moves are still asked.
void Answer(QDropEvent& event, int effect)
{
    if (effect & DROPEFFECT_COPY) {
        event.setDropAction(Qt::CopyAction);
        event.accept();
    } else {
        event.ignore();
    }
}

} // namespace

void kDrawingEditWnd::dragEnterEvent(QDragEnterEvent* event)
{
    const QPoint point = viewport()->mapFrom(this, event->position().toPoint());
    const int effect = m_pDropTarget->OnDragEnter(this, event->mimeData(),
                                                  DropKeyState(event->buttons(), event->modifiers()), point);
    // Entered is entered: the moves that follow are answered one by one.
    if (effect & DROPEFFECT_COPY) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void kDrawingEditWnd::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint point = viewport()->mapFrom(this, event->position().toPoint());
    Answer(*event, m_pDropTarget->OnDragOver(this, event->mimeData(),
                                             DropKeyState(event->buttons(), event->modifiers()), point));
}

void kDrawingEditWnd::dragLeaveEvent(QDragLeaveEvent*)
{
    m_pDropTarget->OnDragLeave(this);
}

void kDrawingEditWnd::dropEvent(QDropEvent* event)
{
    const QPoint point = viewport()->mapFrom(this, event->position().toPoint());
    // A drop can fail even after the drag was accepted on entry, for instance when the data gave
    // no command; it is then left unaccepted.
    if (m_pDropTarget->OnDrop(this, event->mimeData(), DROPEFFECT_COPY, point)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// --- dropped drawings ------------------------------------------------------------------------

kWrkBk* kDrawingEditWnd::ReadDroppedWorkbook(kEnvironment& environment, HGLOBAL block)
{
    // The caller keeps the block and must free it, whatever is returned here. A missing or
    // oversized block is turned down before anything is parsed.
    if (!block || GlobalSize(block) > kMaxDroppedBytes)
        return nullptr;
    try {
        std::unique_ptr<CCorvaneDoc> document(LoadDocumentFromMemory(environment, block));
        if (!document)
            return nullptr;
        // The workbook leaves the document; only drawings come with it.
        std::unique_ptr<kWrkBk> workbook(document->DetachWrkBk());
        if (!workbook || workbook->GetCount() == 0)
            return nullptr;
        // A single page that is not a drawing makes the whole workbook unusable, so callers can
        // use each page without a test.
        for (size_t i = 0; i < workbook->GetCount(); ++i) {
            if (!workbook->GetDrawingAt(int(i)))
                return nullptr;
        }
        // From here the caller owns the workbook. On the other returns it is deleted with its
        // local pointer.
        return workbook.release();
    } catch (...) {
        // Whatever the reader threw, nothing it built is kept.
        return nullptr;
    }
}

// Gives the dropped drawings the scale of the attached one, so that a shape taken from them fits
// where it lands. Without a drawing they keep their own scale. The caller owns the result, and
// null means the block was refused.
kWrkBk* kDrawingEditWnd::LoadDroppedWorkbook(HGLOBAL block)
{
    std::unique_ptr<kWrkBk> workbook(ReadDroppedWorkbook(m_context.Environment(), block));
    if (!workbook)
        return nullptr;
    if (kDrawing* drawing = GetDrawing())
        workbook->SetScaleAll(drawing->GetScale());
    return workbook.release();
}
