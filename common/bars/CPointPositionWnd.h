#pragma once
// The window of the "Point Position" dialog: the point's X and Y as whole numbers in the
// drawing's logical units. A field that holds no whole number (or one outside the
// 32-bit range) is refused with the standard prompt and the dialog stays open.
#include "platform/base/WinTypes.h"
#include <QDialog>

class CPointPositionDlg;

class CPointPositionWnd : public QDialog
{
public:
    explicit CPointPositionWnd(CPointPositionDlg& dlg, QWidget* parent = nullptr);

    void accept() override;

private:
    CPointPositionDlg& m_dlg;
};
