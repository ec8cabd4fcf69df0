/*
 * Hands itself to the environment's shape dialogs, which run the window.
 */
#include "CFormattedTextDlg.h"
#include "kShapeDialogServices.h"

int CFormattedTextDlg::DoModal()
{
    return ShapeDialogServices(*m_pEnvironment).RunFormattedText(*this);
}
