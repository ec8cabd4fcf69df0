/*
 * Answers a container's requests on an embedded object: verbs become show or hide calls on the
 * document, native data goes through Serialize into a memory archive, and the picture is recorded
 * as an enhanced metafile. A derived item supplies the extent and the drawing; the defaults here
 * report no extent, and so yield no picture. SaveEmbedding and GetEnhMetafileData both leave their
 * output empty on failure.
 */
#include "COleServerItem.h"
#include "COleServerDoc.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/base/CMemFile.h"
#include "platform/gdi/CMetaFileDC.h"
#include "platform/gdi/GdiDeviceInfo.h"
#include <algorithm>
#include <new>

namespace {

// HIMETRIC to pixels of the picture's resolution, at least one.
int PicturePixels(LONG himetric)
{
    // The product is taken in 64 bits because an extent times 300 can exceed 32; 2540 HIMETRIC
    // give 300 pixels, and fractions are cut off.
    const long long pixels =
        static_cast<long long>(himetric) * COleServerItem::kPictureDpi / COleServerItem::kHimetricPerInch;
    return static_cast<int>(std::max(1LL, std::min(pixels, 0x7FFFLL * 16)));
}

} // namespace

COleServerItem::COleServerItem(COleServerDoc* document) : m_pDocument(document) {}

COleServerItem::~COleServerItem() = default;

bool COleServerItem::IsLinkedItem() const
{
    // The test compares with the pointer the document holds, so an item counts as linked until
    // GetEmbeddedItem has stored it.
    return !m_pDocument || !m_pDocument->IsEmbeddedItem(this);
}

void COleServerItem::Serialize(CArchive&) {}

bool COleServerItem::IsServedVerb(LONG verb)
{
    // The verbs count downwards, so the served range is -5 to 0; -6 and positive verbs fall
    // outside.
    return verb <= OLEIVERB_PRIMARY && verb >= OLEIVERB_INPLACEACTIVATE;
}

bool COleServerItem::OnDoVerb(LONG verb)
{
    switch (verb) {
    case OLEIVERB_OPEN:
        return OnOpen();
    case OLEIVERB_HIDE:
        return OnHide();
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_INPLACEACTIVATE:
        return OnShow();
    default:
        return false;
    }
}

bool COleServerItem::OnOpen()
{
    return m_pDocument && m_pDocument->OnShowDocument(true);
}

bool COleServerItem::OnShow()
{
    return m_pDocument && m_pDocument->OnShowDocument(true);
}

bool COleServerItem::OnHide()
{
    return m_pDocument && m_pDocument->OnShowDocument(false);
}

bool COleServerItem::OnGetExtent(DVASPECT, SIZE&)
{
    return false;
}

bool COleServerItem::SaveEmbedding(std::vector<BYTE>& stream)
{
    stream.clear();
    try {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            Serialize(ar);
            // Closing before Detach brings buffered bytes into the file, and an exception thrown
            // here still reaches the handlers below.
            ar.Close();
        }
        stream = file.Detach();
        return true;
    } catch (const CException&) {
    } catch (const std::bad_alloc&) {
    }
    stream.clear();
    return false;
}

bool COleServerItem::GetEnhMetafileData(DVASPECT aspect, std::vector<BYTE>& emf)
{
    emf.clear();
    SIZE size{0, 0};
    if (!OnGetExtent(aspect, size) || size.cx <= 0 || size.cy <= 0)
        return false;
    const int width = PicturePixels(size.cx);
    const int height = PicturePixels(size.cy);
    // The reference device: a surface of the picture's size at the picture's resolution.
    GdiDeviceInfo info;
    info.logPixelsX = info.logPixelsY = kPictureDpi;
    info.horzRes = width;
    info.vertRes = height;
    CDC reference;
    CMetaFileDC dc;
    if (!reference.CreateRecordingDC(info) || !dc.CreateEnhanced(&reference, {}))
        return false;
    dc.SetFrame(RECT{0, 0, width, height});
    // OnDraw gets a copy, so a size it changes does not alter the frame set above.
    SIZE drawn = size;
    OnDraw(&dc, drawn);
    const HENHMETAFILE handle = dc.CloseEnhanced();
    if (!handle)
        return false;
    // The first call only asks for the byte count; the second copies, and the handle is deleted
    // whether or not that succeeds.
    const UINT bytes = GetEnhMetaFileBits(handle, 0, nullptr);
    emf.resize(bytes);
    const bool copied = bytes > 0 && GetEnhMetaFileBits(handle, bytes, emf.data()) == bytes;
    DeleteEnhMetaFile(handle);
    if (!copied)
        emf.clear();
    return copied;
}
