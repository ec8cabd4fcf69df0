#include "CTransparentBitmap.h"

#include "platform/gdi/CDC.h"

CTransparentBitmap::CTransparentBitmap() = default;

CTransparentBitmap::~CTransparentBitmap() = default;

void CTransparentBitmap::ReadSize()
{
    if (m_nWidth != 0 && m_nHeight != 0)
        return;
    BITMAP info{};
    if (GetBitmap(&info)) {
        m_nWidth = info.bmWidth;
        m_nHeight = info.bmHeight;
    }
}

int CTransparentBitmap::GetWidth()
{
    ReadSize();
    return m_nWidth;
}

int CTransparentBitmap::GetHeight()
{
    ReadSize();
    return m_nHeight;
}

void CTransparentBitmap::Reset()
{
    DeleteObject();
    m_pMask.reset();
    m_nWidth = m_nHeight = 0;
}

void CTransparentBitmap::DrawTransparent(CDC* dc, int x, int y)
{
    if (!dc || !GetSafeHandle())
        return;
    const int width = GetWidth();
    const int height = GetHeight();
    if (width <= 0 || height <= 0)
        return;
    CDC image;
    image.CreateCompatibleDC(dc);
    CBitmap* oldImage = image.SelectObject(this);
    if (!m_pMask) {
        // Copying colour onto monochrome gives 1 exactly where the picture has the
        // context's background colour.
        m_pMask = std::make_unique<CBitmap>();
        m_pMask->CreateBitmap(width, height, 1, 1, nullptr);
        CDC mask;
        mask.CreateCompatibleDC(dc);
        CBitmap* oldMask = mask.SelectObject(m_pMask.get());
        image.SetBkColor(image.GetPixel(0, 0));
        mask.BitBlt(0, 0, width, height, &image, 0, 0, SRCCOPY);
        mask.SelectObject(oldMask);
    }
    // Off screen: the target's pixels, the picture xor'ed in, the masked-out parts
    // cleared to black where the picture shows and kept where it does not, the picture
    // xor'ed again: the target comes back where the background was.
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(dc, width, height);
    CDC off;
    off.CreateCompatibleDC(dc);
    CBitmap* oldBuffer = off.SelectObject(&buffer);
    off.BitBlt(0, 0, width, height, dc, x, y, SRCCOPY);
    off.SetBkColor(RGB(255, 255, 255));
    off.SetTextColor(RGB(0, 0, 0));
    off.BitBlt(0, 0, width, height, &image, 0, 0, SRCINVERT);
    CDC mask;
    mask.CreateCompatibleDC(dc);
    CBitmap* oldMask = mask.SelectObject(m_pMask.get());
    off.BitBlt(0, 0, width, height, &mask, 0, 0, SRCAND);
    off.BitBlt(0, 0, width, height, &image, 0, 0, SRCINVERT);
    dc->BitBlt(x, y, width, height, &off, 0, 0, SRCCOPY);
    // No pixel of the target is touched beyond the picture's rectangle.
    mask.SelectObject(oldMask);
    off.SelectObject(oldBuffer);
    image.SelectObject(oldImage);
}
