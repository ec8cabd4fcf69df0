#include "COlePropertyPage.h"

#include "platform/com/CComModule.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"

#include <QWidget>
#include <cmath>
#include <limits>

namespace {

VARTYPE TypeOf(COlePropertyPage::FieldKind kind)
{
    switch (kind) {
    case COlePropertyPage::FieldKind::Short: return VT_I2;
    case COlePropertyPage::FieldKind::Float: return VT_R4;
    case COlePropertyPage::FieldKind::Bool: return VT_BOOL;
    case COlePropertyPage::FieldKind::Text: return VT_BSTR;
    }
    return VT_BSTR;
}

DISPID IdOf(IDispatch* object, const std::string& name)
{
    BSTR text = BstrFromUtf8(name);
    const OLECHAR* names[] = {text ? text : u""};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id)))
        id = DISPID_UNKNOWN;
    SysFreeString(text);
    return id;
}

} // namespace

COlePropertyPage::COlePropertyPage(CComModule& module, UINT templateId, std::string caption)
    : m_module(module), m_templateId(templateId), m_caption(std::move(caption))
{
    m_module.Lock();
}

COlePropertyPage::~COlePropertyPage()
{
    m_window.reset();
    SetObjects(0, nullptr);
    m_module.Unlock();
}

void COlePropertyPage::BindProperty(UINT controlId, const std::string& property, FieldKind kind)
{
    m_bindings.push_back({controlId, property, kind});
}

HRESULT COlePropertyPage::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IPropertyPage) {
        *object = static_cast<IPropertyPage*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG COlePropertyPage::AddRef() { return ++m_references; }

ULONG COlePropertyPage::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT COlePropertyPage::SetObjects(std::uint32_t count, IDispatch* const* objects)
{
    for (IDispatch* object : m_objects)
        object->Release();
    m_objects.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (objects[i]) {
            objects[i]->AddRef();
            m_objects.push_back(objects[i]);
        }
    }
    return S_OK;
}

bool COlePropertyPage::ReadProperty(const std::string& property, VARTYPE type, VARIANT& value) const
{
    if (m_objects.empty())
        return false;
    IDispatch* object = m_objects.front();
    const DISPID id = IdOf(object, property);
    if (id == DISPID_UNKNOWN)
        return false;
    DISPPARAMS none;
    VARIANT result;
    EXCEPINFO exception;
    const HRESULT hr = object->Invoke(id, GUID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, &exception, nullptr);
    ClearExcepInfo(&exception);
    if (FAILED(hr) || FAILED(VariantChangeType(&value, &result, 0, type))) {
        VariantClear(&result);
        return false;
    }
    VariantClear(&result);
    return true;
}

bool COlePropertyPage::WriteProperty(IDispatch* object, const std::string& property, const VARIANT& value) const
{
    const DISPID id = IdOf(object, property);
    if (id == DISPID_UNKNOWN)
        return false;
    VARIANT copy;
    VariantCopy(&copy, &value);
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&copy, &named, 1, 1};
    EXCEPINFO exception;
    const HRESULT hr = object->Invoke(id, GUID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, &exception, nullptr);
    ClearExcepInfo(&exception);
    VariantClear(&copy);
    return SUCCEEDED(hr);
}

void COlePropertyPage::Exchange(bool save, std::vector<VARIANT>& values)
{
    CDataExchange exchange(*m_window, save);
    values.resize(m_bindings.size());
    for (std::size_t i = 0; i < m_bindings.size() && !exchange.Failed(); ++i) {
        const Binding& binding = m_bindings[i];
        VARIANT& value = values[i];
        switch (binding.kind) {
        case FieldKind::Short: {
            int number = value.vt == VT_I2 ? value.iVal : 0;
            exchange.Text(binding.controlId, number);
            exchange.MinMaxInt(binding.controlId, number, std::numeric_limits<std::int16_t>::min(),
                            std::numeric_limits<std::int16_t>::max());
            if (save && !exchange.Failed())
                value = VariantFromI2(static_cast<std::int16_t>(number));
            break;
        }
        case FieldKind::Float: {
            double number = value.vt == VT_R4 ? double(value.fltVal) : 0.0;
            exchange.Text(binding.controlId, number);
            if (save && !exchange.Failed())
                value = VariantFromR4(static_cast<float>(number));
            break;
        }
        case FieldKind::Bool: {
            int checked = value.vt == VT_BOOL && value.boolVal ? 1 : 0;
            exchange.Check(binding.controlId, checked);
            if (save)
                value = VariantFromBool(checked == 1);
            break;
        }
        case FieldKind::Text: {
            std::string text = value.vt == VT_BSTR ? Utf8FromBstr(value.bstrVal) : std::string();
            exchange.Text(binding.controlId, text);
            if (save) {
                VariantClear(&value);
                value = VariantFromString(text);
            }
            break;
        }
        }
    }
    if (exchange.Failed()) {
        for (VARIANT& value : values)
            VariantClear(&value);
        values.clear();
    }
}

HRESULT COlePropertyPage::CreatePageWindow(QWidget* parent, QWidget** window)
{
    if (!window)
        return E_POINTER;
    m_window = std::make_unique<QWidget>(parent);
    if (!CDialogTemplate::Create(m_templateId, *m_window)) {
        m_window.reset();
        *window = nullptr;
        return E_FAIL;
    }
    // Each field shows its property as the first object has it.
    std::vector<VARIANT> values(m_bindings.size());
    for (std::size_t i = 0; i < m_bindings.size(); ++i)
        ReadProperty(m_bindings[i].property, TypeOf(m_bindings[i].kind), values[i]);
    Exchange(false, values);
    for (VARIANT& value : values)
        VariantClear(&value);
    *window = m_window.get();
    return S_OK;
}

HRESULT COlePropertyPage::GetCaption(std::string* caption)
{
    if (!caption)
        return E_POINTER;
    *caption = m_caption;
    return S_OK;
}

HRESULT COlePropertyPage::Apply()
{
    if (!m_window)
        return E_UNEXPECTED;
    std::vector<VARIANT> values;
    Exchange(true, values);
    if (values.empty() && !m_bindings.empty())
        return S_FALSE;
    HRESULT hr = S_OK;
    for (IDispatch* object : m_objects) {
        for (std::size_t i = 0; i < m_bindings.size(); ++i) {
            if (!WriteProperty(object, m_bindings[i].property, values[i]))
                hr = E_FAIL;
        }
    }
    for (VARIANT& value : values)
        VariantClear(&value);
    return hr;
}
