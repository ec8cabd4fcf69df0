#include "CEditTextDlg.h"
#include "kShapeDialogServices.h"
#include "kDrawing.h"
#include "common/application/kEnvironment.h"

int CEditTextDlg::DoModal()
{
    return ShapeDialogServices(m_pDrawing ? m_pDrawing->Environment() : kEnvironment::Module()).RunEditText(*this);
}
