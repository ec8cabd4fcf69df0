// A stand-in for the standard drawing control, registered under its class identifier: the
// same members with the same dispatch identifiers and types (the control's own description), each call printed as it
// arrives (identifier, kind of call, argument types and values) before it is answered, and
// the persisted stream it was set up with printed once loaded. So a test sees exactly what
// the automation object sends the control.
#include "common/automation/ControlInterface.h"
#include "platform/com/CClassFactory.h"
#include "platform/com/CComModule.h"
#include "platform/olectl/COleControl.h"

#include <cstdio>
#include <string>

namespace {

// The class identifier ScriptExampleTest expects in its "cannot be created" message. A registry
// that holds this module therefore gives whoever creates that class this control, while the ProgID
// below stays the test's own.
const char* const kClsid = "{FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52}";
const char* const kProgId = "CorvaneTest.RecordingControl";
const char* const kDispatchIid = "{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E521}";

// Must stay above g_checked and g_factory: globals of one file are initialized from top to bottom,
// and both of those use the module while they are being initialized.
CComModule g_module(&g_module);

void Print(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    // A host's stdout is usually a pipe and so buffered in blocks. Flushing after the line keeps
    // it in step with what the host prints, and keeps it if the process dies.
    std::fflush(stdout);
}

// Gives the type, a colon and the value as text, so a VT_I2 holding 3 becomes "I2:3". The type
// comes first because a test must tell an I2 from an I4 of equal value.
std::string Describe(const VARIANT& value)
{
    std::string type;
    switch (value.vt) {
    case VT_EMPTY: return "EMPTY";
    case VT_I2: type = "I2"; break;
    case VT_I4: type = "I4"; break;
    case VT_R4: type = "R4"; break;
    case VT_R8: type = "R8"; break;
    case VT_BOOL: type = "BOOL"; break;
    case VT_BSTR: type = "BSTR"; break;
    // Gives the element count of the first dimension and not the contents; a null array counts as
    // 0.
    case VT_ARRAY | VT_UI1: return "BYTES:" + std::to_string(value.parray ? value.parray->rgsabound[0].cElements : 0);
    // An unlisted type shows its number: VT_DATE, which is 7, starts with "VT7".
    default: type = "VT" + std::to_string(value.vt); break;
    }
    // The conversion goes into a variant of its own, so the caller's argument reaches the real
    // call unchanged. A value with no text form is described by its type alone.
    CComVariant text;
    if (FAILED(VariantChangeType(text.Receive(), &value, 0, VT_BSTR)))
        return type;
    return type + ":" + text.Text();
}

class CRecordingControl : public COleControl
{
public:
    CRecordingControl() : COleControl(g_module, Table(), DispatchType(), kProgId, this) {}

    // RecordingCode reaches these slots by index, so its name lists must keep the same order as
    // the arrays.
    float m_rect[5] = {1.0f, 7.5f, 1.0f, 10.0f, 0.2f}; // left, right, top, bottom, margin
    std::int16_t m_editor[4] = {10, 780, 10, 580};     // left, right, top, bottom
    BOOL m_templates = TRUE;
    BOOL m_maximize = TRUE;

    void DoPropExchange(CPropExchange& exchange) override
    {
        // 0x20001 has 2 in its upper 16 bits and 1 in its lower 16, the same pair as majorVersion
        // and minorVersion in DispatchType.
        ExchangeVersion(exchange, 0x20001);
        COleControl::DoPropExchange(exchange);
        // The last argument repeats the member's initializer above; change a default in both
        // places.
        exchange.Bool("MaximizeEditorWindow", m_maximize, TRUE);
        exchange.Short("EditorWindowLeft", m_editor[0], 10);
        exchange.Short("EditorWindowRight", m_editor[1], 780);
        exchange.Short("EditorWindowTop", m_editor[2], 10);
        exchange.Short("EditorWindowBottom", m_editor[3], 580);
        // The exchange goes left, top, right, bottom while the array holds left, right, top,
        // bottom, hence the indices 0, 2, 1, 3.
        exchange.Float("PrintRectangleLeft", m_rect[0], 1.0f);
        exchange.Float("PrintRectangleTop", m_rect[2], 1.0f);
        exchange.Float("PrintRectangleRight", m_rect[1], 7.5f);
        exchange.Float("PrintRectangleBottom", m_rect[3], 10.0f);
        exchange.Float("PrintRectangleMargin", m_rect[4], 0.2f);
        exchange.Bool("ShowDrawingTemplates", m_templates, TRUE);
    }

    HRESULT Load(const std::vector<std::uint8_t>& stream) override
    {
        // The base loads first so that the line shows the values after loading. It is printed for
        // a failed load too, and the result is passed on unchanged.
        const HRESULT hr = COleControl::Load(stream);
        SIZE extent{};
        GetExtent(&extent);
        char line[256];
        std::snprintf(line, sizeof line,
                      "control loaded %u bytes: extent %d x %d, back %06X, maximize %d, editor %d %d %d %d, "
                      "print %g %g %g %g %g, templates %d",
                      static_cast<unsigned>(stream.size()), static_cast<int>(extent.cx), static_cast<int>(extent.cy),
                      static_cast<unsigned>(GetBackColor()), m_maximize, m_editor[0], m_editor[1], m_editor[2],
                      m_editor[3], m_rect[0], m_rect[1], m_rect[2], m_rect[3], m_rect[4], m_templates);
        Print(line);
        return hr;
    }
    using COleControl::Load;

    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD16 flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, std::uint32_t* argError) override
    {
        std::string line = "control " + std::to_string(id);
        // The put flag is tested first, then the method flag. A caller that sends method and
        // property get together, 1 | 2 = 3, is therefore printed as "call".
        line += (flags & DISPATCH_PROPERTYPUT) ? " put" : (flags & DISPATCH_METHOD) ? " call" : " get";
        // rgvarg holds the arguments last to first, so counting down prints them as the caller
        // wrote them: with three, indices 2, 1, 0. The counter is unsigned and stays one above the
        // index, so the loop can end at 0.
        for (std::uint32_t i = params ? params->cArgs : 0; i > 0; --i)
            line += " " + Describe(params->rgvarg[i - 1]);
        Print(line);
        return COleControl::Invoke(id, iid, lcid, flags, params, result, exception, argError);
    }

    static TypeAttributes DispatchType()
    {
        TypeAttributes type;
        type.guid = GUID::FromText(kDispatchIid);
        type.majorVersion = 2;
        type.minorVersion = 1;
        type.name = "_DQvdrawX";
        return type;
    }

    static const CDispatchMap<CRecordingControl>& Table();
};

// The standard control's members as its description gives them, each answered simply.
DispatchHandlers<CRecordingControl> RecordingCode()
{
    using C = CRecordingControl;
    // Handlers are attached by name; the interface description paired with them in Table supplies
    // the rest, so a name must match it exactly.
    DispatchHandlers<C> h;
    const char* rect[] = {"PrintRectangleLeft", "PrintRectangleRight", "PrintRectangleTop", "PrintRectangleBottom",
                          "PrintRectangleMargin"};
    // The index is captured by value because the handlers outlive the loop. The setter reads
    // fltVal directly, so the value must already be a VT_R4.
    for (int i = 0; i < 5; ++i)
        h.Property(rect[i], [i](C& c) { return VariantFromR4(c.m_rect[i]); },
                   [i](C& c, const VARIANT& v) { c.m_rect[i] = v.fltVal; });
    const char* editor[] = {"EditorWindowLeft", "EditorWindowRight", "EditorWindowTop", "EditorWindowBottom"};
    for (int i = 0; i < 4; ++i)
        h.Property(editor[i], [i](C& c) { return VariantFromI2(c.m_editor[i]); },
                   [i](C& c, const VARIANT& v) { c.m_editor[i] = v.iVal; });
    // VARIANT_TRUE is -1; storing TRUE instead makes the line printed by Load show 1.
    h.Property("ShowDrawingTemplates", [](C& c) { return VariantFromBool(c.m_templates); },
               [](C& c, const VARIANT& v) { c.m_templates = v.boolVal ? TRUE : FALSE; });
    h.Property("MaximizeEditorWindow", [](C& c) { return VariantFromBool(c.m_maximize); },
               [](C& c, const VARIANT& v) { c.m_maximize = v.boolVal ? TRUE : FALSE; });
    h.Property("IsDrawingEmpty", [](C&) { return VariantFromBool(false); });
    h.Property("QvdrawVersion", [](C&) { return VariantFromString("9.8.7.6"); });
    COleControl::AddStockBackColor(h);
    // Invoke has already printed the call, so these members have nothing left to do and set no
    // result.
    const auto none = [](C&, DispatchCall&) {};
    for (const char* name : {"OpenDrawingEditor", "EraseDrawing", "LoadFromByteArray", "LoadFromString", "LoadFromFile",
                             "StoreToFile", "ImportFromFile", "ExportToFile", "PrintDirect", "AboutBox"})
        h.Method(name, none);
    h.Method("StoreToByteArray", [](C&, DispatchCall& call) { call.SetResult(VariantFromString("stored bytes")); });
    h.Method("StoreToString", [](C&, DispatchCall& call) { call.SetResult(VariantFromString("stored text")); });
    // Accepts one command and hands back a copy of its second argument, so a test can follow a
    // value there and back. Any other command raises error 1860 with the command's name, which
    // exercises the failure path.
    h.Method("Execute", [](C&, DispatchCall& call) {
        if (call.Text(0) != "SelectStreetTools")
            ThrowError(1860, "Unrecognized Execute command: " + call.Text(0));
        call.SetResult(CComVariant::Copy(call.Arg(1)));
    });
    h.Method("GetSceneDimension", [](C&, DispatchCall& call) { call.SetResult(VariantFromR4(12.5f)); });
    h.Method("PrintEx", [](C&, DispatchCall& call) { call.SetResult(VariantFromI2(3)); });
    return h;
}

const CDispatchMap<CRecordingControl>& CRecordingControl::Table()
{
    // Built on the first call and then shared by the controls. Being local to the function, it is
    // ready whenever g_checked or a constructor asks for it during loading.
    static const CDispatchMap<CRecordingControl> table(ControlInterface::Interface(ControlBinding::Standard),
                                                       RecordingCode());
    return table;
}

// Checked as the module is loaded, as the control's own module does.
const bool g_checked = [] {
    g_module.CheckInterface("_DQvdrawX", CRecordingControl::Table());
    return true;
}();

// The cast through IDispatch settles which IUnknown is handed out, since an object with several
// COM interfaces can contain more than one.
CClassFactory g_factory(g_module,
                        ClassInfo{GUID::FromText(kClsid), kProgId, "Recording Control", "Apartment", 0x20191, 1, true,
                                  GUID_NULL, ""},
                        [] { return static_cast<IUnknown*>(static_cast<IDispatch*>(new CRecordingControl)); });

} // namespace

CORVANE_MODULE_ENTRY_POINTS(g_module)

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    return GuardEntryPoint([] { return g_module.RegisterServer(); });
}

// C linkage and default visibility keep the plain name findable in the built module, which is how
// a registration program looks it up.
extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer()
{
    return GuardEntryPoint([] { return g_module.UnregisterServer(); });
}
