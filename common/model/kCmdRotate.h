#pragma once
// Turns a shape by an angle about a centre. The geometry from before the first turn is
// kept, so every undo restores it and every redo turns the restored shape again.
#include "kCmd.h"
#include "common/geometry/SPoint.h"

class kCmdRotate : public kCmd
{
    DECLARE_DYNAMIC(kCmdRotate)
public:
    // The angle in radians, counter-clockwise.
    kCmdRotate(kDrawing* root, const kIndexPath& path, double angle, const SPoint& centre, std::string name);

    // 0 when the shape is missing.
    int Do(kIntContext& context) override;
    void Undo(kIntContext& context) override;
    // Only the geometry comes back.
    bool UndoRestoresWhole() const override;

    double GetAngle() const { return m_dAngle; }
    const SPoint& GetCentre() const { return m_centre; }

private:
    double m_dAngle;
    SPoint m_centre;
    kMemento m_geometry;
};
