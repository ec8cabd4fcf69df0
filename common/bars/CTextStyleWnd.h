#pragma once
// The window of the style sheet's "Text" page: face, size, bold, italic, underline,
// colours, both alignments and the width constraint of the target's own text style,
// which the page gives the target when it has none; "Edit Text" opens the text editor
// the settings choose on the preview copy.
#include "CStylePageWnd.h"
#include "common/model/kFontCommand.h"

class CBarToolBar;
class CColorCombo;
class CTextStylePage;
class QComboBox;
struct kFontRec;
class kSpinnerWnd;
class ksText;

class CTextStyleWnd : public CStylePageWnd
{
public:
    enum : UINT {
        kFaceId = 1112,
        kSizeId = 1073,
        kTextColorId = 1113,
        kHiddenSizesId = 1111,
        kBackgroundId = 1114,
        kEditTextId = 1030,
        kSizeSpinnerId = 1082,
        kSizeUpId = 1083,
        kSizeDownId = 1084,
        kToolBarBitmapId = 128,
        kSizeMessageId = 84,
    };

    explicit CTextStyleWnd(CTextStylePage& page, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;

    // The size text read in the step mode and stored; false when it does not read.
    bool ApplySize(int stepMode);
    void OnEditText();
    void OnRestoreDefaults();

    CBarToolBar* ToolBar() const { return m_pToolBar; }
    QComboBox* Faces() const;
    CColorCombo* TextColors() const { return m_pTextColors; }
    kSpinnerWnd* SizeSpinner() const { return m_pSpinner; }
    ksText* TextStyle() const { return m_pText; }

private:
    void RefreshControls();
    // The font in effect changed by change, into the page's text style.
    void SetFont(void (*change)(kFontRec&, const std::string&), const std::string& face = "");
    void OnSizeFocusLost();
    void AfterChange();

    double m_dTextZoom;
    bool m_bMetric;
    int m_nDefaultUnit;
    std::string m_strSize;
    ksText* m_pText = nullptr;
    CBarToolBar* m_pToolBar = nullptr;
    CColorCombo* m_pTextColors = nullptr;
    CColorCombo* m_pBackgrounds = nullptr;
    kSpinnerWnd* m_pSpinner = nullptr;
};
