#pragma once
// The simple "Edit Text" dialog: edits the text style of the shape while it is open;
// IDOK accepts.
#include "common/geometry/kIndexPath.h"

class kDrawing;
class kShape;

class CEditTextDlg
{
public:
    enum { IDD = 7090 };
    static constexpr const char* kCaption = "Edit Text";

    // The two values after the path are 0 from every caller.
    CEditTextDlg(kDrawing* drawing, kShape* shape, const kIndexPath& path, int value1 = 0, int value2 = 0)
        : m_pDrawing(drawing), m_pShape(shape), m_path(path), m_nValue1(value1), m_nValue2(value2)
    {
    }

    int DoModal();

    kDrawing* m_pDrawing;
    kShape* m_pShape;
    kIndexPath m_path;
    int m_nValue1;
    int m_nValue2;
};
