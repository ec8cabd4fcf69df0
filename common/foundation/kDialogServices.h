#pragma once
// The modal dialogs the engine opens (point position, text editors, the style sheet)
// run through one process-wide service: the program installs the real dialogs, tests a
// recording fake. Without one installed every dialog is cancelled.
#include "platform/services/MessageSink.h"

class CPointPositionDlg;
class CEditTextDlg;
class CFormattedTextDlg;
class CStylePropertySheet;

class kDialogServices
{
public:
    virtual ~kDialogServices() = default;
    // Each runs the dialog modally and returns its result (IDOK, IDCANCEL).
    virtual int RunPointPosition(CPointPositionDlg& dlg) = 0;
    virtual int RunEditText(CEditTextDlg& dlg) = 0;
    virtual int RunFormattedText(CFormattedTextDlg& dlg) = 0;
    virtual int RunPropertySheet(CStylePropertySheet& sheet) = 0;
};

// The services in use.
kDialogServices& DialogServices();
// Installs services (null restores the default); returns the previous ones.
kDialogServices* SetDialogServices(kDialogServices* services);
