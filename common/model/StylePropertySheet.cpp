/*
 * Hands the sheet to the environment's dialog services and returns their result.
 */
#include "common/model/StylePropertySheet.h"
#include "kShapeDialogServices.h"

int StylePropertySheet::DoModal()
{
    return ShapeDialogServices(*m_pEnvironment).RunPropertySheet(*this);
}
