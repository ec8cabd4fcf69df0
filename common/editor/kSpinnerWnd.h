#pragma once
// The small up/down button pair at the right edge of an edit field or label (its buddy).
// It changes nothing itself: a press, and every repeat while a half is held, sends that
// half's command to the parent window, which steps the buddy's value. Holding repeats
// from the fourth tick of a 100 ms timer on; leaving the pressed half stops it.
#include "platform/base/WinTypes.h"
#include <QWidget>

class kSpinnerWnd : public QWidget
{
public:
    static constexpr const char* kWindowClassName = "kSpinnerWnd";
    static constexpr UINT kRepeatTimerId = 101;
    static constexpr int kRepeatPeriod = 100; // ms
    static constexpr int kRepeatDelay = 400;  // ms, counted down by the ticks

    kSpinnerWnd();
    ~kSpinnerWnd() override;

    // Places the spinner beside the buddy (a label's 4 pixels further right), at least a
    // scroll bar's height high within the parent, and shows it; the class is registered
    // on first use. The unused value has no effect.
    BOOL CreateBeside(QWidget* buddy, QWidget* parent, UINT id, int unused, UINT upCommand, UINT downCommand,
                      DWORD style);
    // At the program's exit: the class is forgotten.
    static void UnregisterWindowClass();
    static bool IsWindowClassRegistered();

    bool IsUpPressed() const { return m_bUpPressed; }
    bool IsDownPressed() const { return m_bDownPressed; }
    bool IsRepeating() const { return m_nTimer != 0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Press(const QPoint& point);
    void MoveTo(const QPoint& point);
    void Release();
    void OnTimer();
    void SendCommand(UINT id);

    UINT m_nTimer = 0;
    bool m_bUpPressed = false;
    bool m_bDownPressed = false;
    int m_nDelay = kRepeatDelay;
    UINT m_nUpCommand = 0;
    UINT m_nDownCommand = 0;
    // Where the pointer last was (the spinner holds the mouse while a half is pressed).
    QPoint m_pointer;
};
