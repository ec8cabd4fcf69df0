#pragma once
#include "CRuntimeClass.h"
#include "SmallObjectPool.h"
#include <cstddef>
#include <cstdint>
#include <type_traits>

class CArchive;

// Base of every model class: a run-time class record and an archive form.
class CObject
{
public:
    static const CRuntimeClass classCObject;

    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* cls) const;

    // Model objects come from the small-object pool (SmallObjectPool.h). The destructor
    // is virtual, so a delete hands back the size of the object's own class.
    static void* operator new(std::size_t bytes) { return SmallObjectPool::AllocateObject(bytes); }
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* block, std::size_t bytes) noexcept { SmallObjectPool::FreeObject(block, bytes); }
    static void operator delete(void*, void*) noexcept {}
    bool IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }

protected:
    CObject() = default;
    // A copy is an object of its own, which no archive has numbered yet.
    CObject(const CObject&) {}
    CObject& operator=(const CObject&) { return *this; }

private:
    friend class CArchive;
    // The number of the storing archive that numbered the object last (high bits) and the
    // index it gave it (low bits), 0 when none has: a reference back to the object costs
    // no search, however many objects the archive holds. One word, as every model object
    // carries it.
    mutable std::uint64_t m_nStoreMark = 0;
};

// Whether the object is of the named class or derived from it: how lower layers know the
// classes of the layers above them. False while no class of that name is registered
// (RuntimeClassRegistry.h).
bool IsOfClassNamed(const CObject& object, const char* className);

#define RUNTIME_CLASS(cls) (&cls::class##cls)

// A class with a run-time class record but no factory.
#define DECLARE_DYNAMIC(cls)                                                                  \
public:                                                                                       \
    static const CRuntimeClass class##cls;                                                    \
    using RecordOwner = cls;                                                                  \
    static const CRuntimeClass* ThisClass() { return &class##cls; }                           \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(cls, base)                                                          \
    const CRuntimeClass cls::class##cls(#cls, sizeof(cls), 0xFFFF, nullptr, RUNTIME_CLASS(base)); \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }

// A class that an archive can create by name.
#define DECLARE_SERIAL(cls)                                                                   \
    DECLARE_DYNAMIC(cls)                                                                      \
    static CObject* CreateObject();

#define IMPLEMENT_SERIAL(cls, base, schema)                                                   \
    CObject* cls::CreateObject() { return new cls; }                                          \
    const CRuntimeClass cls::class##cls(#cls, sizeof(cls), schema, cls::CreateObject,         \
                                        RUNTIME_CLASS(base));                                 \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }

// The object as a T when its run-time class is T's or one derived from it, else null: a
// dynamic_cast by the class records, for loops over many members (a failing dynamic_cast
// compares type names). Every class derived from T must have its own record.
template <class T, class Object>
T* ObjectAs(Object* object)
{
    static_assert(std::is_same_v<typename T::RecordOwner, T>, "T declares no run-time class record of its own");
    return object && object->IsKindOf(T::ThisClass()) ? static_cast<T*>(object) : nullptr;
}
