#pragma once
#include "tests/support/common/application/TestEnvironment.h"
#include "common/application/kDialogServices.h"
#include <deque>
#include <functional>
#include <string>
#include <vector>

// What the user does in a dialog a fake runs.
struct DialogReply {
    int result = IDOK;
    // The point dialog's X and Y as the user left them; empty leaves them.
    std::vector<int> values;
    // Runs while the dialog is open (what the user does there).
    std::function<void()> whileOpen;
};

// Records the call and answers with the next reply (Cancel once they run out), running
// what the user does while the dialog is open.
template <class Call>
DialogReply AnswerDialog(std::vector<Call>& calls, std::deque<DialogReply>& replies, Call call)
{
    calls.push_back(std::move(call));
    DialogReply reply;
    reply.result = IDCANCEL;
    if (!replies.empty()) {
        reply = std::move(replies.front());
        replies.pop_front();
    }
    if (reply.whileOpen)
        reply.whileOpen();
    return reply;
}

// Test stand-in for the point dialog and the in-place text box: records every run with
// the values (the point, the box's screen position) and the text it was opened with and
// answers with prepared replies. Gives itself to an environment of its own,
// the module's while it lives.
class RecordingDialogServices : public kDialogServices
{
public:
    struct Call {
        UINT dialogId = 0;
        // The point dialog's X and Y, the box's position, as it was opened.
        std::vector<int> values;
        std::string text;
    };
    using Reply = DialogReply;

    RecordingDialogServices();
    ~RecordingDialogServices() override;
    RecordingDialogServices(const RecordingDialogServices&) = delete;
    RecordingDialogServices& operator=(const RecordingDialogServices&) = delete;

    // Both dialogs, recorded.
    bool Offers(Dialog) const override { return true; }
    int RunPointPosition(CPointPositionDlg& dlg) override;
    int RunInPlaceText(CInPlaceTextDlg& dlg) override;

    std::vector<Call> calls;
    // Taken in order; once they run out every dialog is cancelled.
    std::deque<Reply> replies;
    // What the user leaves typed in each in-place text box, in order (taken only when the
    // box ends with IDOK, used up by every box); once they run out the text stays.
    std::deque<std::string> texts;

    // The environment that holds the stand-in.
    TestEnvironment& Environment() { return m_environment; }

private:
    TestEnvironment m_environment;
};
