#pragma once
// The pane beside the drawing view in the editor frame's splitter that holds the tool
// palette: its first child fills it, but is never narrower than one icon cell (of the
// settings its frame reads).
#include <QWidget>

class kSettings;

class kCustToolsWnd : public QWidget
{
public:
    explicit kCustToolsWnd(kSettings& settings, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    kSettings& m_settings;
};
