#include "CCommandRouter.h"

#include "CCmdTarget.h"
#include "CommandTexts.h"
#include "platform/services/AcceleratorResource.h"
#include "platform/services/CSeam.h"
#include "platform/services/CMenu.h"
#include "platform/services/ResourceBitmap.h"
#include "platform/services/ToolBarResource.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QPixmap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <memory>

namespace {

// Item texts mark mnemonics with '&' and put the accelerator after a tab, as Qt's menus
// read them.
QString ItemText(const std::string& text)
{
    return QString::fromStdString(text);
}

// What a router without a scope asks the seams in: a scope given nothing.
class NoServices : public IServiceScope
{
};

} // namespace

CCommandRouter::CCommandRouter(Chain chain, const IServiceScope* scope, QObject* parent)
    : QObject(parent), m_chain(std::move(chain)), m_pScope(scope)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

CCommandRouter::~CCommandRouter()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    for (auto& [id, action] : m_actions)
        delete action;
}

bool CCommandRouter::Execute(UINT id)
{
    if (ReachesMissingSeam(id))
        return false;
    for (CCmdTarget* target : m_chain()) {
        if (target && target->OnCmdMsg(id)) {
            RequestUpdate();
            return true;
        }
    }
    return false;
}

CCmdUI CCommandRouter::Query(UINT id)
{
    CCmdUI ui;
    bool handled = false;
    for (CCmdTarget* target : m_chain()) {
        if (target && target->OnUpdateCmdUI(id, ui)) {
            handled = true;
            break;
        }
        ui = CCmdUI();
    }
    // A command that would reach a seam the program left at its default would do nothing.
    if (!handled || ReachesMissingSeam(id))
        ui.Enable(false);
    return ui;
}

bool CCommandRouter::ReachesMissingSeam(UINT id) const
{
    static const NoServices none;
    return CSeam::MissingFor(id, m_pScope ? *m_pScope : none) != nullptr;
}

QAction* CCommandRouter::Action(UINT id, const std::string& text)
{
    auto it = m_actions.find(id);
    if (it != m_actions.end()) {
        // The menu shown last gives the item its text: an action made for a key or a
        // button has none, and two menus may name one command apart.
        if (!text.empty() && m_itemTexts[id] != text) {
            m_itemTexts[id] = text;
            it->second->setText(ItemText(text));
        }
        return it->second;
    }
    auto* action = new QAction(ItemText(text));
    action->setData(QVariant::fromValue(id));
    // A menu or toolbar that goes takes no action with it: the router owns them all.
    QObject::connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    m_actions.emplace(id, action);
    m_itemTexts.emplace(id, text);
    return action;
}

QMenu* CCommandRouter::BuildMenu(const CMenu& menu, QWidget* parent)
{
    auto* qmenu = new QMenu(parent);
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (const CMenu* sub = menu.GetSubMenu(i)) {
            QMenu* child = BuildMenu(*sub, qmenu);
            child->setTitle(ItemText(menu.GetMenuString(i)));
            qmenu->addMenu(child);
        } else if (menu.GetMenuItemID(i) == 0) {
            qmenu->addSeparator();
        } else {
            qmenu->addAction(Action(menu.GetMenuItemID(i), menu.GetMenuString(i)));
        }
    }
    QObject::connect(qmenu, &QMenu::aboutToShow, this, &CCommandRouter::UpdateActions);
    return qmenu;
}

void CCommandRouter::FillMenuBar(QMenuBar& bar, const CMenu& menu)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (const CMenu* sub = menu.GetSubMenu(i)) {
            QMenu* child = BuildMenu(*sub, &bar);
            child->setTitle(ItemText(menu.GetMenuString(i)));
            bar.addMenu(child);
        }
    }
}

QToolBar* CCommandRouter::BuildToolBar(const std::vector<UINT>& ids, QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    for (UINT id : ids) {
        if (id == 0)
            bar->addSeparator();
        else
            bar->addAction(Action(id));
    }
    return bar;
}

bool CCommandRouter::AddAccelerators(QWidget& window, UINT tableId)
{
    const AcceleratorResource* table = FindAcceleratorResource(tableId);
    if (!table)
        return false;
    for (const AcceleratorEntry& entry : table->entries) {
        QAction* action = Action(entry.command);
        QList<QKeySequence> keys = action->shortcuts();
        keys.append(QKeySequence::fromString(QString::fromStdString(entry.keys), QKeySequence::PortableText));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        window.addAction(action);
    }
    return true;
}

QToolBar* CCommandRouter::BuildToolBar(UINT resourceId, QWidget* parent)
{
    auto bar = std::make_unique<QToolBar>(parent);
    if (!AddToolBarButtons(*bar, resourceId))
        return nullptr;
    return bar.release();
}

bool CCommandRouter::AddToolBarButtons(QToolBar& bar, UINT resourceId)
{
    const ToolBarResource* resource = FindToolBarResource(resourceId);
    ResourceBitmap strip;
    if (!resource || !strip.LoadBitmap(resourceId))
        return false;
    for (UINT id : resource->buttons) {
        if (id == 0)
            bar.addSeparator();
        else
            bar.addAction(Action(id));
    }
    bar.setIconSize(QSize(resource->cx, resource->cy));
    int picture = 0;
    for (UINT id : resource->buttons) {
        if (id == 0)
            continue;
        const QImage frame = strip.Image().copy(picture++ * resource->cx, 0, resource->cx, resource->cy);
        QAction* action = Action(id);
        action->setIcon(QIcon(QPixmap::fromImage(frame)));
        // Menus show the items' texts alone, as their resources give them.
        action->setIconVisibleInMenu(false);
        // The button's tip, and its prompt in the status bar while the pointer rests on it.
        action->setToolTip(QString::fromStdString(CommandTipText(id)));
        action->setStatusTip(QString::fromStdString(CommandPromptText(id)));
    }
    return true;
}

void CCommandRouter::UpdateActions()
{
    m_bUpdatePending = false;
    for (auto& [id, action] : m_actions) {
        const CCmdUI ui = Query(id);
        action->setEnabled(ui.IsEnabled());
        const bool marked = ui.GetCheck() != 0 || ui.IsRadio();
        action->setCheckable(marked);
        action->setChecked(marked);
        action->setText(ItemText(ui.GetText() ? *ui.GetText() : m_itemTexts[id]));
    }
}

void CCommandRouter::UpdateMenu(CMenu& menu)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (CMenu* sub = menu.GetSubMenu(i))
            UpdateMenu(*sub);
        else if (const UINT id = menu.GetMenuItemID(i); id != 0) {
            const CCmdUI ui = Query(id);
            menu.EnableMenuItem(i, ui.IsEnabled() ? MF_ENABLED : MF_GRAYED);
            // A mark the handler leaves alone stays as the menu has it.
            if (ui.HasCheck() || ui.IsRadio())
                menu.CheckMenuItem(static_cast<UINT>(i),
                                   MF_BYPOSITION | (ui.GetCheck() != 0 || ui.IsRadio() ? MF_CHECKED : MF_UNCHECKED));
        }
    }
}

void CCommandRouter::RequestUpdate()
{
    if (m_bUpdatePending)
        return;
    m_bUpdatePending = true;
    // A zero timer fires once the events queued before it are handled.
    QTimer::singleShot(0, this, [this] {
        if (m_bUpdatePending)
            UpdateActions();
    });
}

bool CCommandRouter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
        RequestUpdate();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
