/*
 * Implements a property page whose dialog fields are bound to named properties of the objects it
 * is shown for. BindProperty records the fields, CreatePageWindow builds the window and fills them
 * from the first object, and Apply reads them back and writes them to every object. Both
 * directions go through Exchange, with a list of variants that runs parallel to m_bindings.
 * Bindings must therefore be made before the window is created if their fields are to show values.
 */
#include "COlePropertyPage.h"

#include "DispatchProperties.h"
#include "platform/com/CComModule.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>
#include <cmath>
#include <limits>

namespace {

// Exchange tests for these same types: a value of another type would show as zero, unticked or
// empty, so the two must change together.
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

// Breaks the text between words so that each line fits beside the box's indicator.
void WrapCheckBoxText(QCheckBox& box)
{
    // What the size hint needs beyond the text is the indicator and its spacing. With a box 100
    // wide, a hint of 150 and text of 130, that is 20, which leaves 80 for each line.
    const int room = box.width() - (box.sizeHint().width() - box.fontMetrics().horizontalAdvance(box.text()));
    if (box.sizeHint().width() <= box.width() || room <= 0)
        return;
    QString wrapped, line;
    for (const QString& word : box.text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // A single word wider than the room still gets a line of its own, because an empty line is
        // never broken off.
        if (!line.isEmpty() && box.fontMetrics().horizontalAdvance(longer) > room) {
            wrapped += line + QLatin1Char('\n');
            line = word;
        } else {
            line = longer;
        }
    }
    box.setText(wrapped + line);
}

} // namespace

COlePropertyPage::COlePropertyPage(CComModule& module, UINT templateId, std::string caption)
    : m_module(module), m_templateId(templateId), m_caption(std::move(caption))
{
    m_module.Lock();
}

// The module lock is given back last, so the module is held for as long as the page has a window
// or objects.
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

bool COlePropertyPage::ReadProperty(const std::string& property, VARTYPE type, CComVariant& value) const
{
    if (Objects().empty())
        return false;
    IDispatch* object = Objects().front();
    return GetDispatchProperty(object, DispatchIdOfName(object, property), type, *value.Receive());
}

bool COlePropertyPage::WriteProperty(IDispatch* object, const std::string& property, const VARIANT& value) const
{
    // The name is looked up anew for each object, since two objects may number the same property
    // differently.
    return PutDispatchProperty(object, DispatchIdOfName(object, property), value);
}

// With save false the values go into the controls, with save true the controls are read into
// values. The first field to fail ends the loop, and the list then comes back empty.
void COlePropertyPage::Exchange(bool save, std::vector<CComVariant>& values)
{
    CDataExchange exchange(*m_window, save);
    values.resize(m_bindings.size());
    for (std::size_t i = 0; i < m_bindings.size() && !exchange.Failed(); ++i) {
        const Binding& binding = m_bindings[i];
        const VARIANT& value = values[i].Get();
        switch (binding.kind) {
        case FieldKind::Short: {
            int number = value.vt == VT_I2 ? value.iVal : 0;
            exchange.Text(binding.controlId, number);
            // The range is that of a 16-bit integer, -32768 to 32767; the narrowing cast below is
            // reached only when the exchange has not failed.
            exchange.MinMaxInt(binding.controlId, number, std::numeric_limits<std::int16_t>::min(),
                            std::numeric_limits<std::int16_t>::max());
            if (save && !exchange.Failed())
                values[i] = CComVariant(VariantFromI2(static_cast<std::int16_t>(number)));
            break;
        }
        case FieldKind::Float: {
            double number = value.vt == VT_R4 ? double(value.fltVal) : 0.0;
            exchange.Text(binding.controlId, number);
            if (save && !exchange.Failed())
                values[i] = CComVariant(VariantFromR4(static_cast<float>(number)));
            break;
        }
        case FieldKind::Bool: {
            int checked = value.vt == VT_BOOL && value.boolVal ? 1 : 0;
            exchange.Check(binding.controlId, checked);
            // Only 1 counts as true, so a box in any other state saves as false.
            if (save)
                values[i] = CComVariant(VariantFromBool(checked == 1));
            break;
        }
        case FieldKind::Text: {
            std::string text = value.vt == VT_BSTR ? Utf8FromBstr(value.bstrVal) : std::string();
            exchange.Text(binding.controlId, text);
            if (save)
                values[i] = CComVariant(VariantFromString(text));
            break;
        }
        }
    }
    if (exchange.Failed())
        values.clear();
}

HRESULT COlePropertyPage::CreatePageWindow(QWidget* parent, QWidget** window)
{
    if (!window)
        return E_POINTER;
    // The widget has a Qt parent and an owning pointer here at once. A parent that goes first must
    // detach it, as COlePropertyFrame does, or it would be deleted twice.
    m_window = std::make_unique<QWidget>(parent);
    if (!CDialogTemplate::Create(m_templateId, *m_window)) {
        m_window.reset();
        *window = nullptr;
        return E_FAIL;
    }
    // The notes wrap in their boxes, and so do check boxes' texts too long for one line.
    for (QLabel* label : m_window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        label->setWordWrap(true);
    for (QCheckBox* box : m_window->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly))
        WrapCheckBoxText(*box);
    // Each field shows its property as the first object has it.
    std::vector<CComVariant> values(m_bindings.size());
    // A property that cannot be read is not an error: its field shows the default of its kind.
    for (std::size_t i = 0; i < m_bindings.size(); ++i)
        ReadProperty(m_bindings[i].property, TypeOf(m_bindings[i].kind), values[i]);
    Exchange(false, values);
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

// All fields are read before anything is written, so one bad entry leaves every object untouched
// and gives S_FALSE. Fields the user did not change are written too.
HRESULT COlePropertyPage::Apply()
{
    if (!m_window)
        return E_UNEXPECTED;
    std::vector<CComVariant> values;
    Exchange(true, values);
    // An empty list alone does not mean failure, since a page without bindings has one as well.
    if (values.empty() && !m_bindings.empty())
        return S_FALSE;
    HRESULT hr = S_OK;
    for (IDispatch* object : Objects()) {
        for (std::size_t i = 0; i < m_bindings.size(); ++i) {
            // A failed write is remembered but does not stop the rest: two objects and three
            // bindings always make six attempts.
            if (!WriteProperty(object, m_bindings[i].property, values[i].Get()))
                hr = E_FAIL;
        }
    }
    return hr;
}
