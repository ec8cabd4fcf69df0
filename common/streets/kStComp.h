#pragma once
// A part of a street's cross-section: a band (lane, shoulder, divider), a stripe between
// bands, an intersection area or the name label. Components live only inside their
// street, which lays them out across its centreline after every change; they take no
// keys and are not dragged on their own unless they say otherwise.
#include "common/model/kShape.h"

class outlineFigure;

class kStComp : public kShape
{
    DECLARE_SERIAL(kStComp)
public:
    kStComp() = default;
    ~kStComp() override = default;

    // Components take no keys.
    void OnKey(kKeyEvent& event, kCmdGroup& group) override;
    // Components are not dragged on their own.
    void EndDrag(kMouseEvent& event, kCmdGroup& group) override;
    bool IsStreetComponent() const override { return true; }

    // Lays the component out across the street: the street's centreline (still the
    // street's) and the signed lateral offset of the component's middle, positive on the
    // side a positive parallel copy reaches. Nothing here.
    virtual void Place(const outlineFigure& centreline, int offset);
    // The width the component takes in the cross-section, logical units.
    virtual int GetWidth() const { return 0; }
};
