#pragma once
// The small modal dialog in which a width is typed as a length with its unit. Line widths
// (kind 0) take a bare number in inches or centimetres and step finely; street-size widths
// (kind 1: lanes, shoulders, dividers) take feet or metres and step by whole units. The
// caller sets the text, runs it and reads the width in the scale's logical units.
#include "platform/base/WinTypes.h"
#include "platform/ui/WndMessages.h"
#include <QDialog>
#include <string>

class kEnvironment;
class kScale;
class kSpinnerWnd;

class CLineWidthDlg : public QDialog, public CWndMessageTarget
{
public:
    enum : UINT { IDD = 7069, IDC_LABEL = 1109, IDC_WIDTH = 1092, IDC_SPIN = 1070, IDC_UP = 1077, IDC_DOWN = 1078 };
    enum : int { kLineWidths = 0, kStreetWidths = 1 };
    enum : UINT { kStreetWidthMessageId = 85, kLineWidthMessageId = 86 };

    // The scale and the environment are the caller's and must outlive the dialog; the
    // anchor is where its left and bottom edges go on the screen.
    CLineWidthDlg(const kScale& scale, int anchorX, int anchorY, int kind, const std::string& caption,
                  const kEnvironment& environment, QWidget* parent = nullptr);

    // Shows the text, runs the dialog through the blocking seam; IDOK or IDCANCEL.
    int DoModal();
    // After OK: the text in logical units; 0 when it does not read.
    int GetWidth() const;
    // One step of the kind up or down; text that does not read is left alone.
    void Step(bool up);

    // Closes with OK only when the text reads; else the kind's message, and it stays.
    void accept() override;
    // The spinner's commands.
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    kSpinnerWnd* Spinner() const { return m_pSpinner; }
    int GetDefaultUnit() const { return m_nDefaultUnit; }

    // The width text, set by the caller before running.
    std::string m_strWidth;

private:
    void Exchange(bool save);
    bool Parse(int stepMode, std::string& display, int& logical) const;

    const kScale& m_scale;
    const kEnvironment& m_environment;
    int m_nStepUp;
    int m_nStepDown;
    int m_nDefaultUnit;
    UINT m_nMessageId;
    std::string m_strCaption;
    kSpinnerWnd* m_pSpinner = nullptr;
};
