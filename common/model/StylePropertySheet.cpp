#include "common/model/StylePropertySheet.h"
#include "common/application/kEnvironment.h"
#include "StylePage.h"
#include "kDrawing.h"
#include "kShapeDialogServices.h"

// The pages edit one drawing: the sheet runs through its environment.
int StylePropertySheet::DoModal()
{
    const kDrawing* drawing = m_pages.empty() ? nullptr : m_pages.front()->m_pDrawing;
    return ShapeDialogServices(drawing ? drawing->Environment() : kEnvironment::Module()).RunPropertySheet(*this);
}
