#pragma once
// The view in the left pane of the diagram editor frame, as the frame and the palette see
// it: the document it shows, the drawing being edited in its edit window, and the pane
// beside it that holds the tool palette. The desktop program's view implements it; the
// frame makes its view through the factory it is given.
#include "platform/ui/CCmdTarget.h"
#include <QWidget>
#include <string>

class CCorvaneDoc;
class EditorFrameCore;
class kDrawing;
class kDrawingEditWnd;

class CEditorView : public QWidget, public CCmdTarget
{
public:
    using QWidget::QWidget;

    virtual CCorvaneDoc* GetDocument() const = 0;
    // The drawing being edited; null when there is none.
    virtual kDrawing* GetCurrentDrawing() = 0;
    // The edit window; null when it could not be made.
    virtual kDrawingEditWnd* GetEditorWnd() = 0;
    // Attaches the drawing of the name (empty: the first one) to the edit window and
    // returns it; null when there is none.
    virtual kDrawing* SelectDrawing(const std::string& name) = 0;
    // The frame's core, which runs the view's layer bar, and the pane the palette of the
    // view's layer goes into; both null when the frame goes.
    virtual void SetPalettePane(EditorFrameCore* core, QWidget* pane) = 0;

    // Commands go to the edit window first.
    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;
};
