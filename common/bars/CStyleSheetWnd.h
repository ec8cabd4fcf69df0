#pragma once
// The window of the style sheet: the sheet's pages as tabs under its title, with OK and
// Cancel. A page sets itself up when it is first shown, so a page never shown changes
// nothing. A page is left only when it agrees (the line page takes its typed width
// first); OK leaves the page shown the same way. Everything the pages change is in the
// preview copy already, so Cancel only closes.
#include <QDialog>
#include <vector>

class CStylePageWnd;
class QTabWidget;
class StylePropertySheet;

class CStyleSheetWnd : public QDialog
{
public:
    explicit CStyleSheetWnd(StylePropertySheet& sheet, QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return m_pTabs; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CStylePageWnd* Page(int index) const { return m_pages.at(static_cast<size_t>(index)); }

    void accept() override;

private:
    void OnTabChanged(int index);
    void Initialise(int index);

    QTabWidget* m_pTabs;
    std::vector<CStylePageWnd*> m_pages;
    std::vector<bool> m_initialised;
    int m_nCurrent = 0;
    bool m_bSwitchingBack = false;
};
