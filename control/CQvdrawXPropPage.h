#pragma once
// The control's general property page: the editor window's position and whether it opens
// maximised, and whether a new drawing starts from the templates. Its class identifier
// and ProgID are the edition's (CControlEdition).
#include "platform/olectl/COlePropertyPage.h"

class CQvdrawXPropPage : public COlePropertyPage
{
public:
    enum : UINT { IDD = 200, kCaption = 200 };

    explicit CQvdrawXPropPage(CComModule& module);
};
