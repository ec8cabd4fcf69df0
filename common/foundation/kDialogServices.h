#pragma once
// The modal dialogs the engine opens (point position, text editors, the style sheet)
// run through one process-wide service: the program installs the real dialogs, tests a
// recording fake. Without one installed every dialog is cancelled.
#include "platform/services/MessageSink.h"

class CPointPositionDlg;
class CEditTextDlg;
class CFormattedTextDlg;
class CStylePropertySheet;
class kScale;
class kStationLn;

class kDialogServices
{
public:
    virtual ~kDialogServices() = default;
    // Each runs the dialog modally and returns its result (IDOK, IDCANCEL).
    virtual int RunPointPosition(CPointPositionDlg& dlg) = 0;
    virtual int RunEditText(CEditTextDlg& dlg) = 0;
    virtual int RunFormattedText(CFormattedTextDlg& dlg) = 0;
    virtual int RunPropertySheet(CStylePropertySheet& sheet) = 0;
    // The "Station Line" sheet: its pages edit the copy, showing lengths in the drawing's
    // scale, in metres when metric. Cancel unless a user interface offers it.
    virtual int RunStationLineSheet(kStationLn& copy, const kScale& scale, bool metric);
};

// The services in use.
kDialogServices& DialogServices();
// Installs services (null restores the default); returns the previous ones.
kDialogServices* SetDialogServices(kDialogServices* services);
