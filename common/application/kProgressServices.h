#pragma once
// The window side of the modeless progress dialog, one of the environment's members: the
// program gives the real dialog, tests a recording fake. Without one no dialog can be
// made, and callers go on without progress display.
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
