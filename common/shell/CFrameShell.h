#pragma once
// The engine's shell over a window system of frames: the New Drawing and image-export
// dialogs run modally over a window of ours, the frames' messages sent into one frame's
// tree and the printer context asked of a frame. What differs between the programs
// that use it is which frame that is: the desktop program's main frame and its active
// document window, or the control's own editor window.
#include "common/model/kDesktopShell.h"

class QWidget;

class CFrameShell : public kDesktopShell
{
public:
    bool Offers(Dialog dialog) const override;
    // The message to the active frame's content, then to every window inside it.
    void SendToActiveFrameTree(UINT message, std::uintptr_t wParam, std::intptr_t lParam) override;
    // Message 0x46A to the printer frame.
    CDC* GetFramePrinterDC(CWnd* window) override;
    int RunNewDrawingDlg(kNewDrawingRequest& request) override;
    int RunExportFileDialog(CExportFileDialog& dlg) override;
    // Over the export dialog that opened it.
    int RunImageExportDlg(CImageExportDlg& dlg) override;

protected:
    // The window whose tree the frames' messages reach; null when none is open.
    virtual QWidget* ActiveFrameContent() const = 0;
    // The frame that keeps the printer reference context; null when none is open.
    virtual QWidget* PrinterFrame() const = 0;
    // The window a dialog the engine asked for over the window runs over (the window
    // may be null).
    virtual QWidget* DialogParent(CWnd* window) const = 0;
};
