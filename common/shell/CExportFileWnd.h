#pragma once
// The window of the image-export dialog: the save-file dialog with the panel of its
// "Options >>" button below its own controls. Another file type puts that type's
// extension on the name typed; an accepted name is written at once through the engine's
// dialog (CExportFileDialog), and when the write fails the reason is shown and the dialog
// stays open with the name, so the user can try another name, type or option.
#include <QFileDialog>
#include <string>

class CExportFileDialog;
class QLineEdit;
class QPushButton;

class CExportFileWnd : public QFileDialog
{
public:
    explicit CExportFileWnd(CExportFileDialog& dlg, QWidget* parent = nullptr);

    // The full path of the name typed so far; empty when none is.
    std::string CurrentPath() const;
    // The file-name box.
    QLineEdit* NameBox() const;
    // The panel below the dialog's controls and its button.
    QWidget* OptionsPanel() const { return m_pPanel; }
    QPushButton* OptionsButton() const;

    void accept() override;

private:
    void OnTypeChange(const QString& filter);
    void OnOptions();

    CExportFileDialog& m_dlg;
    QWidget* m_pPanel = nullptr;
};
