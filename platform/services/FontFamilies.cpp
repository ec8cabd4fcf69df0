#include "FontFamilies.h"
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

std::vector<std::string> ScalableFontFamilies()
{
    std::vector<std::string> names;
    if (!QGuiApplication::instance())
        return names;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Latin)) {
        if (QFontDatabase::isPrivateFamily(family) || !QFontDatabase::isScalable(family))
            continue;
        names.push_back(family.toStdString());
    }
    return names;
}

int ScreenTextWidth(const std::string& face, int charHeightPixels, const std::string& text)
{
    if (!QGuiApplication::instance() || charHeightPixels <= 0)
        return 0;
    QFont font(QString::fromStdString(face));
    font.setPixelSize(charHeightPixels);
    return QFontMetrics(font).horizontalAdvance(QString::fromStdString(text));
}
