#pragma once
// The formatted "Edit Text" dialog: text, font, size, colours and alignment of the
// shape, edited while it is open; IDOK accepts.
#include "common/geometry/kIndexPath.h"

class kDrawing;
class kEnvironment;
class kShape;

class CFormattedTextDlg
{
public:
    enum { IDD = 7038 };
    static constexpr const char* kCaption = "Edit Text";

    // Run through the dialogs of the environment.
    CFormattedTextDlg(kEnvironment& environment, kDrawing* drawing, kShape* shape, const kIndexPath& path,
                      double textZoom)
        : m_pEnvironment(&environment), m_pDrawing(drawing), m_pShape(shape), m_path(path), m_dTextZoom(textZoom)
    {
    }

    int DoModal();

    kEnvironment* m_pEnvironment;
    kDrawing* m_pDrawing;
    kShape* m_pShape;
    kIndexPath m_path;
    double m_dTextZoom;
};
