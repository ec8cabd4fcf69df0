/*
 * Keeps one list of class records for the whole program and makes objects from them by name.
 * RegisterRuntimeClass fills the list, FromName searches it in order of registration, and the
 * static CreateObject hands the record it finds to that record's own factory. The list holds bare
 * pointers, so a registered record must outlive every later lookup.
 */
#include "CRuntimeClass.h"
#include "CObject.h"
#include "RuntimeClassRegistry.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
std::vector<const CRuntimeClass*>& Registry()
{
    // Built on the first call, so a registration made during another source file's static
    // initialisation finds the list ready.
    static std::vector<const CRuntimeClass*> classes;
    return classes;
}
} // namespace

CRuntimeClass::CRuntimeClass(const char* name, int objectSize, UINT schema, CObject* (*factory)(),
                             const CRuntimeClass* baseClass)
    : m_lpszClassName(name), m_nObjectSize(objectSize), m_wSchema(schema),
      m_pfnCreateObject(factory), m_pBaseClass(baseClass)
{
}

void RegisterRuntimeClass(const CRuntimeClass* cls)
{
    for (const CRuntimeClass* c : Registry()) {
        if (c == cls)
            return;
        // The same record may come twice without harm, but two records sharing a name would leave
        // FromName able to reach only the first.
        if (std::strcmp(c->m_lpszClassName, cls->m_lpszClassName) == 0) {
            std::fprintf(stderr, "run-time class %s registered twice\n", cls->m_lpszClassName);
            std::abort();
        }
    }
    Registry().push_back(cls);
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
