#pragma once
// The pattern segments of one stripe, owned, in the order of their starts.
#include "kStrpPtrn.h"

#include "platform/base/CObject.h"
#include <memory>
#include <vector>

class CArchive;

class kSPArray : public CObject
{
    DECLARE_SERIAL(kSPArray)
public:
    kSPArray() = default;
    kSPArray(const kSPArray&) = delete;
    kSPArray& operator=(const kSPArray&) = delete;
    ~kSPArray() override = default;

    int GetSize() const { return static_cast<int>(m_segments.size()); }
    bool IsEmpty() const { return m_segments.empty(); }
    // index in [0, GetSize()).
    kStrpPtrn& operator[](int index) { return *m_segments[static_cast<size_t>(index)]; }
    const kStrpPtrn& operator[](int index) const { return *m_segments[static_cast<size_t>(index)]; }

    // Takes the segment.
    void Add(kStrpPtrn* segment);
    // Takes the segment; it comes before the one at index (at the end for GetSize()).
    void InsertAt(int index, kStrpPtrn* segment);
    // Deletes the segment at index.
    void RemoveAt(int index);
    // Replaces the segment at index, deleting the old one.
    void SetAt(int index, kStrpPtrn* segment);
    // Deletes every segment, then appends a clone of each of the other's.
    void CopyFrom(const kSPArray& other);
    void DeleteAll();
    // Deletes the segments from index count on.
    void Truncate(int count);
    void ScaleAll(double factor);

    // The class library's object array: the count, then every segment by reference.
    // Loading replaces the segments; a null reference is a damaged record.
    void Serialize(CArchive& ar) override;

private:
    std::vector<std::unique_ptr<kStrpPtrn>> m_segments;
};
