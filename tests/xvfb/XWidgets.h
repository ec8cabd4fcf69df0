#pragma once
// What the tests under an X server that run the program's own windows share: whether a
// window is shown by the server, the modal window that has the keyboard, clicks on
// widgets, the open menu and its items, rows of lists, and pictures of a property bar once
// the server shows it; and the steps that wait on the program's state between keys: down
// the menus, Ctrl+Z one step at a time, a key taken in, a name accepted in a file dialog.
#include "XScript.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <map>
#include <memory>

// Shown by the X server, and so painted: the picture taken now shows it.
inline bool Exposed(QWidget* widget)
{
    return widget && widget->windowHandle() && widget->windowHandle()->isExposed();
}

// The modal window of the kind, once the window manager has made it the active window
// with the keyboard focus inside: keys typed now reach it.
template <class T>
T* ActiveModal()
{
    auto* shown = dynamic_cast<T*>(QApplication::activeModalWidget());
    return Exposed(shown) && QApplication::activeWindow() == shown && QApplication::focusWidget() &&
                   shown->isAncestorOf(QApplication::focusWidget())
               ? shown
               : nullptr;
}

// The message box that says the text, once it is the active modal window with the
// keyboard: a step waits for the message it expects, not for whichever box comes first.
inline QMessageBox* ShownMessage(const QString& text)
{
    QMessageBox* box = ActiveModal<QMessageBox>();
    return box && box->text().contains(text) ? box : nullptr;
}

// The middle of a widget on the screen.
inline QPoint Centre(const QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

inline void ClickAt(const QPoint& at)
{
    MovePointer(at);
    XdoTool({"click", "1"});
}

// The menu on top of the open ones, once the server shows it: it holds the pointer and the
// keyboard.
inline QMenu* OpenMenu()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return Exposed(menu) ? menu : nullptr;
}

// The open menu of the title (as the menu resource spells it).
inline QMenu* ShownMenu(const QString& title)
{
    QMenu* menu = OpenMenu();
    return menu && menu->title() == title ? menu : nullptr;
}

// No menu, list or dialog stands over the program's windows: a press goes where it is aimed.
inline bool NoPopupOrModal()
{
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

// Keys typed now reach a main window: nothing stands over it and the window manager has
// given the keyboard back to a top-level window (it does so a moment after a dialog
// closes; a key sent before that goes nowhere).
inline bool KeysReachMainWindow()
{
    QWidget* active = QApplication::activeWindow();
    return NoPopupOrModal() && active && active->windowType() == Qt::Window;
}

// The enabled item of the menu for the command (an item's data holds its command).
inline QAction* MenuItem(QMenu* menu, unsigned id)
{
    for (QAction* action : menu ? menu->actions() : QList<QAction*>())
        if (!action->isSeparator() && action->data().value<unsigned>() == id && action->isEnabled())
            return action;
    return nullptr;
}

// The item of the menu that reads the text.
inline QAction* MenuItem(QMenu* menu, const QString& text)
{
    for (QAction* action : menu ? menu->actions() : QList<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Clicks the item of the open menu where the menu shows it.
inline void ClickMenuItem(QAction* item)
{
    QMenu* menu = OpenMenu();
    ClickAt(menu->mapToGlobal(menu->actionGeometry(item).center()));
}

// A combo box's list open and drawn on the screen, ready for a click.
inline bool ListShown(const QComboBox* box)
{
    return box && box->view()->isVisible() && Exposed(box->view()->window()) && QApplication::activePopupWidget();
}

// Clicks a row of an open combo box's list where it stands: keys sent to a list that has
// not taken the keyboard yet would land on the box itself.
inline void ClickRow(QComboBox* box, int row)
{
    QAbstractItemView* rows = box->view();
    rows->scrollTo(rows->model()->index(row, 0));
    ClickAt(rows->viewport()->mapToGlobal(rows->visualRect(rows->model()->index(row, 0)).center()));
}

// The first row of a list whose text holds the text, or null.
inline QListWidgetItem* RowWith(QListWidget* list, const QString& text)
{
    for (int i = 0; list && i < list->count(); ++i)
        if (list->item(i)->text().contains(text))
            return list->item(i);
    return nullptr;
}

// Clicks a row of a list where the list shows it.
inline void ClickRow(QListWidget* list, QListWidgetItem* row)
{
    list->scrollToItem(row);
    ClickAt(list->viewport()->mapToGlobal(list->visualItemRect(row).center()));
}

// The keys the X server has brought to the application's windows, counted by key: a step
// can wait until a key it sent has been taken in before it drives the program from inside,
// or before it sends the key again.
class KeysTaken : public QObject
{
public:
    static KeysTaken& Instance()
    {
        static KeysTaken* counter = new KeysTaken;
        return *counter;
    }
    int Count(int key) const
    {
        const auto found = m_counts.find(key);
        return found == m_counts.end() ? 0 : found->second;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The server's key goes to a window first; its widgets then see it again.
        if (event->type() == QEvent::KeyPress && watched->isWindowType() && event->spontaneous())
            ++m_counts[static_cast<QKeyEvent*>(event)->key()];
        return false;
    }

private:
    // Owned by the application, which deletes it with itself.
    KeysTaken() : QObject(QCoreApplication::instance()) { QCoreApplication::instance()->installEventFilter(this); }

    std::map<int, int> m_counts;
};

// A step that presses the key and one that waits until the program has taken it in.
inline void AddKeyTaken(XScript& script, const std::string& what, const QString& key, int qtKey)
{
    auto before = std::make_shared<int>(0);
    script.Do(what, [key, qtKey, before] {
        *before = KeysTaken::Instance().Count(qtKey);
        XdoTool({"key", key});
    });
    script.Add(what + " taken", [qtKey, before] { return KeysTaken::Instance().Count(qtKey) > *before; });
}

// Steps that go down the menus by their keys: the first key opens a menu of the bar; each
// key after it is pressed once the menu it is meant for shows (a key sent ahead of its menu
// goes to the window beneath). The script goes on once every menu has closed, so that no
// press after them lands in a menu's grab.
inline void AddMenuKeys(XScript& script, const std::string& what, const QString& opening,
                        const std::vector<std::pair<QString, QString>>& keysInMenus)
{
    script.Do(what, [opening] { XdoTool({"key", opening}); });
    for (const auto& step : keysInMenus) {
        const QString title = step.first;
        const QString key = step.second;
        script.Add(what + ": the menu " + title.toStdString() + " shown", [title] { return ShownMenu(title) != nullptr; },
                   [key] { XdoTool({"key", key}); });
    }
    script.Add(what + ": the menus closed", [] { return !QApplication::activePopupWidget(); });
}

// A step that takes steps back by Ctrl+Z until steps() is down to wanted(): one Ctrl+Z at a
// time, the next once the one before has taken its step back (keys sent ahead of the
// program would take back more than wanted).
inline void AddUndoSteps(XScript& script, const std::string& what, std::function<int()> steps,
                         std::function<int()> wanted, std::function<void()> then = {})
{
    auto sentAt = std::make_shared<int>(-1);
    script.Add(what, [steps, wanted, sentAt] {
        const int now = steps();
        if (now > wanted() && KeysReachMainWindow() && (*sentAt < 0 || now < *sentAt)) {
            *sentAt = now;
            XdoTool({"key", "ctrl+z"});
        }
        return now == wanted();
    }, std::move(then));
}

// The steps that accept a name in a file dialog with Return once its name box reads the
// name (every key typed taken in). The box offers the files that match in a list of its
// own, which takes the keyboard and may open late (the folder is read in the background); a
// Return that reaches the list may only close it. So Return goes again while the dialog
// stays with the name, once the Return before has been taken in. The dialog is the active
// one of the kind, null once it has gone or another window stands over it.
inline void AddAcceptName(XScript& script, const std::string& what, std::function<QFileDialog*()> dialog,
                          std::function<QString()> name)
{
    const auto box = [dialog]() -> QLineEdit* {
        QFileDialog* shown = dialog();
        return shown ? shown->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    };
    const auto named = [box, name] {
        QLineEdit* field = box();
        return field && field->isVisible() && field->text() == name();
    };
    auto returns = std::make_shared<int>(0);
    script.Add(what + ": the name in the box", named, [box, returns] {
        // Another field of the dialog may have the keyboard (a click there put the name in):
        // a click gives it to the box. A box that has it is not clicked, so no click can
        // land in the list of names.
        if (!box()->hasFocus())
            ClickAt(Centre(box()));
        *returns = KeysTaken::Instance().Count(Qt::Key_Return);
        XdoTool({"key", "Return"});
    });
    script.Add(what + ": the name accepted", [dialog, named, returns] {
        if (!dialog())
            return true;
        if (named() && KeysTaken::Instance().Count(Qt::Key_Return) > *returns) {
            *returns = KeysTaken::Instance().Count(Qt::Key_Return);
            XdoTool({"key", "Return"});
        }
        return false;
    });
}

// A field emptied and typed into, as a user does it.
inline void TypeInto(const QWidget* field, const QString& text)
{
    ClickAt(Centre(field));
    XdoTool({"key", "ctrl+a"});
    XdoTool({"type", "--delay", "20", text});
}

// Whether the X server shows the bar as the bar paints itself (nearly every pixel alike:
// the pointer may rest over it).
inline bool OnScreen(QWidget* bar)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!bar || !screen || !bar->isVisible())
        return false;
    const QPoint at = bar->mapToGlobal(QPoint(0, 0));
    const QImage shown =
        screen->grabWindow(0, at.x(), at.y(), bar->width(), bar->height()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage own = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != own.size() || own.isNull())
        return false;
    qint64 alike = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
            alike += shown.pixel(x, y) == own.pixel(x, y);
    return alike * 100 >= qint64(own.width()) * own.height() * 95;
}

// The screen once the bar shows on it (pictured anyway, and said, when it never does); at
// once when no bar is up (nothing selected: the host shows its prompt).
inline void SaveBar(QWidget* bar, const QString& folder, const QString& name)
{
    if (bar && !WaitFor([bar] { return OnScreen(bar); }))
        std::fprintf(stderr, "waited in vain: the bar on the screen for %s\n", name.toUtf8().constData());
    SaveScreen(folder, name);
}
