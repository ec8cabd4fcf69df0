/*
 * Runs the dialog through the environment's dialog services and carries a point through it.
 */
#include "CPointPositionDlg.h"
#include "kDialogServices.h"
#include "kEnvironment.h"
#include "common/geometry/SPoint.h"

int CPointPositionDlg::DoModal()
{
    return m_environment.Dialogs().RunPointPosition(*this);
}

bool EditInDialog(const kEnvironment& environment, SPoint& point)
{
    CPointPositionDlg dlg(environment);
    // The dialog edits its own copies, so the point stays untouched until IDOK.
    dlg.m_nX = point.x;
    dlg.m_nY = point.y;
    if (dlg.DoModal() != IDOK)
        return false;
    point.x = dlg.m_nX;
    point.y = dlg.m_nY;
    return true;
}
