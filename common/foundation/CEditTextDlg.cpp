/*
 * The installed dialog services run this dialog and supply its result.
 */
#include "CEditTextDlg.h"
#include "kDialogServices.h"

int CEditTextDlg::DoModal()
{
    return DialogServices().RunEditText(*this);
}
