#pragma once
// Present while a shape is dragged: where the drag started, where it is now, the shape's
// geometry as it was (a memento block to restore on undo) and room for the dragging
// shape's own values and objects. Never written to a file.
#include "kBaseStyle.h"
#include "platform/base/GlobalMemory.h"
#include <array>
#include <memory>
#include <vector>

class ksDragTracker : public kBaseStyle
{
    DECLARE_DYNAMIC(ksDragTracker)
public:
    static constexpr int kModeMove = 1;

    // Takes the memento block. The start centre is the centre of the start bounds; the
    // current and start points are the point given.
    ksDragTracker(HGLOBAL geometryMemento, const SRect& startBounds, const SRect& dragRect, int mode,
                  const SPoint& point);
    // Frees a memento still held and deletes the owned objects.
    ~ksDragTracker() override;

    ksDragTracker* FindDragTracker() override { return this; }
    const ksDragTracker* FindDragTracker() const override { return this; }

    // Hands the memento to the caller and forgets it.
    HGLOBAL TakeMemento();
    // The same with the shape's whole record as it was (kShape::SaveState), when the
    // shape gave one.
    HGLOBAL TakeWholeMemento();

    int m_nMode;
    std::array<int, 6> m_values{};
    // What the figure's grip test gave with the grip being dragged (an angle).
    double m_dGripData = 0.0;
    HGLOBAL m_hMemento;
    HGLOBAL m_hWholeMemento = nullptr;
    SRect m_dragRect;
    SRect m_startBounds;
    SPoint m_current;
    SPoint m_start;
    SPoint m_startCentre;
    std::unique_ptr<CObject> m_pObject;
    std::vector<std::unique_ptr<CObject>> m_objects;
};

// The shape gives its geometry memento (SaveGeometry, a block the caller owns), its whole
// record where it has one (SaveState: the drag's undo gives the shape back whole) and its
// bounds (GetBounds).
template <class Shape>
void kBaseStyle::AddDragTracker(Shape& shape, const SRect& rect, int mode, const SPoint& point)
{
    if (FindDragTracker())
        return;
    SRect bounds;
    shape.GetBounds(bounds);
    HGLOBAL memento = shape.SaveGeometry();
    auto* tracker = new ksDragTracker(memento, bounds, rect, mode, point);
    if constexpr (requires { shape.SaveState(); })
        tracker->m_hWholeMemento = shape.SaveState();
    InsertBehind(tracker);
}
