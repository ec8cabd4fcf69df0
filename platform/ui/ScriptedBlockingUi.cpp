/*
 * Answers blocking requests at once from queues filled beforehand, so nothing waits for a user.
 * Requests other than colour choices are first recorded in a public list or counter. Take is the
 * shared step: it leaves the caller's value alone when a queue is empty, so a value set before the
 * call serves as the cancelling answer. The constructor installs the object and keeps the one it
 * replaced for the destructor, so nested instances must go in reverse order of creation.
 */
#include "ScriptedBlockingUi.h"

#include "platform/services/MessageSink.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMimeData>
#include <memory>

namespace {

template<class T>
bool Take(std::deque<T>& queue, T& value)
{
    if (queue.empty())
        return false;
    value = std::move(queue.front());
    queue.pop_front();
    return true;
}

// False only when the menu holds the command greyed.
bool ItemEnabled(const CMenu& menu, UINT id)
{
    // An id found nowhere in the menu or its submenus counts as enabled.
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (const CMenu* sub = menu.GetSubMenu(i)) {
            if (!ItemEnabled(*sub, id))
                return false;
        } else if (menu.GetMenuItemID(i) == id && !menu.IsMenuItemEnabled(i)) {
            return false;
        }
    }
    return true;
}

} // namespace

ScriptedBlockingUi::ScriptedBlockingUi() : m_previous(SetBlockingUi(this)) {}

ScriptedBlockingUi::~ScriptedBlockingUi()
{
    SetBlockingUi(m_previous);
}

UINT ScriptedBlockingUi::TrackPopupMenu(const CMenu& menu, const QPoint& screenPoint, QWidget*)
{
    menus.push_back({menu, screenPoint});
    UINT id = 0;
    // The choice is used up even if the item proves greyed, so the next menu gets the next answer.
    Take(menuChoices, id);
    // A greyed item cannot be chosen: the menu closes without a choice.
    return ItemEnabled(menu, id) ? id : 0;
}

UINT ScriptedBlockingUi::TrackMenu(QMenu& menu, const QPoint& screenPoint)
{
    // Rebuilt as a CMenu so that both kinds of menu share one record and one queue.
    CMenu items;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            items.AppendMenu(MF_SEPARATOR);
        else
            items.AppendMenu(MF_STRING | (action->isChecked() ? MF_CHECKED : MF_UNCHECKED),
                             action->data().value<UINT>(), action->text().toStdString());
    }
    return TrackPopupMenu(items, screenPoint, nullptr);
}

int ScriptedBlockingUi::DoModal(QDialog& dialog)
{
    dialogTitles.push_back(dialog.windowTitle().toStdString());
    if (const auto standing = standingDialogs.find(dialogTitles.back()); standing != standingDialogs.end())
        return standing->second(dialog);
    std::function<int(QDialog&)> answer;
    // The answer leaves the queue before it runs, so a dialog it opens takes the next one.
    if (!Take(dialogs, answer))
        return IDCANCEL;
    return answer(dialog);
}

bool ScriptedBlockingUi::GetFileName(bool, const std::string& filter, std::string& path, QWidget*)
{
    fileFilters.push_back(filter);
    std::string name;
    if (!Take(fileNames, name) || name.empty())
        return false;
    path = name;
    return true;
}

bool ScriptedBlockingUi::ChooseColor(COLORREF& color, QWidget*)
{
    return Take(colors, color);
}

bool ScriptedBlockingUi::PrintDialog(QPrinter&, QWidget*)
{
    ++printDialogs;
    bool answer = false;
    Take(printAnswers, answer);
    return answer;
}

bool ScriptedBlockingUi::PageSetupDialog(QPrinter&, QWidget*)
{
    ++pageSetupDialogs;
    // Shares its queue with PrintDialog: answers must be queued in the order the dialogs open.
    bool answer = false;
    Take(printAnswers, answer);
    return answer;
}

int ScriptedBlockingUi::DoDragDrop(QMimeData* data, int allowedEffects, QWidget*, HCURSOR dragCursor)
{
    // Owned from here on and freed on return, so a drop callback must not keep the reference.
    std::unique_ptr<QMimeData> owned(data);
    Drag drag;
    drag.allowedEffects = allowedEffects;
    drag.cursor = dragCursor;
    if (owned) {
        for (const QString& format : owned->formats())
            drag.formats.push_back(format.toStdString());
    }
    drags.push_back(std::move(drag));
    int effect = DROPEFFECT_NONE;
    std::function<int(const QMimeData&)> drop;
    if (owned && Take(drops, drop))
        effect = drop(*owned);
    else
        Take(dropEffects, effect);
    // A scripted move (2) where only copy (1) is allowed gives 2 & 1 = 0, no drop.
    return effect & allowedEffects;
}
