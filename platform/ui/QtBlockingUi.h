#pragma once
// The blocking parts of the user interface over Qt's own menus, dialogs and drags.
#include "CBlockingUi.h"

class QtBlockingUi : public CBlockingUi
{
public:
    UINT TrackPopupMenu(const CMenu& menu, const QPoint& screenPoint, QWidget* owner) override;
    UINT TrackMenu(QMenu& menu, const QPoint& screenPoint) override;
    int DoModal(QDialog& dialog) override;
    bool GetFileName(bool open, const std::string& filter, std::string& path, QWidget* parent) override;
    bool ChooseColor(COLORREF& color, QWidget* parent) override;
    bool PrintDialog(QPrinter& printer, QWidget* parent) override;
    bool PageSetupDialog(QPrinter& printer, QWidget* parent) override;
    int DoDragDrop(QMimeData* data, int allowedEffects, QWidget* source, HCURSOR dragCursor = nullptr) override;

    // The filter "Name (*.x)|*.x|...||" in Qt's form "Name (*.x);;...".
    static std::string QtFilter(const std::string& filter);
};
