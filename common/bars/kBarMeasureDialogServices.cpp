/*
 * Shows the leg length dialog in a modal window, given no parent here, and returns its result; the
 * installer registers this service.
 */
#include "kBarMeasureDialogServices.h"

#include "CLegLengthWnd.h"
#include "common/application/kEnvironment.h"
#include "platform/ui/CBlockingUi.h"

int kBarMeasureDialogServices::RunLegLength(CLegLengthDlg& dlg)
{
    CLegLengthWnd window(dlg);
    return BlockingUi().DoModal(window);
}

void InstallBarMeasureServices(kEnvironment& environment)
{
    environment.Provide<kMeasureDialogServices>(std::make_unique<kBarMeasureDialogServices>());
}
