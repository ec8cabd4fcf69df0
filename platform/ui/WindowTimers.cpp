/*
 * Runs periodic callbacks keyed by owner and id, either on Qt timers or on a clock advanced by
 * hand. TheWindowTimers picks the installed object and falls back to the Qt one. The installed
 * pointer is not owned, so whoever sets it must restore the previous one before destroying the
 * object.
 */
#include "WindowTimers.h"

#include <QPointer>
#include <QTimer>

namespace {

class QtWindowTimers : public WindowTimers
{
public:
    bool SetTimer(QObject* owner, UINT id, int periodMs, std::function<void()> tick) override
    {
        KillTimer(owner, id);
        // The owner as parent frees the timer with it; the object name lets KillTimer find it.
        auto* timer = new QTimer(owner);
        timer->setObjectName(Name(id));
        QObject::connect(timer, &QTimer::timeout, owner, std::move(tick));
        timer->start(periodMs);
        return true;
    }
    void KillTimer(QObject* owner, UINT id) override
    {
        // Direct children only, so a child object's timer of the same id is left alone.
        if (auto* timer = owner->findChild<QTimer*>(Name(id), Qt::FindDirectChildrenOnly))
            delete timer;
    }

private:
    static QString Name(UINT id) { return QStringLiteral("windowTimer%1").arg(id); }
};

WindowTimers* g_installed = nullptr;

} // namespace

bool ManualWindowTimers::SetTimer(QObject* owner, UINT id, int periodMs, std::function<void()> tick)
{
    if (!m_bAvailable || periodMs <= 0)
        return false;
    m_timers[{owner, id}] = Timer{periodMs, m_now + periodMs, std::move(tick)};
    return true;
}

void ManualWindowTimers::KillTimer(QObject* owner, UINT id)
{
    m_timers.erase({owner, id});
}

void ManualWindowTimers::Advance(int ms)
{
    const long long end = m_now + ms;
    // From 0, a period of 30 advanced by 100 fires at 30, 60 and 90; the clock ends at 100.
    while (true) {
        // The next timer due; a tick may start or kill timers.
        auto due = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.next <= end && (due == m_timers.end() || it->second.next < due->second.next))
                due = it;
        }
        if (due == m_timers.end())
            break;
        m_now = due->second.next;
        due->second.next += due->second.period;
        // Copied, as the tick may kill its own timer and destroy the stored function while it
        // runs.
        auto tick = due->second.tick;
        tick();
    }
    m_now = end;
}

WindowTimers& TheWindowTimers()
{
    static QtWindowTimers qt;
    return g_installed ? *g_installed : qt;
}

WindowTimers* SetWindowTimers(WindowTimers* timers)
{
    WindowTimers* previous = g_installed;
    g_installed = timers;
    return previous;
}
