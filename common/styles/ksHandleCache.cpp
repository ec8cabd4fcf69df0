/*
 * Owns a shape's handles and answers hit tests, cursor requests and drawing by walking them in
 * list order. That order matters: the first hit wins in FindHandle, and ResolveOverlaps compares
 * only neighbours.
 */
#include "ksHandleCache.h"
#include <algorithm>

IMPLEMENT_DYNAMIC(ksHandleCache, kBaseStyle)

void ksHandleCache::ResolveOverlaps()
{
    std::vector<int> groups;
    // Whichever of the two goes, the survivor ends up at i - 1 and meets the next earlier handle.
    // With overlapping priorities 1, 2, 1 the last goes first, then the first, leaving the 2.
    for (size_t i = m_handles.size(); i-- > 1;) {
        const kHandle& earlier = *m_handles[i - 1];
        const kHandle& later = *m_handles[i];
        if (!earlier.m_worldRect.Intersects(later.m_worldRect))
            continue;
        const size_t removed = earlier.m_nCursorPriority < later.m_nCursorPriority ? i - 1 : i;
        // The group must be read before the erase destroys the handle; group 0 means it belongs to
        // none.
        if (const int group = m_handles[removed]->m_nOverlapGroup; group != 0)
            groups.push_back(group);
        m_handles.erase(m_handles.begin() + static_cast<std::ptrdiff_t>(removed));
    }
    if (groups.empty())
        return;
    // Done after the pass because members of a group can stand anywhere in the list, not just
    // beside the removed one.
    std::erase_if(m_handles, [&](const std::unique_ptr<kHandle>& handle) {
        return std::find(groups.begin(), groups.end(), handle->m_nOverlapGroup) != groups.end();
    });
}

bool ksHandleCache::FindHandle(const SPoint& point, kHandle*& handle) const
{
    for (const auto& h : m_handles) {
        if (h->HitTest(point)) {
            handle = h.get();
            return true;
        }
    }
    return false;
}

bool ksHandleCache::GetHandlePoint(const SPoint& point, SPoint& handlePoint) const
{
    kHandle* handle = nullptr;
    if (!FindHandle(point, handle))
        return false;
    handlePoint = handle->m_reportedPoint;
    return true;
}

int ksHandleCache::SetCursor(const SPoint& point, kIntContext& context) const
{
    for (const auto& h : m_handles)
        h->SetCursorIfHit(point, context);
    return static_cast<int>(m_handles.size());
}

int ksHandleCache::DrawAll(Sdc& dc) const
{
    for (const auto& h : m_handles)
        h->Draw(dc);
    return static_cast<int>(m_handles.size());
}
