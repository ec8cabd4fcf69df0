#pragma once
// Keeps a picture of a window from a test under the build's screenshots folder, so that
// what a test passed on can be looked at.
#include <QDir>
#include <QString>
#include <QWidget>
#include <string>

#ifdef CORVANE_SCREENSHOT_DIR
inline bool SaveScreenshot(QWidget& widget, const std::string& name)
{
    QDir().mkpath(CORVANE_SCREENSHOT_DIR);
    return widget.grab().save(QString(CORVANE_SCREENSHOT_DIR) + "/" + QString::fromStdString(name) + ".png");
}
#endif
