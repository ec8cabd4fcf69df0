#pragma once
// The drawing attributes of one primitive, resolved to device colours and pixels: what a
// back end needs to paint it.
#include "GdiDefs.h"
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <vector>

struct GdiPaint
{
    bool pen = false;    // outlines are drawn
    int penWidth = 1;    // device pixels; 1 draws the one-pixel (cosmetic) line
    QRgb penColor = 0xFF000000;
    std::vector<int> penDashes; // one-pixel styled lines: on and off runs in pixels
    bool brush = false;  // interiors are filled
    QRgb brushColor = 0xFFFFFFFF;
    QImage brushTexture; // hatch or pattern tile (transparent where nothing is painted)
    QPoint brushOrigin;
    QRgb bkColor = 0xFFFFFFFF;
    bool opaque = true;  // background mode OPAQUE: gaps of styled lines take the background
    int rop2 = R2_COPYPEN;
    bool clipped = false;
    QRegion clip;        // device units, when clipped
};
