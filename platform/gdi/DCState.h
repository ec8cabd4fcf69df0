#pragma once
// Everything a device context keeps between calls and SaveDC copies: mapping, selected
// objects, colours, modes, alignment, current position, brush origin and clip region.
#include "GdiMapping.h"
#include <QRegion>
#include <memory>

class GdiObjectData;

struct DCState
{
    GdiMapping mapping;
    std::shared_ptr<GdiObjectData> pen;
    std::shared_ptr<GdiObjectData> brush;
    std::shared_ptr<GdiObjectData> font;
    std::shared_ptr<GdiObjectData> bitmap; // memory contexts only
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int arcDirection = AD_COUNTERCLOCKWISE;
    POINT currentPosition;
    POINT brushOrg;
    bool hasClip = false;
    QRegion clip; // device units, when hasClip
};
