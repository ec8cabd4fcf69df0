#pragma once
// Window timers: a callback every period while the timer runs. The program's timers are
// Qt's; tests install a manual clock that fires them as they advance it, so no test waits
// on real time.
#include "platform/base/WinTypes.h"
#include <functional>
#include <map>
#include <utility>

class QObject;

class WindowTimers
{
public:
    virtual ~WindowTimers() = default;
    // Starts (or restarts) the owner's timer of the id; false when it cannot run.
    virtual bool SetTimer(QObject* owner, UINT id, int periodMs, std::function<void()> tick) = 0;
    virtual void KillTimer(QObject* owner, UINT id) = 0;
};

// A clock that moves only when told: each timer fires once for every whole period the
// clock passes since it was set.
class ManualWindowTimers : public WindowTimers
{
public:
    bool SetTimer(QObject* owner, UINT id, int periodMs, std::function<void()> tick) override;
    void KillTimer(QObject* owner, UINT id) override;
    // Moves the clock on, firing the timers due in order of their times.
    void Advance(int ms);
    bool IsRunning(QObject* owner, UINT id) const { return m_timers.count({owner, id}) != 0; }
    // When false, SetTimer refuses (a timer the system cannot give).
    bool m_bAvailable = true;

private:
    struct Timer
    {
        int period;
        long long next;
        std::function<void()> tick;
    };
    long long m_now = 0;
    std::map<std::pair<QObject*, UINT>, Timer> m_timers;
};

// The timers in use: Qt's unless others are installed.
WindowTimers& TheWindowTimers();
// Installs timers (null restores Qt's); returns the previous ones.
WindowTimers* SetWindowTimers(WindowTimers* timers);
