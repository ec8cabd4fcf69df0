#pragma once
// The options sheet "Corvane Draw Options": six pages (Print, Export, Editor, Text,
// Streets, Templates) filled from the settings store when the sheet is made, written back
// through it on OK. Inside a control the print page is made but not shown, its keys
// neither read nor written, and the sheet opens on its first tab. The sheet makes no undo step itself: the edit window that runs it
// keeps a snapshot of the settings and hands it to the drawing after OK.
#include "CEditorPage.h"
#include "CExportPage.h"
#include "CPrintPage.h"
#include "CStreetsPage.h"
#include "CTemplatesPage.h"
#include "CTextPage.h"
#include <QDialog>
#include <string>
#include <vector>

class QAbstractButton;
class QTabWidget;
class kDrawing;
class kEnvironment;
class kIntContext;
class kSettings;

class CQvProperty : public QDialog
{
public:
    // caption: the product name, which heads the title; the environment the settings, the
    // messages and the kind of module; the drawing gives the text page its scale, the
    // context the template lists reloaded after saving (neither owned).
    CQvProperty(const std::string& caption, QWidget* parent, int firstPage, kEnvironment& environment,
                kIntContext* context, kDrawing* drawing);
    ~CQvProperty() override;

    // The environment the sheet was made for, and its settings.
    kEnvironment& Environment() const { return m_environment; }
    kSettings& Settings() const;
    // Every page's members from the settings; nothing is written.
    void LoadSettings();
    // Every page's members to the settings, whether or not the page was shown; then the
    // template folders are read again.
    void SaveSettings();

    // Runs the sheet through the blocking seam: IDOK or IDCANCEL.
    int DoModal();

    // OK: the page shown is left, then every page that has been shown writes.
    void accept() override;
    void reject() override;

    kDrawing* GetDrawing() const { return m_pDrawing; }
    kIntContext* GetContext() const { return m_pContext; }
    QTabWidget* Tabs() const { return m_pTabs; }
    // The pages in tab order.
    const std::vector<COptionsPage*>& Pages() const { return m_pages; }
    bool IsCancelButton(const QWidget* widget) const;
    // Opens the help topic of the page shown.
    QAbstractButton* HelpButton() const { return m_pHelp; }
    // Whether the sheet is on its way out (a control losing the focus then is not checked).
    bool IsClosing() const { return m_bClosing; }

    CPrintPage m_printPage;
    CEditorPage m_editorPage;
    CTextPage m_textPage;
    CStreetsPage m_streetsPage;
    CExportPage m_exportPage;
    CTemplatesPage m_templatesPage;

private:
    void OnTabChanged(int index);

    const bool m_bControl;
    kEnvironment& m_environment;
    kIntContext* m_pContext;
    kDrawing* m_pDrawing;
    QTabWidget* m_pTabs;
    QAbstractButton* m_pCancel = nullptr;
    QAbstractButton* m_pHelp = nullptr;
    std::vector<COptionsPage*> m_pages;
    int m_nCurrent = 0;
    bool m_bSwitchingBack = false;
    bool m_bClosing = false;
};
