/*
 * Runs the box by passing it to its environment's dialog services.
 */
#include "CInPlaceTextDlg.h"
#include "kDialogServices.h"
#include "kEnvironment.h"

int CInPlaceTextDlg::DoModal()
{
    return m_pEnvironment->Dialogs().RunInPlaceText(*this);
}
