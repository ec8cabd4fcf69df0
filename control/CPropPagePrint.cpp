/*
 * Ties four number fields of the page to the control's print rectangle properties by name, so a
 * rename in the control's handler table must be made here too.
 */
#include "CPropPagePrint.h"
#include "platform/services/StringTable.h"

CPropPagePrint::CPropPagePrint(CComModule& module) : COlePropertyPage(module, IDD, LoadString(kCaption))
{
    DoDataExchange();
}

void CPropPagePrint::DoDataExchange()
{
    BindProperty(9113, "PrintRectangleBottom", FieldKind::Float);
    BindProperty(9107, "PrintRectangleLeft", FieldKind::Float);
    BindProperty(9112, "PrintRectangleRight", FieldKind::Float);
    BindProperty(9108, "PrintRectangleTop", FieldKind::Float);
}
