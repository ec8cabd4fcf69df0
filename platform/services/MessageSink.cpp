/*
 * Routes messages for the user to one replaceable process-wide sink, falling back to standard
 * error. AfxMessageBox looks the sink up on each call, so a newly installed one takes effect at
 * once. Installing returns the previous sink, and the recording sink puts that back when
 * destroyed, so nested ones must end in reverse order.
 */
#include "MessageSink.h"
#include "CSeam.h"
#include "StringTable.h"
#include <cstdio>

namespace {
// Without a user interface the text is not lost: it goes to standard error.
class StderrSink : public IMessageSink
{
public:
    int MessageBox(const std::string& text, const std::string&, UINT type) override
    {
        std::fprintf(stderr, "%s\n", text.c_str());
        return CancellingAnswer(type);
    }
};

StderrSink g_stderrSink;
// Not owned; null selects g_stderrSink.
IMessageSink* g_sink = nullptr;

// Every part of the program tells the user things.
const CSeam g_messageBoxes("the message boxes", CSeam::kAlways, {}, [](const IServiceScope&) { return g_sink == nullptr; });
} // namespace

IMessageSink& MessageSink()
{
    return g_sink ? *g_sink : g_stderrSink;
}

IMessageSink* SetMessageSink(IMessageSink* sink)
{
    IMessageSink* previous = g_sink;
    g_sink = sink;
    return previous;
}

int CancellingAnswer(UINT type)
{
    // The low four bits choose the buttons: MB_YESNO | MB_ICONQUESTION is 0x24, which masks to 4
    // and gives IDNO.
    switch (type & 0x0F) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDOK;
    }
}

int AfxMessageBox(const std::string& text, UINT type)
{
    return MessageSink().MessageBox(text, {}, type);
}

int AfxMessageBox(UINT stringId, UINT type)
{
    return AfxMessageBox(LoadString(stringId), type);
}

RecordingMessageSink::RecordingMessageSink() : m_previous(SetMessageSink(this)) {}

RecordingMessageSink::~RecordingMessageSink()
{
    SetMessageSink(m_previous);
}

int MessageRecorder::MessageBox(const std::string& text, const std::string& caption, UINT type)
{
    messages.push_back({text, caption, type});
    if (replies.empty())
        return IDOK;
    // Replies are used up from the front, one for each message.
    int reply = replies.front();
    replies.erase(replies.begin());
    return reply;
}
