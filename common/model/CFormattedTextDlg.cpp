#include "CFormattedTextDlg.h"
#include "kShapeDialogServices.h"
#include "common/application/kEnvironment.h"

int CFormattedTextDlg::DoModal()
{
    return ShapeDialogServices(kEnvironment::Module()).RunFormattedText(*this);
}
