#pragma once
// The "Interior" page: fill colour, pattern and pattern colour.
#include "common/model/StylePage.h"

class CInteriorStylePage : public StylePage
{
public:
    enum { IDD = 94 };
    static constexpr const char* kCaption = "Interior";

    CInteriorStylePage(kDrawing* drawing, const kIndexPath& path, double textZoom, int reserved = 0)
        : StylePage(IDD, drawing, path, reserved), m_dTextZoom(textZoom)
    {
    }

    double m_dTextZoom;
};
