#pragma once
// The frame that shows an object's property pages, one tab each: OK applies every page
// and closes (a page that does not read keeps the frame open), Apply applies without
// closing, Cancel closes without applying. Pages are made by their class identifiers (the
// system's colour page by the frame itself); one that cannot be made is left out.
#include "OleInterfaces.h"
#include "platform/com/CComPtr.h"

#include <QDialog>
#include <string>
#include <vector>

class QTabWidget;

class COlePropertyFrame : public QDialog
{
public:
    COlePropertyFrame(QWidget* parent, const std::string& caption, IDispatch* object, const std::vector<CLSID>& pages);
    ~COlePropertyFrame() override;

    // Adds a page made elsewhere (the frame takes a reference); false when it has no window.
    bool AddPage(IPropertyPage* page, IDispatch* object);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    QWidget* GetPageWindow(int index) const;
    // Applies every page; false when one of them kept its entries (the frame stays open).
    bool ApplyAll();
    // Runs the frame modally (through the blocking user interface); IDOK or IDCANCEL.
    int Run();

    void accept() override;

private:
    std::vector<CComPtr<IPropertyPage>> m_pages;
    std::vector<QWidget*> m_windows;
    QTabWidget* m_tabs;
};

// Shows the property frame of the object's pages modally; IDOK or IDCANCEL.
int OleCreatePropertyFrame(QWidget* parent, const std::string& caption, IDispatch* object,
                           const std::vector<CLSID>& pages);
