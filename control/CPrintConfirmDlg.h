#pragma once
// What a web page's print call shows the user before anything reaches the printer: the
// printer and the number of pages, with OK to print and Cancel to refuse. A page's script
// prints nothing the user has not agreed to.
#include <QDialog>
#include <string>

class QLabel;

class CPrintConfirmDlg : public QDialog
{
public:
    static constexpr const char* kTitle = "Print";

    CPrintConfirmDlg(const std::string& printerName, int pages, QWidget* parent = nullptr);

    // Runs the dialog through the blocking seam; true when the user chose OK.
    bool Ask();

private:
    QLabel* m_pQuestion = nullptr;
};
