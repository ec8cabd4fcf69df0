/*
 * The installed dialog services run this sheet and supply its result.
 */
#include "CStylePropertySheet.h"
#include "kDialogServices.h"

int CStylePropertySheet::DoModal()
{
    return DialogServices().RunPropertySheet(*this);
}
