#pragma once
// F1 and Shift+F1 across the program's windows. F1 in an open menu opens the topic of the
// command it points at; F1 in a dialog, the topic of the dialog (or of the sheet's page
// shown). Shift+F1 starts context help: the pointer shows a question mark until the next
// click, which opens the topic of the command or window clicked instead of acting (a click
// on the menu bar opens its menu, to be clicked into); Esc ends it.
//
// A window names its topic with the property "helpId" (a help id of CHelpWnd); a window
// built from a dialog template names it by the template's id.
#include "platform/base/WinTypes.h"
#include <QObject>

class QPoint;
class QWidget;

class CContextHelp : public QObject
{
public:
    static constexpr const char* kHelpIdProperty = "helpId";

    // Watches the application's input from now on; once is enough.
    static void Install();
    // Shift+F1.
    static void Start();
    static void Cancel();
    static bool IsActive();

    // The topic of the window and what is under the point (its own coordinates): a menu's
    // command, a toolbar button's command, else the nearest window up the parents that names
    // a topic; 0 when none does.
    static DWORD HelpIdAt(QWidget* widget, const QPoint& point);
    // The topic of the window or the nearest one up its parents that a page has; else the
    // first one named; 0 when none names one.
    static DWORD HelpIdOf(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CContextHelp() = default;
    static CContextHelp& Instance();
    bool m_bActive = false;
    bool m_bInstalled = false;
};
