#include "COleControlSite.h"
#include "DispatchProperties.h"

#include "COleControlContainer.h"
#include "platform/com/CAutomationException.h"
#include "platform/com/ComActivation.h"
#include "platform/com/IConnectionPoint.h"

#include <QWidget>

COleControlSite::COleControlSite(COleControlContainer& container, UINT id) : m_container(container), m_id(id) {}

COleControlSite::~COleControlSite() { DestroyControl(); }

HRESULT COleControlSite::CreateControl(const std::string& progId, const QRect& rect,
                                       const std::vector<std::uint8_t>* stream, const CPropertyBag* bag)
{
    CLSID clsid;
    const HRESULT hr = CLSIDFromProgID(progId, &clsid);
    if (FAILED(hr))
        return hr;
    return CreateControl(clsid, rect, stream, bag);
}

HRESULT COleControlSite::CreateControl(REFCLSID clsid, const QRect& rect, const std::vector<std::uint8_t>* stream,
                                       const CPropertyBag* bag)
{
    DestroyControl();
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                  reinterpret_cast<void**>(&m_dispatch));
    if (FAILED(hr))
        return hr;
    m_clsid = clsid;
    if (FAILED(m_dispatch->QueryInterface(IID_IOleControl, reinterpret_cast<void**>(&m_control)))) {
        m_control = nullptr;
        // Not a control: initialisation data has nowhere to go.
        if (stream || bag) {
            DestroyControl();
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    m_control->SetClientSite(this);
    if (stream) {
        IPersistStreamInit* persist = nullptr;
        hr = m_dispatch->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist));
        if (SUCCEEDED(hr)) {
            hr = persist->Load(*stream);
            persist->Release();
        }
    } else if (bag) {
        IPersistPropertyBag* persist = nullptr;
        hr = m_dispatch->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&persist));
        if (SUCCEEDED(hr)) {
            hr = persist->Load(*bag);
            persist->Release();
        }
    } else {
        IPersistStreamInit* persist = nullptr;
        if (SUCCEEDED(m_dispatch->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)))) {
            persist->InitNew();
            persist->Release();
        }
        hr = S_OK;
    }
    if (FAILED(hr)) {
        DestroyControl();
        return hr;
    }
    const RECT place{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    if (FAILED(m_control->CreateControlWindow(&m_container.GetHost(), place, &m_window)))
        m_window = nullptr;
    return S_OK;
}

void COleControlSite::DestroyControl()
{
    if (m_point) {
        m_point->Unadvise(m_cookie);
        m_point->Release();
        m_point = nullptr;
    }
    if (m_events) {
        m_events->Release();
        m_events = nullptr;
    }
    if (m_control) {
        m_control->DestroyControlWindow();
        m_control->SetClientSite(nullptr);
        m_control->Release();
        m_control = nullptr;
    }
    m_window = nullptr;
    if (m_dispatch) {
        m_dispatch->Release();
        m_dispatch = nullptr;
    }
}

DISPID COleControlSite::GetIDOfName(const std::string& name) const
{
    return DispatchIdOfName(m_dispatch, name);
}

void COleControlSite::InvokeHelper(DISPID id, WORD16 flags, VARTYPE resultType, VARIANT* result,
                                   std::vector<VARIANT> arguments)
{
    const auto clear = [&] {
        for (VARIANT& v : arguments)
            VariantClear(&v);
    };
    if (!m_dispatch) {
        clear();
        throw COleDispatchException(E_UNEXPECTED, "No control in the site");
    }
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPID named = DISPID_PROPERTYPUT;
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), put ? &named : nullptr,
                      static_cast<std::uint32_t>(reversed.size()), put ? 1u : 0u};
    VARIANT value;
    EXCEPINFO exception;
    const HRESULT hr = m_dispatch->Invoke(id, GUID_NULL, 0, flags, &params, &value, &exception, nullptr);
    clear();
    if (FAILED(hr)) {
        VariantClear(&value);
        const CAutomationException error = ExceptionFromInvoke(hr, exception);
        throw COleDispatchException(error.GetCode(), error.GetDescription(), error.GetHelpContext());
    }
    ClearExcepInfo(&exception);
    if (result && resultType != VT_EMPTY) {
        VariantClear(result);
        const HRESULT converted =
            resultType == VT_VARIANT ? VariantCopy(result, &value) : VariantChangeType(result, &value, 0, resultType);
        VariantClear(&value);
        if (FAILED(converted))
            throw COleDispatchException(converted, DescribeHResult(converted));
        return;
    }
    VariantClear(&value);
}

VARIANT COleControlSite::GetProperty(DISPID id, VARTYPE type)
{
    VARIANT value;
    InvokeHelper(id, DISPATCH_PROPERTYGET, type, &value, {});
    return value;
}

void COleControlSite::SetProperty(DISPID id, const VARIANT& value)
{
    VARIANT copy;
    VariantCopy(&copy, &value);
    InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {copy});
}

HRESULT COleControlSite::AdviseEvents(EventHandler handler)
{
    if (!m_dispatch)
        return E_UNEXPECTED;
    IConnectionPointContainer* container = nullptr;
    HRESULT hr = m_dispatch->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    if (FAILED(hr))
        return hr;
    IConnectionPoint* point = nullptr;
    hr = container->GetDefaultConnectionPoint(&point);
    container->Release();
    if (FAILED(hr))
        return hr;
    auto* sink = new CDispatchSink(std::move(handler));
    hr = point->Advise(sink, &m_cookie);
    sink->Release();
    if (FAILED(hr)) {
        point->Release();
        return hr;
    }
    if (m_point) {
        m_point->Release();
    }
    m_point = point;
    if (!m_events)
        m_point->GetEventTypeInfo(&m_events);
    return S_OK;
}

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

HRESULT COleControlSite::GetAmbientProperty(DISPID id, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    VariantClear(value);
    switch (id) {
    case DISPID_AMBIENT_BACKCOLOR: *value = VariantFromI4(static_cast<std::int32_t>(m_container.GetAmbientBackColor())); break;
    case DISPID_AMBIENT_FORECOLOR: *value = VariantFromI4(0); break;
    case DISPID_AMBIENT_USERMODE: *value = VariantFromBool(m_container.GetUserMode()); break;
    case DISPID_AMBIENT_LOCALEID: *value = VariantFromI4(0x409); break;
    case DISPID_AMBIENT_DISPLAYNAME: *value = VariantFromString("Control" + std::to_string(m_id)); break;
    default: return DISP_E_MEMBERNOTFOUND;
    }
    return S_OK;
}

HRESULT COleControlSite::OnModalDialog(bool begins)
{
    m_container.OnModalDialog(begins);
    return S_OK;
}

HRESULT COleControlSite::OnInvalidate()
{
    if (m_window)
        m_window->update();
    else
        m_container.GetHost().update();
    return S_OK;
}
