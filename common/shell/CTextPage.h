#pragma once
// The "Text" page of the options sheet: the height new text starts with, read in the
// drawing's scale (a point size, or a length in the user's units; a bare number is
// inches, or centimetres for a metric user), and whether text inside vehicle symbols
// keeps from turning with them.
#include "COptionsPage.h"
#include "platform/ui/WndMessages.h"

class kSettings;
class kSpinnerWnd;

class CTextPage : public COptionsPage, public CWndMessageTarget
{
public:
    enum : UINT {
        IDD = 7121,
        IDC_HEIGHT = 1073,
        IDC_NO_ROTATE = 1048,
        IDC_SPIN = 1082,
        IDC_UP = 1083,
        IDC_DOWN = 1084,
    };
    // The message of a height that does not read.
    static constexpr UINT kFontSizeMessageId = 84;

    // Bare numbers count in the unit of the settings' measurement system.
    explicit CTextPage(kSettings& settings, QWidget* parent = nullptr);

    // Reads the field in the sheet's drawing scale, stepping it by mode (the step modes
    // of the scale's length parser); success commits the text shown. Without a drawing
    // the text is committed as typed. Failure leaves nothing committed.
    bool ValidateHeight(int mode);

    // The spinner's commands.
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    kSpinnerWnd* Spinner() const { return m_pSpinner; }

    bool m_bMetric = false;
    int m_nBareUnit = 0;        // world unit of a bare number: 4 inches or 5 centimetres
    std::string m_strCommitted; // the height written on OK
    std::string m_strHeight;    // the field's text
    int m_bNoRotate = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;

private:
    bool OnHeightKillFocus();

    kSpinnerWnd* m_pSpinner = nullptr;
};
