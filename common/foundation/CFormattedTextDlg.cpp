/*
 * The installed dialog services run this dialog and supply its result.
 */
#include "CFormattedTextDlg.h"
#include "kDialogServices.h"

int CFormattedTextDlg::DoModal()
{
    return DialogServices().RunFormattedText(*this);
}
