#pragma once
// The element block shared by the serialisable arrays: growth by a grow-by step, or,
// with the default step of 0, to at least twice the capacity, so that appending one
// element at a time costs linear time in all; zero-filled new slots.
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/base/CObject.h"
#include <algorithm>
#include <cassert>
#include <climits>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

template <class T>
class TypedArray : public CObject
{
public:
    TypedArray() = default;
    TypedArray(const TypedArray& other) : CObject(other) { CopyFrom(other); }
    TypedArray& operator=(const TypedArray& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    ~TypedArray() override = default;

    int GetSize() const { return m_nSize; }
    int GetCapacity() const { return m_nMaxSize; }
    int GetGrowBy() const { return m_nGrowBy; }
    bool IsEmpty() const { return m_nSize == 0; }
    T* GetData() { return m_pData.get(); }
    const T* GetData() const { return m_pData.get(); }

    T& operator[](int index)
    {
        assert(index >= 0 && index < m_nSize);
        return m_pData[index];
    }
    const T& operator[](int index) const
    {
        assert(index >= 0 && index < m_nSize);
        return m_pData[index];
    }

    // A grow-by of -1 keeps the current one.
    void SetSize(int newSize, int growBy = -1)
    {
        if (newSize < 0)
            throw std::invalid_argument("negative array size");
        if (growBy != -1)
            m_nGrowBy = growBy;
        if (newSize == 0) {
            m_pData.reset();
            m_nSize = m_nMaxSize = 0;
        } else if (!m_pData) {
            m_pData = Allocate(newSize);
            m_nSize = m_nMaxSize = newSize;
        } else if (newSize <= m_nMaxSize) {
            // Shrinking keeps the block; growing clears the slots it uncovers.
            for (int i = m_nSize; i < newSize; ++i)
                m_pData[i] = T();
            m_nSize = newSize;
        } else {
            const long long step = m_nGrowBy > 0 ? m_nGrowBy : m_nMaxSize;
            const long long stepped = static_cast<long long>(m_nMaxSize) + step;
            const int capacity = static_cast<int>(std::clamp<long long>(stepped, newSize, INT_MAX));
            std::unique_ptr<T[]> block = Allocate(capacity);
            for (int i = 0; i < m_nSize; ++i)
                block[i] = m_pData[i];
            m_pData = std::move(block);
            m_nSize = newSize;
            m_nMaxSize = capacity;
        }
    }

    void RemoveAll() { SetSize(0); }

    // Grows the array (new slots zero) when the index lies beyond its end.
    void SetAtGrow(int index, const T& value)
    {
        if (index < 0)
            throw std::invalid_argument("negative array index");
        if (index >= m_nSize)
            SetSize(SaturatedSum(index, 1));
        m_pData[index] = value;
    }

    int Add(const T& value)
    {
        const int index = m_nSize;
        SetAtGrow(index, value);
        return index;
    }

    // count copies of value from index on; an index beyond the end grows the array.
    void InsertAt(int index, const T& value, int count = 1)
    {
        if (index < 0 || count < 0)
            throw std::invalid_argument("negative array index");
        if (index < m_nSize) {
            const int oldSize = m_nSize;
            SetSize(SaturatedSum(m_nSize, count));
            for (int i = oldSize - 1; i >= index; --i)
                m_pData[i + count] = m_pData[i];
            for (int i = index; i < index + count; ++i)
                m_pData[i] = T();
        } else {
            SetSize(SaturatedSum(index, count));
        }
        for (int i = index; i < index + count; ++i)
            m_pData[i] = value;
    }

    // The elements behind the run move down; the index and count must lie inside.
    void RemoveAt(int index, int count = 1)
    {
        assert(index >= 0 && count >= 0 && index + count <= m_nSize);
        for (int i = index + count; i < m_nSize; ++i)
            m_pData[i - count] = m_pData[i];
        for (int i = m_nSize - count; i < m_nSize; ++i)
            m_pData[i] = T();
        m_nSize -= count;
    }

protected:
    // The counted form: a 16-bit count, then each element. Loading checks that the
    // count's elements of at least minElementBytes each can still be in the data.
    template <class StoreElement, class LoadElement>
    void SerializeCounted(CArchive& ar, size_t minElementBytes, StoreElement store, LoadElement load)
    {
        if (ar.IsStoring()) {
            ar.WriteArrayCount(static_cast<size_t>(m_nSize));
            for (int i = 0; i < m_nSize; ++i)
                store(ar, m_pData[i]);
            return;
        }
        const int n = ar.ReadArrayCount(minElementBytes);
        SetSize(n);
        for (int i = 0; i < n; ++i)
            load(ar, m_pData[i]);
    }

private:
    static std::unique_ptr<T[]> Allocate(int n)
    {
        std::unique_ptr<T[]> block(new (std::nothrow) T[static_cast<size_t>(n)]());
        if (!block)
            throw CMemoryException();
        return block;
    }

    static int SaturatedSum(int a, int b)
    {
        const long long sum = static_cast<long long>(a) + b;
        if (sum > INT_MAX)
            throw CMemoryException();
        return static_cast<int>(sum);
    }

    void CopyFrom(const TypedArray& other)
    {
        std::unique_ptr<T[]> block;
        if (other.m_nSize > 0) {
            block = Allocate(other.m_nSize);
            for (int i = 0; i < other.m_nSize; ++i)
                block[i] = other.m_pData[i];
        }
        m_pData = std::move(block);
        m_nSize = m_nMaxSize = other.m_nSize;
        m_nGrowBy = other.m_nGrowBy;
    }

    std::unique_ptr<T[]> m_pData;
    int m_nSize = 0;
    int m_nMaxSize = 0;
    int m_nGrowBy = 0;
};
