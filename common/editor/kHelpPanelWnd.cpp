/*
 * Measures help text and turns it into a window rectangle, then paints the same text inside it.
 * SetWindowText splits the text into m_lines, and Fit derives the new geometry from the present
 * one and sets m_nGap, which paintEvent uses again between lines. Fitting and painting both go
 * through WrappedHeight with m_font, so Create has to make the font before a text is set. The
 * created and visible flags are kept by hand beside the widget's own state.
 */
#include "kHelpPanelWnd.h"

#include "common/application/kSettings.h"
#include "platform/services/ResourceBitmap.h"
#include "platform/services/ScreenInfo.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

// The height limit of a measured line.
constexpr int kMeasureHeight = 1000;

} // namespace

kHelpPanelWnd::kHelpPanelWnd()
{
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

kHelpPanelWnd::~kHelpPanelWnd() = default;

BOOL kHelpPanelWnd::Create(kSettings& settings, QWidget* mainWindow)
{
    // The present flags are passed along because setParent with a parent alone would turn the
    // popup into an ordinary child widget inside the main window.
    if (mainWindow)
        setParent(mainWindow, windowFlags());
    // The font is made once and kept over further calls, so a changed text height setting shows
    // only after DestroyWindow has cleared the flag. Points become pixels at 72 to the inch,
    // rounded down: 9 points at 96 dpi give 12. The minimum of 1 is there because Qt rejects a
    // pixel size of zero or less.
    if (!m_bFontMade) {
        const int points = settings.GetInt("Help", "PanelTextHeight", 9);
        const int dpi = ScreenLogPixelsY() > 0 ? ScreenLogPixelsY() : 96;
        m_font = QFont(QStringLiteral("Arial"));
        m_font.setPixelSize(std::max(1, points * dpi / 72));
        m_bFontMade = true;
    }
    setFont(m_font);
    setGeometry(QRect());
    m_bCreated = true;
    return TRUE;
}

// The widget object itself lives on; only the state is reset, so Create can be called again and
// then reads the text height anew.
void kHelpPanelWnd::DestroyWindow()
{
    m_bCreated = false;
    Hide();
    m_bFontMade = false;
}

void kHelpPanelWnd::Show()
{
    show();
    m_bVisible = true;
}

void kHelpPanelWnd::Hide()
{
    hide();
    m_bVisible = false;
}

int kHelpPanelWnd::WrappedHeight(const QString& text, int width) const
{
    const QFontMetrics metrics(m_font);
    return metrics.boundingRect(QRect(0, 0, std::max(width, 1), kMeasureHeight), Qt::TextWordWrap, text).height();
}

void kHelpPanelWnd::SetWindowText(const std::string& text)
{
    m_lines.clear();
    size_t start = 0;
    // The condition allows start to equal the size, so a text that ends in a newline yields one
    // last empty piece, which is dropped. "a\r\n\r\nb" becomes "a" and "b".
    while (start <= text.size()) {
        const size_t newline = text.find('\n', start);
        std::string line = text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            m_lines.push_back(line);
        if (newline == std::string::npos)
            break;
        start = newline + 1;
    }
    setWindowTitle(QString::fromStdString(text));
    // Fitting starts from where the window is now, so a second text set without placing the window
    // again starts from the rectangle already fitted to the first.
    setGeometry(Fit(geometry()));
    update();
}

QRect kHelpPanelWnd::Fit(const QRect& window)
{
    // Edges as left, top, right, bottom with right and bottom outside.
    int left = window.left(), top = window.top();
    const int right = window.left() + window.width(), bottom = window.top() + window.height();
    // Half the height of one line, measured with a sample word that has no place to wrap.
    m_nGap = WrappedHeight(QStringLiteral("test"), right - left) / 2;
    const int chrome = 2 * kTextInset;
    // A single line may wrap and keeps its width at first; several lines are sized to the widest
    // one instead. Without any line the needed height is 0.
    if (m_lines.size() < 2) {
        int height = bottom - top;
        int widenings = 0;
        while (true) {
            const int width = right - left - chrome;
            int needed = 0;
            for (size_t i = 0; i < m_lines.size(); ++i)
                needed += WrappedHeight(QString::fromStdString(m_lines[i]), width) + (i > 0 ? m_nGap : 0);
            // A text that fits keeps the top edge and pulls the bottom up: 14 pixels of text in a
            // height of 40 give 14 + 6 = 20.
            if (needed + chrome < bottom - top) {
                height = needed + chrome;
                break;
            }
            // Wider first, while there is room on the left; then taller upwards.
            if (left >= 10 && widenings < kMostWidenings) {
                left -= kWidenStep;
                ++widenings;
                continue;
            }
            top = bottom - (needed + chrome);
            height = needed + chrome;
            break;
        }
        const int fittedBottom = top + height;
        return QRect(QPoint(left, top), QPoint(right - 1, fittedBottom - 1)).adjusted(-kBorder, -kBorder, kBorder, kBorder);
    }
    const QFontMetrics metrics(m_font);
    int widest = 0;
    for (const std::string& line : m_lines)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(line)));
    const int lines = static_cast<int>(m_lines.size());
    // The right and bottom edges stay and the window grows left and up from them. Three lines of
    // 14 pixels with a gap of 7 put the top 2 * 7 + 3 * 14 + 6 = 62 above the bottom.
    left = std::max(0, right - widest - chrome);
    top = bottom - (lines - 1) * m_nGap - lines * metrics.height() - chrome;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).adjusted(-kBorder, -kBorder, kBorder, kBorder);
}

void kHelpPanelWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The light pattern: its black pixels yellow on white; plain light grey without it.
    ResourceBitmap pattern;
    if (pattern.LoadBitmap(kBackgroundBitmap)) {
        QImage tinted = pattern.Image().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < tinted.height(); ++y)
            for (int x = 0; x < tinted.width(); ++x)
                tinted.setPixel(x, y, qGray(tinted.pixel(x, y)) < 128 ? qRgb(255, 255, 0) : qRgb(255, 255, 255));
        painter.fillRect(rect(), QBrush(tinted));
    } else {
        painter.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    }
    painter.setPen(Qt::black);
    // One pixel less each way, since the pen draws the right and bottom lines just outside the
    // rectangle given.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(m_font);
    // Border and inset take 4 pixels a side, which leaves the width Fit measured with, so lines
    // wrap alike: 106 between the edges are measured at 100, the window becomes 108, and 108 - 8
    // is 100 again.
    const QRect area = rect().adjusted(kBorder + kTextInset, kBorder + kTextInset, -kBorder - kTextInset, -kBorder - kTextInset);
    int y = area.top();
    for (const std::string& line : m_lines) {
        const QString text = QString::fromStdString(line);
        const int height = WrappedHeight(text, area.width());
        painter.drawText(QRect(area.left(), y, area.width(), height), Qt::TextWordWrap, text);
        y += height + m_nGap;
    }
}
