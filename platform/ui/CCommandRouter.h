#pragma once
// Routes commands by id along a chain of targets (in the order the windows name them:
// the focused window first, the application last) and keeps the QActions of menus and
// toolbars in step with them. Each id has one QAction carrying it; triggering it executes
// the command. An update pass asks the chain for the state of every action's id: the
// first target that handles the id sets it, and an id no target handles is disabled, as is
// one that reaches a seam left at its default in the router's scope (CSeam). The pass runs before a menu opens
// and once the event queue falls idle after user input.
#include "CCmdUI.h"
#include "platform/base/WinTypes.h"
#include <QObject>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CCmdTarget;
class CMenu;
class IServiceScope;
class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

class CCommandRouter : public QObject
{
public:
    // Asked anew for every command and pass: the windows that make up the chain change.
    using Chain = std::function<std::vector<CCmdTarget*>()>;

    // The seams are asked in the scope of the window the router serves (not owned; it
    // outlives the router). A router with none serves no window's scope: it finds every
    // seam at its default, as a scope given nothing would, so that no command it routes
    // reaches a service nobody gave it.
    CCommandRouter(Chain chain, const IServiceScope* scope, QObject* parent = nullptr);
    ~CCommandRouter() override;

    // Offers the command to the chain in order; true once a target took it. A command that
    // reaches a seam left at its default is not offered.
    bool Execute(UINT id);
    // The state of the id as the first target that handles it gives it; disabled when
    // none does or it reaches a seam left at its default.
    CCmdUI Query(UINT id);

    // The action of the id; made on first request. A text given becomes the item text
    // (the one the update pass falls back to when no target replaces it).
    QAction* Action(UINT id, const std::string& text = {});
    // A menu of the items: commands become their ids' actions, submenus menus of their own.
    QMenu* BuildMenu(const CMenu& menu, QWidget* parent);
    // The menu's submenus, each a menu of the bar.
    void FillMenuBar(QMenuBar& bar, const CMenu& menu);
    // The keys of the accelerator table run their commands while window is active: each
    // key becomes a shortcut of its command's action; false when no table has the id.
    bool AddAccelerators(QWidget& window, UINT tableId);
    // A toolbar of the ids' actions; 0 is a separator.
    QToolBar* BuildToolBar(const std::vector<UINT>& ids, QWidget* parent);
    // The toolbar resource of the id: its buttons' actions, each showing its picture of
    // the toolbar's strip; null when the toolbar or its bitmap is missing.
    QToolBar* BuildToolBar(UINT resourceId, QWidget* parent);
    // The toolbar resource's buttons and separators added to bar, as BuildToolBar makes
    // them; false (bar untouched) when the toolbar or its bitmap is missing.
    bool AddToolBarButtons(QToolBar& bar, UINT resourceId);

    // The update pass over every action.
    void UpdateActions();
    // The update pass over a popup menu of the window's: each command the chain would
    // not run is greyed, the others enabled; a check mark the chain sets is put on or
    // taken off.
    void UpdateMenu(CMenu& menu);
    // An update pass once the event queue is empty; several requests make one pass.
    void RequestUpdate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the command reaches a seam at its default in the scope.
    bool ReachesMissingSeam(UINT id) const;

    Chain m_chain;
    const IServiceScope* m_pScope;
    std::map<UINT, QAction*> m_actions;
    std::map<UINT, std::string> m_itemTexts;
    bool m_bUpdatePending = false;
};
