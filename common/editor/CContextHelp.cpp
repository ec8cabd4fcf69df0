/*
 * Turns F1 and the question-mark mode into help topics through one event filter on the
 * application. Install puts the filter in place, and Start calls it first, so the mode has its
 * filter. While m_bActive is set, the next mouse press on a widget outside the menu bar is
 * swallowed: HelpIdAt finds its topic, Cancel ends the mode and CHelpWnd shows the page. The
 * lookup goes from a command under the point to the window, then up its parents.
 */
#include "CContextHelp.h"
#include "CHelpWnd.h"
#include "platform/ui/CDialogTemplate.h"
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// Gives 0 for no action, for data that is no number and for the id 0, so callers can test the
// result and fall back to the window's topic.
DWORD CommandHelpIdOf(const QAction* action)
{
    if (!action)
        return 0;
    bool ok = false;
    const UINT id = action->data().toUInt(&ok);
    return ok && id != 0 ? CHelpWnd::CommandHelpId(id) : 0;
}

} // namespace

CContextHelp& CContextHelp::Instance()
{
    // The object is never deleted, so no destructor runs for it at exit, after the application
    // object may have gone.
    static CContextHelp* help = new CContextHelp;
    return *help;
}

void CContextHelp::Install()
{
    CContextHelp& help = Instance();
    // Without an application object the flag stays clear, so a later call can still install the
    // filter.
    if (help.m_bInstalled || !qApp)
        return;
    help.m_bInstalled = true;
    qApp->installEventFilter(&help);
}

void CContextHelp::Start()
{
    Install();
    CContextHelp& help = Instance();
    // Override cursors stack: a second Start would push another one, and Cancel takes back just
    // one.
    if (help.m_bActive)
        return;
    help.m_bActive = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
}

void CContextHelp::Cancel()
{
    CContextHelp& help = Instance();
    if (!help.m_bActive)
        return;
    help.m_bActive = false;
    QApplication::restoreOverrideCursor();
}

bool CContextHelp::IsActive()
{
    return Instance().m_bActive;
}

DWORD CContextHelp::HelpIdOf(const QWidget* widget)
{
    // A window whose topic no page has (a property bar) gives way to the one around it.
    DWORD first = 0;
    for (; widget; widget = widget->parentWidget()) {
        bool ok = false;
        DWORD id = widget->property(kHelpIdProperty).toUInt(&ok);
        // An id set on the window itself wins over the one from its dialog template.
        if (!ok || id == 0) {
            const UINT templateId = CDialogTemplate::GetTemplateId(widget);
            id = templateId ? CHelpWnd::DialogHelpId(templateId) : 0;
        }
        if (id != 0 && CHelpWnd::HasTopic(id))
            return id;
        // Keeps the innermost id named, for when the walk ends without finding a topic that a page
        // has.
        if (first == 0)
            first = id;
    }
    return first;
}

DWORD CContextHelp::HelpIdAt(QWidget* widget, const QPoint& point)
{
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        if (const DWORD id = CommandHelpIdOf(menu->actionAt(point)))
            return id;
    }
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
        if (const DWORD id = CommandHelpIdOf(button->defaultAction()))
            return id;
    }
    return HelpIdOf(widget);
}

bool CContextHelp::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // With a menu open, Esc goes to the menu and the mode stays on; the next Esc, with no
        // popup left, ends it.
        if (m_bActive && key->key() == Qt::Key_Escape && !QApplication::activePopupWidget()) {
            Cancel();
            return true;
        }
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            break;
        // A menu holds the keyboard while it is open: the command it points at.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            if (const DWORD id = CommandHelpIdOf(menu->activeAction())) {
                // Submenus are popups of their own, so closing goes on until none is left. The id
                // was read before, while the menu still had its active action.
                for (QWidget* open = QApplication::activePopupWidget(); open; open = QApplication::activePopupWidget())
                    open->close();
                CHelpWnd::ShowTopic(id);
                return true;
            }
            break;
        }
        // A dialog in front keeps the frames' keys from them: its own topic.
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            QWidget* focus = QApplication::focusWidget();
            // The focused control may name a closer topic than its dialog; focus outside the
            // dialog does not count.
            const DWORD id = HelpIdOf(focus && dialog->isAncestorOf(focus) ? focus : dialog);
            CHelpWnd::ShowTopic(id);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Qt also passes the press to the filter for the window object, which is no QWidget;
        // letting that one through brings the press on to the widget itself.
        if (!m_bActive || !widget)
            break;
        // The menu bar opens its menus as ever; the click into them is the question.
        if (qobject_cast<QMenuBar*>(widget))
            break;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // childAt gives null when the point lies on no child. A menu stays the target itself,
        // because HelpIdAt asks it for the action at the point.
        QWidget* target = widget->childAt(mouse->position().toPoint());
        if (!target || qobject_cast<QMenu*>(widget))
            target = widget;
        // Must come before the popups close, while the menu and the position in it still hold.
        const DWORD id = HelpIdAt(target, target->mapFrom(widget, mouse->position().toPoint()));
        Cancel();
        for (QWidget* open = QApplication::activePopupWidget(); open; open = QApplication::activePopupWidget())
            open->close();
        CHelpWnd::ShowTopic(id);
        return true;
    }
    case QEvent::MouseButtonRelease:
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
