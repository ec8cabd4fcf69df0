#pragma once
// The pane beside the drawing view in the editor frame's splitter that holds the tool
// palette: its first child fills it, but is never narrower than one icon cell (of the
// settings its frame reads).
//
// F6 brings the keyboard to the palette as to a tool palette of its own: the palette
// becomes a frameless tool window standing exactly over the pane and takes the activation.
// The program's idle pass gives the keyboard back to the drawing only while the main
// window is the active one, so the keys stay in the palette until the user goes on (F6,
// Shift+F6, Escape, or a click in another window); the palette then goes back into the
// pane.
#include <QPointer>
#include <QWidget>

class kSettings;

class kCustToolsWnd : public QWidget
{
public:
    explicit kCustToolsWnd(kSettings& settings, QWidget* parent = nullptr);

    // The palette the pane holds, in the pane or standing over it; null when it holds none.
    QWidget* GetContent() const;
    // The palette over the pane, active, with the keyboard in its first control that takes
    // it; false when the pane holds no palette.
    bool TakeKeyboard();
    // The palette back in the pane (nothing when it is there already).
    void Dock();
    // Whether the keyboard is in the palette (in the pane or over it).
    bool HasKeyboard() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The palette's place in the pane.
    QRect ContentRect() const;

    kSettings& m_settings;
    // The palette while it stands over the pane as a window of its own.
    QPointer<QWidget> m_pFloating;
};
