#include "NoOneToAnswer.h"

#include <QGuiApplication>
#include <QVariant>
#include <cstdlib>

namespace {

// The application object's property that holds the mark: Qt is one library for the
// host and every module it loads, where each module has its own copy of this code.
constexpr const char* kProperty = "corvaneAnswerer";

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

bool NoOneToAnswer()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return true;
    switch (static_cast<Answerer>(application->property(kProperty).toInt())) {
    case Answerer::kNoOne:
        return true;
    case Answerer::kSomeone:
        return false;
    case Answerer::kDecide:
        break;
    }
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform.startsWith(QLatin1String("minimal")))
        return true;
    return !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");
}

Answerer SetAnswerer(Answerer answerer)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return Answerer::kDecide;
    const auto previous = static_cast<Answerer>(application->property(kProperty).toInt());
    application->setProperty(kProperty, static_cast<int>(answerer));
    return previous;
}
