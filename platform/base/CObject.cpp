#include "CObject.h"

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
    const CRuntimeClass* cls = CRuntimeClass::FromName(className);
    return cls && object.IsKindOf(cls);
}
