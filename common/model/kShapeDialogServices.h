#pragma once
// The modal dialogs that edit a shape or a drawing (the text editors, the style sheet)
// run through the environment's services: the program gives the real dialogs, tests a
// recording fake. Without them every dialog is cancelled. Each dialog is a
// seam: the commands that open it are disabled while the services in use do not offer it.
#include "platform/services/MessageSink.h"
#include <string>

class CEditTextDlg;
class CFormattedTextDlg;
class StylePropertySheet;
class kEnvironment;
class kScale;
class kSettings;
class kStationLn;

class kShapeDialogServices
{
public:
    // The dialogs, as Offers names them.
    enum Dialog { kEditText, kFormattedText, kPropertySheet, kStationLineSheet, kOpenFile };

    virtual ~kShapeDialogServices() = default;
    // Whether the dialog opens a window here; the defaults, which answer Cancel, offer none.
    virtual bool Offers(Dialog dialog) const;
    // Each runs the dialog modally and returns its result (IDOK, IDCANCEL).
    virtual int RunEditText(CEditTextDlg& dlg) = 0;
    virtual int RunFormattedText(CFormattedTextDlg& dlg) = 0;
    virtual int RunPropertySheet(StylePropertySheet& sheet) = 0;
    // The "Station Line" sheet: its pages edit the copy, showing lengths in the drawing's
    // scale, in metres when metric. Cancel unless a user interface offers it.
    virtual int RunStationLineSheet(kStationLn& copy, const kScale& scale, bool metric, const kEnvironment& environment);
    // The file-open dialog with the filter ("description|pattern|...||") and the dialog
    // flags; the chosen path goes to path on IDOK. Cancel unless a user interface offers
    // it.
    virtual int RunOpenFile(const std::string& filter, DWORD flags, std::string& path);
};

// The environment's services, or the default ones that cancel every dialog.
kShapeDialogServices& ShapeDialogServices(const kEnvironment& environment);
