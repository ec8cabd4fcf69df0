#pragma once
// The control's general property page: the editor window's position and whether it opens
// maximised, and whether a new drawing starts from the templates.
#include "platform/olectl/COlePropertyPage.h"

class CQvdrawXPropPage : public COlePropertyPage
{
public:
    static constexpr const char* kClsid = "{E7341457-6CAD-4BC0-A3C9-D8839DC00379}";
    static constexpr const char* kProgId = "QVDRAWX.QvdrawXPropPage.1";
    enum : UINT { IDD = 200, kCaption = 200 };
    static constexpr const char* kTypeName = "QVD Standard 2.1 Property Page";

    explicit CQvdrawXPropPage(CComModule& module);
};
