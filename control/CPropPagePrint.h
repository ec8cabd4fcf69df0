#pragma once
// The control's print property page: the print rectangle on the page, in inches. The
// margin has no field here; it is set through automation only.
#include "platform/olectl/COlePropertyPage.h"

class CPropPagePrint : public COlePropertyPage
{
public:
    static constexpr const char* kClsid = "{02565E69-74CE-4C45-BB37-A8F38E87F3B3}";
    static constexpr const char* kProgId = "QVDRAWX.PropPagePrint";
    enum : UINT { IDD = 9125, kCaption = 7 };
    static constexpr const char* kTypeName = "QVD Standard 2.1 Print Properties Page";

    explicit CPropPagePrint(CComModule& module);

private:
    // Binds each field to its box and to the control's property of the same name, which
    // the page reads when it opens and writes back on apply.
    void DoDataExchange();
};
