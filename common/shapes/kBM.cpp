/*
 * A picture shape that keeps its bitmap as the bytes of a complete bitmap file, a file header
 * followed by the packed bitmap, and shows it stretched over a rectangular figure. SetDib is the
 * way in for a memory block, from the constructor and from the paste command, and it rebuilds
 * image and frame together. Serialize loads the bytes without parsing them, so Draw and
 * CopyToClipboard reach them through CheckedDib, which parses them anew at each use.
 */
#include "kBM.h"
#include "common/application/kEnvironment.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/figures/cfRect.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/model/kCmdEditStyle.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdMorphShape.h"
#include "common/model/kDrawingCopyServices.h"
#include "common/model/kLayer.h"
#include "platform/base/CArchive.h"
#include "platform/gdi/BITMAPINFO.h"
#include "platform/gdi/PackedDib.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"
#include <cctype>
#include <cstdlib>
#include <cstring>

IMPLEMENT_SERIAL(kBM, kCfWrap, 1)

namespace {

constexpr UINT kReplaceBitmapNameId = 64;
// Larger clipboard bitmaps are not read.
constexpr size_t kMaxClipboardDib = size_t(256) << 20;
// Where a bitmap file keeps its size and the offset of its pixel bits.
constexpr size_t kFileSizeAt = 2;
constexpr size_t kBitsOffsetAt = 10;

// Writes the low byte first, as bitmap files store numbers, whatever the byte order of the
// machine: 0x1234 becomes 34 12 00 00.
void PutDword(std::vector<BYTE>& bytes, size_t at, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
}

DWORD GetDword(const std::vector<BYTE>& bytes, size_t at)
{
    DWORD value = 0;
    // Runs from the last byte down, because the highest byte is stored last and has to be shifted
    // up the furthest.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes[at + static_cast<size_t>(i)];
    return value;
}

} // namespace

// The small starting frame gives SetDib a figure whose centre it can read. If the block is null or
// does not parse, the shape keeps this frame and an empty image.
kBM::kBM(HGLOBAL dib, Sdc* dc) : kCfWrap(new cfRect(SPoint(0, 0), 10, 10, 0.0), kShapeBarId)
{
    SetDib(dib, dc);
}

void kBM::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion);
    kCfWrap::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_image.size());
        ar.Write(m_image.data(), m_image.size());
        return;
    }
    DWORD size = 0;
    ar >> size;
    // Filled aside and moved in at the end, so an exception while reading leaves the previous
    // image in place. A stored size of 0 gives an empty image.
    std::vector<BYTE> image;
    if (size > 0) {
        // The size comes from the record, so it is checked before it decides how much memory is
        // allocated.
        ar.CheckCount(size, 1);
        image.resize(size);
        ar.ReadExact(image.data(), size);
    }
    m_image = std::move(image);
}

// Turns the stored file back into a packed bitmap: a pointer past the file header, the remaining
// size, and the pixel offset counted from there. With a 14-byte file header, a stored offset of 54
// becomes 40. The pointer leads into m_image and holds only until the image is replaced. The
// outputs may already be written when the result is false, so use them only after true.
bool kBM::CheckedDib(const BYTE*& dib, size_t& size, size_t& bitsOffset) const
{
    // This must come before the offset is read, since that takes four bytes out of the file
    // header.
    if (m_image.size() <= kFileHeaderBytes)
        return false;
    const DWORD fileOffset = GetDword(m_image, kBitsOffsetAt);
    // Both limits matter for the subtraction below: a smaller offset would wrap around as
    // unsigned, a larger one would point behind the image.
    if (fileOffset < kFileHeaderBytes || fileOffset > m_image.size())
        return false;
    dib = m_image.data() + kFileHeaderBytes;
    size = m_image.size() - kFileHeaderBytes;
    bitsOffset = fileOffset - kFileHeaderBytes;
    PackedDib::Layout layout;
    return PackedDib::Parse(dib, size, layout, bitsOffset);
}

// Copies the block, which stays the caller's, and replaces both image and frame. A block that does
// not parse returns false before either is touched.
bool kBM::SetDib(HGLOBAL dib, Sdc* dc)
{
    const size_t size = dib ? GlobalSize(dib) : 0;
    const auto* block = static_cast<const BYTE*>(dib ? GlobalLock(dib) : nullptr);
    PackedDib::Layout layout;
    if (!block || !PackedDib::Parse(block, size, layout)) {
        if (block)
            GlobalUnlock(dib);
        return false;
    }
    SRect bounds;
    GetBounds(bounds);
    // Taken from the old figure before it is replaced, because the new frame is built at the
    // origin and must be moved back to where the picture was.
    const SPoint centre = bounds.Center();
    // The pixel bits follow the header, its bit-field masks and the colour table.
    std::vector<BYTE> image(kFileHeaderBytes + size, 0);
    image[0] = 'B';
    image[1] = 'M';
    PutDword(image, kFileSizeAt, static_cast<DWORD>(image.size()));
    PutDword(image, kBitsOffsetAt, static_cast<DWORD>(kFileHeaderBytes + layout.bitsOffset));
    std::memcpy(image.data() + kFileHeaderBytes, block, size);
    GlobalUnlock(dib);
    m_image = std::move(image);

    // The height of a bitmap is negative when its rows run from the top down, so only its
    // magnitude gives the frame: 200 by -100 yields the rectangle (0, 100, 200, 0). Without a
    // device context these pixel counts serve directly as logical units.
    SRect frame(0, std::abs(layout.height), layout.width, 0);
    if (dc)
        dc->DPtoLPRect(frame);
    SetFigure(new cfRect(frame));
    MoveCentreTo(centre);
    return true;
}

void kBM::Draw(Sdc& dc)
{
    const SRect bounds = m_pFigure->GetBounds();
    const BYTE* dib = nullptr;
    size_t size = 0;
    size_t bitsOffset = 0;
    // Bytes that fail the check are skipped, but the border below is still drawn over the frame.
    if (CheckedDib(dib, size, bitsOffset))
        dc.StretchDIBits(bounds, reinterpret_cast<const BITMAPINFO*>(dib), dib + bitsOffset, size - bitsOffset);
    // Compared in upper case, so "true" and "True" count as well. The cast to unsigned char is
    // needed because toupper is undefined for negative values.
    std::string border = GetAttribute("DrawBorder");
    for (char& c : border)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (border == "TRUE")
        dc.Draw3dBorder(bounds);
}

void kBM::DrawOverlay(Sdc& dc)
{
    DrawFigureAndText(dc);
}

// Offers up to two formats, the shape block and the bare bitmap without its file header, which is
// how CF_DIB is laid out. Either may be left out, and false comes back only when there are no
// services or neither block could be made.
bool kBM::CopyToClipboard(const kEnvironment& environment, const kScale& scale)
{
    kDrawingCopyServices* services = environment.Find<kDrawingCopyServices>();
    if (!services)
        return false;
    std::vector<std::pair<UINT, HGLOBAL>> formats;
    if (HGLOBAL block = PackedDib::ToGlobal(kLayer::ShapeBlock(scale, {this})))
        formats.emplace_back(kLayer::ShapeBlockFormat(), block);
    const BYTE* dib = nullptr;
    size_t size = 0;
    size_t bitsOffset = 0;
    if (CheckedDib(dib, size, bitsOffset))
        if (HGLOBAL picture = PackedDib::ToGlobal(std::vector<BYTE>(dib, dib + size)))
            formats.emplace_back(kDrawingCopyServices::CF_DIB, picture);
    if (formats.empty())
        return false;
    services->SetClipboard(std::move(formats));
    return true;
}

void kBM::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    // The right button's release ends here even without a context; other mouse events go to the
    // base.
    if (event.m_nCode == kMouseEvent::kRightUp) {
        if (event.m_pContext)
            event.m_pContext->RequestPopupMenu(kMenuId, event.m_point);
        return;
    }
    kShape::OnMouseEvent(event, group);
}

void kBM::OnCommand(kCommandEvent& event, kCmdGroup& group)
{
    switch (event.m_nId) {
    case kCmdIdProperties:
        group.AddCommand(new kCmdEditStyle(group.GetDrawing(), group.GetPathStack(), "Bitmap Properties",
                                           {kCmdEditStyle::kAnnotationPage}, "Edit Style"));
        return;
    // The order carries the undo: the clipboard block is parsed first, then the old state is
    // saved, and the command holding that state is added before SetDib changes the shape. A block
    // that does not parse therefore leaves no command behind.
    case kCmdIdPasteReplace: {
        kDrawingCopyServices* services = group.Environment().Find<kDrawingCopyServices>();
        if (!services || !services->IsClipboardFormatAvailable(kDrawingCopyServices::CF_DIB))
            return;
        HGLOBAL dib = services->GetClipboardData(kDrawingCopyServices::CF_DIB, kMaxClipboardDib);
        PackedDib::Layout layout;
        const void* bits = dib ? GlobalLock(dib) : nullptr;
        const bool checks = bits && PackedDib::Parse(bits, GlobalSize(dib), layout);
        // The lock is needed only for the check, since SetDib locks the block again for itself.
        if (bits)
            GlobalUnlock(dib);
        HGLOBAL before = checks ? SaveState() : nullptr;
        // The clipboard block belongs to this method from here on, so it is freed on this early
        // way out as well as after the replacement.
        if (!before) {
            if (dib)
                GlobalFree(dib);
            return;
        }
        kIntContext* context = event.m_pContext;
        if (Sdc* dc = context ? context->GetSdc() : nullptr) {
            SRect bounds;
            GetBoundsWithHandles(bounds, *dc, true);
            // Done while the old frame still stands, because afterwards its bounds, grips
            // included, could no longer be asked for.
            context->Invalidate(bounds);
        }
        group.AddCommand(new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before,
                                            LoadString(kReplaceBitmapNameId)));
        SetDib(dib, context ? context->GetSdc() : nullptr);
        // The block can go now, because SetDib has copied its bytes into the image.
        GlobalFree(dib);
        return;
    }
    default:
        kShape::OnCommand(event, group);
        return;
    }
}

kShape* kBM::Clone() const
{
    return new kBM(*this);
}
