/*
 * Passes itself to the shape dialog services, which run the sheet.
 */
#include "CStylePropertySheet.h"
#include "kShapeDialogServices.h"

int CStylePropertySheet::DoModal()
{
    return ShapeDialogServices().RunPropertySheet(*this);
}
