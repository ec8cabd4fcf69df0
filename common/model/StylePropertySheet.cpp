#include "common/model/StylePropertySheet.h"
#include "kShapeDialogServices.h"

int StylePropertySheet::DoModal()
{
    return ShapeDialogServices().RunPropertySheet(*this);
}
