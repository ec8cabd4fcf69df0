#pragma once
// A bitmap drawn with its background left out: every pixel of the colour of its top-left
// pixel lets the target show through. The buttons and bitmap menus draw through it.
#include "platform/gdi/CBitmap.h"
#include <memory>

class CDC;

class CTransparentBitmap : public CBitmap
{
public:
    CTransparentBitmap();
    ~CTransparentBitmap() override;

    // Read from the bitmap the first time (or while either is still 0).
    int GetWidth();
    int GetHeight();
    // Draws the bitmap at (x, y) of the context, its background colour left out.
    void DrawTransparent(CDC* dc, int x, int y);
    // Forgets the bitmap and its mask (a new one is loaded next).
    void Reset();

private:
    void ReadSize();

    int m_nWidth = 0;
    int m_nHeight = 0;
    // 1 where the picture has its background colour; made on first use.
    std::unique_ptr<CBitmap> m_pMask;
};
