#include "CObject.h"

#include <cstring>

const CRuntimeClass CObject::classCObject("CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr);

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::Serialize(CArchive&)
{
}

bool CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

bool IsOfClassNamed(const CObject& object, const char* className)
{
    if (!CRuntimeClass::FromName(className))
        return false;
    // By name along the chain: a stand-in of a class keeps its own record.
    for (const CRuntimeClass* cls = object.GetRuntimeClass(); cls; cls = cls->m_pBaseClass) {
        if (std::strcmp(cls->m_lpszClassName, className) == 0)
            return true;
    }
    return false;
}
