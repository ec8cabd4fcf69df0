#include "CFormattedTextDlg.h"
#include "kShapeDialogServices.h"
#include "kDrawing.h"
#include "common/application/kEnvironment.h"

int CFormattedTextDlg::DoModal()
{
    return ShapeDialogServices(m_pDrawing ? m_pDrawing->Environment() : kEnvironment::Module()).RunFormattedText(*this);
}
