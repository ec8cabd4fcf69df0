/*
 * Hosts one control for a container: makes it from its class, loads its saved data, gives it a
 * window on the host, then carries calls both ways. Outgoing member calls pass through
 * InvokeHelper, which GetProperty and SetProperty wrap and which throws on failure; the creating
 * and advising methods return an HRESULT instead. Incoming calls arrive through IOleControlSite
 * and are answered with the container's help. The site's calls depend on m_dispatch, while
 * m_control, m_window, m_point and m_events may each be null beside it. AdviseEvents needs a
 * control created first, and DestroyControl ends its connection.
 */
#include "COleControlSite.h"
#include "DispatchProperties.h"

#include "COleControlContainer.h"
#include "platform/com/CAutomationException.h"
#include "platform/com/ComBoundary.h"
#include "platform/com/ComActivation.h"
#include "platform/com/IConnectionPoint.h"

#include <QWidget>

COleControlSite::COleControlSite(COleControlContainer& container, UINT id) : m_container(container), m_id(id) {}

COleControlSite::~COleControlSite() { DestroyControl(); }

// A ProgID that does not resolve returns before the other overload runs, so a control already in
// the site stays.
HRESULT COleControlSite::CreateControl(const std::string& progId, const QRect& rect,
                                       const std::vector<std::uint8_t>* stream, const CPropertyBag* bag)
{
    CLSID clsid;
    const HRESULT hr = CLSIDFromProgID(progId, &clsid);
    if (FAILED(hr))
        return hr;
    return CreateControl(clsid, rect, stream, bag);
}

// Replaces whatever the site held, in a fixed order: instance, site, data, window. A failed load
// lets go of the new control again; a failed window does not.
HRESULT COleControlSite::CreateControl(REFCLSID clsid, const QRect& rect, const std::vector<std::uint8_t>* stream,
                                       const CPropertyBag* bag)
{
    DestroyControl();
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, m_dispatch.Receive());
    if (FAILED(hr))
        return hr;
    m_clsid = clsid;
    m_control = m_dispatch.Query<IOleControl>(IID_IOleControl);
    if (!m_control) {
        // Not a control: initialisation data has nowhere to go.
        if (stream || bag) {
            DestroyControl();
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    // The site is set before any data is loaded, so that the control can ask for ambient
    // properties while it initialises.
    m_control->SetClientSite(this);
    // When both are given, the stream is used and the bag is not read. An object without the
    // matching persistence interface counts as a failed load.
    if (stream) {
        const CComPtr<IPersistStreamInit> persist = m_dispatch.Query<IPersistStreamInit>(IID_IPersistStreamInit);
        hr = persist ? persist->Load(*stream) : E_NOINTERFACE;
    } else if (bag) {
        const CComPtr<IPersistPropertyBag> persist = m_dispatch.Query<IPersistPropertyBag>(IID_IPersistPropertyBag);
        hr = persist ? persist->Load(*bag) : E_NOINTERFACE;
    } else {
        // Without data the result of InitNew is not looked at, and a control that lacks the
        // interface still stands.
        if (const CComPtr<IPersistStreamInit> persist = m_dispatch.Query<IPersistStreamInit>(IID_IPersistStreamInit))
            persist->InitNew();
        hr = S_OK;
    }
    if (FAILED(hr)) {
        DestroyControl();
        return hr;
    }
    // QRect's right and bottom are the last pixels inside, RECT's lie one past them: a QRect at
    // 10,20 sized 100 by 50 has right 109 and bottom 69, and becomes 10,20,110,70.
    const RECT place{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    // A control without a window still counts as created and can be called by dispatch;
    // OnInvalidate then repaints the host instead.
    if (FAILED(m_control->CreateControlWindow(&m_container.GetHost(), place, &m_window)))
        m_window = nullptr;
    return S_OK;
}

// The event connection ends first, then the window goes while the control still has its site, and
// the dispatch reference is dropped last. The pointers are null afterwards, so a second call does
// nothing; CreateControl and the destructor rely on that.
void COleControlSite::DestroyControl()
{
    if (m_point) {
        m_point->Unadvise(m_cookie);
        m_point.Reset();
    }
    m_events.Reset();
    if (m_control) {
        m_control->DestroyControlWindow();
        m_control->SetClientSite(nullptr);
        m_control.Reset();
    }
    m_window = nullptr;
    m_dispatch.Reset();
}

DISPID COleControlSite::GetIDOfName(const std::string& name) const
{
    return DispatchIdOfName(m_dispatch.Get(), name);
}

void COleControlSite::InvokeHelper(DISPID id, WORD16 flags, VARTYPE resultType, VARIANT* result,
                                   std::vector<VARIANT> arguments)
{
    // The arguments are the site's from here on, whatever happens.
    std::vector<CComVariant> owned;
    for (VARIANT& argument : arguments)
        owned.emplace_back(std::move(argument));
    if (!m_dispatch)
        throw COleDispatchException(E_UNEXPECTED, "No control in the site");
    // The platform's order, last argument first; the values stay owned above.
    std::vector<VARIANT> reversed;
    // Arguments a, b, c go out as c, b, a. These are plain copies that share strings and pointers
    // with the owned ones, so they must not be cleared here.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        reversed.push_back(it->Get());
    // A property put names one argument, the new value. Passed last in declaration order, it lands
    // at index 0 after the reversal, where the named arguments are expected.
    DISPID named = DISPID_PROPERTYPUT;
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), put ? &named : nullptr,
                      static_cast<std::uint32_t>(reversed.size()), put ? 1u : 0u};
    CComVariant value;
    EXCEPINFO exception;
    const HRESULT hr = m_dispatch->Invoke(id, GUID_NULL, 0, flags, &params, value.Receive(), &exception, nullptr);
    if (FAILED(hr)) {
        const CAutomationException error = ExceptionFromInvoke(hr, exception);
        throw COleDispatchException(error.GetCode(), error.GetDescription(), error.GetHelpContext());
    }
    ClearExcepInfo(&exception);
    if (!result || resultType == VT_EMPTY)
        return;
    // The conversion goes to a temporary first, so a failed one throws with result untouched.
    CComVariant converted;
    const HRESULT changed = resultType == VT_VARIANT ? VariantCopy(converted.Receive(), &value.Get())
                                                     : VariantChangeType(converted.Receive(), &value.Get(), 0, resultType);
    if (FAILED(changed))
        throw COleDispatchException(changed, DescribeHResult(changed));
    converted.MoveTo(result);
}

// The caller owns the returned variant and must clear it. If the call throws, the local value
// cleans up after itself.
VARIANT COleControlSite::GetProperty(DISPID id, VARTYPE type)
{
    CComVariant value;
    InvokeHelper(id, DISPATCH_PROPERTYGET, type, value.Receive(), {});
    return value.Detach();
}

void COleControlSite::SetProperty(DISPID id, const VARIANT& value)
{
    // InvokeHelper frees its arguments, so it gets a copy and the caller's value stays the
    // caller's.
    InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {CComVariant::Copy(value).Detach()});
}

HRESULT COleControlSite::AdviseEvents(EventHandler handler)
{
    if (!m_dispatch)
        return E_UNEXPECTED;
    const CComPtr<IConnectionPointContainer> container =
        m_dispatch.Query<IConnectionPointContainer>(IID_IConnectionPointContainer);
    if (!container)
        return E_NOINTERFACE;
    CComPtr<IConnectionPoint> point;
    HRESULT hr = container->GetDefaultConnectionPoint(point.ReceiveTyped());
    if (FAILED(hr))
        return hr;
    const CComPtr<IDispatch> sink = CComPtr<IDispatch>::Attach(new CDispatchSink(std::move(handler)));
    hr = point->Advise(sink.Get(), &m_cookie);
    if (FAILED(hr))
        return hr;
    // The connection point is kept only once Advise has succeeded, because DestroyControl takes a
    // non-null m_point as a connection to end.
    m_point = std::move(point);
    if (!m_events)
        m_point->GetEventTypeInfo(m_events.ReceiveTyped());
    return S_OK;
}

// Falls back to the number when there is no type information or it lacks the member: identifier 7
// then reads "7".
std::string COleControlSite::GetEventName(DISPID id) const
{
    MemberDescription event;
    if (m_events && SUCCEEDED(m_events->GetMemberById(id, &event)))
        return event.name;
    return std::to_string(id);
}

HRESULT COleControlSite::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOleControlSite) {
        *object = static_cast<IOleControlSite*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// The container owns its sites; references only count.
ULONG COleControlSite::AddRef() { return ++m_references; }

ULONG COleControlSite::Release() { return --m_references; }

namespace {

// The names here must match those in AmbientCode, since the description and the handlers are
// separate lists joined in one dispatch map.
InterfaceDescription AmbientInterface()
{
    InterfaceDescription description;
    description.members = {
        {"BackColor", DISPID_AMBIENT_BACKCOLOR, DispKind::ReadOnlyProperty, VT_I4, {}, {},
         "The container's background colour", 0},
        {"DisplayName", DISPID_AMBIENT_DISPLAYNAME, DispKind::ReadOnlyProperty, VT_BSTR, {}, {},
         "The control's name in its container", 0},
        {"ForeColor", DISPID_AMBIENT_FORECOLOR, DispKind::ReadOnlyProperty, VT_I4, {}, {},
         "The container's text colour", 0},
        {"LocaleID", DISPID_AMBIENT_LOCALEID, DispKind::ReadOnlyProperty, VT_I4, {}, {}, "The container's locale", 0},
        {"UserMode", DISPID_AMBIENT_USERMODE, DispKind::ReadOnlyProperty, VT_BOOL, {}, {},
         "The container runs its controls rather than designing with them", 0},
    };
    return description;
}

DispatchHandlers<COleControlSite> AmbientCode()
{
    using S = COleControlSite;
    DispatchHandlers<S> h;
    h.Property("BackColor", [](S& s) {
        return VariantFromI4(static_cast<std::int32_t>(s.GetContainer().GetAmbientBackColor()));
    });
    h.Property("DisplayName", [](S& s) { return VariantFromString("Control" + std::to_string(s.GetID())); });
    h.Property("ForeColor", [](S&) { return VariantFromI4(0); });
    h.Property("LocaleID", [](S&) { return VariantFromI4(0x409); });
    h.Property("UserMode", [](S& s) { return VariantFromBool(s.GetContainer().GetUserMode()); });
    return h;
}

} // namespace

const CDispatchMap<COleControlSite>& COleControlSite::AmbientProperties()
{
    // Built on first use and shared by all sites; it holds no site itself, so GetAmbientProperty
    // passes its own along with each call.
    static const CDispatchMap<COleControlSite> table(AmbientInterface(), AmbientCode());
    return table;
}

HRESULT COleControlSite::GetAmbientProperty(DISPID id, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    // An ambient property the site does not have reads as empty.
    if (!AmbientProperties().Find(id)) {
        CComVariant().MoveTo(value);
        return DISP_E_MEMBERNOTFOUND;
    }
    return AmbientProperties().Invoke(this, id, DISPATCH_PROPERTYGET, nullptr, value, nullptr, nullptr,
                                      "ambient properties");
}

HRESULT COleControlSite::OnModalDialog(bool begins)
{
    m_container.OnModalDialog(begins);
    return S_OK;
}

// Qt's update only schedules a paint, so several notices in a row may end in a single repaint.
HRESULT COleControlSite::OnInvalidate()
{
    if (m_window)
        m_window->update();
    else
        m_container.GetHost().update();
    return S_OK;
}
