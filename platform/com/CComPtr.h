#pragma once
// An interface pointer that holds one reference: copies add one, moves hand it on,
// destruction and Reset release it. Calls that hand out a new reference fill it through
// Receive; Attach takes a reference the caller already owns, Detach gives one away.
#include "GUID.h"
#include "HResult.h"

#include <utility>

template <class T>
class CComPtr
{
public:
    CComPtr() = default;
    // Adds a reference of its own to the object.
    explicit CComPtr(T* object) : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.m_object) {}
    CComPtr(CComPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    CComPtr& operator=(CComPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~CComPtr() { Reset(); }

    // Takes over a reference the caller owns (a call's new reference).
    static CComPtr Attach(T* object)
    {
        CComPtr held;
        held.m_object = object;
        return held;
    }
    // Gives the reference away; the caller releases it.
    T* Detach() { return std::exchange(m_object, nullptr); }
    void Reset()
    {
        if (T* object = std::exchange(m_object, nullptr))
            object->Release();
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    // Emptied, then filled by a call that hands out a new reference through void**.
    void** Receive()
    {
        Reset();
        return reinterpret_cast<void**>(&m_object);
    }
    T** ReceiveTyped()
    {
        Reset();
        return &m_object;
    }

    // The object's interface iid, held; empty when it has none.
    template <class U>
    CComPtr<U> Query(REFIID iid) const
    {
        CComPtr<U> other;
        if (m_object && FAILED(m_object->QueryInterface(iid, other.Receive())))
            other.Reset();
        return other;
    }

private:
    T* m_object = nullptr;
};
