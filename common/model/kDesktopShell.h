#pragma once
// What the engine asks of the desktop program's shell: messages to the frame windows,
// and the new-drawing and image-export dialogs. The program gives its shell in its
// environment, tests a recording fake. Without one, no frame answers and every dialog is
// cancelled. The shell is a seam,
// and so is each of its dialogs: the commands that open one are disabled while the shell
// does not offer it.
#include "platform/base/WinTypes.h"
#include <cstdint>
#include <string>

class CDC;
class CExportFileDialog;
class CImageExportDlg;
class kEnvironment;
class kNewDrawingRequest;
class CWnd;

class kDesktopShell
{
public:
    // A message the views of the desktop program answer (the window layer names it
    // too).
    static constexpr UINT kMsgSelectFirstDrawing = 0x4C9; // a view selects its document's first drawing

    // The dialogs, as Offers names them.
    enum Dialog { kNewDrawing, kExportFile };

    virtual ~kDesktopShell() = default;
    // Whether the dialog opens a window here; the default shell, which cancels them,
    // offers none.
    virtual bool Offers(Dialog dialog) const;
    // Sends the message to the main window's active frame and every window inside it.
    virtual void SendToActiveFrameTree(UINT message, std::uintptr_t wParam,
                                       std::intptr_t lParam) = 0;
    // Message 0x46A to the top-level frame of the window: its printer reference context,
    // null when it has none or there is no such frame.
    virtual CDC* GetFramePrinterDC(CWnd* window) = 0;
    // Each runs the dialog modally and returns its result (IDOK, IDCANCEL).
    virtual int RunNewDrawingDlg(kNewDrawingRequest& dlg) = 0;
    virtual int RunExportFileDialog(CExportFileDialog& dlg) = 0;
    // The export's options dialog, offered with the export dialog that opens it.
    virtual int RunImageExportDlg(CImageExportDlg& dlg) = 0;
    // Opens the file in a normal window with the program the desktop assigns to its type
    // (the shell's "open"); false when nothing opened it. Without a shell nothing opens.
    virtual bool OpenWithShell(const std::string& path);
};

// The environment's shell, or the default one that opens nothing.
kDesktopShell& DesktopShell(const kEnvironment& environment);
