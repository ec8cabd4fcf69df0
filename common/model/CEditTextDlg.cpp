#include "CEditTextDlg.h"
#include "kShapeDialogServices.h"

int CEditTextDlg::DoModal()
{
    return ShapeDialogServices().RunEditText(*this);
}
