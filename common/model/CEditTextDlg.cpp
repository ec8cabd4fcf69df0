#include "CEditTextDlg.h"
#include "kShapeDialogServices.h"
#include "common/application/kEnvironment.h"

int CEditTextDlg::DoModal()
{
    return ShapeDialogServices(kEnvironment::Module()).RunEditText(*this);
}
