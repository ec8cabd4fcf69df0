#pragma once
// What the engine reports to the user goes through the message sink: the program
// shows a message box, tests record.
#include "platform/base/WinTypes.h"
#include <string>
#include <vector>

enum : UINT {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_ABORTRETRYIGNORE = 0x0002,
    MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004,
    MB_RETRYCANCEL = 0x0005,
    MB_ICONHAND = 0x0010,
    MB_ICONSTOP = 0x0010,
    MB_ICONERROR = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONWARNING = 0x0030,
    MB_ICONINFORMATION = 0x0040,
    MB_ICONASTERISK = 0x0040,
    MB_DEFBUTTON2 = 0x0100,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

class IMessageSink
{
public:
    virtual ~IMessageSink() = default;
    // Shows the text with the buttons and icon of type; returns the button chosen.
    virtual int MessageBox(const std::string& text, const std::string& caption, UINT type) = 0;
};

// The sink in use; without one installed, messages go to standard error and every
// question takes its cancelling answer (CancellingAnswer).
IMessageSink& MessageSink();
// Installs a sink (null restores the default); returns the previous one.
IMessageSink* SetMessageSink(IMessageSink* sink);

// The answer of a box nobody answers, as Escape gives it: Cancel where the box has it,
// else No, else Abort; OK where OK stands alone.
int CancellingAnswer(UINT type);

int AfxMessageBox(const std::string& text, UINT type = MB_OK);
int AfxMessageBox(UINT stringId, UINT type = MB_OK);

// Remembers every message and answers with a queue of prepared replies (then IDOK); an
// environment given one records what is shown through it.
class MessageRecorder : public IMessageSink
{
public:
    struct Message {
        std::string text;
        std::string caption;
        UINT type;
    };

    int MessageBox(const std::string& text, const std::string& caption, UINT type) override;

    std::vector<Message> messages;
    std::vector<int> replies;
};

// The same, as the process's sink while it lives.
class RecordingMessageSink : public MessageRecorder
{
public:
    RecordingMessageSink();
    ~RecordingMessageSink() override;

private:
    IMessageSink* m_previous;
};
