#include "CQvd2ComOb.h"
#include "CAutomationModule.h"

#include "common/automation/ControlInterface.h"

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

// What a member answers without a control to call: no drawing is the empty drawing, and
// every switch answers TRUE.
CComVariant Fallback(VARTYPE type)
{
    switch (type) {
    case VT_BOOL: return CComVariant(VariantFromBool(true));
    case VT_R4: return CComVariant(VariantFromR4(0.0f));
    case VT_I2: return CComVariant(VariantFromI2(0));
    case VT_BSTR: return CComVariant(VariantFromString(""));
    default: return CComVariant();
    }
}

// Every member passes on to the control's member of the same name; the control's errors
// reach the client unchanged.
DispatchHandlers<C> Forwarding(const InterfaceDescription& description)
{
    DispatchHandlers<C> h;
    for (const MemberDescription& member : description.members) {
        const std::string name = member.name;
        const VARTYPE type = member.result;
        if (member.kind == DispKind::Method) {
            h.Method(name, [name, type](C& c, DispatchCall& call) {
                CQvdrawX* control = c.Control();
                if (!control) {
                    call.SetResult(Fallback(type));
                    return;
                }
                std::vector<CComVariant> arguments;
                for (std::size_t i = 0; i < call.Count(); ++i)
                    arguments.push_back(CComVariant::Copy(call.Arg(i)));
                call.SetResult(control->Call(name, arguments));
            });
            continue;
        }
        const auto get = [name, type](C& c) {
            CQvdrawX* control = c.Control();
            return (control ? control->Get(name) : Fallback(type)).Detach();
        };
        if (member.kind == DispKind::ReadOnlyProperty) {
            h.Property(name, get);
            continue;
        }
        h.Property(name, get, [name](C& c, const VARIANT& value) {
            if (CQvdrawX* control = c.Control())
                control->Put(name, value);
        });
    }
    // The hidden dialog's thread comes to the foreground first, so the editor the control
    // opens gets the focus.
    h.Method("OpenDrawingEditor", [](C& c, DispatchCall&) {
        if (CQvdrawX* control = c.Control()) {
            c.GetHostDialog()->SetForegroundWindow();
            control->OpenDrawingEditor();
        }
    });
    return h;
}

} // namespace

const CDispatchMap<CQvd2ComOb>& CQvd2ComOb::Table()
{
    static const InterfaceDescription description = ControlInterface::Interface(ControlBinding::Object);
    static const CDispatchMap<C> table(description, Forwarding(description));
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
