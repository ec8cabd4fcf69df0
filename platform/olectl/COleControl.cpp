/*
 * Implements the common part of a control: interface lookup, drawing, window, persistence, stock
 * colour and events. Loading, saving and resetting all run through the virtual DoPropExchange,
 * with the exchange's mode deciding the direction, so one list of properties serves each form.
 * Changes set the modified flag and call InvalidateControl, which repaints the control's own
 * window or, without one, notifies the site. Modal dialogs are bracketed by PreModalDialog and
 * PostModalDialog, which must be paired.
 */
#include "COleControl.h"

#include "CControlWindow.h"
#include "COlePropertyFrame.h"
#include "platform/com/ComBoundary.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/SystemMetrics.h"

#include <dlfcn.h>

namespace {

// A module with controls carries Qt code, and Qt keeps texts that live in the module's
// constant data in its process-wide caches (fonts, for one): were the module unmapped,
// those would dangle. So such a module stays mapped once loaded; its lock count still
// says when activation may let it go.
struct StayMapped
{
    // The address of this object, which lies in the module's own data, leads dladdr to the
    // module's path. RTLD_NOLOAD makes dlopen find the copy already loaded, and RTLD_NODELETE
    // marks it to stay.
    StayMapped()
    {
        Dl_info info{};
        if (dladdr(this, &info) && info.dli_fname)
            dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
} g_stayMapped;

} // namespace

COleControl::COleControl(CComModule& module, DispatchTarget target, TypeAttributes dispatchType, std::string progId)
    : CDispatchObject(module, target, std::move(dispatchType), std::move(progId))
{
}

COleControl::~COleControl()
{
    // The window refers to this control, so it goes first, while the control's members are still
    // there.
    m_window.reset();
    m_site.Reset();
}

// Each cast selects the base the caller asked for, since the interface pointers of one control
// differ. Identifiers not listed here go to CDispatchObject.
HRESULT COleControl::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IOleControl)
        *object = static_cast<IOleControl*>(this);
    else if (iid == IID_IPersistStreamInit)
        *object = static_cast<IPersistStreamInit*>(this);
    else if (iid == IID_IPersistPropertyBag)
        *object = static_cast<IPersistPropertyBag*>(this);
    else
        return CDispatchObject::QueryInterface(iid, object);
    AddRef();
    return S_OK;
}

// The inherited interfaces each declare AddRef and Release; these overrides lead them to one
// shared count.
ULONG COleControl::AddRef() { return CDispatchObject::AddRef(); }

ULONG COleControl::Release() { return CDispatchObject::Release(); }

HRESULT COleControl::SetClientSite(IOleControlSite* site)
{
    m_site = CComPtr<IOleControlSite>(site);
    return S_OK;
}

HRESULT COleControl::CreateControlWindow(QWidget* parent, const RECT& rect, QWidget** window)
{
    if (!window)
        return E_POINTER;
    m_window = std::make_unique<CControlWindow>(*this, parent);
    // RECT holds edges and Qt wants a size: 10, 20, 110, 70 gives 100 by 50 at 10, 20.
    m_window->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    m_window->show();
    *window = m_window.get();
    return S_OK;
}

HRESULT COleControl::DestroyControlWindow()
{
    m_window.reset();
    return S_OK;
}

HRESULT COleControl::Draw(CDC* dc, const RECT& bounds)
{
    if (!dc)
        return E_POINTER;
    return GuardEntryPoint([&] {
        OnDraw(*dc, bounds);
        return S_OK;
    });
}

HRESULT COleControl::GetMiscStatus(std::uint32_t* status)
{
    if (!status)
        return E_POINTER;
    *status = GetControlMiscStatus();
    return S_OK;
}

HRESULT COleControl::GetExtent(SIZE* himetric)
{
    if (!himetric)
        return E_POINTER;
    *himetric = m_extent;
    return S_OK;
}

// Zero is accepted, negative sizes are not. The extent is a persistent property, so a change marks
// the control modified.
HRESULT COleControl::SetExtent(const SIZE& himetric)
{
    if (himetric.cx < 0 || himetric.cy < 0)
        return E_INVALIDARG;
    m_extent = himetric;
    SetModifiedFlag();
    return S_OK;
}

HRESULT COleControl::GetPropertyPages(std::vector<CLSID>* pages)
{
    if (!pages)
        return E_POINTER;
    *pages = GetPropPageIDs();
    return S_OK;
}

HRESULT COleControl::InitNew()
{
    return GuardEntryPoint([&] {
        OnResetState();
        SetModifiedFlag(false);
        return S_OK;
    });
}

// Loads all or nothing. The current properties are first saved to a bag, and a failed or throwing
// exchange is followed by loading that bag again. An exception is passed on to the GuardEntryPoint
// around the calling Load. The modified flag is cleared only after success.
HRESULT COleControl::LoadWith(CPropExchange& exchange)
{
    // What the control holds now, to put back when the data does not read whole.
    CPropertyBag before;
    CPropExchange save(CPropExchange::Mode::SaveBag, nullptr, &before);
    DoPropExchange(save);
    const auto restore = [&] {
        CPropExchange back(CPropExchange::Mode::LoadBag, nullptr, &before);
        DoPropExchange(back);
    };
    try {
        DoPropExchange(exchange);
    } catch (...) {
        restore();
        throw;
    }
    // A stream must also be used up to its last byte; left-over data counts as failure. A bag has
    // no such test, so extra entries in it do no harm.
    if (exchange.Failed() || (exchange.GetMode() == CPropExchange::Mode::LoadStream && !exchange.AtEnd())) {
        restore();
        return E_FAIL;
    }
    SetModifiedFlag(false);
    InvalidateControl();
    return S_OK;
}

HRESULT COleControl::Load(const std::vector<std::uint8_t>& stream)
{
    return GuardEntryPoint([&] {
        // The exchange takes a non-const pointer because the same class also saves, hence the copy
        // of the caller's data.
        std::vector<std::uint8_t> copy = stream;
        CPropExchange exchange(CPropExchange::Mode::LoadStream, &copy, nullptr);
        return LoadWith(exchange);
    });
}

HRESULT COleControl::Save(std::vector<std::uint8_t>* stream, bool clearDirty)
{
    if (!stream)
        return E_POINTER;
    return GuardEntryPoint([&] {
        // The stream is replaced whole; the bag form of Save does not clear its bag first.
        stream->clear();
        CPropExchange exchange(CPropExchange::Mode::SaveStream, stream, nullptr);
        DoPropExchange(exchange);
        if (clearDirty)
            SetModifiedFlag(false);
        return S_OK;
    });
}

// S_FALSE is a success code as well, so callers must compare with S_OK and not use SUCCEEDED.
HRESULT COleControl::IsDirty() { return m_modified ? S_OK : S_FALSE; }

HRESULT COleControl::Load(const CPropertyBag& bag)
{
    return GuardEntryPoint([&] {
        CPropertyBag copy = bag;
        CPropExchange exchange(CPropExchange::Mode::LoadBag, nullptr, &copy);
        return LoadWith(exchange);
    });
}

HRESULT COleControl::Save(CPropertyBag* bag, bool clearDirty)
{
    if (!bag)
        return E_POINTER;
    return GuardEntryPoint([&] {
        CPropExchange exchange(CPropExchange::Mode::SaveBag, nullptr, bag);
        DoPropExchange(exchange);
        if (clearDirty)
            SetModifiedFlag(false);
        return S_OK;
    });
}

void COleControl::OnDraw(CDC& dc, const RECT& bounds) { dc.FillSolidRect(&bounds, TranslateColor(m_backColor)); }

// Runs for loading, saving and resetting alike; the last argument is the default. An extent of
// 2540 HIMETRIC units, each 0.01 mm, is one inch.
void COleControl::DoPropExchange(CPropExchange& exchange)
{
    // The class library's own data: the extent in HIMETRIC, then the stock properties.
    exchange.Long("_ExtentX", m_extent.cx, 2540);
    exchange.Long("_ExtentY", m_extent.cy, 2540);
    exchange.ULong("BackColor", m_backColor, kDefaultBackColor);
}

void COleControl::OnResetState()
{
    // Reset mode needs neither stream nor bag, as the values come from the defaults given in
    // DoPropExchange.
    CPropExchange reset(CPropExchange::Mode::Reset, nullptr, nullptr);
    DoPropExchange(reset);
    InvalidateControl();
}

void COleControl::InvalidateControl()
{
    if (m_window)
        m_window->update();
    else if (m_site)
        m_site->OnInvalidate();
}

QWidget* COleControl::GetControlWindow() const { return m_window.get(); }

void COleControl::SetBackColor(OLE_COLOR color)
{
    m_backColor = color;
    SetModifiedFlag();
    InvalidateControl();
}

// 0x80000005 asks for system colour 5; any other high byte is dropped, so 0x02FF8040 becomes
// 0x00FF8040.
COLORREF COleControl::TranslateColor(OLE_COLOR color)
{
    if ((color & 0xFF000000u) == kSystemColorFlag)
        return GetSysColor(static_cast<int>(color & 0xFFu));
    return color & 0x00FFFFFFu;
}

void COleControl::OnProperties(QWidget* parent, const std::string& caption)
{
    PreModalDialog();
    OleCreatePropertyFrame(parent, caption, static_cast<IDispatch*>(this), GetPropPageIDs());
    PostModalDialog();
}

HRESULT COleControl::ShowProperties(QWidget* parent)
{
    OnProperties(parent, GetUserTypeName() + " Properties");
    return S_OK;
}

// Counts nesting so that the site hears only of the outermost dialog: depth 0 to 1 reports the
// start, 1 to 2 says nothing.
void COleControl::PreModalDialog()
{
    if (m_modalDepth++ == 0 && m_site)
        m_site->OnModalDialog(true);
}

void COleControl::PostModalDialog()
{
    // Only the step from 1 to 0 reports the end. A call without a matching start finds depth 0 and
    // is ignored, so the count never goes negative.
    if (m_modalDepth > 0 && --m_modalDepth == 0 && m_site)
        m_site->OnModalDialog(false);
}

MemberDescription COleControl::StockBackColor(std::uint32_t helpContext)
{
    // Red, green and blue (0x00BBGGRR) or a system colour (0x800000NN): never a colour
    // made up from a number's low bytes.
    ValueLimit colour;
    colour.use = ValueUse::Colour;
    return {"BackColor", DISPID_BACKCOLOR, DispKind::Property, VT_I4, {}, {}, "Background color", helpContext, {colour}};
}

std::vector<MemberDescription> COleControl::StockEvents(std::uint32_t dblClickHelp, std::uint32_t mouseDownHelp)
{
    return {
        {"DblClick", DISPID_DBLCLICK, DispKind::Method, VT_EMPTY, {}, {}, "", dblClickHelp},
        {"MouseDown", DISPID_MOUSEDOWN, DispKind::Method, VT_EMPTY, {VT_I2, VT_I2, VT_I4, VT_I4},
         {"Button", "Shift", "x", "y"}, "", mouseDownHelp},
    };
}

void COleControl::FireDblClick() { FireEvent(DISPID_DBLCLICK); }

// The order and types of the arguments must match the MouseDown description in StockEvents: two I2
// values, then two I4.
void COleControl::FireMouseDown(std::int16_t button, std::int16_t shift, std::int32_t x, std::int32_t y)
{
    FireEvent(DISPID_MOUSEDOWN, {VariantFromI2(button), VariantFromI2(shift), VariantFromI4(x), VariantFromI4(y)});
}
