/*
 * Gives property pages their lifetime and their list of edited objects. A page starts with one
 * reference, owned by its creator, and deletes itself when Release drops the last one; the
 * destructor then lets go of the objects through SetObjects.
 */
#include "CPropertyPageBase.h"

CPropertyPageBase::~CPropertyPageBase()
{
    SetObjects(0, nullptr);
}

HRESULT CPropertyPageBase::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IPropertyPage) {
        *object = static_cast<IPropertyPage*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CPropertyPageBase::AddRef() { return ++m_references; }

ULONG CPropertyPageBase::Release()
{
    // Kept in a local, because m_references no longer exists after the delete.
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CPropertyPageBase::SetObjects(std::uint32_t count, IDispatch* const* objects)
{
    m_objects.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Null entries are dropped, so Objects never returns a null pointer but may return fewer
        // than count.
        if (objects[i])
            m_objects.emplace_back(objects[i]);
    }
    return S_OK;
}

// The pointers carry no reference of their own; they hold only while m_objects keeps them, so not
// past the next SetObjects.
std::vector<IDispatch*> CPropertyPageBase::Objects() const
{
    std::vector<IDispatch*> objects;
    for (const CComPtr<IDispatch>& object : m_objects)
        objects.push_back(object.Get());
    return objects;
}
