/*
 * Answers queries for control sizes and display colours from Qt's style, palette and main screen.
 * Sizes fixed for tests sit in one map shared by the whole process, which GetSystemMetrics
 * consults before its switch, so a fixed value wins even for an index the switch does not handle.
 * Colours have no such override; the palette is fetched at each call, so a changed palette shows
 * at the next query.
 */
#include "SystemMetrics.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <map>

namespace {

// Built on first use, so it is ready whenever the first query comes.
std::map<int, int>& FixedMetrics()
{
    static std::map<int, int> fixed;
    return fixed;
}

COLORREF ToColorRef(const QColor& c)
{
    return RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue()));
}

} // namespace

int GetSystemMetrics(int index)
{
    if (const auto it = FixedMetrics().find(index); it != FixedMetrics().end())
        return it->second;
    switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    case SM_CXFULLSCREEN:
        // The width a maximised window's client area gets on the main screen.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            return screen->availableGeometry().width();
        return 0;
    default:
        return 0;
    }
}

COLORREF GetSysColor(int index)
{
    const QPalette palette = QApplication::palette();
    switch (index) {
    case COLOR_SCROLLBAR:
        return ToColorRef(palette.color(QPalette::Midlight));
    case COLOR_MENU:
    case COLOR_WINDOW:
        return ToColorRef(palette.color(QPalette::Base));
    case COLOR_WINDOWTEXT:
    case COLOR_MENUTEXT:
        return ToColorRef(palette.color(QPalette::Text));
    case COLOR_HIGHLIGHT:
        return ToColorRef(palette.color(QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT:
        return ToColorRef(palette.color(QPalette::HighlightedText));
    case COLOR_BTNFACE:
        return ToColorRef(palette.color(QPalette::Button));
    case COLOR_BTNSHADOW:
        return ToColorRef(palette.color(QPalette::Dark));
    case COLOR_GRAYTEXT:
        // Qt keeps grey text as the Text role of the Disabled group, not as a role of its own.
        return ToColorRef(palette.color(QPalette::Disabled, QPalette::Text));
    case COLOR_BTNTEXT:
        return ToColorRef(palette.color(QPalette::ButtonText));
    case COLOR_BTNHIGHLIGHT:
        return ToColorRef(palette.color(QPalette::Light));
    default:
        return 0;
    }
}

void SetSystemMetricForTesting(int index, int value)
{
    // Zero can be fixed too: 0 is stored, while -1 removes the entry.
    if (value < 0)
        FixedMetrics().erase(index);
    else
        FixedMetrics()[index] = value;
}
