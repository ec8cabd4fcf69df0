/*
 * Shows the window of a long step's progress dialog and keeps it in line with its CProgressDlg.
 * CreateWindow builds the window and files it in m_open under the dialog's address; Refresh copies
 * range, position, percent text and the visibility of Cancel into it; DestroyWindow removes the
 * entry and with it the window. One flag travels the other way: Cancel sets m_bCancelled, which a
 * click can do while PumpMessages lets events through.
 */
#include "QtProgressServices.h"
#include "QtPrintDialogServices.h"

#include "common/application/CProgressDlg.h"
#include "common/application/kEnvironment.h"
#include "platform/services/MessageSink.h"
#include "platform/services/StringTable.h"
#include "platform/ui/CDialogTemplate.h"
#include "platform/ui/CWndHandle.h"
#include "platform/ui/ModalWindowClosed.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

// Cancel (the button or Escape) only raises the dialog's flag; the dialog stays up until
// its caller ends the work.
class QtProgressServices::ProgressWindow : public QDialog
{
public:
    explicit ProgressWindow(CProgressDlg& dlg) : m_dlg(dlg) {}
    void reject() override { m_dlg.m_bCancelled = TRUE; }

private:
    // Held by reference, so the CProgressDlg must outlive its window.
    CProgressDlg& m_dlg;
};

QtProgressServices::QtProgressServices() = default;

// Windows still open here go with the map, so the owners they disabled are enabled first;
// otherwise these would take no more input.
QtProgressServices::~QtProgressServices()
{
    for (auto& [dlg, open] : m_open) {
        if (open.ownerDisabled && open.owner)
            open.owner->setEnabled(true);
    }
}

bool QtProgressServices::CreateWindow(CProgressDlg& dlg, CWnd* parent)
{
    Open open;
    QWidget* parentWidget = ToWidget(parent);
    open.owner = parentWidget ? parentWidget->window() : nullptr;
    // Only an owner found enabled is disabled and noted. A second dialog over the same owner finds
    // it disabled already and leaves it so when it closes.
    if (open.owner && open.owner->isEnabled()) {
        open.owner->setEnabled(false);
        open.ownerDisabled = true;
    }
    auto window = std::make_unique<ProgressWindow>(dlg);
    if (!CDialogTemplate::Create(CProgressDlg::IDD, *window)) {
        // No entry is filed on failure, so DestroyWindow would find nothing to undo; the owner is
        // enabled here.
        if (open.ownerDisabled && open.owner)
            open.owner->setEnabled(true);
        return false;
    }
    auto* bar = new QProgressBar;
    bar->setTextVisible(false);
    CDialogTemplate::ReplaceItem(*window, CProgressDlg::IDC_PROGRESS, bar);
    // The bar, label and button are plain pointers to items inside the window and are valid only
    // as long as it lives.
    open.bar = bar;
    open.percent = qobject_cast<QLabel*>(CDialogTemplate::GetDlgItem(*window, CProgressDlg::IDC_PERCENT));
    open.cancel = CDialogTemplate::GetDlgItem(*window, IDCANCEL);
    window->setWindowTitle(QString::fromStdString(LoadString(dlg.m_nCaptionId)));
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    open.window = std::move(window);
    m_open[&dlg] = std::move(open);
    return true;
}

void QtProgressServices::PumpMessages(CProgressDlg&)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtProgressServices::Refresh(CProgressDlg& dlg)
{
    const auto it = m_open.find(&dlg);
    if (it == m_open.end())
        return;
    Open& open = it->second;
    if (open.bar) {
        // The bounds may come reversed: lower 100 and upper 0 give the range 0 to 100. A position
        // of 130 is then held to 100, because setValue ignores values outside the range.
        open.bar->setRange(std::min(dlg.m_nLower, dlg.m_nUpper), std::max(dlg.m_nLower, dlg.m_nUpper));
        open.bar->setValue(std::clamp(dlg.m_nPos, open.bar->minimum(), open.bar->maximum()));
    }
    const QString text = QString::fromStdString(dlg.PercentText());
    if (open.percent && open.percent->text() != text) {
        open.percent->setText(text);
        ++open.percentWrites;
    }
    if (open.cancel)
        open.cancel->setVisible(dlg.m_bCancelVisible);
}

void QtProgressServices::DestroyWindow(CProgressDlg& dlg)
{
    const auto it = m_open.find(&dlg);
    if (it == m_open.end())
        return;
    // The owner is a QPointer and turns null if it was deleted while the dialog was up.
    if (it->second.ownerDisabled && it->second.owner)
        it->second.owner->setEnabled(true);
    m_open.erase(it);
    // A short step closes the window before the window manager has shown it, with the
    // focus of the window beneath passed on to it.
    ModalWindowClosed();
}

QDialog* QtProgressServices::Window(const CProgressDlg& dlg) const
{
    const auto it = m_open.find(&dlg);
    return it == m_open.end() ? nullptr : it->second.window.get();
}

int QtProgressServices::PercentWrites(const CProgressDlg& dlg) const
{
    const auto it = m_open.find(&dlg);
    return it == m_open.end() ? 0 : it->second.percentWrites;
}

void InstallEditorServices(kEnvironment& environment)
{
    // Keep takes each object over by unique_ptr; the setters receive the address of the kept one.
    environment.SetProgress(&environment.Keep(std::make_unique<QtProgressServices>()));
    environment.SetPrintDialogs(&environment.Keep(std::make_unique<QtPrintDialogServices>()));
}
