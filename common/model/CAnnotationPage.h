#pragma once
#include "CStylePage.h"

// The "Annotation" page: the attribute text of the shape at the path.
class CAnnotationPage : public CStylePage
{
public:
    enum { IDD = 7046 };
    static constexpr const char* kCaption = "Annotation";

    CAnnotationPage(kDrawing* drawing, const kIndexPath& path, int reserved = 0)
        : CStylePage(IDD, drawing, path, reserved)
    {
    }
};
