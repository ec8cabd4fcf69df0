#pragma once
// The system's colour page, which controls name among their property pages for their stock
// colour properties: a list of the colour properties the object has (BackColor, ForeColor,
// BorderColor, FillColor), sixteen standard colours to pick from, the system colours by
// name, a custom colour through the colour dialog and a sample of the colour chosen. Apply
// writes each property whose colour was changed; nothing is written before.
#include "CPropertyPageBase.h"
#include "platform/base/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QWidget;

class CStockColorPage : public CPropertyPageBase
{
public:
    static constexpr const char* kClsid = "{0BE35201-8F91-11CE-9DE3-00AA004BB851}";

    CStockColorPage();
    ~CStockColorPage() override;

    HRESULT CreatePageWindow(QWidget* parent, QWidget** window) override;
    HRESULT GetCaption(std::string* caption) override;
    HRESULT Apply() override;

    // The standard colours of the grid, in order, and their names.
    struct NamedColor
    {
        const char* name;
        COLORREF color;
    };
    static const std::vector<NamedColor>& StandardColors();
    // The system colours by index (0 to 24).
    static const std::vector<std::string>& SystemColorNames();

    QWidget* GetPageWindow() const { return m_window.get(); }
    // The colour the page holds for the property shown.
    OLE_COLOR GetShownColor() const;

private:
    struct Property
    {
        std::string name;
        DISPID id;
        OLE_COLOR color;
        bool changed;
    };

    void ShowProperty(int index);
    void Choose(OLE_COLOR color);

    std::vector<Property> m_properties;
    int m_current = -1;
    std::unique_ptr<QWidget> m_window;
    QComboBox* m_pNames = nullptr;
    QComboBox* m_pSystem = nullptr;
    QButtonGroup* m_pGrid = nullptr;
    QLabel* m_pSample = nullptr;
    bool m_showing = false;
};

// A page the system provides itself for the class (the colour page); null for others.
IPropertyPage* CreateStockPropertyPage(const CLSID& clsid);
