#pragma once
// The small borderless popup under the tool palette that shows the help text of the icon
// under the mouse. It fits its own rectangle to the text from where the palette placed
// it, never takes the focus, and paints on a light yellow pattern.
#include "platform/base/WinTypes.h"
#include <QFont>
#include <QWidget>
#include <string>
#include <vector>

class kSettings;

class kHelpPanelWnd : public QWidget
{
public:
    static constexpr int kBorder = 1;
    static constexpr int kTextInset = 3;
    static constexpr int kWidenStep = 25;
    static constexpr int kMostWidenings = 24;
    static constexpr UINT kBackgroundBitmap = 103;

    kHelpPanelWnd();
    ~kHelpPanelWnd() override;

    // Makes the empty popup owned by the main window (and the font, the first time:
    // "Arial" of "Help"/"PanelTextHeight" points of the settings, default 9).
    BOOL Create(kSettings& settings, QWidget* mainWindow = nullptr);
    void DestroyWindow();
    // Shown without taking the activation; hidden.
    void Show();
    void Hide();
    bool IsCreated() const { return m_bCreated; }
    bool IsShown() const { return m_bVisible; }

    // Keeps the text as lines (blank ones dropped, carriage returns taken off) and fits
    // the window to them from its current rectangle.
    void SetWindowText(const std::string& text);
    const std::vector<std::string>& GetLines() const { return m_lines; }
    int GetParagraphGap() const { return m_nGap; }
    const QFont& GetFont() const { return m_font; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The fitted window rectangle for the lines, from the current one (both with border).
    QRect Fit(const QRect& window);
    // The height of the text word-wrapped at the width.
    int WrappedHeight(const QString& text, int width) const;

    QFont m_font;
    bool m_bFontMade = false;
    int m_nGap = 0;
    bool m_bCreated = false;
    bool m_bVisible = false;
    std::vector<std::string> m_lines;
};
