/*
 * The installed dialog services run this dialog and supply its result.
 */
#include "CPointPositionDlg.h"
#include "kDialogServices.h"

int CPointPositionDlg::DoModal()
{
    return DialogServices().RunPointPosition(*this);
}
