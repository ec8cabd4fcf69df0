#include "CQvd2ComOb.h"
#include "CAutomationModule.h"

#include "common/automation/ControlInterface.h"
#include "platform/com/ComActivation.h"
#include "platform/services/NoOneToAnswer.h"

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

// Every member passes on to the control's member of the same name; the control's errors
// reach the client unchanged, and without a control every member raises why.
DispatchHandlers<C> Forwarding(const InterfaceDescription& description)
{
    DispatchHandlers<C> h;
    for (const MemberDescription& member : description.members) {
        const std::string name = member.name;
        if (member.kind == DispKind::Method) {
            h.Method(name, [name](C& c, DispatchCall& call) {
                CQvdrawX& control = c.RequireControl();
                std::vector<CComVariant> arguments;
                for (std::size_t i = 0; i < call.Count(); ++i)
                    arguments.push_back(CComVariant::Copy(call.Arg(i)));
                call.SetResult(control.Call(name, arguments));
            });
            continue;
        }
        const auto get = [name](C& c) { return c.RequireControl().Get(name).Detach(); };
        if (member.kind == DispKind::ReadOnlyProperty) {
            h.Property(name, get);
            continue;
        }
        // The value as this table took it: the control's table, from the same description,
        // takes it alike.
        h.Property(name, get, [name](C& c, const VARIANT& value) { c.RequireControl().Put(name, value); });
    }
    // The hidden dialog's thread comes to the foreground first, so the editor the control
    // opens gets the focus.
    h.Method("OpenDrawingEditor", [](C& c, DispatchCall&) {
        CQvdrawX& control = c.RequireControl();
        c.GetHostDialog()->SetForegroundWindow();
        control.OpenDrawingEditor();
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

namespace {

// The objects alive in the process; while any lives, its client (a script, a program
// without a window) has nobody at the screen to answer the control's boxes.
int g_objects = 0;
Answerer g_answererBefore = Answerer::kDecide;

} // namespace

CQvd2ComOb::CQvd2ComOb()
    : CDispatchObject(TheAutomationModule().Com(), Table(), DispatchType(), kProgId, this)
{
    if (g_objects++ == 0)
        g_answererBefore = SetAnswerer(Answerer::kNoOne);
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
    if (--g_objects == 0)
        SetAnswerer(g_answererBefore);
}

CQvdrawX* CQvd2ComOb::Control() const
{
    if (!m_pHostDlg || !m_pHostDlg->GetControl().HasControl())
        return nullptr;
    return &m_pHostDlg->GetControl();
}

CQvdrawX& CQvd2ComOb::RequireControl() const
{
    if (CQvdrawX* control = Control())
        return *control;
    const HRESULT hr = m_pHostDlg ? m_pHostDlg->GetControlResult() : E_FAIL;
    const std::string why = m_pHostDlg ? DescribeHResult(hr) : "the client runs no widget application";
    throw CAutomationException(hr, std::string("The drawing control ") + CQvdrawX::kClsid + " cannot be created: " + why);
}
