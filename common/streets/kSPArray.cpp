/*
 * Holds a stripe's segments as owning pointers in a vector, so erasing, replacing or clearing an
 * entry also destroys its segment.
 */
#include "kSPArray.h"

#include <algorithm>

#include "platform/base/OwnedObjectArray.h"

IMPLEMENT_SERIAL(kSPArray, CObject, 1)

void kSPArray::Add(kStrpPtrn* segment)
{
    m_segments.emplace_back(segment);
}

void kSPArray::InsertAt(int index, kStrpPtrn* segment)
{
    m_segments.emplace(m_segments.begin() + index, segment);
}

void kSPArray::RemoveAt(int index)
{
    m_segments.erase(m_segments.begin() + index);
}

void kSPArray::SetAt(int index, kStrpPtrn* segment)
{
    m_segments[static_cast<size_t>(index)].reset(segment);
}

void kSPArray::CopyFrom(const kSPArray& other)
{
    // Without this check a self-copy would delete the segments it is about to clone.
    if (&other == this)
        return;
    DeleteAll();
    m_segments.reserve(other.m_segments.size());
    for (const auto& segment : other.m_segments)
        Add(segment->Clone());
}

void kSPArray::DeleteAll()
{
    m_segments.clear();
}

void kSPArray::Truncate(int count)
{
    // A negative count is taken as 0 and empties the array; a larger count never adds null
    // entries.
    if (count < GetSize())
        m_segments.resize(static_cast<size_t>(std::max(count, 0)));
}

void kSPArray::ScaleAll(double factor)
{
    for (const auto& segment : m_segments)
        segment->Scale(factor);
}

void kSPArray::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        DeleteAll();
    SerializeOwnedObjects(ar, m_segments, RUNTIME_CLASS(kStrpPtrn));
}
