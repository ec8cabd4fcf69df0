#pragma once
// The edit handles of a shape that shows them, kept until the view changes. Never
// written to a file.
#include "kBaseStyle.h"
#include "common/context/kHandle.h"
#include <memory>
#include <vector>

class kIntContext;

// The list a shape fills with its handles; the list owns them.
using kHandleList = std::vector<std::unique_ptr<kHandle>>;

class ksHandleCache : public kBaseStyle
{
    DECLARE_DYNAMIC(ksHandleCache)
public:
    ksHandleCache() = default;

    ksHandleCache* FindHandleCache() override { return this; }

    // Deletes the cached handles, lets the shape make new ones for the context
    // (CreateHandles) and removes those that overlap.
    template <class Shape>
    void Rebuild(Shape& shape, Sdc& dc)
    {
        m_handles.clear();
        shape.CreateHandles(dc, m_handles);
        ResolveOverlaps();
    }
    // From the end of the list towards its start, of two neighbours whose world
    // rectangles touch the one of lower priority goes (on equal priority the later one);
    // then every handle of a group one of the removed handles belonged to goes too.
    void ResolveOverlaps();

    // The first handle the point hits gives its reported point.
    bool GetHandlePoint(const SPoint& point, SPoint& handlePoint) const;
    // The first handle the point hits.
    bool FindHandle(const SPoint& point, kHandle*& handle) const;
    // Every handle the point hits asks for its cursor; returns the number of handles.
    int SetCursor(const SPoint& point, kIntContext& context) const;
    // Draws every handle; returns the number of handles.
    int DrawAll(Sdc& dc) const;

    kHandleList m_handles;
};

template <class Shape>
void kBaseStyle::RebuildHandles(Shape& shape, Sdc& dc)
{
    if (ksHandleCache* cache = FindHandleCache()) {
        cache->Rebuild(shape, dc);
        return;
    }
    auto cache = std::make_unique<ksHandleCache>();
    cache->Rebuild(shape, dc);
    InsertBehind(cache.release());
}
