#pragma once
#include "tests/support/common/application/TestEnvironment.h"
#include "common/application/kProgressServices.h"
#include <string>
#include <vector>

class CWnd;

// Test stand-in for the progress dialog's window: records what the dialog showed at each
// call, and can refuse the window or press Cancel. Gives itself to an environment of its own,
// the module's while it lives.
class RecordingProgressServices : public kProgressServices
{
public:
    enum class Kind { Create, Pump, Refresh, Destroy };

    // The dialog as the window saw it at one call.
    struct Call {
        Kind kind = Kind::Create;
        std::string caption; // the caption string's text
        CWnd* parent = nullptr;
        int lower = 0;
        int upper = 0;
        int step = 0;
        int pos = 0;
        std::string percent;
        bool cancelVisible = true;
    };

    RecordingProgressServices();
    ~RecordingProgressServices() override;
    RecordingProgressServices(const RecordingProgressServices&) = delete;
    RecordingProgressServices& operator=(const RecordingProgressServices&) = delete;

    bool CreateWindow(CProgressDlg& dlg, CWnd* parent) override;
    void PumpMessages(CProgressDlg& dlg) override;
    void Refresh(CProgressDlg& dlg) override;
    void DestroyWindow(CProgressDlg& dlg) override;

    // The environment it is given to, for the dialogs under test.
    kEnvironment& Environment() { return m_environment; }

    // The calls of one kind, in order.
    std::vector<Call> Of(Kind kind) const;

    std::vector<Call> calls;
    // The window cannot be made.
    bool refuseCreate = false;
    // The user presses Cancel during this pump (1 = the first); 0 never.
    int cancelAtPump = 0;
    // Whether the parent's owner is disabled now (from a made window until it is destroyed).
    bool ownerDisabled = false;

private:
    Call Describe(Kind kind, const CProgressDlg& dlg) const;

    int m_pumps = 0;
    TestEnvironment m_environment;
};
