#include "CQvd2ComOb.h"
#include "CAutomationModule.h"

#include "platform/com/CAutomationException.h"

#include <QApplication>

namespace {

using C = CQvd2ComOb;

TypeAttributes DispatchType()
{
    TypeAttributes type;
    type.guid = GUID::FromText(C::kDispatchIid);
    type.majorVersion = 1;
    type.name = "IQvd2ComOb";
    return type;
}

// Runs a call of the control; what the control raised goes on to the client unchanged.
template <class F>
auto Forward(F&& call) -> decltype(call())
{
    try {
        return call();
    } catch (const COleDispatchException& error) {
        throw CAutomationException(error.GetCode(), error.GetDescription(), error.GetHelpContext());
    }
}

// A property of the control read through the wrapper, or the default without a control.
VARIANT Get(C& object, DISPID controlId, VARTYPE type, VARIANT fallback)
{
    CQvdrawX* control = object.Control();
    if (!control)
        return fallback;
    return Forward([&] { return control->GetProperty(controlId, type); });
}

// A method of the control through the wrapper; nothing without a control.
template <class F>
void Call(C& object, F&& call)
{
    if (CQvdrawX* control = object.Control())
        Forward([&] { call(*control); });
}

} // namespace

const CDispatchMap<CQvd2ComOb>& CQvd2ComOb::Table()
{
    static const CDispatchMap<C> table = [] {
        CDispatchMap<C> t;
        // The object's dispatch identifiers are the positions in this list, 14 left out.
        const auto floatProperty = [&t](const char* name, DISPID id, void (CQvdrawX::*set)(float)) {
            t.Property(name, id, VT_R4, [id](C& c) { return Get(c, id, VT_R4, VariantFromR4(0.0f)); },
                       [set](C& c, const VARIANT& v) { Call(c, [&](CQvdrawX& x) { (x.*set)(v.fltVal); }); });
        };
        const auto shortProperty = [&t](const char* name, DISPID id, void (CQvdrawX::*set)(std::int16_t)) {
            t.Property(name, id, VT_I2, [id](C& c) { return Get(c, id, VT_I2, VariantFromI2(0)); },
                       [set](C& c, const VARIANT& v) { Call(c, [&](CQvdrawX& x) { (x.*set)(v.iVal); }); });
        };
        const auto boolProperty = [&t](const char* name, DISPID id, void (CQvdrawX::*set)(bool)) {
            t.Property(name, id, VT_BOOL, [id](C& c) { return Get(c, id, VT_BOOL, VariantFromBool(true)); },
                       [set](C& c, const VARIANT& v) {
                           Call(c, [&](CQvdrawX& x) { (x.*set)(v.boolVal != VARIANT_FALSE); });
                       });
        };
        floatProperty("PrintRectangleLeft", 1, &CQvdrawX::SetPrintRectangleLeft);
        floatProperty("PrintRectangleRight", 2, &CQvdrawX::SetPrintRectangleRight);
        floatProperty("PrintRectangleTop", 3, &CQvdrawX::SetPrintRectangleTop);
        floatProperty("PrintRectangleBottom", 4, &CQvdrawX::SetPrintRectangleBottom);
        floatProperty("PrintRectangleMargin", 5, &CQvdrawX::SetPrintRectangleMargin);
        shortProperty("EditorWindowLeft", 6, &CQvdrawX::SetEditorWindowLeft);
        shortProperty("EditorWindowRight", 7, &CQvdrawX::SetEditorWindowRight);
        shortProperty("EditorWindowTop", 8, &CQvdrawX::SetEditorWindowTop);
        shortProperty("EditorWindowBottom", 9, &CQvdrawX::SetEditorWindowBottom);
        boolProperty("ShowDrawingTemplates", 10, &CQvdrawX::SetShowDrawingTemplates);
        boolProperty("MaximizeEditorWindow", 11, &CQvdrawX::SetMaximizeEditorWindow);
        // The control's 13 and 14 are the object's 12 and 13.
        t.ReadOnlyProperty("IsDrawingEmpty", 12, VT_BOOL, [](C& c) {
            return Get(c, CQvdrawX::DISPID_IsDrawingEmpty, VT_BOOL, VariantFromBool(true));
        });
        t.ReadOnlyProperty("QvdrawVersion", 13, VT_BSTR, [](C& c) {
            CQvdrawX* control = c.Control();
            return VariantFromString(control ? Forward([&] { return control->GetQvdrawVersion(); }) : std::string());
        });
        t.Method("OpenDrawingEditor", 15, VT_EMPTY, {}, [](C& c, DispatchCall&) {
            Call(c, [&](CQvdrawX& x) {
                c.GetHostDialog()->SetForegroundWindow();
                x.OpenDrawingEditor();
            });
        });
        t.Method("EraseDrawing", 16, VT_EMPTY, {},
                 [](C& c, DispatchCall&) { Call(c, [&](CQvdrawX& x) { x.EraseDrawing(); }); });
        t.Method("LoadFromByteArray", 17, VT_EMPTY, {VT_VARIANT},
                 [](C& c, DispatchCall& call) { Call(c, [&](CQvdrawX& x) { x.LoadFromByteArray(call.Arg(0)); }); },
                 "", 0, {"DrawingData"});
        t.Method("LoadFromString", 18, VT_EMPTY, {VT_VARIANT},
                 [](C& c, DispatchCall& call) { Call(c, [&](CQvdrawX& x) { x.LoadFromString(call.Arg(0)); }); },
                 "", 0, {"DrawingData"});
        t.Method("LoadFromFile", 19, VT_EMPTY, {VT_BSTR},
                 [](C& c, DispatchCall& call) { Call(c, [&](CQvdrawX& x) { x.LoadFromFile(call.Text(0)); }); },
                 "", 0, {"FileName"});
        t.Method("StoreToByteArray", 20, VT_VARIANT, {}, [](C& c, DispatchCall& call) {
            Call(c, [&](CQvdrawX& x) { call.SetResult(x.StoreToByteArray()); });
        });
        t.Method("StoreToString", 21, VT_VARIANT, {}, [](C& c, DispatchCall& call) {
            Call(c, [&](CQvdrawX& x) { call.SetResult(x.StoreToString()); });
        });
        t.Method("StoreToFile", 22, VT_EMPTY, {VT_BSTR},
                 [](C& c, DispatchCall& call) { Call(c, [&](CQvdrawX& x) { x.StoreToFile(call.Text(0)); }); },
                 "", 0, {"FileName"});
        t.Method("Execute", 23, VT_VARIANT, {VT_BSTR, VT_VARIANT},
                 [](C& c, DispatchCall& call) {
                     Call(c, [&](CQvdrawX& x) { call.SetResult(x.Execute(call.Text(0), call.Arg(1))); });
                 },
                 "", 0, {"Command", "Parm"});
        t.Method("GetSceneDimension", 24, VT_R4, {VT_I2, VT_BSTR},
                 [](C& c, DispatchCall& call) {
                     call.SetResult(VariantFromR4(0.0f));
                     Call(c, [&](CQvdrawX& x) {
                         call.SetResult(VariantFromR4(x.GetSceneDimension(call.I2(0), call.Text(1))));
                     });
                 },
                 "", 0, {"Dimension", "Units"});
        t.Method("ImportFromFile", 25, VT_EMPTY, {VT_BSTR},
                 [](C& c, DispatchCall& call) { Call(c, [&](CQvdrawX& x) { x.ImportFromFile(call.Text(0)); }); },
                 "", 0, {"FileName"});
        t.Method("ExportToFile", 26, VT_EMPTY, {VT_BSTR, VT_I2, VT_I2, VT_R4, VT_R4, VT_R4, VT_BSTR},
                 [](C& c, DispatchCall& call) {
                     Call(c, [&](CQvdrawX& x) {
                         x.ExportToFile(call.Text(0), call.I2(1), call.I2(2), call.R4(3), call.R4(4), call.R4(5),
                                        call.Text(6));
                     });
                 },
                 "", 0, {"FileName", "ColorBitsPerPixel", "PixelsPerInch", "Width", "Height", "Margin", "Options"});
        t.Method("PrintEx", 27, VT_I2, {VT_BSTR, VT_BSTR, VT_R4, VT_R4, VT_R4, VT_R4, VT_BSTR},
                 [](C& c, DispatchCall& call) {
                     call.SetResult(VariantFromI2(0));
                     Call(c, [&](CQvdrawX& x) {
                         call.SetResult(VariantFromI2(x.PrintEx(call.Text(0), call.Text(1), call.R4(2), call.R4(3),
                                                                call.R4(4), call.R4(5), call.Text(6))));
                     });
                 },
                 "", 0,
                 {"PrinterName", "ScaleOptions", "PrintRectangleLeft", "PrintRectangleTop", "PrintRectangleRight",
                  "PrintRectangleBottom", "Options"});
        t.Method("PrintDirect", 28, VT_EMPTY, {VT_I4, VT_I2},
                 [](C& c, DispatchCall& call) {
                     Call(c, [&](CQvdrawX& x) { x.PrintDirect(call.I4(0), call.I2(1)); });
                 },
                 "", 0, {"PrinterDCHandle", "PrintMonochrome"});
        return t;
    }();
    return table;
}

CQvd2ComOb::CQvd2ComOb()
    : CDispatchObject(TheAutomationModule().Com(), Table(), DispatchType(), kProgId, this)
{
    // The base holds the module lock for the object's whole life. The control is a
    // window: a client without a widget application gets no host dialog.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        m_pHostDlg = std::make_unique<CControlHostDlg>();
}

CQvd2ComOb::~CQvd2ComOb()
{
    if (m_pHostDlg)
        m_pHostDlg->DestroyWindow();
    m_pHostDlg.reset();
}

CQvdrawX* CQvd2ComOb::Control() const
{
    if (!m_pHostDlg || !m_pHostDlg->GetControl().HasControl())
        return nullptr;
    return &m_pHostDlg->GetControl();
}
