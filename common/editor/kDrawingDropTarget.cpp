/*
 * Turns a drag over the edit window into tool messages for the drawing and shows meanwhile what
 * would land. Entering reads the data once into the command texts and, for a drawing, a drag image
 * and a drop shape. Each new position then asks the drawing and redraws the feedback, and the drop
 * sends the last message and clears the state. An empty m_strCmd means nothing usable is dragged,
 * so moves and drops refuse. Feedback is drawn by exclusive-or: it must be drawn again at the same
 * place before it is moved or changed.
 */
#include "kDrawingDropTarget.h"
#include "kDrawingEditWnd.h"

#include "common/application/CQvDrawApp.h"
#include "common/application/kEnvironment.h"
#include "common/context/Sdc.h"
#include "common/figures/cfCrossWalk.h"
#include "common/geometry/Matrix.h"
#include "common/model/kDrawing.h"
#include "common/model/kPaletteCmdBlock.h"
#include "common/model/kStreetServices.h"
#include "common/model/kSymbolServices.h"
#include "common/model/kToolMsgRecord.h"
#include "common/model/kWrkBk.h"
#include "platform/base/GlobalMemory.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/services/ClipboardFormats.h"
#include "platform/ui/CBlockingUi.h"

#include <QMimeData>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Pixels round the image's bounds in its bitmap, and the margin the image is fitted in.
constexpr int kImageMargin = 2;
constexpr int kImageFitMargin = 1;
constexpr double kQuarterTurn = 1.5707963267948966;

QString MimeType(const std::string& formatName)
{
    return QString::fromStdString(FormatMimeType(formatName));
}

std::string UpperCase(const std::string& text)
{
    return QString::fromStdString(text).toUpper().toStdString();
}

// World y grows upwards and device y downwards, so a converted rectangle can arrive with its edges
// swapped. QRect takes its second corner as inclusive, hence the minus one: edges 10 and 14 become
// pixels 10 to 13, a width of 4.
QRect Normalized(const SRect& device)
{
    return QRect(QPoint(std::min(device.left, device.right), std::min(device.top, device.bottom)),
                 QPoint(std::max(device.left, device.right) - 1, std::max(device.top, device.bottom) - 1));
}

} // namespace

kDrawingDropTarget::kDrawingDropTarget() = default;

kDrawingDropTarget::~kDrawingDropTarget()
{
    Reset();
}

void kDrawingDropTarget::Register(kDrawingEditWnd* window)
{
    m_pWindow = window;
    if (window) {
        window->setAcceptDrops(true);
        window->viewport()->setAcceptDrops(true);
    }
}

void kDrawingDropTarget::Revoke()
{
    if (m_pWindow) {
        m_pWindow->setAcceptDrops(false);
        m_pWindow->viewport()->setAcceptDrops(false);
    }
    // Must run while m_pWindow is still set, because taking a shown image off the screen draws it
    // once more into the window's context.
    Reset();
    m_pWindow = nullptr;
}

// Ends a drag in whatever state it is. The bitmap is taken off the screen by DiscardImage, but the
// tracking outline is only freed, so the callbacks call EraseTracking first. The registered window
// is kept, and a second call finds nothing left to do.
void kDrawingDropTarget::Reset()
{
    m_pDropShape.reset();
    m_pTracking.reset();
    m_pDragImage.reset();
    DiscardImage();
    if (m_pImageDC && m_pOriginalImageBitmap)
        m_pImageDC->SelectObject(m_pOriginalImageBitmap);
    m_pOriginalImageBitmap = nullptr;
    m_pImageDC.reset();
    m_dAngle = 0.0;
    m_dCrosswalkLength = 0.0;
    m_lastPoint = QPoint();
    m_strCmd.clear();
    m_strSubCmd.clear();
    m_strS1.clear();
    m_strS2.clear();
    m_strDragCursor.clear();
}

// --- the callbacks ---------------------------------------------------------------------------

int kDrawingDropTarget::OnDragEnter(kDrawingEditWnd*, const QMimeData* data, UINT, const QPoint& point)
{
    // What a drag that never ended showed goes first.
    EraseImage();
    EraseTracking();
    Reset();
    if (!m_pWindow || !data)
        return DROPEFFECT_NONE;
    // OnDragOver does nothing while the pointer stays on this point, so the first feedback appears
    // with the first real movement.
    m_lastPoint = point;
    const QString drawingType = MimeType(CQvDrawApp::DrawingFormatName());
    // The drawing format is asked for first: data that offers both formats is taken as a drawing.
    if (data->hasFormat(drawingType)) {
        const QByteArray bytes = data->data(drawingType);
        if (!bytes.isEmpty())
            TakeDroppedDrawing(bytes);
        // Copy is answered even when the bytes could not be used. m_strCmd is then still empty,
        // and OnDragOver and OnDrop turn the drag down.
        return DROPEFFECT_COPY;
    }
    const QString toolType = MimeType(CQvDrawApp::kToolFormatName);
    if (data->hasFormat(toolType)) {
        const QByteArray bytes = data->data(toolType);
        if (!bytes.isEmpty())
            TakeToolBlock(bytes);
        return DROPEFFECT_COPY;
    }
    return DROPEFFECT_NONE;
}

void kDrawingDropTarget::TakeDroppedDrawing(const QByteArray& bytes)
{
    if (size_t(bytes.size()) > kDrawingEditWnd::kMaxDroppedBytes)
        return;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size_t(bytes.size()));
    if (!block)
        return;
    std::memcpy(GlobalLock(block), bytes.constData(), size_t(bytes.size()));
    GlobalUnlock(block);
    // The loader reads from the block without taking it over, so the block is freed here whether
    // or not a workbook came back.
    std::unique_ptr<kWrkBk> workbook(m_pWindow->LoadDroppedWorkbook(block));
    GlobalFree(block);
    if (!workbook)
        return;
    try {
        Sdc& dc = m_pWindow->GetSdc();
        const kScale scale = dc.m_scale;
        m_pDragImage.reset(workbook->MakeDragImage(scale));
        if (m_pDragImage) {
            // A small image is enlarged until its larger side covers the minimum on screen.
            SRect bounds;
            m_pDragImage->GetBounds(bounds);
            dc.LPtoDPRect(bounds);
            const long long larger = std::max(std::llabs((long long)bounds.right - bounds.left),
                                              std::llabs((long long)bounds.bottom - bounds.top));
            // With a larger side of 12 pixels the factor is 30 / 12 = 2.5. A size of zero is left
            // alone, as it would divide by zero. Only the drag image is enlarged; the shape to
            // drop, made below, keeps its true size.
            if (larger > 0 && larger < kMinImagePixels) {
                const double factor = double(kMinImagePixels) / double(larger);
                Matrix scaling(3, 3);
                scaling.At(0, 0) = factor;
                scaling.At(1, 1) = factor;
                scaling.At(2, 2) = 1.0;
                m_pDragImage->Transform(scaling);
            }
            m_strCmd = kAddShape;
        }
        m_pDropShape.reset(workbook->MakeDropShape(scale));
    } catch (...) {
        // A drawing that breaks while its images are made is refused whole.
        Reset();
    }
}

void kDrawingDropTarget::TakeToolBlock(const QByteArray& bytes)
{
    // A shorter block is no tool block: nothing is taken.
    kPaletteCmdBlock block;
    if (!block.FromBytes(reinterpret_cast<const BYTE*>(bytes.constData()), size_t(bytes.size())))
        return;
    // The command words are compared in upper case, so they are folded once here. The two free
    // arguments may hold text whose case matters and are passed on unchanged.
    m_strCmd = UpperCase(block.m_strCmd);
    m_strSubCmd = UpperCase(block.m_strSubCmd);
    m_strDragCursor = UpperCase(block.m_strDragCursor);
    m_strS1 = block.m_strS1;
    m_strS2 = block.m_strS2;
}

// The record only borrows the drop shape. It stays owned by this object, so the record must not be
// used after Reset.
void kDrawingDropTarget::FillRecord(kToolMsgRecord& record) const
{
    record.m_pShape = m_pDropShape.get();
    record.m_strMessage = m_strCmd;
    record.m_strArgs[0] = m_strSubCmd;
    record.m_strArgs[1] = m_strS1;
    record.m_strArgs[2] = m_strS2;
}

int kDrawingDropTarget::OnDragOver(kDrawingEditWnd*, const QMimeData*, UINT, const QPoint& point)
{
    kDrawing* drawing = m_pWindow ? m_pWindow->GetDrawing() : nullptr;
    if (!drawing || m_strCmd.empty())
        return DROPEFFECT_NONE;
    if (point == m_lastPoint)
        return DROPEFFECT_COPY;
    SPoint world(point.x(), point.y());
    m_pWindow->GetSdc().DPtoLP(world);
    kToolMsgRecord record(m_pWindow->GetContext(), kToolMsgRecord::kDragOver, world);
    FillRecord(record);
    drawing->OnToolMessage(record);

    // The old feedback goes before anything new is drawn. The image must be erased while
    // m_imageRect still names the place where it was drawn.
    EraseImage();
    EraseTracking();
    m_pTracking.reset();
    std::unique_ptr<CObject> feedback(record.TakeFeedback());
    // The feedback changes owner only when it is a shape. Any other object stays with the local
    // pointer and is deleted at the end of the call.
    if (auto* tracking = dynamic_cast<kShape*>(feedback.get())) {
        feedback.release();
        m_pTracking.reset(tracking);
        m_pWindow->DrawXorShape(*m_pTracking);
    }

    if (m_pDragImage) {
        double angle = 0.0;
        double length = 0.0;
        SPoint anchor = m_crosswalkAnchor;
        const kIndexPath& path = record.GetPath();
        kShape* street = path.empty() ? nullptr : drawing->FindByPath(path, 0, int(path.size()));
        kStreetServices* streets = drawing->Environment().Find<kStreetServices>();
        // Off a street the angle and the length fall back to zero, so an image turned for a street
        // straightens again when the pointer leaves it. Over a street that gives no rotation the
        // last angle is kept.
        if (street && streets) {
            const bool crosswalk = ImageIsCrosswalk();
            angle = m_dAngle;
            double rotation = 0.0;
            if (streets->GetAutoVehicleRotation(*street, record.GetPoint(), drawing->Environment().Settings(), rotation))
                angle = rotation + (crosswalk ? kQuarterTurn : 0.0);
            if (crosswalk) {
                int inherited = 0;
                // The crosswalk spans the street less its line width: a total of 400 with a line
                // of 4 gives 396, which RenderImage halves to 198 on either side.
                length = double(streets->GetTotalWidth(*street)) - drawing->GetPathLineWidth(path, inherited);
                streets->NearestCentreLinePoint(*street, record.GetPoint(), anchor);
            }
        }
        // An angle the layers gave wins.
        record.GetAngle(angle);
        // The cached bitmap holds one angle, length and anchor. While these stay the same a move
        // only shifts it; a change in one of them makes DrawImageAt render it anew.
        if (angle != m_dAngle || length != m_dCrosswalkLength || anchor != m_crosswalkAnchor)
            DiscardImage();
        m_dAngle = angle;
        m_dCrosswalkLength = length;
        m_crosswalkAnchor = anchor;
    } else {
        record.GetAngle(m_dAngle);
    }
    DrawImageAt(world);
    m_lastPoint = point;
    return DROPEFFECT_COPY;
}

bool kDrawingDropTarget::OnDrop(kDrawingEditWnd*, const QMimeData*, int, const QPoint& point)
{
    kDrawing* drawing = m_pWindow ? m_pWindow->GetDrawing() : nullptr;
    if (!drawing || m_strCmd.empty()) {
        EraseImage();
        EraseTracking();
        Reset();
        return false;
    }
    EraseImage();
    EraseTracking();
    if (m_dAngle != 0.0 && m_pDropShape && !m_pDropShape->GetAttribute("AlignToWall").empty())
        m_pDropShape->RotateAboutCentre(m_dAngle);
    SPoint world(point.x(), point.y());
    m_pWindow->GetSdc().DPtoLP(world);
    // The message goes out before Reset, because the record points at the drop shape that Reset
    // frees.
    kToolMsgRecord record(m_pWindow->GetContext(), kToolMsgRecord::kDrop, world);
    FillRecord(record);
    kIntContext& context = *m_pWindow->GetContext();
    context.ResetCursor();
    drawing->OnToolMessage(record);
    context.ApplyCursor();
    m_pWindow->viewport()->update();
    Reset();
    return true;
}

void kDrawingDropTarget::OnDragLeave(kDrawingEditWnd*)
{
    if (m_pWindow) {
        EraseImage();
        EraseTracking();
    }
    Reset();
}

// --- the feedback ----------------------------------------------------------------------------

kEnvironment& kDrawingDropTarget::Environment() const
{
    // The feedback is drawn only while a drag is over the registered window.
    return m_pWindow->GetContext()->Environment();
}

bool kDrawingDropTarget::ImageIsCrosswalk() const
{
    kSymbolServices* symbols = Environment().Find<kSymbolServices>();
    if (!m_pDragImage || !symbols || !m_pDragImage->AsClosedFigureShape())
        return false;
    return dynamic_cast<const cfCrossWalk*>(symbols->FigureOf(*m_pDragImage)) != nullptr;
}

void kDrawingDropTarget::EraseTracking()
{
    if (m_pWindow && m_pTracking)
        m_pWindow->DrawXorShape(*m_pTracking);
    m_pTracking.reset();
}

QRect kDrawingDropTarget::ImageDeviceRect() const
{
    SRect device = m_imageRect;
    m_pWindow->GetSdc().LPtoDPRect(device);
    return Normalized(device);
}

// Drawing the same bitmap twice at one place restores the pixels, so this both shows and erases,
// and the flag flips with each call. When it cannot draw, the flag stays as it is.
void kDrawingDropTarget::XorImage()
{
    if (!m_pWindow || !m_pImageBitmap || !m_pWindow->GetSdc().GetSafeHdc())
        return;
    m_pWindow->GetSdc().BitBltFrom(m_pImageDC.get(), m_imageRect, SRCINVERT);
    m_bImageShown = !m_bImageShown;
    m_pWindow->ShowBufferRect(ImageDeviceRect());
}

void kDrawingDropTarget::EraseImage()
{
    if (m_bImageShown)
        XorImage();
}

// GDI does not let a bitmap be deleted while it is selected into a context, so the context's own
// bitmap is put back before the cached one is freed.
void kDrawingDropTarget::DiscardImage()
{
    EraseImage();
    if (m_pImageDC && m_pOriginalImageBitmap)
        m_pImageDC->SelectObject(m_pOriginalImageBitmap);
    m_pOriginalImageBitmap = nullptr;
    m_pImageBitmap.reset();
    m_bImageShown = false;
}

void kDrawingDropTarget::DrawImageAt(const SPoint& point)
{
    if (!m_pWindow || !m_pDragImage)
        return;
    if (!m_pImageBitmap && !RenderImage(point))
        return;
    m_imageRect.CenterAt(point);
    XorImage();
}

bool kDrawingDropTarget::RenderImage(const SPoint& point)
{
    Sdc& windowDc = m_pWindow->GetSdc();
    try {
        std::unique_ptr<kShape> clone(m_pDragImage->Clone());
        if (!clone)
            return false;
        clone->MoveCentreTo(point);
        if (m_dAngle != 0.0)
            clone->RotateAboutCentre(m_dAngle);
        if (m_dCrosswalkLength != 0.0 && ImageIsCrosswalk()) {
            // The clone is ours: its crosswalk is fitted across the street.
            auto* crosswalk = const_cast<cfCrossWalk*>(
                dynamic_cast<const cfCrossWalk*>(Environment().Find<kSymbolServices>()->FigureOf(*clone)));
            // Moves the centre line so that its middle falls on the anchor and its direction is
            // kept. A line from (0, 0) to (100, 0) has its middle at (50, 0); with the anchor at
            // (80, 20) it is shifted by (30, 20) and runs from (30, 20) to (130, 20).
            const olLn& centre = crosswalk->GetCentreLine();
            const SPoint start = centre.GetStart();
            const SPoint end = centre.GetEnd();
            const SPoint middle((start.x + end.x) / 2, (start.y + end.y) / 2);
            const SSize offset(m_crosswalkAnchor.x - middle.x, m_crosswalkAnchor.y - middle.y);
            const olLn moved(SPoint(start.x + offset.dx, start.y + offset.dy), SPoint(end.x + offset.dx, end.y + offset.dy));
            const int half = int(m_dCrosswalkLength / 2);
            crosswalk->SetGeometry(crosswalk->GetBandWidth(), half, half, half, half, moved);
            crosswalk->FitToStreet();
        }
        SRect bounds;
        clone->GetBoundsWithHandles(bounds, windowDc, true);
        SRect device = bounds;
        windowDc.LPtoDPRect(device);
        // Two pixels are added on the left and top and three on the right and bottom, so bounds
        // 100 pixels wide give a bitmap 105 wide.
        QRect pixels = Normalized(device).adjusted(-kImageMargin, -kImageMargin, kImageMargin + 1, kImageMargin + 1);
        // Empty sizes and sides above 16384 pixels are refused; the drag then goes on without an
        // image.
        if (pixels.width() <= 0 || pixels.height() <= 0 || pixels.width() > 4 * 4096 || pixels.height() > 4 * 4096)
            return false;
        SRect world(pixels.left(), pixels.top(), pixels.right() + 1, pixels.bottom() + 1);
        windowDc.DPtoLPRect(world);
        // The world rectangle of exactly these pixels, so that the bitmap is copied to the window
        // unscaled. DrawImageAt later only moves its centre.
        m_imageRect = world;

        if (!m_pImageDC) {
            auto dc = std::make_unique<CDC>();
            if (!dc->CreateCompatibleDC(nullptr))
                return false;
            m_pImageDC = std::move(dc);
        }
        auto bitmap = std::make_unique<CBitmap>();
        if (!bitmap->CreateBitmap(pixels.width(), pixels.height(), 1, 32, nullptr))
            return false;
        // The first bitmap the context gives back is its own, and it is remembered so that
        // DiscardImage can select it again.
        CBitmap* previous = m_pImageDC->SelectObject(bitmap.get());
        if (!m_pOriginalImageBitmap)
            m_pOriginalImageBitmap = previous;
        m_pImageBitmap = std::move(bitmap);
        m_bImageShown = false;
        const RECT whole{0, 0, pixels.width(), pixels.height()};
        m_pImageDC->SetMapMode(MM_TEXT);
        m_pImageDC->FillSolidRect(&whole, RGB(255, 255, 255));
        {
            Sdc image(m_pImageDC.get(), windowDc.m_scale, Environment().Settings());
            image.SetShortcuts(Environment().GetShortcuts());
            image.SetAppEnv(Environment().App().m_env);
            image.ZoomToFit(whole, bounds, kImageFitMargin);
            image.SetTextZoom(windowDc.m_dTextZoom, FALSE);
            image.m_bEditorWindow = TRUE;
            clone->DrawPass3(image);
        }
        // Inverted, the white ground becomes black and leaves the window's pixels alone
        // under exclusive-or. The whole bitmap, so that no margin shows.
        m_pImageDC->SetMapMode(MM_TEXT);
        // The rectangle is in bitmap pixels, so it is inverted only after the context is back in
        // MM_TEXT.
        m_pImageDC->InvertRect(&whole);
        return true;
    } catch (...) {
        // Without an image the drag goes on.
        DiscardImage();
        return false;
    }
}

void kDrawingDropTarget::ReapplyFeedback(const QRect&)
{
    // The window has repainted under its clip: what is shown is drawn there again.
    if (!m_pWindow)
        return;
    // Drawn directly and not through XorImage: the repaint has already wiped the image, so the
    // shown flag must stay set.
    if (m_bImageShown && m_pImageBitmap)
        m_pWindow->GetSdc().BitBltFrom(m_pImageDC.get(), m_imageRect, SRCINVERT);
    if (m_pTracking)
        m_pTracking->DrawFeedback(m_pWindow->GetSdc());
}
