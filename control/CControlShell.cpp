/*
 * Keeps a single record of the open editor frame and answers the shell's questions about content,
 * printer and dialog parent from it.
 */
#include "CControlShell.h"
#include "CControlEditorFrame.h"
#include "platform/ui/CWndHandle.h"
#include <QPointer>

namespace {

// Null once the frame is gone, whatever order frames go in.
QPointer<CControlEditorFrame> g_frame;

} // namespace

CControlEditorFrame* CControlShell::GetEditorFrame()
{
    return g_frame.data();
}

CControlEditorFrame* CControlShell::SetEditorFrame(CControlEditorFrame* frame)
{
    // Read before it is overwritten, so the caller can put it back later.
    CControlEditorFrame* previous = g_frame.data();
    g_frame = frame;
    return previous;
}

QWidget* CControlShell::ActiveFrameContent() const
{
    return g_frame.data();
}

QWidget* CControlShell::PrinterFrame() const
{
    return g_frame.data();
}

QWidget* CControlShell::DialogParent(CWnd* window) const
{
    if (g_frame)
        return g_frame.data();
    // Without an editor frame the asking window's top-level widget serves; a null window gives no
    // parent.
    QWidget* widget = window ? ToWidget(window) : nullptr;
    return widget ? widget->window() : nullptr;
}
