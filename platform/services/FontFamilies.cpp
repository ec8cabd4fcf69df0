/*
 * Answers questions about fonts through Qt's font database and font matching: which families
 * exist, what a face resolves to and how wide a text runs. Names leave without their foundry tag,
 * so listed and substituted families can be compared. The queries to Qt need the application
 * object and return a fallback without it.
 */
#include "FontFamilies.h"
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>

std::vector<std::string> ScalableFontFamilies()
{
    std::vector<std::string> names;
    if (!QGuiApplication::instance())
        return names;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Latin)) {
        if (QFontDatabase::isPrivateFamily(family) || !QFontDatabase::isScalable(family))
            continue;
        // A family several foundries make is listed once for each ("C059 [urw]"); the
        // face name a style keeps has no foundry, and one entry stands for all.
        const std::string name = FamilyWithoutFoundry(family.toStdString());
        // A linear search keeps the font system's order.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

std::string FamilyWithoutFoundry(const std::string& family)
{
    if (family.size() > 3 && family.back() == ']') {
        const std::size_t open = family.rfind(" [");
        // The last " [" counts, and a name that is nothing but a tag, such as " [urw]", stays
        // whole.
        if (open != std::string::npos && open > 0)
            return family.substr(0, open);
    }
    return family;
}

std::string SubstitutedFamily(const std::string& face)
{
    if (!QGuiApplication::instance())
        return face;
    QFont font(QString::fromStdString(face));
    // QFont repeats the requested name; QFontInfo reports the family really used.
    return FamilyWithoutFoundry(QFontInfo(font).family().toStdString());
}

int ScreenTextWidth(const std::string& face, int charHeightPixels, const std::string& text)
{
    if (!QGuiApplication::instance() || charHeightPixels <= 0)
        return 0;
    QFont font(QString::fromStdString(face));
    font.setPixelSize(charHeightPixels);
    return QFontMetrics(font).horizontalAdvance(QString::fromStdString(text));
}
