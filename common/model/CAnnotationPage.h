#pragma once
#include "common/model/StylePage.h"

// The "Annotation" page: the attribute text of the shape at the path.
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
