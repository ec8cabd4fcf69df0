#pragma once
#include "WinTypes.h"
#include <cstdint>
#include <string>
#include <vector>

class CObject;

// The run-time class record of a CObject class: its name, size, schema, factory and
// base class. A class is created by name when an archive reads it back once it is
// registered (RuntimeClassRegistry.h); no record registers itself.
struct CRuntimeClass
{
    CRuntimeClass(const char* name, int objectSize, UINT schema, CObject* (*factory)(),
                  const CRuntimeClass* baseClass);
    CRuntimeClass(const CRuntimeClass&) = delete;
    CRuntimeClass& operator=(const CRuntimeClass&) = delete;

    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF for classes that cannot be archived
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    bool IsSerializable() const { return m_pfnCreateObject != nullptr; }

    // The registered class of that exact name, or null.
    static const CRuntimeClass* FromName(const std::string& name);
    // Creates an object of the named class; null for an unknown or abstract class.
    static CObject* CreateObject(const std::string& name);
    static const std::vector<const CRuntimeClass*>& Registered();

private:
    friend class CArchive;
    // As an object's (CObject): the storing archive that numbered the class last and the
    // index it gave it, so that writing an object of a class met before costs no search.
    mutable std::uint64_t m_nStoreMark = 0;
};
