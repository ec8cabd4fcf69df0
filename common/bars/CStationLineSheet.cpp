/*
 * Shows four pages over one line copy as tabs of an OK/Cancel dialog. m_nCurrent is the index of
 * the page last entered, and both OnTabChanged and accept ask that page's OnKillActive before
 * going on. Cancel goes straight to QDialog and asks no page.
 */
#include "CStationLineSheet.h"
#include "CStationExportPage.h"
#include "CStationImportPage.h"
#include "CStationOptionsPage.h"
#include "CStationPointsPage.h"
#include <QDialogButtonBox>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

// Members are set up in the order of their declaration, so m_pPoints must stay declared before
// m_pImport, which is given that page.
CStationLineSheet::CStationLineSheet(kStationLn& copy, const kScale& scale, bool metric,
                                     const kEnvironment& environment, QWidget* parent)
    : QDialog(parent), m_pTabs(new QTabWidget(this)), m_pPoints(new CStationPointsPage(copy, scale, metric, environment)),
      m_pExport(new CStationExportPage(copy, scale, metric, environment)),
      m_pOptions(new CStationOptionsPage(copy, scale, metric, environment)),
      m_pImport(new CStationImportPage(copy, scale, m_pPoints, environment))
{
    setWindowTitle(QStringLiteral("Station Line"));
    // The order here is also the tab order, since OnTabChanged uses the tab index to look up the
    // page.
    m_pages = {m_pPoints, m_pExport, m_pOptions, m_pImport};
    for (CStationSheetPage* page : m_pages) {
        page->setFixedSize(page->size());
        m_pTabs->addTab(page, QString::fromStdString(page->Caption()));
    }
    // Connected after the tabs are added, so that adding them does not call OnTabChanged.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanged(index); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Enter belongs to the grid's editor, not to OK.
    for (QAbstractButton* button : buttons->buttons()) {
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &CStationLineSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CStationLineSheet::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(buttons);
}

void CStationLineSheet::OnTabChanged(int index)
{
    if (m_bSwitchingBack || index == m_nCurrent)
        return;
    // The tab has already changed when this runs. If page 0 refuses a move to tab 2, tab 0 is
    // selected again and m_nCurrent stays 0; the signal from that step back is ignored by the test
    // above.
    if (!m_pages[m_nCurrent]->OnKillActive()) {
        m_bSwitchingBack = true;
        m_pTabs->setCurrentIndex(m_nCurrent);
        m_bSwitchingBack = false;
        return;
    }
    m_nCurrent = index;
    m_pages[m_nCurrent]->OnSetActive();
}

void CStationLineSheet::accept()
{
    if (m_pages[m_nCurrent]->OnKillActive())
        QDialog::accept();
}

void CStationLineSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // At the right edge of the window it belongs to, centred on it vertically.
    if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect frame = owner->frameGeometry();
        // QRect::right() is the last pixel inside, hence the + 1: a window from 0 to 999 and a
        // sheet 400 wide give x = 600.
        move(frame.right() - frameGeometry().width() + 1, frame.center().y() - frameGeometry().height() / 2);
    }
}
