// A small control that proves the control framework before the drawing control exists: a
// lamp with persistent properties, the stock BackColor and events, an event of its own, a
// modal dialog notice, and drawing into a device context the caller passes by number.
#include "platform/com/CClassFactory.h"
#include "platform/com/CComModule.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/olectl/CDCHandleTable.h"
#include "platform/olectl/COleControl.h"
#include "platform/olectl/COlePropertyPage.h"
#include "platform/services/DialogResource.h"

#include <cstdio>

namespace {

const char* const kClsid = "{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E5F8}";
const char* const kProgId = "CorvaneTest.Lamp";
const char* const kDispatchIid = "{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E511}";
const char* const kEventIid = "{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E512}";
const char* const kPageClsid = "{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E5F9}";
constexpr UINT kPageTemplate = 300;
constexpr DWORD kVersion = 0x00010001;
// The event's one id, used both where LampEvents describes Toggled and where the Toggle method
// fires it.
constexpr DISPID kToggled = 1;
// A COLORREF holds its bytes as 0x00BBGGRR, so 0x00FFFF is full green and full red with no blue.
constexpr COLORREF kLitColor = 0x00FFFF;   // yellow
constexpr COLORREF kDarkColor = 0x404040;

// Its destructor runs with the library's other statics. Being defined before g_module and the
// factories, it is destroyed after them, so the line is printed once they are gone. The flush
// pushes the line out even where stdout is a buffered pipe.
struct UnloadNotice
{
    ~UnloadNotice()
    {
        std::printf("lamp module unloaded\n");
        std::fflush(stdout);
    }
} g_unloadNotice;

// Only the object's address is taken here, which is valid before its constructor has run. It must
// stay above g_checked and the two factories, since they use the module while the statics are
// being initialised in order of definition.
CComModule g_module(&g_module);

class CLamp : public COleControl
{
public:
    CLamp();

    // These starting values repeat the defaults given in DoPropExchange; change both together, or
    // a new lamp and one set to its defaults would differ.
    BOOL m_lit = FALSE;
    std::int16_t m_brightness = 50;
    float m_ratio = 0.5f;
    std::string m_label;

    void DoPropExchange(CPropExchange& exchange) override
    {
        // The version goes first and the base class's properties before the lamp's own; keep this
        // order and these names, as they settle how a saved lamp is laid out.
        ExchangeVersion(exchange, kVersion);
        COleControl::DoPropExchange(exchange);
        exchange.Bool("Lit", m_lit, FALSE);
        exchange.Short("Brightness", m_brightness, 50);
        exchange.Float("Ratio", m_ratio, 0.5f);
        exchange.String("Label", m_label, "");
    }

    void OnDraw(CDC& dc, const RECT& bounds) override
    {
        // The base class draws first so that the lamp ends up on top of what it paints.
        COleControl::OnDraw(dc, bounds);
        // The lamp: a square in the middle half of the bounds.
        const LONG w = bounds.right - bounds.left;
        // The margins are whole quarters rounded down: bounds 200 by 100 at the origin give a lamp
        // from (50, 25) to (150, 75), while a width of 10 gives margins of 2 and a lamp 6 wide.
        const LONG h = bounds.bottom - bounds.top;
        const RECT lamp{bounds.left + w / 4, bounds.top + h / 4, bounds.right - w / 4, bounds.bottom - h / 4};
        dc.FillSolidRect(&lamp, m_lit ? kLitColor : kDarkColor);
    }

    // The same value is given in the ClassInfo of g_factory, so a change here belongs there too.
    std::uint32_t GetControlMiscStatus() const override { return 0x20191; }
    std::vector<CLSID> GetPropPageIDs() const override { return {GUID::FromText(kPageClsid)}; }

    // For changes that alter the picture. OnDraw reads m_lit but not the brightness, ratio or
    // label, so their setters only set the modified flag.
    void Changed()
    {
        SetModifiedFlag();
        InvalidateControl();
    }

    static const CDispatchMap<CLamp>& Table();
    static const CDispatchMap<CLamp>& Events();
};

// The lamp's interfaces, described once: the tables, the type information and the
// module's check at its start all come from here.
InterfaceDescription LampInterface()
{
    InterfaceDescription description;
    // Each name here needs its code under the same name in LampCode, because the check in
    // g_checked compares the two. The numbers are the dispatch ids that callers may have bound to,
    // so a new member takes a new one.
    description.members = {
        {"Lit", 1, DispKind::Property, VT_BOOL, {}, {}, "", 0},
        {"Brightness", 2, DispKind::Property, VT_I2, {}, {}, "", 0},
        {"Ratio", 3, DispKind::Property, VT_R4, {}, {}, "", 0},
        {"Label", 4, DispKind::Property, VT_BSTR, {}, {}, "", 0},
        {"Modified", 5, DispKind::ReadOnlyProperty, VT_BOOL, {}, {}, "", 0},
        {"Toggle", 6, DispKind::Method, VT_BOOL, {}, {}, "", 0},
        {"BeginModal", 7, DispKind::Method, VT_EMPTY, {}, {}, "", 0},
        {"EndModal", 8, DispKind::Method, VT_EMPTY, {}, {}, "", 0},
        {"DrawTo", 9, DispKind::Method, VT_EMPTY, {VT_I4, VT_I2, VT_I2}, {"DCHandle", "Width", "Height"}, "", 0},
        {"Reset", 10, DispKind::Method, VT_EMPTY, {}, {}, "", 0},
        COleControl::StockBackColor(),
    };
    return description;
}

InterfaceDescription LampEvents()
{
    InterfaceDescription description;
    description.members = COleControl::StockEvents();
    description.members.push_back({"Toggled", kToggled, DispKind::Method, VT_EMPTY, {VT_BOOL}, {"Lit"}, "", 0});
    return description;
}

DispatchHandlers<CLamp> LampCode()
{
    using C = CLamp;
    DispatchHandlers<C> h;
    // The setter turns any nonzero value into TRUE: VARIANT_TRUE is -1 but is stored as 1.
    h.Property("Lit", [](C& c) { return VariantFromBool(c.m_lit); },
               [](C& c, const VARIANT& v) {
                   c.m_lit = v.boolVal ? TRUE : FALSE;
                   c.Changed();
               });
    // The setter reads iVal because LampInterface describes the property as VT_I2; a new type
    // there needs another VARIANT field here.
    h.Property("Brightness", [](C& c) { return VariantFromI2(c.m_brightness); },
               [](C& c, const VARIANT& v) {
                   c.m_brightness = v.iVal;
                   c.SetModifiedFlag();
               });
    h.Property("Ratio", [](C& c) { return VariantFromR4(c.m_ratio); },
               [](C& c, const VARIANT& v) {
                   c.m_ratio = v.fltVal;
                   c.SetModifiedFlag();
               });
    h.Property("Label", [](C& c) { return VariantFromString(c.m_label); },
               [](C& c, const VARIANT& v) {
                   c.m_label = Utf8FromBstr(v.bstrVal);
                   c.SetModifiedFlag();
               });
    h.Property("Modified", [](C& c) { return VariantFromBool(c.IsModified()); });
    h.Method("Toggle", [](C& c, DispatchCall& call) {
        c.m_lit = c.m_lit ? FALSE : TRUE;
        c.Changed();
        // The event goes out after the state has changed, so a listener that reads Lit gets the
        // new value. The result is read from m_lit afterwards, and so includes a change made by
        // the listener.
        c.FireEvent(kToggled, {VariantFromBool(c.m_lit)});
        call.SetResult(VariantFromBool(c.m_lit));
    });
    h.Method("BeginModal", [](C& c, DispatchCall&) { c.PreModalDialog(); });
    h.Method("EndModal", [](C& c, DispatchCall&) { c.PostModalDialog(); });
    h.Method("DrawTo", [](C& c, DispatchCall& call) {
        // The number is looked up in the handle table rather than cast to a pointer, so an unknown
        // one ends in error 2050 before anything is drawn. The context is only borrowed here and
        // is not deleted.
        CDC* dc = CDCHandleTable::Find(static_cast<std::uint32_t>(call.I4(0)));
        if (!dc)
            ThrowError(2050, "Drawing access error");
        const RECT bounds{0, 0, call.I2(1), call.I2(2)};
        c.OnDraw(*dc, bounds);
    });
    h.Method("Reset", [](C& c, DispatchCall&) { c.OnResetState(); });
    // Supplies the code for the StockBackColor row in LampInterface; the two have to be added or
    // removed together.
    COleControl::AddStockBackColor(h);
    return h;
}

const CDispatchMap<CLamp>& CLamp::Table()
{
    // Built on the first call, which g_checked makes during loading, and then shared by every
    // lamp.
    static const CDispatchMap<CLamp> table(LampInterface(), LampCode());
    return table;
}

const CDispatchMap<CLamp>& CLamp::Events()
{
    static const CDispatchMap<CLamp> events = CDispatchMap<CLamp>::Events(LampEvents());
    return events;
}

// Checked as the module is loaded: a module whose code and description differ hands out
// no class object and registers nothing.
const bool g_checked = [] {
    // The table is built by this call, so its description and code first meet here, after g_module
    // has been constructed.
    g_module.CheckInterface("_DLamp", CLamp::Table());
    g_module.CheckInterface("_DLampEvents", CLamp::Events());
    return true;
}();

TypeAttributes MakeType(const char* iid, const char* name)
{
    TypeAttributes type;
    type.guid = GUID::FromText(iid);
    type.majorVersion = 1;
    type.name = name;
    return type;
}

// The base receives this before the lamp's own fields are initialised, so it may keep the pointer
// but cannot yet read lamp state through it.
CLamp::CLamp() : COleControl(g_module, Table(), MakeType(kDispatchIid, "_DLamp"), kProgId, this)
{
    EnableEvents(Events(), MakeType(kEventIid, "_DLampEvents"));
}

// The lamp's page: its fields bound to the lamp's properties by name.
void RegisterPageTemplate()
{
    DialogResource dialog;
    dialog.id = kPageTemplate;
    dialog.cx = 250;
    dialog.cy = 110;
    dialog.fontFace = "MS Sans Serif";
    dialog.caption = "Lamp";
    // Adds one field of 100 by 12 at x 10; the rows are 20 apart, so the last, at 70, ends at 82
    // within the dialog's height of 110.
    const auto add = [&](UINT id, const char* kind, int y, const char* text) {
        DialogItemResource item;
        item.id = id;
        item.kind = kind;
        item.x = 10;
        item.y = y;
        item.cx = 100;
        item.cy = 12;
        item.text = text;
        dialog.items.push_back(item);
    };
    add(301, "EDITTEXT", 10, "");
    add(302, "EDITTEXT", 30, "");
    add(303, "CHECKBOX", 50, "Lit");
    add(304, "EDITTEXT", 70, "");
    SetDialogResource(dialog);
}

IUnknown* MakePage()
{
    // The template has to be known under kPageTemplate before the page that names it is made.
    RegisterPageTemplate();
    auto* page = new COlePropertyPage(g_module, kPageTemplate, "Lamp");
    // The ids are those of the template's fields, and each kind follows the property's type in
    // LampInterface, such as Short for VT_I2.
    page->BindProperty(301, "Brightness", COlePropertyPage::FieldKind::Short);
    page->BindProperty(302, "Ratio", COlePropertyPage::FieldKind::Float);
    page->BindProperty(303, "Lit", COlePropertyPage::FieldKind::Bool);
    page->BindProperty(304, "Label", COlePropertyPage::FieldKind::Text);
    return page;
}

CClassFactory g_pageFactory(g_module, ClassInfo{GUID::FromText(kPageClsid), "CorvaneTest.LampPage", "Lamp Property Page",
                                                      "Apartment", 0, 0, false, GUID_NULL, ""},
                            MakePage);

// The cast by way of IDispatch settles which IUnknown base is handed out when a control carries
// several interfaces.
CClassFactory g_factory(g_module,
                        ClassInfo{GUID::FromText(kClsid), kProgId, "Corvane Test Lamp", "Apartment", 0x20191, 1, true,
                                  GUID_NULL, ""},
                        [] { return static_cast<IUnknown*>(static_cast<IDispatch*>(new CLamp)); });

} // namespace

CORVANE_MODULE_ENTRY_POINTS(g_module)

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    return GuardEntryPoint([] { return g_module.RegisterServer(); });
}

// Found by its plain C symbol name, and kept visible even when the library is built with hidden
// symbols.
extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer()
{
    return GuardEntryPoint([] { return g_module.UnregisterServer(); });
}
