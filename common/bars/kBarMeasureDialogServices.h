#pragma once
// The windows the bars library offers for the measure library's dialogs: the "Leg Length"
// dialog runs in its window through the blocking seam.
#include "common/measure/CLegLengthDlg.h"

class kEnvironment;

class kBarMeasureDialogServices : public kMeasureDialogServices
{
public:
    int RunLegLength(CLegLengthDlg& dlg) override;
};

// Installs the services at start-up (with the bars' other services); may be run again.
void InstallBarMeasureServices(kEnvironment& environment);
