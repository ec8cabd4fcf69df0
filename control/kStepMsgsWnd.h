#pragma once
// A plain child window class of the control module, made with the default creation and
// sizing of a window and registered under its own class name. Nothing in the control
// creates one; a host may.
#include <QWidget>

class kStepMsgsWnd : public QWidget
{
public:
    static constexpr const char* kWindowClassName = "kStepMsgsWnd";

    explicit kStepMsgsWnd(QWidget* parent = nullptr);
};
