#pragma once
// The base of a control: an automation object (its dispatch map and events) that draws
// into a container's device context or, when active, into a window of its own; exchanges
// its persistent properties in the stream and the property-bag forms; has the stock
// BackColor (an OLE_COLOR, system colours translated) and the stock events DblClick and
// MouseDown; keeps a modified flag; and tells its site when a modal dialog starts and ends.
#include "CPropExchange.h"
#include "OleInterfaces.h"
#include "platform/com/CAutomationException.h"
#include "platform/com/CComPtr.h"
#include "platform/com/CDispatchObject.h"

#include <memory>

class CControlWindow;

constexpr DISPID DISPID_BACKCOLOR = -501;
constexpr DISPID DISPID_ABOUTBOX = -552;
constexpr DISPID DISPID_DBLCLICK = -601;
constexpr DISPID DISPID_MOUSEDOWN = -605;

// A system colour in an OLE_COLOR: the high byte 0x80 and the colour index.
constexpr OLE_COLOR kSystemColorFlag = 0x80000000u;
constexpr OLE_COLOR kDefaultBackColor = kSystemColorFlag | 5; // the window colour

class COleControl : public CDispatchObject,
                    public IOleControl,
                    public IPersistStreamInit,
                    public IPersistPropertyBag
{
public:
    // self: the control as its table's members expect it (the derived control).
    template <class T>
    COleControl(CComModule& module, const CDispatchMap<T>& table, TypeAttributes dispatchType, std::string progId,
                T* self)
        : COleControl(module, table.Target(self), std::move(dispatchType), std::move(progId))
    {
    }
    COleControl(CComModule& module, DispatchTarget target, TypeAttributes dispatchType, std::string progId);
    ~COleControl() override;

    // Ends the member being called with the error its client is told: the code, the text
    // and the help context.
    [[noreturn]] static void ThrowError(HRESULT code, const std::string& description, std::uint32_t helpContext = 0)
    {
        ::ThrowError(code, description, helpContext);
    }

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IOleControl
    HRESULT SetClientSite(IOleControlSite* site) override;
    HRESULT CreateControlWindow(QWidget* parent, const RECT& rect, QWidget** window) override;
    HRESULT DestroyControlWindow() override;
    HRESULT Draw(CDC* dc, const RECT& bounds) override;
    HRESULT GetMiscStatus(std::uint32_t* status) override;
    HRESULT GetExtent(SIZE* himetric) override;
    HRESULT SetExtent(const SIZE& himetric) override;
    HRESULT GetPropertyPages(std::vector<CLSID>* pages) override;
    HRESULT ShowProperties(QWidget* parent) override;
    // IPersistStreamInit and IPersistPropertyBag
    HRESULT InitNew() override;
    HRESULT Load(const std::vector<std::uint8_t>& stream) override;
    HRESULT Save(std::vector<std::uint8_t>* stream, bool clearDirty) override;
    HRESULT IsDirty() override;
    HRESULT Load(const CPropertyBag& bag) override;
    HRESULT Save(CPropertyBag* bag, bool clearDirty) override;

    // What a control overrides.
    virtual void OnDraw(CDC& dc, const RECT& bounds);
    // The control's exchange; a control calls ExchangeVersion first, then this base
    // (the extent and the stock properties), then its own properties.
    virtual void DoPropExchange(CPropExchange& exchange);
    // Every persistent property back to its default, then the control is invalidated.
    virtual void OnResetState();
    virtual std::uint32_t GetControlMiscStatus() const { return 0; }
    virtual std::vector<CLSID> GetPropPageIDs() const { return {}; }
    // The name the property frame is titled with ("<name> Properties").
    virtual std::string GetUserTypeName() const { return "Control"; }

    void ExchangeVersion(CPropExchange& exchange, DWORD version) { exchange.ExchangeVersion(version); }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    bool IsModified() const { return m_modified; }
    // Repaints the control: its window, or asks its site when it has none.
    void InvalidateControl();
    QWidget* GetControlWindow() const;

    OLE_COLOR GetBackColor() const { return m_backColor; }
    void SetBackColor(OLE_COLOR color);
    // The COLORREF of an OLE_COLOR: system colours by index, others as they are.
    static COLORREF TranslateColor(OLE_COLOR color);

    // The Properties verb: the frame of the control's property pages, as a modal dialog
    // the container is told of.
    void OnProperties(QWidget* parent, const std::string& caption);

    // The container's notice around a modal dialog of the control.
    void PreModalDialog();
    void PostModalDialog();

    void FireDblClick();
    void FireMouseDown(std::int16_t button, std::int16_t shift, std::int32_t x, std::int32_t y);

    // The stock members as a control's interface describes them (help contexts its own).
    static MemberDescription StockBackColor(std::uint32_t helpContext = 0);
    static std::vector<MemberDescription> StockEvents(std::uint32_t dblClickHelp = 0, std::uint32_t mouseDownHelp = 0);

    // The code of the stock BackColor, for a control whose interface describes it.
    template <class T>
    static void AddStockBackColor(DispatchHandlers<T>& handlers)
    {
        handlers.Property("BackColor", &GetStockBackColor<T>, &SetStockBackColor<T>);
    }
    // Adds the stock BackColor to a table written out where it is used.
    template <class T>
    static void AddStockBackColor(CDispatchMap<T>& table, std::uint32_t helpContext = 0)
    {
        table.Property(StockBackColor(helpContext), &GetStockBackColor<T>, &SetStockBackColor<T>);
    }

private:
    template <class T>
    static VARIANT GetStockBackColor(T& control)
    {
        return VariantFromI4(static_cast<std::int32_t>(control.GetBackColor()));
    }
    // The value is a colour the control can show: the description asks for one.
    template <class T>
    static void SetStockBackColor(T& control, const VARIANT& value)
    {
        control.SetBackColor(static_cast<OLE_COLOR>(value.lVal));
    }

    // Runs an exchange that loads; on failure puts back what the control held before.
    HRESULT LoadWith(CPropExchange& exchange);

    CComPtr<IOleControlSite> m_site;
    std::unique_ptr<CControlWindow> m_window;
    SIZE m_extent{2540, 2540};
    OLE_COLOR m_backColor = kDefaultBackColor;
    bool m_modified = false;
    int m_modalDepth = 0;
};
