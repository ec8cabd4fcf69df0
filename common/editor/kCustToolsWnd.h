#pragma once
// The pane beside the drawing view in the editor frame's splitter that holds the tool
// palette: its first child fills it, but is never narrower than one icon cell.
#include <QWidget>

class kCustToolsWnd : public QWidget
{
public:
    explicit kCustToolsWnd(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
