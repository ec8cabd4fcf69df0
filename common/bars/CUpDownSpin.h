#pragma once
// An up-down control: two arrows that step a field beside it. It never reaches an end:
// its range is 0 to 2 and it goes back to the middle after every click, so each click is
// one step, reported as +1 (up) or -1 (down).
#include "platform/base/WinTypes.h"
#include <QScrollBar>
#include <functional>

class CUpDownSpin : public QScrollBar
{
public:
    explicit CUpDownSpin(std::function<void(int delta)> onDelta, QWidget* parent = nullptr);

    // Takes the place of the host's template item of the id; null (nothing made) when the
    // host has none.
    static CUpDownSpin* Replace(QWidget& host, UINT id, std::function<void(int delta)> onDelta);

private:
    std::function<void(int)> m_onDelta;
};
