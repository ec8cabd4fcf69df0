#pragma once
// Everything in the user interface that waits for the user: popup menus, modal dialogs,
// file, colour, print and page-setup dialogs, and drags. Windows call it through
// BlockingUi(); the program installs the Qt implementation, tests a scripted one that
// answers at once.
#include "platform/base/WinTypes.h"
#include "platform/services/Cursors.h"
#include <QPoint>
#include <string>

class CMenu;
class QDialog;
class QMenu;
class QMimeData;
class QPrinter;
class QWidget;

// Drop effects of a drag.
enum : int { DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2, DROPEFFECT_LINK = 4 };

class CBlockingUi
{
public:
    virtual ~CBlockingUi() = default;
    // Shows the menu at the screen point and returns the id chosen; 0 when dismissed.
    virtual UINT TrackPopupMenu(const CMenu& menu, const QPoint& screenPoint, QWidget* owner) = 0;
    // The same for a menu a window built itself (owner-drawn items, each action carrying
    // its command id).
    virtual UINT TrackMenu(QMenu& menu, const QPoint& screenPoint) = 0;
    // Runs the dialog until it closes; IDOK or IDCANCEL (or the code it closed with).
    virtual int DoModal(QDialog& dialog) = 0;
    // An open or save-as file dialog with a filter "Name (*.x)|*.x|...||"; true with the
    // chosen path (path comes in as the proposed name; a bare name opens the dialog in
    // FileDialogFolder()).
    virtual bool GetFileName(bool open, const std::string& filter, std::string& path, QWidget* parent) = 0;
    // The colour dialog; true with the chosen colour (color comes in as the current one).
    virtual bool ChooseColor(COLORREF& color, QWidget* parent) = 0;
    // The print and page set-up dialogs on the printer; true when confirmed.
    virtual bool PrintDialog(QPrinter& printer, QWidget* parent) = 0;
    virtual bool PageSetupDialog(QPrinter& printer, QWidget* parent) = 0;
    // Drags the data (taken over) from the source, showing the cursor while a copy is
    // offered (the default cursors without one); the effect the drop gave.
    virtual int DoDragDrop(QMimeData* data, int allowedEffects, QWidget* source, HCURSOR dragCursor = nullptr) = 0;
};

// The implementation in use; without one installed, the Qt one.
CBlockingUi& BlockingUi();
// Installs an implementation (null restores the Qt one); returns the previous one.
CBlockingUi* SetBlockingUi(CBlockingUi* ui);
