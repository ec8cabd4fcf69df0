#pragma once
// The engine passes windows around as CWnd pointers it never looks into (the parent of a
// dialog, the window whose frame is asked for something); each stands for a Qt widget.
class CWnd;
class QWidget;

inline CWnd* ToCWnd(QWidget* widget)
{
    return reinterpret_cast<CWnd*>(widget);
}

inline QWidget* ToWidget(CWnd* window)
{
    return reinterpret_cast<QWidget*>(window);
}
