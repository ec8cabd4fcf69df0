/*
 * Runs the chooser by handing this request to the desktop shell.
 */
#include "kNewDrawingRequest.h"
#include "kDesktopShell.h"
#include "common/application/kEnvironment.h"

int kNewDrawingRequest::DoModal()
{
    return DesktopShell(m_environment).RunNewDrawingDlg(*this);
}
