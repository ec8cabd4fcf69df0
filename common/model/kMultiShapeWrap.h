#pragma once
// A shape that repeats a prototype shape along a line: one copy, one at each end, or a
// copy every spacing units. The line belongs to the owner (a linear symbol), which
// passes it whenever the copies are laid out; the copies are never stored, so a wrapper
// read back draws nothing until its owner lays it out again.
#include "kRepeatedWrap.h"
#include "kShapeList.h"
#include <memory>

class kMultiShapeWrap : public kRepeatedWrap
{
    DECLARE_SERIAL(kMultiShapeWrap)
public:
    // No prototype, placement (0, 0), spacing 1000, no copies.
    kMultiShapeWrap();
    // A clone of the shape as the prototype, laid out on the line at once.
    kMultiShapeWrap(const kShape& shape, const outlineFigure& line, int along, int across, int spacing);
    ~kMultiShapeWrap() override;

    void PushStyleToChildren() override;
    void ApplyStyle(const kStyleHead& chain) override;
    // The wrapper, the prototype and every copy.
    int SetProperty(const std::string& name, const std::string& value) override;
    // Inside the bounds grown by max(tolerance, line width / 2 + 1), then some copy
    // hit with the tolerance given.
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    kShape* Clone() const override;
    // A placed symbol of copies of the copies; null without any.
    kShape* CloneForUngroup(const kEnvironment& environment) const override;
    // The prototype and the most copies a layout may place of it.
    long long HeldShapeCount() const override;

    // One copy at each end, one at the placement's distance, or one every spacing from
    // there to the line's end.
    void Layout(const outlineFigure& line) override;
    void FlipSide() override;
    void RotatePrototype(double angle) override;
    // Turns the prototype about its own centre.
    void ForwardTransform(double angle);
    int GetTopInRange(int x1, int x2, int& top) const override;

    const kShape* GetPrototype() const { return m_pPrototype.get(); }
    const kShapeList& GetCopies() const { return m_copies; }

private:
    kMultiShapeWrap(const kMultiShapeWrap& other);
    // A copy of the prototype centred on the line at the distance and turned with it.
    void PlaceCopy(const outlineFigure& line, int distance, bool mirrored);

    void SerializePart(CArchive& ar) override;
    void ScalePrototype(double factor) override;
    void TransformParts(const Matrix& matrix) override;
    void MoveParts(const SSize& offset) override;
    void RotateParts(double angle, const SPoint& centre) override;
    void FlipPartsH(int x) override;
    void FlipPartsV(int y) override;
    void DrawParts(Sdc& dc) override;
    SRect PartsBounds() const override;
    SRect PartsDrawBounds(Sdc& dc, bool withHandles) override;

    std::unique_ptr<kShape> m_pPrototype;
    kShapeList m_copies;
};
