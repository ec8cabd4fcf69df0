#pragma once
// The window side of the modeless progress dialog: the program installs the real dialog,
// tests a recording fake. Without one installed no dialog can be made, and callers go on
// without progress display.
class CProgressDlg;
class CWnd;

class kProgressServices
{
public:
    virtual ~kProgressServices() = default;
    // Makes the dialog's window over the parent (or none), disabling the parent's
    // top-level owner while the window lives; false when it cannot be made (the owner is
    // then left enabled).
    virtual bool CreateWindow(CProgressDlg& dlg, CWnd* parent) = 0;
    // Lets pending messages through; a press of Cancel then sets the dialog's cancelled flag.
    virtual void PumpMessages(CProgressDlg& dlg) = 0;
    // Shows the dialog's range, step, position, percent text and Cancel button as they stand.
    virtual void Refresh(CProgressDlg& dlg) = 0;
    // Enables the owner again and destroys the window.
    virtual void DestroyWindow(CProgressDlg& dlg) = 0;
};

// The services in use.
kProgressServices& ProgressServices();
// Installs services (null restores the default); returns the previous ones.
kProgressServices* SetProgressServices(kProgressServices* services);
