/*
 * Passes itself to the desktop shell, which runs the chooser window.
 */
#include "CNewDrawingDlg.h"
#include "kDesktopShell.h"

int CNewDrawingDlg::DoModal()
{
    return DesktopShell().RunNewDrawingDlg(*this);
}
