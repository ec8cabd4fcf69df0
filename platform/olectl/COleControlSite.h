#pragma once
// The place of one control in a container: it creates the control by class (or ProgID)
// with its initialisation data, gives it its window at the item's rectangle, answers its
// ambient properties and its modal notice, and calls it by dispatch identifier
// (InvokeHelper, GetProperty, SetProperty), throwing COleDispatchException on failure.
#include "COleDispatchException.h"
#include "OleInterfaces.h"
#include "platform/com/CComPtr.h"
#include "platform/com/CComVariant.h"
#include "platform/com/CDispatchSink.h"
#include "platform/com/CDispatchTable.h"
#include "platform/com/ITypeInfo.h"
#include "platform/com/IConnectionPoint.h"

#include <QRect>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

class COleControlContainer;
class QWidget;

class COleControlSite final : public IOleControlSite
{
public:
    using EventHandler = CDispatchSink::Handler;

    COleControlSite(COleControlContainer& container, UINT id);
    ~COleControlSite();
    COleControlSite(const COleControlSite&) = delete;
    COleControlSite& operator=(const COleControlSite&) = delete;

    // Creates the control; its persisted stream or property bag initialise it (neither:
    // its defaults). A class that is not a control (no window, no persistence) is hosted
    // by its IDispatch alone.
    HRESULT CreateControl(REFCLSID clsid, const QRect& rect, const std::vector<std::uint8_t>* stream = nullptr,
                          const CPropertyBag* bag = nullptr);
    HRESULT CreateControl(const std::string& progId, const QRect& rect,
                          const std::vector<std::uint8_t>* stream = nullptr, const CPropertyBag* bag = nullptr);
    // Lets go of the control: its window, its events and the reference.
    void DestroyControl();

    UINT GetID() const { return m_id; }
    COleControlContainer& GetContainer() const { return m_container; }
    IDispatch* GetDispatch() const { return m_dispatch.Get(); }
    IOleControl* GetControl() const { return m_control.Get(); }
    QWidget* GetWindow() const { return m_window; }

    // The member's dispatch identifier; DISPID_UNKNOWN when the control has no such name.
    DISPID GetIDOfName(const std::string& name) const;
    // Calls the control: arguments in declaration order (the site frees them), the result
    // converted to resultType (VT_EMPTY: none; VT_VARIANT: as it came) into result.
    void InvokeHelper(DISPID id, WORD16 flags, VARTYPE resultType, VARIANT* result, std::vector<VARIANT> arguments);
    VARIANT GetProperty(DISPID id, VARTYPE type);
    void SetProperty(DISPID id, const VARIANT& value);
    // Events of the control go to handler until the control is destroyed.
    HRESULT AdviseEvents(EventHandler handler);
    // The names of the control's events, for those who print them.
    std::string GetEventName(DISPID id) const;

    // The ambient properties a site answers, described once and read by dispatch identifier
    // through GetAmbientProperty; a host checks the table's problems as it starts.
    static const CDispatchMap<COleControlSite>& AmbientProperties();

    // IOleControlSite
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetAmbientProperty(DISPID id, VARIANT* value) override;
    HRESULT OnModalDialog(bool begins) override;
    HRESULT OnInvalidate() override;

private:
    COleControlContainer& m_container;
    UINT m_id;
    CLSID m_clsid;
    CComPtr<IDispatch> m_dispatch;
    CComPtr<IOleControl> m_control;
    QWidget* m_window = nullptr;
    CComPtr<IConnectionPoint> m_point;
    CComPtr<ITypeInfo> m_events;
    std::uint32_t m_cookie = 0;
    std::atomic<ULONG> m_references{1};
};
