/*
 * Holds up to two global memory blocks during a drag and frees on destruction whichever has not
 * been taken.
 */
#include "ksDragTracker.h"

IMPLEMENT_DYNAMIC(ksDragTracker, kBaseStyle)

ksDragTracker::ksDragTracker(HGLOBAL geometryMemento, const SRect& startBounds, const SRect& dragRect, int mode,
                             const SPoint& point)
    : m_nMode(mode),
      m_hMemento(geometryMemento),
      m_dragRect(dragRect),
      m_startBounds(startBounds),
      m_current(point),
      m_start(point),
      m_startCentre(startBounds.Center())
{
}

ksDragTracker::~ksDragTracker()
{
    if (m_hMemento)
        GlobalFree(m_hMemento);
    if (m_hWholeMemento)
        GlobalFree(m_hWholeMemento);
}

HGLOBAL ksDragTracker::TakeWholeMemento()
{
    // Clearing the member passes ownership to the caller: the destructor then skips the block, and
    // a second call returns null.
    HGLOBAL memento = m_hWholeMemento;
    m_hWholeMemento = nullptr;
    return memento;
}

HGLOBAL ksDragTracker::TakeMemento()
{
    HGLOBAL memento = m_hMemento;
    m_hMemento = nullptr;
    return memento;
}
