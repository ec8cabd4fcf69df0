#include "CInPlaceTextDlg.h"
#include "kDialogServices.h"
#include "kEnvironment.h"

int CInPlaceTextDlg::DoModal()
{
    return kEnvironment::Module().Dialogs().RunInPlaceText(*this);
}
