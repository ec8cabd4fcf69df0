#pragma once
// The strip at the bottom of the editor frame that shows the property bar of the one
// selected shape. It never edits a shape: at every idle update and drawing change it asks
// the drawing which single shape is selected and which bar that shape wants, keeps or
// replaces the bar (made by the bar constructors of the context's environment), passes both messages on to it, and shows the drawing's hint in its
// prompt line while no bar is shown.
#include "common/geometry/kIndexPath.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/WndMessages.h"
#include <QFont>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

class CCorvaneDoc;
class kDrawing;
class kIntContext;
class kToolMsgsWnd;

class CPropertyBarHost : public QWidget, public CWndMessageTarget, public CCmdTarget
{
public:
    enum : UINT { kTemplateId = 7066, kControlId = 59403, kPromptLineId = 59405, kPromptPointSize = 10 };

    CPropertyBarHost();
    ~CPropertyBarHost() override;

    // Builds the bar from its template as a child of parent and puts the hidden prompt line
    // over it; false without the template. A prompt line that cannot be made only leaves
    // the hint unshown.
    bool Create(QWidget* parent, UINT templateId = kTemplateId, UINT controlId = kControlId);
    // The document, the drawing shown by the editor and the editor's interaction context.
    void Attach(CCorvaneDoc* document, const std::string& drawingName, kIntContext* context);

    void CreateBar(int barId, const kIndexPath& path);
    void DestroyBar();

    LRESULT OnIdleUpdate();
    LRESULT OnDrawingChanged();

    QWidget* GetBar() const { return m_bar; }
    int GetBarId() const { return m_barId; }
    const kIndexPath& GetPath() const { return m_path; }
    kToolMsgsWnd* GetPromptLine() const { return m_promptLine; }
    const std::string& GetDrawingName() const { return m_drawingName; }

    // CWndMessageTarget: 0x465 and 0x466.
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // CCmdTarget: the bar is offered a command first.
    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    kDrawing* FindDrawing() const;
    // Keeps the bar the selection still wants, or destroys it and makes the wanted one;
    // false without the drawing.
    bool FollowSelection();
    // The bar centred vertically, never above the top.
    void PlaceBar();

    CCorvaneDoc* m_pDocument = nullptr;
    std::string m_drawingName;
    kIntContext* m_pContext = nullptr;
    QWidget* m_bar = nullptr;
    int m_barId = 0;
    kIndexPath m_path;
    std::optional<QFont> m_barFont;
    kToolMsgsWnd* m_promptLine = nullptr;
};
