/*
 * Runs modal interactions through Qt and hands back Windows-style results such as command ids,
 * IDOK or IDCANCEL and drop effects. Each of them asks NoOneToAnswer() before opening anything
 * and, if nobody is there, returns the cancelled result. The dialogs call ModalWindowClosed() as
 * soon as they have closed, before their result is used. BlockingUi() gives the replacement
 * installed by SetBlockingUi(), or else the Qt implementation.
 */
#include "QtBlockingUi.h"
#include "FileDialogFolder.h"
#include "ModalWindowClosed.h"

#include "platform/services/CMenu.h"
#include "platform/services/Cursors.h"
#include "platform/services/MessageSink.h"
#include "platform/services/NoOneToAnswer.h"

#include <QAction>
#include <algorithm>
#include <QColorDialog>
#include <QDialog>
#include <QDrag>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocumentFragment>
#include <cstdio>

namespace {

QtBlockingUi g_qtUi;
CBlockingUi* g_ui = nullptr;

// Recurses into submenus. The submenu test comes first, and of the rest an id of 0 means a
// separator; the id goes into the action's data, where TrackPopupMenu() finds it again.
void FillMenu(QMenu& qmenu, const CMenu& menu)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (const CMenu* sub = menu.GetSubMenu(i)) {
            FillMenu(*qmenu.addMenu(QString::fromStdString(menu.GetMenuString(i))), *sub);
        } else if (menu.GetMenuItemID(i) == 0) {
            qmenu.addSeparator();
        } else {
            QAction* action = qmenu.addAction(QString::fromStdString(menu.GetMenuString(i)));
            action->setData(QVariant::fromValue(menu.GetMenuItemID(i)));
            action->setEnabled(menu.IsMenuItemEnabled(i));
            // setChecked() has no effect on an action that is not checkable.
            if (menu.IsMenuItemChecked(i)) {
                action->setCheckable(true);
                action->setChecked(true);
            }
        }
    }
}

// What a dialog nobody sees says, on standard error: a message box's text, else the
// dialog's title and the texts of its labels, on one line.
void SayOnStandardError(const QDialog& dialog)
{
    QString text;
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog)) {
        text = box->text();
    } else {
        text = dialog.windowTitle();
        // Takes in labels nested at any depth; markup is reduced to plain text and labels without
        // text are skipped.
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            QString said = label->text();
            if (label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(said)))
                said = QTextDocumentFragment::fromHtml(said).toPlainText();
            said = said.simplified();
            if (!said.isEmpty())
                text += (text.isEmpty() ? "" : ": ") + said;
        }
    }
    // A message box's text has not been through simplified(), so its line breaks go here: "a\r\nb"
    // becomes "a b".
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.remove(QLatin1Char('\r'));
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

CBlockingUi& BlockingUi()
{
    return g_ui ? *g_ui : g_qtUi;
}

// Returns what was set before, null for the Qt one, so a caller can put it back. The object is not
// owned here and must outlive its use.
CBlockingUi* SetBlockingUi(CBlockingUi* ui)
{
    CBlockingUi* previous = g_ui;
    g_ui = ui;
    return previous;
}

UINT QtBlockingUi::TrackPopupMenu(const CMenu& menu, const QPoint& screenPoint, QWidget* owner)
{
    // Nobody to choose: dismissed, as Escape dismisses it.
    if (NoOneToAnswer())
        return 0;
    QMenu qmenu(owner);
    FillMenu(qmenu, menu);
    // exec() gives null when the menu is dismissed, which becomes id 0.
    const QAction* chosen = qmenu.exec(screenPoint);
    return chosen ? chosen->data().value<UINT>() : 0;
}

UINT QtBlockingUi::TrackMenu(QMenu& menu, const QPoint& screenPoint)
{
    if (NoOneToAnswer())
        return 0;
    // Items that are widgets of their own trigger their actions without exec seeing it.
    UINT id = 0;
    // The handler writes to a local variable and the menu outlives this call, so the connection
    // must be cut before returning.
    const QMetaObject::Connection heard =
        QObject::connect(&menu, &QMenu::triggered, [&id](QAction* action) { id = action->data().value<UINT>(); });
    if (const QAction* chosen = menu.exec(screenPoint))
        id = chosen->data().value<UINT>();
    QObject::disconnect(heard);
    return id;
}

int QtBlockingUi::DoModal(QDialog& dialog)
{
    // Disabling an owner disables the dialogs made over it (a container disables its
    // windows while a control's dialog runs); the dialog itself takes input.
    if (!dialog.isEnabled())
        dialog.setEnabled(true);
    // Nobody to answer: the dialog says what it would have shown and is cancelled, as
    // Escape cancels it, so that the call that opened it returns.
    if (NoOneToAnswer()) {
        SayOnStandardError(dialog);
        dialog.reject();
        return IDCANCEL;
    }
    const int code = dialog.exec();
    ModalWindowClosed();
    // Codes other than Accepted and Rejected pass through unchanged.
    return code == QDialog::Accepted ? IDOK : code == QDialog::Rejected ? IDCANCEL : code;
}

// Keeps the names and drops the patterns, as Qt reads the patterns from the parentheses within a
// name: "Text (*.txt)|*.txt|All (*.*)|*.*||" becomes "Text (*.txt);;All (*.*)". The loop ends at
// an empty name, which is what the closing "||" leaves, or where no '|' follows a pattern.
std::string QtBlockingUi::QtFilter(const std::string& filter)
{
    // Pairs of a name and its patterns, separated by '|', ended by "||".
    std::string out;
    size_t pos = 0;
    while (pos < filter.size()) {
        const size_t nameEnd = std::min(filter.find('|', pos), filter.size());
        if (nameEnd == pos)
            break;
        if (!out.empty())
            out += ";;";
        out += filter.substr(pos, nameEnd - pos);
        const size_t patternEnd = nameEnd < filter.size() ? filter.find('|', nameEnd + 1) : std::string::npos;
        if (patternEnd == std::string::npos)
            break;
        pos = patternEnd + 1;
    }
    return out;
}

bool QtBlockingUi::GetFileName(bool open, const std::string& filter, std::string& path, QWidget* parent)
{
    if (NoOneToAnswer())
        return false;
    const QString qfilter = QString::fromStdString(QtFilter(filter));
    const QString proposed = QString::fromStdString(InFileDialogFolder(path));
    const QString chosen = open ? QFileDialog::getOpenFileName(parent, {}, proposed, qfilter)
                                : QFileDialog::getSaveFileName(parent, {}, proposed, qfilter);
    ModalWindowClosed();
    if (chosen.isEmpty())
        return false;
    // path is written only now, so a cancelled dialog leaves the caller's value and the remembered
    // folder alone.
    path = chosen.toStdString();
    RememberFileFolder(path);
    return true;
}

bool QtBlockingUi::ChooseColor(COLORREF& color, QWidget* parent)
{
    if (NoOneToAnswer())
        return false;
    // A COLORREF holds red in its low byte: 0xFF8000 is red 0, green 128, blue 255.
    const QColor initial(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    const QColor chosen = QColorDialog::getColor(initial, parent);
    ModalWindowClosed();
    if (!chosen.isValid())
        return false;
    color = COLORREF(chosen.red()) | COLORREF(chosen.green()) << 8 | COLORREF(chosen.blue()) << 16;
    return true;
}

bool QtBlockingUi::PrintDialog(QPrinter& printer, QWidget* parent)
{
    if (NoOneToAnswer())
        return false;
    // The dialog works on the caller's printer itself, so confirmed settings are in it on return.
    QPrintDialog dialog(&printer, parent);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    ModalWindowClosed();
    return confirmed;
}

bool QtBlockingUi::PageSetupDialog(QPrinter& printer, QWidget* parent)
{
    if (NoOneToAnswer())
        return false;
    QPageSetupDialog dialog(&printer, parent);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    ModalWindowClosed();
    return confirmed;
}

// Takes over data in every case: it is deleted here when no drag starts, else the QDrag owns it.
// The caller must not touch it afterwards.
int QtBlockingUi::DoDragDrop(QMimeData* data, int allowedEffects, QWidget* source, HCURSOR dragCursor)
{
    // A drag needs a hand on the mouse.
    if (!source || NoOneToAnswer()) {
        delete data;
        return DROPEFFECT_NONE;
    }
    Qt::DropActions actions;
    if (allowedEffects & DROPEFFECT_COPY)
        actions |= Qt::CopyAction;
    if (allowedEffects & DROPEFFECT_MOVE)
        actions |= Qt::MoveAction;
    if (allowedEffects & DROPEFFECT_LINK)
        actions |= Qt::LinkAction;
    // Not deleted here: Qt disposes of the QDrag itself after the drag.
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    // Set for copying only; moves and links keep Qt's own cursors.
    if (dragCursor)
        drag->setDragCursor(ToQCursor(dragCursor).pixmap(), Qt::CopyAction);
    switch (drag->exec(actions)) {
    case Qt::CopyAction:
        return DROPEFFECT_COPY;
    case Qt::MoveAction:
        return DROPEFFECT_MOVE;
    case Qt::LinkAction:
        return DROPEFFECT_LINK;
    default:
        return DROPEFFECT_NONE;
    }
}
