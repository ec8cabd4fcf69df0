/*
 * Turns a property sheet into a tabbed dialog, making the window that fits each page's type. Pages
 * are set up lazily, the first by the constructor and the others on their first visit. m_nCurrent
 * names the page the user is leaving, and that page can refuse through OnKillActive, whether the
 * user changes tab or presses OK. The tab index, m_pages and m_initialised run in step, so one
 * index serves all three.
 */
#include "CStyleSheetWnd.h"
#include "CAnnotationWnd.h"
#include "CBorderStyleWnd.h"
#include "CInteriorStyleWnd.h"
#include "CTextStyleWnd.h"

#include "common/model/CAnnotationPage.h"
#include "common/model/CBorderStylePage.h"
#include "common/model/CInteriorStylePage.h"
#include "common/model/CTextStylePage.h"
#include "common/model/StylePropertySheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The page's window by its template; null for a page of no known kind.
CStylePageWnd* MakePage(StylePage& page)
{
    // The first matching type wins, so a page class derived from another one listed here would
    // have to be tested before its base.
    if (auto* interior = dynamic_cast<CInteriorStylePage*>(&page))
        return new CInteriorStyleWnd(*interior);
    if (auto* border = dynamic_cast<CBorderStylePage*>(&page))
        return new CBorderStyleWnd(*border);
    if (auto* text = dynamic_cast<CTextStylePage*>(&page))
        return new CTextStyleWnd(*text);
    if (auto* annotation = dynamic_cast<CAnnotationPage*>(&page))
        return new CAnnotationWnd(*annotation);
    return nullptr;
}

} // namespace

CStyleSheetWnd::CStyleSheetWnd(StylePropertySheet& sheet, QWidget* parent)
    : QDialog(parent), m_pTabs(new QTabWidget(this))
{
    setWindowTitle(QString::fromStdString(sheet.GetTitle()));
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        CStylePageWnd* page = MakePage(*sheet.GetPage(i));
        // A skipped page enters neither the tabs nor the vectors, which keeps their indexes equal:
        // if the second of three pages is unknown, tabs 0 and 1 hold the first and the third.
        if (!page)
            continue;
        page->setFixedSize(page->size());
        m_pTabs->addTab(page, QString::fromStdString(page->Caption()));
        m_pages.push_back(page);
        m_initialised.push_back(false);
    }
    // Adding the first tab already makes it current, before the signal below is connected, so page
    // 0 has to be set up by hand.
    Initialise(0);
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanged(index); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CStyleSheetWnd::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CStyleSheetWnd::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(buttons);
    // The dialog stays at the size its layout asks for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CStyleSheetWnd::OnTabChanged(int index)
{
    // Setting the tab back below emits currentChanged again and re-enters this method, and the
    // flag ends that inner call. The index is -1 when there is no current tab.
    if (m_bSwitchingBack || index == m_nCurrent || index < 0)
        return;
    // The tab widget has already switched when the signal arrives, so a refusal has to put the old
    // tab back.
    if (m_nCurrent < GetPageCount() && !m_pages[m_nCurrent]->OnKillActive()) {
        m_bSwitchingBack = true;
        m_pTabs->setCurrentIndex(m_nCurrent);
        m_bSwitchingBack = false;
        return;
    }
    m_nCurrent = index;
    Initialise(index);
}

void CStyleSheetWnd::Initialise(int index)
{
    if (index < 0 || index >= GetPageCount() || m_initialised[static_cast<size_t>(index)])
        return;
    // Marked before the attempt, so a page whose set-up fails is not tried again on the next
    // visit.
    m_initialised[static_cast<size_t>(index)] = true;
    // A page that cannot set itself up stays empty and does nothing.
    if (!m_pages[static_cast<size_t>(index)]->OnInitDialog())
        m_pages[static_cast<size_t>(index)]->setEnabled(false);
}

void CStyleSheetWnd::accept()
{
    // With no pages m_nCurrent is 0 and so is the count, so nothing is asked and the dialog
    // closes.
    if (m_nCurrent < GetPageCount() && !m_pages[m_nCurrent]->OnKillActive())
        return;
    QDialog::accept();
}
