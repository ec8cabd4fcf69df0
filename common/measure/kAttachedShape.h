#pragma once
// A shape that is not drawn freely but attached to a reference shape already in the
// drawing: while it is created, and while its placed point's grip is dragged later, it
// shows itself (by exclusive-or) attached to the reference of the required class that
// lies nearest to the pointer, and the button's release fixes it there. Nothing of the
// placement is stored.
#include "common/model/kShape.h"

#include <vector>

class kDrawing;

class kAttachedShape : public kShape
{
public:
    // The drag-tracker mode of a re-attach drag.
    static constexpr int kModeReattach = 16;

    kAttachedShape() = default;
    // The candidates are the layer's; none of them is deleted here.
    ~kAttachedShape() override;

    int CreateStep(kMouseEvent& event) override;
    void EndDrag(kMouseEvent& event, kCmdGroup& group) override;
    void DragStep(kMouseEvent& event, kCmdGroup& group) override;
    // The grip at the placed point starts a re-attach drag.
    bool BeginHandleDrag(kMouseEvent& event, kIntContext& context) override;

    // The shape as it follows the pointer, with the exclusive-or pen: drawn twice it is gone.
    virtual void DrawTracking(Sdc& dc);
    // Attaches to the reference at the point; non-zero when it did.
    virtual int AttachTo(kShape& reference, const SPoint& point);
    // The class a reference must be of (or derive from); null: none qualifies.
    virtual const CRuntimeClass* GetRequiredClass() const;
    // The point whose grip re-attaches the shape.
    virtual SPoint GetPlacedPoint() const;
    // The creation step's answer once the button is up.
    virtual int FinishPlacement(kMouseEvent& event);
    // The creation step's answer when the current layer holds no reference.
    virtual int OnNoReferences(kMouseEvent& event);

    // Appends the members of the drawing's current layer that qualify, in member order;
    // 0 when there is no such layer or no class is required.
    int CollectReferences(kDrawing* drawing);
    // The candidate nearest to the point (an earlier one on a tie); null without candidates.
    kShape* FindNearestReference(const SPoint& point) const;
    const std::vector<kShape*>& Candidates() const { return m_candidates; }

protected:
    // The preview follows the pointer from the reference it was attached to last.
    void ShowAttached(kMouseEvent& event);
    // Forgets the candidates and references of a placement that ended.
    void EndPlacement();

    std::int32_t m_nPlacing = 0;
    std::vector<kShape*> m_candidates;
    SPoint m_lastPoint;
    kShape* m_pPrevious = nullptr;
    kShape* m_pCurrent = nullptr;
};
