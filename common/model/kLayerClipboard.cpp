// Copying a layer's selection to the clipboard and building shapes from it: the shape
// block under the private format, with a picture of the shapes beside it.
#include "kLayer.h"
#include "kDrawing.h"
#include "kCmdGroup.h"
#include "kDrawingCopyServices.h"
#include "kToolShapeServices.h"
#include "common/application/CommandIds.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/kEnvironment.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/application/KeyState.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/application/kSettings.h"
#include "platform/base/CArchive.h"
#include "platform/base/ReadWholeObject.h"
#include "platform/base/CException.h"
#include "platform/base/CMemFile.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/PackedDib.h"
#include "platform/services/ClipboardFormats.h"
#include "platform/services/MessageSink.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* kClipboardSection = "Clipboard";
// Together with the twips constant this fixes the picture's density: 1440 twips, one inch, become
// 120 pixels, so 12 twips make one pixel.
constexpr int kPixelsPerInch = 120;
constexpr int kTwipsPerInch = 1440;
// A floor for each side before the margin is added, so a flat or empty extent, such as a
// horizontal line of height 0, still gives a usable bitmap.
constexpr int kMinPicturePixels = 10;
// Pictures larger than this are not offered (the shapes still are).
constexpr long long kMaxPicturePixels = 1LL << 26;
// Clipboard data beyond this is not read at all.
constexpr size_t kMaxShapeBlockBytes = size_t(64) << 20;
constexpr size_t kMaxPictureBytes = size_t(256) << 20;
constexpr const char* kArchiveErrorText = "Archive exception copying data from the clipboard";

// Registering the same name again returns the same format number, so this can be called on each
// copy and paste without keeping the value.
UINT ShapesFormat()
{
    return RegisterClipboardFormat(CQvDrawApp::kShapesFormatName);
}

// The colour of the stock brush of that number; false for the null brush. A number that
// names no stock brush gives white.
bool StockBrushColor(int number, COLORREF& color)
{
    static constexpr COLORREF kStockBrushes[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    // The null brush has to be tested before the table lookup, since its number, 5, lies just past
    // the table and would otherwise come out as white. For example 2 gives 0x808080, 5 gives false
    // and 9 gives white.
    if (number == NULL_BRUSH)
        return false;
    color = number >= 0 && number < static_cast<int>(std::size(kStockBrushes)) ? kStockBrushes[number] : 0xFFFFFF;
    return true;
}

// The scale's 24 bytes: paper unit, world unit, ratio, resolution, 6 zero bytes.
void StoreScale(CArchive& ar, const kScale& scale)
{
    // The LONG casts fix the field widths: 4 + 4 + 8 + 2 bytes and the 6 zero bytes make 24.
    // LoadScale reads the same fields in the same order, so the two must change together, and
    // blocks already on a clipboard stop reading if they do.
    ar << static_cast<LONG>(scale.m_nPaperUnit) << static_cast<LONG>(scale.m_nWorldUnit) << scale.m_dRatio
       << scale.m_nResolution;
    for (int i = 0; i < 6; ++i)
        ar << BYTE(0);
}

// A scale whose resolution or ratio no drawing has is damaged, as the drawing reader
// refuses it: the pasted shapes are scaled by it.
void LoadScale(CArchive& ar, kScale& scale)
{
    LONG paper = 0, world = 0;
    double ratio = 0;
    std::int16_t resolution = 0;
    BYTE padding[6];
    ar >> paper >> world >> ratio >> resolution;
    // The padding's content is ignored, but it must be consumed so that the next read starts at
    // the shape count.
    ar.ReadExact(padding, sizeof padding);
    const kScale read(paper, world, ratio, resolution);
    // The check runs on a local scale, so the caller's scale is left untouched when the archive
    // throws.
    if (!read.HasUsableDivisors())
        ar.Throw(CArchiveException::genericException);
    scale = read;
}

HGLOBAL BytesBlock(const std::vector<BYTE>& bytes)
{
    return PackedDib::ToGlobal(bytes); // any bytes into a movable block
}

// The packed picture of the listed members, sized by the "Clipboard" settings; null
// when none can be made.
HGLOBAL PictureOf(const kShapeSelList& members, Sdc& window, kDrawing& drawing, const std::string& layerName,
                  const std::vector<DWORD>& ids)
{
    CDC screen;
    if (!screen.CreateCompatibleDC(nullptr))
        return nullptr;
    const kScale& scale = window.m_scale;
    const SRect bounds = members.GetBoundsExOfIds(ids, window);
    // Widened to long long before subtracting, so extreme coordinates cannot overflow; the
    // absolute value makes the result independent of which edge is the larger.
    const long long widthTwips = scale.LogicalToTwips(std::llabs(static_cast<long long>(bounds.right) - bounds.left));
    const long long heightTwips = scale.LogicalToTwips(std::llabs(static_cast<long long>(bounds.top) - bounds.bottom));
    kSettings& settings = drawing.Environment().Settings();
    const int margin = settings.GetInt(kClipboardSection, "bitmapMargin", 3);
    const int xOverride = settings.GetInt(kClipboardSection, "xBitmapDimOverride", 0);
    const int yOverride = settings.GetInt(kClipboardSection, "yBitmapDimOverride", 0);
    const int background = settings.GetInt(kClipboardSection, "BackgroundBrush", 0);
    long long W = xOverride, H = yOverride;
    // The overrides count only as a pair: if either is below 1, both sides are computed. With the
    // default margin of 3, a width of 2880 twips gives 240 + 6 = 246 pixels, and one of 60 twips
    // gives 5, raised to 10, + 6 = 16.
    if (xOverride < 1 || yOverride < 1) {
        W = std::max<long long>(widthTwips * kPixelsPerInch / kTwipsPerInch, kMinPicturePixels) + 2LL * margin;
        H = std::max<long long>(heightTwips * kPixelsPerInch / kTwipsPerInch, kMinPicturePixels) + 2LL * margin;
    }
    // Must come before the narrowing to int below. A picture of 8192 by 8192 is exactly at the
    // limit and still allowed; a negative margin that eats up a side is turned away here as well.
    if (W < 1 || H < 1 || W * H > kMaxPicturePixels)
        return nullptr;
    const int width = static_cast<int>(W), height = static_cast<int>(H);

    // The shapes are drawn on a 32-bit bitmap whatever the screen has; the depth derived from the
    // screen is used only when the result is packed at the end.
    const int bits = PackedDib::BitsFor(screen.GetDeviceCaps(PLANES) * screen.GetDeviceCaps(BITSPIXEL));
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(width, height, 1, 32, nullptr))
        return nullptr;
    CBitmap* previous = screen.SelectObject(&bitmap);
    screen.SetMapMode(MM_TEXT);
    const RECT all{0, 0, width, height};
    COLORREF fill = 0;
    // With the null brush the fill is skipped and the bitmap keeps the content it was created
    // with.
    if (StockBrushColor(background, fill)) {
        CBrush brush(fill);
        screen.FillRect(&all, &brush);
    }
    {
        // The inner block ends the drawing context's life before the bitmap is taken out of the
        // screen DC it draws on.
        Sdc sdc(&screen, scale, settings);
        // The same margin that enlarged the computed size is kept free around the shapes here;
        // with overridden dimensions it is taken from within them.
        sdc.ZoomToFit(all, bounds, margin);
        sdc.SetTextZoom(window.m_dTextZoom, TRUE);
        drawing.DrawShapesOfLayer(sdc, layerName, ids);
    }
    // The bitmap is deselected before its image is read and before it is destroyed, because GDI
    // does not delete a bitmap that is still selected into a DC.
    screen.SelectObject(previous);
    return PackedDib::WriteGlobal(bitmap.GetImage(), bits);
}

// Reads the shape block: the scale it was copied at, then the shapes. Anything but
// shapes, and a block that does not read to its end, is refused.
void ReadShapeBlock(const std::vector<BYTE>& bytes, kEnvironment& environment, kScale& scale,
                    std::vector<std::unique_ptr<kShape>>& out)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    // What is pasted lives in the environment of the window it is pasted in.
    ar.m_pReaderContext = &environment;
    LoadScale(ar, scale);
    const DWORD count = ar.ReadCount();
    // The count comes from outside data, so it is checked against a minimum of one WORD per object
    // before the loop runs on it.
    ar.CheckCount(count, sizeof(WORD));
    for (DWORD i = 0; i < count; ++i) {
        // The class passed in is what makes the static_cast below valid. A null object is skipped,
        // so the result may hold fewer shapes than the count.
        std::unique_ptr<CObject> object(ar.ReadOwnedObject(RUNTIME_CLASS(kShape)));
        if (object)
            out.emplace_back(static_cast<kShape*>(object.release()));
    }
    // This can throw after shapes have already been put into the result, so a caller that catches
    // the exception has to empty the list itself.
    CheckReadWhole(ar);
}

} // namespace

std::vector<BYTE> kLayer::ShapeBlock(const kScale& scale, const std::vector<const kShape*>& shapes)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    StoreScale(ar, scale);
    ar.WriteCount(static_cast<DWORD>(shapes.size()));
    for (const kShape* shape : shapes)
        ar.WriteObject(shape);
    // Closing flushes what the archive still buffers; taking the bytes earlier could cut the block
    // short.
    ar.Close();
    return file.Bytes();
}

UINT kLayer::ShapeBlockFormat()
{
    return ShapesFormat();
}

void kLayer::CopySelectionToClipboard(kShapeSelList& members, Sdc& dc, kDrawing& drawing,
                                      const std::string& layerName)
{
    const std::vector<DWORD> ids = members.Selected();
    if (ids.empty())
        return;
    // A single member may be copied by the service. If the service is absent, the class differs or
    // the service reports failure, control falls through to the general route.
    if (ids.size() == 1) {
        kShape* member = nullptr;
        members.FindById(static_cast<int>(ids.front()), member);
        kToolShapeServices* services = drawing.Environment().Find<kToolShapeServices>();
        if (member && services && IsOfClassNamed(*member, "kBM") &&
            services->CopyPictureToClipboard(drawing.Environment(), *member, dc.m_scale))
            return;
    }
    WriteShapesToClipboard(members, dc, drawing, layerName, ids);
}

void kLayer::WriteShapesToClipboard(kShapeSelList& members, Sdc& dc, kDrawing& drawing, const std::string& layerName,
                                    const std::vector<DWORD>& ids)
{
    std::vector<DWORD> pictured;
    std::vector<const kShape*> copied;
    // Two lists result. With ids 3, 7 and 9, where 7 is a street component and 9 names no member,
    // the picture shows 3 and 7 while the shape block holds 3 alone.
    for (DWORD id : ids) {
        kShape* member = nullptr;
        if (!members.FindById(static_cast<int>(id), member))
            continue;
        pictured.push_back(id);
        if (!member->IsStreetComponent())
            copied.push_back(member);
    }
    kDrawingCopyServices* services = drawing.Environment().Find<kDrawingCopyServices>();
    if (pictured.empty() || !services)
        return;
    std::vector<std::pair<UINT, HGLOBAL>> formats;
    if (!copied.empty())
        if (HGLOBAL block = BytesBlock(ShapeBlock(dc.m_scale, copied)))
            formats.emplace_back(ShapesFormat(), block);
    if (HGLOBAL picture = PictureOf(members, dc, drawing, layerName, pictured))
        formats.emplace_back(kDrawingCopyServices::CF_DIB, picture);
    // Both formats go in one call, so a paste can choose between them. Either may be missing: the
    // shapes when only street components were listed, the picture when it is too large or cannot
    // be made.
    if (!formats.empty())
        services->SetClipboard(std::move(formats));
}

bool kLayer::PasteFromClipboard(std::vector<std::unique_ptr<kShape>>& out, kIntContext& context, const SPoint* point)
{
    out.clear();
    kDrawingCopyServices* services = context.Environment().Find<kDrawingCopyServices>();
    if (!services)
        return false;
    const bool offersPicture = services->IsClipboardFormatAvailable(kDrawingCopyServices::CF_DIB);
    const bool offersShapes = services->IsClipboardFormatAvailable(ShapesFormat());
    Sdc* sdc = context.GetSdc();
    // The held keys force the picture only when one is offered. With shapes alone on the clipboard
    // they are pasted despite the keys, and with neither format the list stays empty and the
    // result is false.
    if ((offersPicture && IsCtrlKeyDown() && IsAltKeyDown()) || !offersShapes) {
        kToolShapeServices* shapes = context.Environment().Find<kToolShapeServices>();
        if (offersPicture && shapes && sdc) {
            HGLOBAL dib = services->GetClipboardData(kDrawingCopyServices::CF_DIB, kMaxPictureBytes);
            if (dib) {
                if (kShape* picture = shapes->MakePicture(dib, *sdc))
                    out.emplace_back(picture);
                GlobalFree(dib);
            }
        }
    } else {
        HGLOBAL block = services->GetClipboardData(ShapesFormat(), kMaxShapeBlockBytes);
        // The bytes are copied out first so that the global block can be freed before parsing,
        // which may throw.
        const std::vector<BYTE> bytes = BlockBytes(block);
        GlobalFree(block);
        kScale copied;
        copied.m_nPaperUnit = 0;
        copied.m_nWorldUnit = 0;
        copied.m_dRatio = 10.0;
        copied.m_nResolution = 100;
        try {
            ReadShapeBlock(bytes, context.Environment(), copied, out);
            // Without a device context there is no scale to convert to, so the shapes keep their
            // stored size.
            const double factor = sdc ? copied.ConversionFactorFrom(sdc->m_scale) : 1.0;
            // A scale no drawing can have is damaged data, like a record that does not read.
            if (!std::isfinite(factor) || factor <= 0.0)
                throw CArchiveException(CArchiveException::genericException);
            for (auto& shape : out) {
                shape->SetId(0);
                if (factor != 1.0)
                    shape->ScaleWith(factor, context.Environment().Settings());
            }
        } catch (const CException&) {
            // Nothing of a damaged block is pasted.
            out.clear();
            context.Environment().MessageBox(kArchiveErrorText, MB_OK);
        }
    }
    if (out.empty())
        return false;

    SPoint target(0, 0);
    if (point) {
        target = *point;
    } else if (SRect window = context.GetWindowRect(); !window.IsNull() && sdc) {
        // The window rectangle is in device pixels and must be converted to logical units, in
        // which the shapes are placed. With neither a point nor a usable window the target stays
        // at the origin.
        sdc->DPtoLPRect(window);
        target = window.Center();
    }
    SRect all;
    bool first = true;
    for (const auto& shape : out) {
        SRect bounds;
        shape->GetBounds(bounds);
        // The first bounds are assigned rather than united, so the rectangle's initial value does
        // not influence the centre.
        if (first)
            all = bounds;
        else
            all.Union(bounds);
        first = false;
    }
    const SPoint centre = all.Center();
    // One offset for all shapes keeps their arrangement. A common centre of (100, 50) and a target
    // of (400, 0) give (300, -50). The difference is taken in long long and saturated, since the
    // coordinates may lie far apart.
    const SSize offset(SaturateToInt(static_cast<long long>(target.x) - centre.x),
                       SaturateToInt(static_cast<long long>(target.y) - centre.y));
    for (auto& shape : out)
        shape->MoveBy(offset);
    return true;
}

bool kLayer::ClipboardCommand(kCommandEvent& event, kCmdGroup& group)
{
    // The result says whether the command belongs here, not whether anything was copied or pasted:
    // a paste that yields nothing still returns true.
    if (event.m_nId != kCmdIdCopy && event.m_nId != kCmdIdCut && event.m_nId != kCmdIdPaste)
        return false;
    kIntContext detached(group.Environment());
    kIntContext& context = event.m_pContext ? *event.m_pContext : detached;
    if (event.m_nId == kCmdIdPaste) {
        // A point of (0, 0) counts as no point given, which sends the shapes to the window's
        // centre.
        const SPoint* at = event.m_point == SPoint(0, 0) ? nullptr : &event.m_point;
        std::vector<std::unique_ptr<kShape>> pasted;
        if (!PasteFromClipboard(pasted, context, at))
            return true;
        // Done only once shapes exist, so a failed paste leaves the selection as it was.
        ClearSelection(context);
        // Each shape adds itself to the layer by a step that owns it from then on.
        for (auto& shape : pasted) {
            const int before = group.GetCommandCount();
            RouteCommand(*shape, event, group);
            // A grown command count is the sign that a step has taken the shape, and ownership is
            // given up only then. Otherwise the unique_ptr deletes the shape; releasing it
            // regardless would leak it, and not releasing it would delete it twice.
            if (group.GetCommandCount() != before)
                shape.release();
        }
        return true;
    }
    Sdc* dc = context.GetSdc();
    kDrawing* drawing = group.GetDrawing();
    // Copying precedes the removal below, because it looks the members up by the ids of the
    // current selection.
    if (dc && drawing)
        CopySelectionToClipboard(m_members, *dc, *drawing, m_strName);
    if (event.m_nId == kCmdIdCut) {
        // SelectedMembers returns its own vector, so the loop does not depend on the selection
        // staying unchanged while the members handle the command.
        for (kShape* member : SelectedMembers())
            RouteCommand(*member, event, group);
    }
    return true;
}
