/*
 * Records the margin for its users and passes it to AttachItem.
 */
#include "CStyleCombo.h"

CStyleCombo::CStyleCombo(QWidget* parent) : OwnerDrawCombo(parent)
{
}

bool CStyleCombo::Attach(UINT id, QWidget* parent, int margin)
{
    m_nMargin = margin;
    return AttachItem(id, parent, margin);
}
