/*
 * Each call the dialog makes on its window is logged as a snapshot of the dialog's fields, taken
 * before the call has its effect. Creating and destroying the window switch ownerDisabled, and a
 * pump may set the dialog's cancel flag. Of picks the entries of one kind out of the shared log.
 */
#include "RecordingProgressServices.h"
#include "common/application/CProgressDlg.h"
#include "platform/services/StringTable.h"

RecordingProgressServices::RecordingProgressServices()
{
    m_environment.SetProgress(this);
}

RecordingProgressServices::~RecordingProgressServices() = default;

RecordingProgressServices::Call RecordingProgressServices::Describe(Kind kind, const CProgressDlg& dlg) const
{
    Call call;
    call.kind = kind;
    call.caption = LoadString(dlg.m_nCaptionId);
    // The dialog's own parent field; the parent passed to CreateWindow decides ownerDisabled and
    // is not logged.
    call.parent = dlg.m_pParent;
    call.lower = dlg.m_nLower;
    call.upper = dlg.m_nUpper;
    call.step = dlg.m_nStep;
    call.pos = dlg.m_nPos;
    call.percent = dlg.PercentText();
    call.cancelVisible = dlg.m_bCancelVisible;
    return call;
}

bool RecordingProgressServices::CreateWindow(CProgressDlg& dlg, CWnd* parent)
{
    calls.push_back(Describe(Kind::Create, dlg));
    // The refused attempt is already in the log, and ownerDisabled stays as it was.
    if (refuseCreate)
        return false;
    ownerDisabled = parent != nullptr;
    return true;
}

void RecordingProgressServices::PumpMessages(CProgressDlg& dlg)
{
    calls.push_back(Describe(Kind::Pump, dlg));
    // The count runs over the object's life, not per dialog, and rises before the comparison: with
    // cancelAtPump 2 the second pump cancels, and 0 is not met by the first.
    if (++m_pumps == cancelAtPump)
        dlg.m_bCancelled = TRUE;
}

void RecordingProgressServices::Refresh(CProgressDlg& dlg)
{
    calls.push_back(Describe(Kind::Refresh, dlg));
}

void RecordingProgressServices::DestroyWindow(CProgressDlg& dlg)
{
    calls.push_back(Describe(Kind::Destroy, dlg));
    ownerDisabled = false;
}

std::vector<RecordingProgressServices::Call> RecordingProgressServices::Of(Kind kind) const
{
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.kind == kind)
            out.push_back(c);
    return out;
}
