#pragma once
// The control's shell for the engine: the New Drawing and image-export dialogs run over
// the open editor frame, the frames' messages go to that frame and the windows inside it,
// and its printer reference context is the frame's. The control module installs it when
// it starts.
#include "common/shell/CFrameShell.h"

class CControlEditorFrame;

class CControlShell : public CFrameShell
{
public:
    // The editor frame made last and not yet gone; null when none is open.
    static CControlEditorFrame* GetEditorFrame();
    // The frame records itself while it lives; returns the frame recorded before.
    static CControlEditorFrame* SetEditorFrame(CControlEditorFrame* frame);

protected:
    QWidget* ActiveFrameContent() const override;
    QWidget* PrinterFrame() const override;
    // The editor frame, the top-level window of the editor, whichever of its windows asked.
    QWidget* DialogParent(CWnd* window) const override;
};
