/*
 * Wraps a Qt file dialog around an export dialog object that holds the settings and does the
 * writing. The constructor copies title, filters, folder and name from m_ofn into the widgets;
 * later a change of type goes back into m_ofn and may rename the typed file. Accepting completes
 * the name, asks about overwriting, writes, and closes only on success.
 */
#include "CExportFileWnd.h"
#include "common/application/kEnvironment.h"
#include "common/model/CExportFileDialog.h"
#include "platform/base/CFile.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDialogTemplate.h"
#include "platform/ui/FileDialogFolder.h"
#include "platform/ui/QtBlockingUi.h"
#include "platform/ui/WaitCursor.h"
#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

CExportFileWnd::CExportFileWnd(CExportFileDialog& dlg, QWidget* parent) : QFileDialog(parent), m_dlg(dlg)
{
    // Our own dialog, so that the options panel can sit inside it.
    setOption(QFileDialog::DontUseNativeDialog);
    // The overwrite question is asked of the name that is written, extension included.
    setOption(QFileDialog::DontConfirmOverwrite);
    setAcceptMode(m_dlg.m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowTitle(QString::fromStdString(m_dlg.m_ofn.lpstrTitle));
    const QStringList filters =
        QString::fromStdString(QtBlockingUi::QtFilter(m_dlg.m_ofn.lpstrFilter)).split(";;", Qt::SkipEmptyParts);
    setNameFilters(filters);
    // The filter index counts from 1. With three filters an index of 5 becomes 1; with no filters
    // it becomes 0 and nothing is selected.
    if (m_dlg.m_ofn.nFilterIndex < 1 || m_dlg.m_ofn.nFilterIndex > static_cast<DWORD>(filters.size()))
        m_dlg.m_ofn.nFilterIndex = filters.isEmpty() ? 0 : 1;
    if (m_dlg.m_ofn.nFilterIndex)
        selectNameFilter(filters[static_cast<int>(m_dlg.m_ofn.nFilterIndex) - 1]);
    const std::string folder = m_dlg.m_ofn.lpstrInitialDir.empty() ? FileDialogFolder()
                                                                   : CFile::NativePath(m_dlg.m_ofn.lpstrInitialDir);
    setDirectory(QString::fromStdString(folder));
    if (!m_dlg.m_ofn.lpstrFile.empty())
        selectFile(QString::fromStdString(m_dlg.m_ofn.lpstrFile));

    m_pPanel = new QWidget(this);
    CDialogTemplate::Create(CExportFileDialog::IDD, *m_pPanel);
    m_pPanel->setMinimumSize(m_pPanel->size());
    // Qt's own dialog lays itself out in a grid; the panel takes a new row below the last one,
    // across all columns.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_pPanel, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeft | Qt::AlignTop);
    if (QPushButton* options = OptionsButton())
        connect(options, &QPushButton::clicked, this, [this] { OnOptions(); });
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) { OnTypeChange(filter); });
}

QLineEdit* CExportFileWnd::NameBox() const
{
    // Found by the object name Qt gives the box in its own dialog. Callers allow for null.
    return findChild<QLineEdit*>("fileNameEdit");
}

QPushButton* CExportFileWnd::OptionsButton() const
{
    return qobject_cast<QPushButton*>(CDialogTemplate::GetDlgItem(*m_pPanel, CExportFileDialog::IDC_OPTIONS));
}

std::string CExportFileWnd::CurrentPath() const
{
    const QLineEdit* box = NameBox();
    const QString typed = box ? box->text().trimmed() : QString();
    if (typed.isEmpty())
        return {};
    // A bare name is joined to the folder shown, while a full path typed by the user stands as it
    // is.
    return QFileInfo(directory(), typed).absoluteFilePath().toStdString();
}

void CExportFileWnd::OnTypeChange(const QString& filter)
{
    // indexOf counts from 0 and gives -1 for an unknown filter, so adding 1 yields the 1-based
    // index, or 0 for none.
    m_dlg.m_ofn.nFilterIndex = static_cast<DWORD>(nameFilters().indexOf(filter) + 1);
    const std::string name = m_dlg.OnTypeChange(CurrentPath());
    if (!name.empty() && NameBox())
        NameBox()->setText(QString::fromStdString(name));
}

void CExportFileWnd::OnOptions()
{
    m_dlg.OnOptions();
}

void CExportFileWnd::accept()
{
    const std::string typed = CurrentPath();
    // A folder typed or chosen is opened, as the dialog always does.
    if (typed.empty() || QFileInfo(QString::fromStdString(typed)).isDir()) {
        QFileDialog::accept();
        return;
    }
    // The completed path, not the typed one, is used from here on, so the question names the very
    // file that would be replaced.
    const std::string path = m_dlg.CompletePath(typed);
    const QFileInfo target(QString::fromStdString(path));
    if ((m_dlg.m_ofn.Flags & CExportFileDialog::OFN_OVERWRITEPROMPT) && target.exists() &&
        m_dlg.Environment().MessageBox(target.fileName().toStdString() + " already exists.\nDo you want to replace it?",
                                       MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    int keepOpen = 1;
    {
        // The inner block ends the wait cursor as soon as the write returns, before the dialog
        // closes or waits for another try.
        WaitCursor wait;
        keepOpen = m_dlg.OnFileNameOK(path);
    }
    if (keepOpen)
        return;
    // Reached only after a successful write, so a failed or declined export does not change the
    // remembered folder.
    RememberFileFolder(path);
    // Calls QDialog directly to skip QFileDialog's own handling of the typed name, which may
    // differ from the path written.
    QDialog::accept();
}
