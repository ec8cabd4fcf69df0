/*
 * Clones the carried shape anew at each call, leaving the record's own unowned pointer as it was.
 */
#include "kToolMsgRecord.h"
#include "kShape.h"

kShape* kToolMsgRecord::CloneShape() const
{
    return m_pShape ? m_pShape->Clone() : nullptr;
}
