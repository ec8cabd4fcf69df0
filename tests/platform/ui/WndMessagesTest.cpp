/*
 * Sends and posts window messages to Qt widgets and checks the answers, the order of arrival and
 * when a payload is freed. A widget hears messages by deriving from CWndMessageTarget as well; the
 * handler here writes each one into a log shared by the tests. A posted message waits until
 * sendPostedEvents runs, so the log is still empty before that call.
 */
#include "platform/ui/WndMessages.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Outlives each test, so a test that compares it clears it first.
std::vector<std::string> g_log;

class Receiver : public QWidget, public CWndMessageTarget
{
public:
    explicit Receiver(std::string name, QWidget* parent = nullptr) : QWidget(parent), m_name(std::move(name)) {}
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        g_log.push_back(m_name + ":" + std::to_string(message) + ":" + std::to_string(wParam));
        if (message == kMsgZoomToRect && lParam)
            seen = *reinterpret_cast<const int*>(lParam);
        // Doubling tells a handled message (21 gives 42) from the 0 of a window without a handler.
        return LRESULT(wParam) * 2;
    }
    int seen = 0;

private:
    std::string m_name;
};

// Counts its own destruction, standing for a payload that travels with a message.
struct Payload
{
    explicit Payload(int* gone) : gone(gone) {}
    ~Payload() { ++*gone; }
    int value = 42;
    int* gone;
};

} // namespace

TEST(WndMessages, SendCallsTheHandlerAtOnceAndAWindowWithoutOneAnswersZero)
{
    Receiver receiver("r");
    QWidget plain;
    EXPECT_EQ(SendWndMessage(&receiver, kMsgIdleUpdate, 21, 0), 42);
    EXPECT_EQ(SendWndMessage(&plain, kMsgIdleUpdate, 21, 0), 0);
    EXPECT_EQ(SendWndMessage(nullptr, kMsgIdleUpdate, 21, 0), 0);
}

TEST(WndMessages, PostedMessageArrivesLaterAndItsPayloadIsFreedOnEveryPath)
{
    g_log.clear();
    int gone = 0;
    {
        Receiver receiver("r");
        auto payload = std::make_unique<Payload>(&gone);
        // Taken before release() empties the pointer; the object itself lives on until the
        // clean-up function deletes it.
        int* value = &payload->value;
        ASSERT_TRUE(PostWndMessage(&receiver, kMsgZoomToRect, 0, LPARAM(value), [p = payload.release()] { delete p; }));
        EXPECT_TRUE(g_log.empty());
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(receiver.seen, 42);
        EXPECT_EQ(gone, 1); // delivered: freed after the handler

        // The target goes before the queue is worked off: not delivered, still freed.
        auto doomed = std::make_unique<Receiver>("doomed");
        PostWndMessage(doomed.get(), kMsgZoomToRect, 0, std::make_unique<Payload>(&gone));
        doomed.reset();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(gone, 2);
    }
    // No target at all: refused, and the payload does not leak.
    EXPECT_FALSE(PostWndMessage(nullptr, kMsgZoomToRect, 0, std::make_unique<Payload>(&gone)));
    EXPECT_EQ(gone, 3);
    // The doomed receiver and the null target left no entry, so neither message reached a handler.
    EXPECT_EQ(g_log, std::vector<std::string>{"r:1226:0"});
}

TEST(WndMessages, DescendantsHearParentsBeforeChildrenButNotTheRoot)
{
    g_log.clear();
    Receiver root("root");
    auto* a = new Receiver("a", &root);
    new Receiver("a1", a);
    new QWidget(a); // no handler: skipped, its children still reached
    new Receiver("b", &root);
    SendMessageToDescendants(&root, kMsgSelectFirstDrawing, 0, 0);
    // Depth first: a1 is heard before its parent's sibling b.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:1225:0", "a1:1225:0", "b:1225:0"}));
}
