#include "CRuntimeClass.h"
#include "CObject.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
std::vector<const CRuntimeClass*>& Registry()
{
    static std::vector<const CRuntimeClass*> classes;
    return classes;
}
} // namespace

CRuntimeClass::CRuntimeClass(const char* name, int objectSize, UINT schema, CObject* (*factory)(),
                             const CRuntimeClass* baseClass)
    : m_lpszClassName(name), m_nObjectSize(objectSize), m_wSchema(schema),
      m_pfnCreateObject(factory), m_pBaseClass(baseClass)
{
    // Two classes of one name would make reading back ambiguous.
    for (const CRuntimeClass* c : Registry()) {
        if (std::strcmp(c->m_lpszClassName, name) == 0) {
            std::fprintf(stderr, "run-time class %s registered twice\n", name);
            std::abort();
        }
    }
    Registry().push_back(this);
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const std::string& name)
{
    for (const CRuntimeClass* c : Registry())
        if (name == c->m_lpszClassName)
            return c;
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(const std::string& name)
{
    const CRuntimeClass* c = FromName(name);
    return c ? c->CreateObject() : nullptr;
}

const std::vector<const CRuntimeClass*>& CRuntimeClass::Registered()
{
    return Registry();
}
