#include "CFormattedTextDlg.h"
#include "kShapeDialogServices.h"

int CFormattedTextDlg::DoModal()
{
    return ShapeDialogServices().RunFormattedText(*this);
}
