#include "CPointPositionDlg.h"
#include "kDialogServices.h"
#include "kEnvironment.h"
#include "common/geometry/SPoint.h"

int CPointPositionDlg::DoModal()
{
    return kEnvironment::Module().Dialogs().RunPointPosition(*this);
}

bool EditInDialog(SPoint& point)
{
    CPointPositionDlg dlg;
    dlg.m_nX = point.x;
    dlg.m_nY = point.y;
    if (dlg.DoModal() != IDOK)
        return false;
    point.x = dlg.m_nX;
    point.y = dlg.m_nY;
    return true;
}
