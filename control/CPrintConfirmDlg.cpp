/*
 * Puts the printer name and the page count into one question with OK and Cancel, and turns the
 * answer into a bool for the print call that waits on it.
 */
#include "CPrintConfirmDlg.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CBlockingUi.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QLabel>
#include <QVBoxLayout>

CPrintConfirmDlg::CPrintConfirmDlg(const std::string& printerName, int pages, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kTitle);
    setModal(true);
    const QString count = pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages);
    // The two-argument arg() fills both places in one pass, so a printer name that itself contains
    // "%1" is shown as it is.
    m_pQuestion = new QLabel(QStringLiteral("This page wants to print %1 on the printer \"%2\".\n\nPrint?")
                                 .arg(count, QString::fromStdString(printerName)),
                             this);
    m_pQuestion->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Enter alone does not print: the user chooses.
    buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Cancel)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pQuestion);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

bool CPrintConfirmDlg::Ask()
{
    // Anything but IDOK counts as a refusal, so a dialog dismissed in another way does not lead to
    // a print.
    return BlockingUi().DoModal(*this) == IDOK;
}
