#include "kNewDrawingRequest.h"
#include "kDesktopShell.h"

int kNewDrawingRequest::DoModal()
{
    return DesktopShell().RunNewDrawingDlg(*this);
}
