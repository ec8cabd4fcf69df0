#pragma once
// The window of the formatted "Edit Text" dialog. It covers the drawing window, shows the
// drawing around the shape and lays an edit box over the shape's text frame in the
// shape's font and alignment, so the text is typed where it will stand. Its lists, tool
// bar and menu set face, size, bold, italic, underline, colours and both alignments in
// the shape's own text style at once; the text goes in on OK (at most 255 characters,
// blanks only stored as no text). A click on the drawing outside the box is OK too.
#include "common/model/kFontCommand.h"
#include "platform/base/WinTypes.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/WndMessages.h"
#include <QDialog>
#include <QFont>

class CBarToolBar;
class CColorCombo;
class CCommandRouter;
class CFormattedTextDlg;
class CShapePreview;
class CTextBoxEdit;
class QComboBox;
class QMenuBar;
class ksText;
struct kFontRec;

class CFormattedTextWnd : public QDialog, public CWndMessageTarget, public CCmdTarget
{
public:
    enum : UINT {
        kPreviewId = 1025,
        kFaceId = 1112,
        kSizeId = 1111,
        kTextColorId = 1113,
        kBackgroundId = 1114,
        kMenuId = 5103,
        kToolBarBitmapId = 128,
        kMaxText = 255,
    };

    explicit CFormattedTextWnd(CFormattedTextDlg& dlg, QWidget* parent = nullptr);
    ~CFormattedTextWnd() override;

    // Whether the dialog could set itself up (the shape has its text style, the lists and
    // the tool bar exist).
    bool IsReady() const { return m_bReady; }

    CTextBoxEdit* TextBox() const { return m_pBox; }
    CBarToolBar* ToolBar() const { return m_pToolBar; }
    CShapePreview* Preview() const { return m_pPreview; }
    QComboBox* Faces() const;
    QComboBox* Sizes() const;
    CColorCombo* TextColors() const { return m_pTextColors; }
    QMenuBar* MenuBar() const { return m_pMenuBar; }
    ksText* TextStyle() const { return m_pText; }

    // OK, however the dialog is accepted.
    void accept() override;
    // The text into the text style (blanks only: no text), then the dialog closes with OK.
    void OnOK();
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool OnInitDialog();
    // The lists from the text style in effect.
    void RefreshControls();
    // A new text box from the text style in effect, keeping the old one's text and
    // selection.
    void RebuildTextBox();
    void ChangeFont(void (*change)(kFontRec&, const std::string&), const std::string& face = "");
    void RefreshToolBar();
    std::unique_ptr<ksText> Effective() const;

    CFormattedTextDlg& m_dlg;
    bool m_bReady = false;
    ksText* m_pText = nullptr;
    CShapePreview* m_pPreview = nullptr;
    CTextBoxEdit* m_pBox = nullptr;
    QFont m_boxFont;
    CColorCombo* m_pTextColors = nullptr;
    CColorCombo* m_pBackgrounds = nullptr;
    CBarToolBar* m_pToolBar = nullptr;
    QMenuBar* m_pMenuBar = nullptr;
    CCommandRouter* m_pRouter = nullptr;
};
