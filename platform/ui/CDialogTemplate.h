#pragma once
// Builds dialogs and bars from the registered dialog templates. Every control lands at its
// rectangle converted from dialog units with fixed base units (those of the templates'
// 8-point dialog font at 96 dpi: 6 x 13 pixels), so a layout never depends on the fonts
// installed; the font itself is the template's. Controls are found by their ids, and a
// custom control takes the place, id and tab position of a template item.
#include "platform/base/WinTypes.h"
#include <QFont>
#include <QRect>

struct DialogResource;
class QWidget;

class CDialogTemplate
{
public:
    static constexpr int kBaseUnitX = 6;
    static constexpr int kBaseUnitY = 13;
    // The face the templates are laid out for where the system lacks theirs ("MS Sans
    // Serif" is no font here, and what the font system offers instead is far wider): the
    // one the set-up installs, whose 8-point texts fit the base units above.
    static constexpr const char* kShippedDialogFace = "Liberation Sans";
    // The font of a template: its face, else the shipped one, at its point size.
    static QFont TemplateFont(const DialogResource& dialog);

    // Pixels of a rectangle in dialog units.
    static QRect MapDialogRect(int x, int y, int cx, int cy);

    // Creates the template's controls on host (a QDialog also takes caption and size, and
    // its OK and Cancel buttons close it); false when no template has the id.
    static bool Create(UINT templateId, QWidget& host);
    static void Create(const DialogResource& dialog, QWidget& host);

    // The control of the id on host; null when there is none.
    static QWidget* GetDlgItem(const QWidget& host, UINT id);
    // Puts control in the place of the item of the id (geometry, id, tab position) and
    // deletes the item; false (control left alone) when host has no item of the id.
    static bool ReplaceItem(QWidget& host, UINT id, QWidget* control);
    // The id of the template a window was made from by Create; 0 for any other widget.
    static UINT GetTemplateId(const QWidget* host);
    // The id of a control made here; 0 for any other widget.
    static UINT GetDlgCtrlID(const QWidget* control);
    // The window style its template item gives a control made here (a custom control
    // that took an item's place keeps the item's); 0 for any other widget.
    static DWORD GetDlgItemStyle(const QWidget* control);
};
