/*
 * The constructor passes the dialog and its caption to the base page, then binds six boxes to
 * control properties by name.
 */
#include "CQvdrawXPropPage.h"
#include "platform/services/StringTable.h"

CQvdrawXPropPage::CQvdrawXPropPage(CComModule& module) : COlePropertyPage(module, IDD, LoadString(kCaption))
{
    DoDataExchange();
}

void CQvdrawXPropPage::DoDataExchange()
{
    // The kinds follow the control's members: Short for its 16-bit edges, Bool for its flags.
    BindProperty(9113, "EditorWindowBottom", FieldKind::Short);
    BindProperty(9107, "EditorWindowLeft", FieldKind::Short);
    BindProperty(9112, "EditorWindowRight", FieldKind::Short);
    BindProperty(9108, "EditorWindowTop", FieldKind::Short);
    BindProperty(9106, "MaximizeEditorWindow", FieldKind::Bool);
    BindProperty(9109, "ShowDrawingTemplates", FieldKind::Bool);
}
