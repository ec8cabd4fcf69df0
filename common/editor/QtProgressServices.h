#pragma once
// The progress dialog's window: dialog template 166 with its bar, percent text and Cancel
// button, over an owner that stays disabled while it is up. The window is modal to the
// whole program while it lives, so the events pumped on each update reach the dialog but
// no click or key reaches another window of the program before the long step ends (it
// could otherwise start a second step half-way through the first).
#include "common/application/kProgressServices.h"
#include <QPointer>
#include <map>
#include <memory>

class kEnvironment;

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

class QtProgressServices : public kProgressServices
{
public:
    QtProgressServices();
    ~QtProgressServices() override;

    bool CreateWindow(CProgressDlg& dlg, CWnd* parent) override;
    void PumpMessages(CProgressDlg& dlg) override;
    void Refresh(CProgressDlg& dlg) override;
    void DestroyWindow(CProgressDlg& dlg) override;

    // The dialog's window; null when it has none.
    QDialog* Window(const CProgressDlg& dlg) const;
    // How often its percent text was written (a position that shows the same text again
    // writes nothing).
    int PercentWrites(const CProgressDlg& dlg) const;

private:
    class ProgressWindow;
    struct Open
    {
        std::unique_ptr<QDialog> window;
        QProgressBar* bar = nullptr;
        QLabel* percent = nullptr;
        QWidget* cancel = nullptr;
        QPointer<QWidget> owner;
        bool ownerDisabled = false;
        int percentWrites = 0;
    };
    std::map<const CProgressDlg*, Open> m_open;
};

// Gives the environment the window-side services of the editor's windows (the progress
// dialog, the print dialogs); run by the program at start-up.
void InstallEditorServices(kEnvironment& environment);
