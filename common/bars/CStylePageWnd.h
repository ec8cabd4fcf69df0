#pragma once
// The window of a page of the style sheet, built from the page's dialog template. Every
// page edits the preview copy at its path in the preview drawing: it finds its target
// again for each change, writes the change at once and repaints its preview; values
// shown are those in effect along the path. Restore Defaults (where a page has it) is
// offered only below the drawing.
#include "platform/base/WinTypes.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/WndMessages.h"
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class CShapePreview;
class QLineEdit;
class StylePage;
class kDrawing;
class kEnvironment;
class kSettings;
class kShape;

class CStylePageWnd : public QWidget, public CWndMessageTarget, public CCmdTarget
{
public:
    enum : UINT { kRestoreDefaultsId = 1069, kPreviewId = 1025 };

    CStylePageWnd(StylePage& page, QWidget* parent = nullptr);
    ~CStylePageWnd() override;

    // Sets up the controls once the template's are made; false leaves the page out.
    virtual bool OnInitDialog() = 0;
    // Leaving the page (another tab or OK); false keeps the user on it.
    virtual bool OnKillActive() { return true; }

    const std::string& Caption() const { return m_strCaption; }
    void SetCaption(const std::string& caption) { m_strCaption = caption; }
    QWidget* Item(UINT id) const;
    CShapePreview* Preview() const { return m_pPreview; }
    StylePage& Page() const { return m_page; }

    // WM_COMMAND of the spinners and tool bars to OnCmdMsg.
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;

protected:
    kDrawing* Drawing() const;
    // What the page tells the user through and keeps its settings in: its drawing's
    // environment.
    kEnvironment& Environment() const;
    kSettings& Settings() const;
    // The target at the page's path; null when it is gone.
    kShape* FindTarget() const;
    // The shape holding the target (the drawing for a path of one id); null for the
    // drawing itself.
    kShape* FindContainer() const;
    // The preview takes the place of item 1025 showing the whole preview drawing.
    bool SubclassPreview(double textZoom);
    void RepaintPreview();
    // Restore Defaults enabled only when the path is not empty.
    void EnableRestoreDefaults();
    // An edit field of the template.
    void ExchangeText(UINT id, std::string& text, bool save);
    // The handler runs when the field loses the focus, never once the page is going (a
    // field that has the focus loses it while it is destroyed).
    void OnFocusLost(QLineEdit* field, std::function<void()> handler);

private:
    StylePage& m_page;
    std::string m_strCaption;
    CShapePreview* m_pPreview = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
