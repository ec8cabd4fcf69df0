#pragma once
// The modal dialogs of the geometry (the point position, the in-place text box) run
// through the environment's dialog services: the program gives the real dialogs, tests a
// recording fake. Without them every dialog is cancelled. The dialogs that edit shapes have their own
// service with the shape model. Each dialog is a seam: the commands that open it are
// disabled while the services in use do not offer it.
#include "platform/services/MessageSink.h"

class CInPlaceTextDlg;
class CPointPositionDlg;

class kDialogServices
{
public:
    // The dialogs, as Offers names them.
    enum Dialog { kPointPosition, kInPlaceText };

    virtual ~kDialogServices() = default;
    // Whether the dialog opens a window here; the defaults, which answer Cancel, offer none.
    virtual bool Offers(Dialog dialog) const;
    // Runs the dialog modally and returns its result (IDOK, IDCANCEL).
    virtual int RunPointPosition(CPointPositionDlg& dlg) = 0;
    // The in-place text box: on IDOK the dialog holds the text typed. Cancel unless a user
    // interface offers it.
    virtual int RunInPlaceText(CInPlaceTextDlg& dlg);
};
