/*
 * Passes commands and their state queries to the edit window; without one both answer false.
 */
#include "CEditorView.h"
#include "kDrawingEditWnd.h"

bool CEditorView::OnCmdMsg(UINT id)
{
    kDrawingEditWnd* editor = GetEditorWnd();
    return editor && editor->OnCmdMsg(id);
}

bool CEditorView::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    kDrawingEditWnd* editor = GetEditorWnd();
    return editor && editor->OnUpdateCmdUI(id, ui);
}
