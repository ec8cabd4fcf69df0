#pragma once
// The simple "Edit Text" dialog: edits the text style of the shape while it is open;
// IDOK accepts.
#include "common/geometry/kIndexPath.h"

class kDrawing;
class kEnvironment;
class kShape;

class CEditTextDlg
{
public:
    enum { IDD = 7090 };
    static constexpr const char* kCaption = "Edit Text";

    // Run through the dialogs of the environment. The two values after the path are 0
    // from every caller.
    CEditTextDlg(kEnvironment& environment, kDrawing* drawing, kShape* shape, const kIndexPath& path, int value1 = 0,
                 int value2 = 0)
        : m_pEnvironment(&environment), m_pDrawing(drawing), m_pShape(shape), m_path(path), m_nValue1(value1),
          m_nValue2(value2)
    {
    }

    int DoModal();

    kEnvironment* m_pEnvironment;
    kDrawing* m_pDrawing;
    kShape* m_pShape;
    kIndexPath m_path;
    int m_nValue1;
    int m_nValue2;
};
