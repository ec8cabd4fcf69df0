#pragma once
// Test stand-in for a drawing window behind an interaction context: records what the
// engine asks of it and answers from fields the test sets.
#include "common/context/InteractionWindow.h"
#include <vector>

class RecordingIntWindow : public InteractionWindow
{
public:
    struct Invalidation {
        RECT rect;
        bool erase = false;
    };
    struct Message {
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };

    CWnd* GetWnd() const override { return wnd; }
    RECT GetClientRect() const override { return clientRect; }
    RECT GetWindowRectInClient() const override { return windowRect; }
    void InvalidateRect(const RECT& rect, bool erase) override;
    // Whether the rectangle overlaps one invalidated so far.
    bool RectInUpdateRegion(const RECT& rect) const override;
    void UpdateWindow() override;
    bool LockWindowUpdate(bool lock) override;
    void SetCapture() override { capture = true; }
    void ReleaseCapture() override { capture = false; }
    bool HasCapture() const override { return capture; }
    bool PostMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostToParentFrame(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Records the message; the answer is frameAnswer.
    LPARAM SendToTopLevelFrame(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetCursor(HCURSOR cursor) override { cursors.push_back(cursor); }
    void SetDocumentModified() override { ++modified; }

    // Answers.
    CWnd* wnd = nullptr;
    RECT clientRect{0, 0, 800, 600};
    RECT windowRect{0, 0, 800, 600};
    bool acceptMessages = true;
    LPARAM frameAnswer = 0;

    // What happened.
    std::vector<Invalidation> invalidated; // emptied by each UpdateWindow
    std::vector<Message> posted;
    std::vector<Message> postedToFrame;
    std::vector<Message> sentToFrame;
    std::vector<HCURSOR> cursors; // each cursor shown
    std::vector<bool> locks; // each lock (true) and release (false) in order
    int updates = 0;
    int modified = 0;
    bool capture = false;
};
