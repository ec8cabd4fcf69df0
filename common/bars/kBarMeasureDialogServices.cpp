#include "kBarMeasureDialogServices.h"

#include "CLegLengthWnd.h"
#include "platform/ui/CBlockingUi.h"

int kBarMeasureDialogServices::RunLegLength(CLegLengthDlg& dlg)
{
    CLegLengthWnd window(dlg);
    return BlockingUi().DoModal(window);
}

void InstallBarMeasureServices()
{
    static kBarMeasureDialogServices services;
    SetMeasureDialogServices(&services);
}
