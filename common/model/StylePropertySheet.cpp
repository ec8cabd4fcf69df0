#include "common/model/StylePropertySheet.h"
#include "common/application/kEnvironment.h"
#include "kShapeDialogServices.h"

int StylePropertySheet::DoModal()
{
    return ShapeDialogServices(kEnvironment::Module()).RunPropertySheet(*this);
}
