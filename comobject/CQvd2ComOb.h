#pragma once
// The automation object "QVD2CO.QVD" for clients without a window to put a control in,
// such as scripts: each object hosts one standard drawing control in a hidden dialog of its
// own (so each object is an independent drawing) and offers the control's properties and
// methods under the same names and argument types, forwarding each to the control. Without
// a control to call (the standard control is not registered or its module cannot be
// loaded, or the client runs no widget application) every member raises an error that says
// why: none answers as if it had done its work. Errors the control raises reach the client
// with the control's code and text. No type library: clients bind by name.
#include "CControlHostDlg.h"
#include "platform/com/CDispatchObject.h"

#include <memory>

class CQvd2ComOb : public CDispatchObject
{
public:
    static constexpr const char* kClsid = "{D43C8693-1FC9-4A08-A73B-1F58E72ED3DD}";
    static constexpr const char* kProgId = "QVD2CO.QVD";
    // The object's dispatch interface, answered with its IDispatch.
    static constexpr const char* kDispatchIid = "{BF9E1189-97FE-4F7F-A307-E55F25E20F1C}";

    // Locks the module while the object lives and creates the host dialog with its control
    // (no dialog where the client runs no widget application).
    CQvd2ComOb();
    ~CQvd2ComOb() override;

    CControlHostDlg* GetHostDialog() const { return m_pHostDlg.get(); }
    // The wrapper of the hosted control; null when there is no control to call.
    CQvdrawX* Control() const;
    // The wrapper of the hosted control; without one an automation error with the reason
    // the control could not be made.
    CQvdrawX& RequireControl() const;

    static const CDispatchMap<CQvd2ComOb>& Table();

private:
    std::unique_ptr<CControlHostDlg> m_pHostDlg;
};
