#include "WndMessages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace {

const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedMessage : public QEvent
{
public:
    PostedMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam, std::function<void()> release)
        : QEvent(kPostedMessageEvent), m_target(target), m_message(message), m_wParam(wParam), m_lParam(lParam),
          m_release(std::move(release))
    {
    }
    // Delivered or dropped with the queue: the payload goes either way.
    ~PostedMessage() override
    {
        if (m_release)
            m_release();
    }

    void Deliver() { SendWndMessage(m_target.data(), m_message, m_wParam, m_lParam); }

private:
    QPointer<QObject> m_target;
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
    std::function<void()> m_release;
};

// Receives the posted messages, so that targets need not handle Qt events themselves; a
// target destroyed before delivery is skipped.
class PostedMessageCourier : public QObject
{
public:
    bool event(QEvent* e) override
    {
        if (e->type() != kPostedMessageEvent)
            return QObject::event(e);
        static_cast<PostedMessage*>(e)->Deliver();
        return true;
    }
};

PostedMessageCourier& Courier()
{
    // Lives as long as the application; messages still queued at its end are dropped
    // (and their payloads freed) by Qt.
    static PostedMessageCourier* courier = new PostedMessageCourier;
    return *courier;
}

} // namespace

LRESULT SendWndMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* handler = dynamic_cast<CWndMessageTarget*>(target);
    return handler ? handler->OnWndMessage(message, wParam, lParam) : 0;
}

bool PostWndMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam, std::function<void()> release)
{
    if (!target) {
        if (release)
            release();
        return false;
    }
    QCoreApplication::postEvent(&Courier(), new PostedMessage(target, message, wParam, lParam, std::move(release)));
    return true;
}

void SendMessageToDescendants(QWidget* root, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!root)
        return;
    // A handler may close a window below it: walk a guarded copy of the list.
    QList<QPointer<QWidget>> children;
    for (QObject* child : root->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child))
            children.append(widget);
    }
    for (const QPointer<QWidget>& widget : children) {
        if (!widget)
            continue;
        SendWndMessage(widget.data(), message, wParam, lParam);
        if (widget)
            SendMessageToDescendants(widget.data(), message, wParam, lParam);
    }
}

bool IsSettingsChange(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::ThemeChange:
    case QEvent::ApplicationFontChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::LocaleChange:
        return true;
    default:
        return false;
    }
}
