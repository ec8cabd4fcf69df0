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

private:
    // Binds each field to its box and to the control's property of the same name, which
    // the page reads when it opens and writes back on apply.
    void DoDataExchange();
};
