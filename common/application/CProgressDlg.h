#pragma once
// The modeless progress dialog shown while a long operation runs on the user-interface
// thread: a bar, a percent text and a Cancel button that only sets the cancelled flag.
// Every update first lets pending messages through so the dialog stays responsive.
#include "platform/base/WinTypes.h"
#include <string>

class CWnd;
class kEnvironment;

class CProgressDlg
{
public:
    enum { IDD = 166 };
    enum : UINT { IDC_PERCENT = 1123, IDC_PROGRESS = 1124 };
    static constexpr UINT kDefaultCaptionId = 164; // "Processing..."

    // The window comes from the environment's progress services. A caption id of 0
    // selects the default caption.
    explicit CProgressDlg(const kEnvironment& environment, UINT captionId = 0);
    ~CProgressDlg();
    CProgressDlg(const CProgressDlg&) = delete;
    CProgressDlg& operator=(const CProgressDlg&) = delete;

    // Makes the window, its owner disabled until it closes; false when it cannot be made.
    BOOL Create(CWnd* parent = nullptr);
    void DestroyWindow();
    bool IsOpen() const { return m_open; }

    void SetRange(int lower, int upper);
    void SetStep(int step);
    // Each returns the previous position.
    int SetPos(int position);
    int StepIt();
    // The Cancel button is an ordinary item a caller may hide.
    void ShowCancelButton(bool show);

    // "<percent>%" of the position shown (150% past the end); 0 for an empty range.
    std::string PercentText() const;

    UINT m_nCaptionId;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    int m_nPos = 0;
    // Set once Cancel was pressed; callers test it after an update.
    BOOL m_bCancelled = FALSE;
    bool m_bCancelVisible = true;
    CWnd* m_pParent = nullptr;

private:
    void Update();

    const kEnvironment& m_environment;
    bool m_open = false;
};
