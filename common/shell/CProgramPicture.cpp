/*
 * Reads a bitmap file once, at construction, and renders it into an image that every later Paint
 * copies. The packed bitmap stays in memory as well, since Size reads its header and CanPaint
 * needs its handle.
 */
#include "CProgramPicture.h"
#include "common/application/DibHelpers.h"
#include "platform/base/CFile.h"
#include "platform/gdi/CDC.h"
#include <QPainter>
#include <cstdint>
#include <cstdlib>

CProgramPicture::CProgramPicture(const std::string& path)
{
    Load(path);
}

CProgramPicture::~CProgramPicture()
{
    // This object owns the handle; copying is deleted in the header, so no second object frees it.
    if (m_hDib)
        GlobalFree(m_hDib);
}

void CProgramPicture::Load(const std::string& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return;
    m_hDib = ReadDIBFile(file);
    if (m_hDib) {
        m_bLoaded = TRUE;
        m_bPalette = CreateDIBPalette(m_hDib, &m_palette);
    }
    file.Close();
    if (!CanPaint())
        return;
    const QSize size = Size();
    m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is filled before anything is drawn.
    m_image.fill(Qt::white);
    CDC dc;
    if (dc.CreateImageDC(&m_image, 96)) {
        const RECT whole{0, 0, size.width(), size.height()};
        PaintDIB(&dc, whole, m_hDib, whole);
    }
}

QSize CProgramPicture::Size() const
{
    if (!m_hDib)
        return {};
    // The pointer holds only while the block is locked, so the size is taken out before the
    // unlock. A stored height of -200 gives 200.
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(m_hDib));
    // A bitmap stored top-down gives its height negative.
    const QSize size = bytes ? QSize(static_cast<int>(DIBWidth(bytes)), std::abs(static_cast<std::int32_t>(DIBHeight(bytes))))
                             : QSize();
    GlobalUnlock(m_hDib);
    return size;
}

void CProgramPicture::Paint(QPainter& painter, const QPoint& at) const
{
    if (CanPaint())
        painter.drawImage(at, m_image);
}
