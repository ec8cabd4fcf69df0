/*
 * Answers both resolution queries through one helper that is handed the QScreen getter to call,
 * unless a fixed value overrides the screen.
 */
#include "ScreenInfo.h"
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

int g_fixedDpi = 0;

int ScreenDpi(qreal (QScreen::*read)() const)
{
    if (g_fixedDpi != 0)
        return g_fixedDpi;
    // A plain QCoreApplication has no screens, so the cast turns it away as well as a missing
    // instance.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    QScreen* screen = QGuiApplication::primaryScreen();
    // Qt reports a fraction; 95.6 becomes 96.
    return screen ? static_cast<int>(std::lround((screen->*read)())) : 0;
}

} // namespace

int ScreenLogPixelsX()
{
    return ScreenDpi(&QScreen::logicalDotsPerInchX);
}

int ScreenLogPixelsY()
{
    return ScreenDpi(&QScreen::logicalDotsPerInchY);
}

void SetScreenLogPixelsForTesting(int dpi)
{
    g_fixedDpi = dpi;
}
