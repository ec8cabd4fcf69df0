/*
 * Both dialogs draw on one queue of replies, so a test lines up its answers in the order the
 * dialogs open, whichever kind each is.
 */
#include "RecordingDialogServices.h"
#include "common/application/CInPlaceTextDlg.h"
#include "common/application/CPointPositionDlg.h"

RecordingDialogServices::RecordingDialogServices()
{
    m_environment.SetDialogs(this);
}

RecordingDialogServices::~RecordingDialogServices() = default;

int RecordingDialogServices::RunPointPosition(CPointPositionDlg& dlg)
{
    Call call;
    call.dialogId = CPointPositionDlg::IDD;
    call.values = {dlg.m_nX, dlg.m_nY};
    const Reply reply = AnswerDialog(calls, replies, std::move(call));
    // Fewer than two values leave the point alone; two are written even when the reply cancels.
    if (reply.values.size() >= 2) {
        dlg.m_nX = reply.values[0];
        dlg.m_nY = reply.values[1];
    }
    return reply.result;
}

int RecordingDialogServices::RunInPlaceText(CInPlaceTextDlg& dlg)
{
    Call call;
    call.dialogId = CInPlaceTextDlg::IDD;
    call.values = {dlg.m_position.x, dlg.m_position.y};
    call.text = dlg.m_strText;
    const Reply reply = AnswerDialog(calls, replies, std::move(call));
    if (texts.empty())
        return reply.result;
    if (reply.result == IDOK)
        dlg.m_strText = texts.front();
    // Used up on a cancel too: with "a" and "b" queued and the first box cancelled, the second
    // gets "b".
    texts.pop_front();
    return reply.result;
}
