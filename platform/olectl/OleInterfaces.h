#pragma once
// The interfaces between a control and the container that hosts it: the control's
// windowless drawing, its window, its extent and its site; its persistence in the stream
// and the property-bag forms; and the site's ambient properties, modal notice and
// invalidation. A control lives in its own module, so everything passes through these.
#include "CPropertyBag.h"
#include "platform/com/IDispatch.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <vector>

class CDC;
class QWidget;

using OLE_COLOR = std::uint32_t;

// Ambient properties a site answers.
constexpr DISPID DISPID_AMBIENT_BACKCOLOR = -701;
constexpr DISPID DISPID_AMBIENT_DISPLAYNAME = -702;
constexpr DISPID DISPID_AMBIENT_FORECOLOR = -704;
constexpr DISPID DISPID_AMBIENT_LOCALEID = -705;
constexpr DISPID DISPID_AMBIENT_USERMODE = -709;

struct IOleControlSite : IUnknown
{
    // S_OK with the value, or DISP_E_MEMBERNOTFOUND for an ambient the site has not.
    virtual HRESULT GetAmbientProperty(DISPID id, VARIANT* value) = 0;
    // A modal dialog of the control begins (true) or ends (false).
    virtual HRESULT OnModalDialog(bool begins) = 0;
    // The control's picture changed (a windowless control asks to be drawn again).
    virtual HRESULT OnInvalidate() = 0;

protected:
    ~IOleControlSite() = default;
};

struct IOleControl : IUnknown
{
    virtual HRESULT SetClientSite(IOleControlSite* site) = 0;
    // The control's window as a child of parent at rect (pixels); it stays the control's.
    virtual HRESULT CreateControlWindow(QWidget* parent, const RECT& rect, QWidget** window) = 0;
    virtual HRESULT DestroyControlWindow() = 0;
    // Draws into a container's device context within bounds (logical units).
    virtual HRESULT Draw(CDC* dc, const RECT& bounds) = 0;
    virtual HRESULT GetMiscStatus(std::uint32_t* status) = 0;
    virtual HRESULT GetExtent(SIZE* himetric) = 0;
    virtual HRESULT SetExtent(const SIZE& himetric) = 0;
    // The classes of the control's property pages, in order.
    virtual HRESULT GetPropertyPages(std::vector<CLSID>* pages) = 0;
    // The Properties verb: the control shows its property pages in their frame, modally
    // over parent, telling its site that a modal dialog runs.
    virtual HRESULT ShowProperties(QWidget* parent) = 0;

protected:
    ~IOleControl() = default;
};

struct IPersistStreamInit : IUnknown
{
    virtual HRESULT InitNew() = 0;
    // Loads the control from the persisted stream; on any failure nothing is kept.
    virtual HRESULT Load(const std::vector<std::uint8_t>& stream) = 0;
    virtual HRESULT Save(std::vector<std::uint8_t>* stream, bool clearDirty) = 0;
    // S_OK when changed since the last save, S_FALSE when not.
    virtual HRESULT IsDirty() = 0;

protected:
    ~IPersistStreamInit() = default;
};

struct IPersistPropertyBag : IUnknown
{
    virtual HRESULT InitNew() = 0;
    virtual HRESULT Load(const CPropertyBag& bag) = 0;
    virtual HRESULT Save(CPropertyBag* bag, bool clearDirty) = 0;

protected:
    ~IPersistPropertyBag() = default;
};

// A property page as a property frame shows it: its window and its binding to objects.
struct IPropertyPage : IUnknown
{
    virtual HRESULT SetObjects(std::uint32_t count, IDispatch* const* objects) = 0;
    virtual HRESULT CreatePageWindow(QWidget* parent, QWidget** window) = 0;
    virtual HRESULT GetCaption(std::string* caption) = 0;
    // Writes the fields to the objects; S_FALSE (page stays) when a field does not read.
    virtual HRESULT Apply() = 0;

protected:
    ~IPropertyPage() = default;
};

extern const IID IID_IOleControlSite;
extern const IID IID_IOleControl;
extern const IID IID_IPersistStreamInit;
extern const IID IID_IPersistPropertyBag;
extern const IID IID_IPropertyPage;
