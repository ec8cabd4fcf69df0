#pragma once
// The "Text" page: font, size, colours and text.
#include "common/model/StylePage.h"

class CTextStylePage : public StylePage
{
public:
    enum { IDD = 7031 };
    static constexpr const char* kCaption = "Text";

    CTextStylePage(kDrawing* drawing, const kIndexPath& path, double textZoom, int reserved = 0)
        : StylePage(IDD, drawing, path, reserved), m_dTextZoom(textZoom)
    {
    }

    double m_dTextZoom;
};
