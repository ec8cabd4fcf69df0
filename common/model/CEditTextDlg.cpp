/*
 * Hands itself to the environment's shape dialogs, which run the window.
 */
#include "CEditTextDlg.h"
#include "kShapeDialogServices.h"

int CEditTextDlg::DoModal()
{
    return ShapeDialogServices(*m_pEnvironment).RunEditText(*this);
}
