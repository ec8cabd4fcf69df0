#pragma once
// The "Annotation" page: the attribute text of the shape at the path.
#include "common/model/StylePage.h"

class CAnnotationPage : public StylePage
{
public:
    enum { IDD = 7046 };
    static constexpr const char* kCaption = "Annotation";

    CAnnotationPage(kDrawing* drawing, const kIndexPath& path, int reserved = 0)
        : StylePage(IDD, drawing, path, reserved)
    {
    }
};
