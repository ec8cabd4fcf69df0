#pragma once
// A property page: a dialog template whose fields are bound to the properties of the
// objects it edits by name. When its window opens each field reads its property from the
// first object; Apply reads the fields back (a whole number within a short's range, a
// number, a check box, a text; a wrong entry is reported with the standard prompt and the
// page stays) and writes them to every object. A class of a module, made by activation.
#include "CPropertyPageBase.h"
#include "platform/base/WinTypes.h"
#include "platform/com/CComVariant.h"

#include <memory>
#include <string>
#include <vector>

class CComModule;
class QWidget;

class COlePropertyPage : public CPropertyPageBase
{
public:
    enum class FieldKind { Short, Float, Bool, Text };

    COlePropertyPage(CComModule& module, UINT templateId, std::string caption);
    virtual ~COlePropertyPage();

    // Binds the template's control of the id to the objects' property of the name.
    void BindProperty(UINT controlId, const std::string& property, FieldKind kind);

    HRESULT CreatePageWindow(QWidget* parent, QWidget** window) override;
    HRESULT GetCaption(std::string* caption) override;
    HRESULT Apply() override;

    QWidget* GetPageWindow() const { return m_window.get(); }

private:
    struct Binding
    {
        UINT controlId;
        std::string property;
        FieldKind kind;
    };

    void Exchange(bool save, std::vector<CComVariant>& values);
    bool ReadProperty(const std::string& property, VARTYPE type, CComVariant& value) const;
    bool WriteProperty(IDispatch* object, const std::string& property, const VARIANT& value) const;

    CComModule& m_module;
    UINT m_templateId;
    std::string m_caption;
    std::vector<Binding> m_bindings;
    std::unique_ptr<QWidget> m_window;
};
