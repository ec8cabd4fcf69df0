/*
 * Holds the range, step and position of a progress display and hands each change to the
 * environment's progress services. The setters store their value first and then go through Update,
 * which pumps messages and redraws. While no window is open they only store it, so a dialog can be
 * prepared before Create.
 */
#include "CProgressDlg.h"
#include "kEnvironment.h"
#include "kProgressServices.h"
#include <cstdint>

CProgressDlg::CProgressDlg(const kEnvironment& environment, UINT captionId)
    : m_nCaptionId(captionId ? captionId : kDefaultCaptionId), m_environment(environment)
{
}

CProgressDlg::~CProgressDlg()
{
    DestroyWindow();
}

BOOL CProgressDlg::Create(CWnd* parent)
{
    if (m_open)
        return FALSE;
    m_pParent = parent;
    m_open = m_environment.Progress().CreateWindow(*this, parent);
    if (m_open)
        m_environment.Progress().Refresh(*this);
    return m_open ? TRUE : FALSE;
}

void CProgressDlg::DestroyWindow()
{
    if (!m_open)
        return;
    // Cleared before the service call, so a call that comes back here during the destruction
    // returns at the test above.
    m_open = false;
    m_environment.Progress().DestroyWindow(*this);
}

void CProgressDlg::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    Update();
}

void CProgressDlg::SetStep(int step)
{
    m_nStep = step;
    Update();
}

int CProgressDlg::SetPos(int position)
{
    // Held in a local because the pump in Update may run code that moves the position again.
    const int previous = m_nPos;
    m_nPos = position;
    Update();
    return previous;
}

int CProgressDlg::StepIt()
{
    const int previous = m_nPos;
    m_nPos = int(std::int64_t(previous) + m_nStep); // wraps at the int range, no overflow
    Update();
    return previous;
}

void CProgressDlg::ShowCancelButton(bool show)
{
    m_bCancelVisible = show;
    if (m_open)
        m_environment.Progress().Refresh(*this);
}

std::string CProgressDlg::PercentText() const
{
    const std::int64_t span = std::int64_t(m_nUpper) - m_nLower;
    // Range 0 to 200 at position 199 gives 19900 / 200 = 99, as the division drops the fraction.
    const std::int64_t percent = span == 0 ? 0 : (std::int64_t(m_nPos) - m_nLower) * 100 / span;
    // The share as it is: a position past the end shows more than 100, not the remainder.
    return std::to_string(percent) + "%";
}

void CProgressDlg::Update()
{
    if (!m_open)
        return;
    m_environment.Progress().PumpMessages(*this);
    // The pump may have run code that closed the dialog.
    if (m_open)
        m_environment.Progress().Refresh(*this);
}
