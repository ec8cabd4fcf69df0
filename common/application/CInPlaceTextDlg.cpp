#include "CInPlaceTextDlg.h"
#include "kDialogServices.h"

int CInPlaceTextDlg::DoModal()
{
    return DialogServices().RunInPlaceText(*this);
}
