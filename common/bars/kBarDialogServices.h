#pragma once
// The dialog services the windows of the bars and shape dialogs offer: the in-place text
// box and the point position dialog run in their windows through the blocking seam. The dialogs it does not offer yet go
// to the services the environment held before it.
#include "common/application/kDialogServices.h"

class kEnvironment;

class kBarDialogServices : public kDialogServices
{
public:
    // Over the services asked for the dialogs these do not offer; null for none.
    explicit kBarDialogServices(kDialogServices* next = nullptr) : m_pNext(next) {}

    bool Offers(Dialog dialog) const override;
    int RunPointPosition(CPointPositionDlg& dlg) override;
    int RunInPlaceText(CInPlaceTextDlg& dlg) override;

private:
    kDialogServices* m_pNext;
};

// Gives the environment these services, those of the measure dialogs, the shape dialogs
// and the bars, its own, at start-up (after the engine's); may be run again.
void InstallBarServices(kEnvironment& environment);
