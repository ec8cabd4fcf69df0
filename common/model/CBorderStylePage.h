#pragma once
// The border page: line colour, pattern and width, shown under the caption string
// the caller chooses (31 "Line", 37 "Border", 38 "Stripes" or 50 "Stripe").
#include "common/model/StylePage.h"

class CBorderStylePage : public StylePage
{
public:
    enum { IDD = 96 };
    static constexpr const char* kCaption = "Line";

    CBorderStylePage(kDrawing* drawing, const kIndexPath& path, UINT captionId, double textZoom,
                     int reserved = 0)
        : StylePage(IDD, drawing, path, reserved), m_nCaptionId(captionId), m_dTextZoom(textZoom)
    {
    }

    UINT m_nCaptionId;
    double m_dTextZoom;
};
