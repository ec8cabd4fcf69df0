#pragma once
// The figure counterpart of the multi-shape wrapper: a shape that repeats a prototype
// figure (outline or closed) along a line and draws the placed figures under its own
// style chain. The placed figures are never stored; the owner lays them out again.
#include "kRepeatedWrap.h"
#include "common/figures/kFigureList.h"
#include <memory>

class kFigure;

class kMultiFigWrap : public kRepeatedWrap
{
    DECLARE_SERIAL(kMultiFigWrap)
public:
    // No prototype, placement (0, 0), spacing 1000, no figures.
    kMultiFigWrap();
    // A clone of the figure as the prototype, laid out on the line at once.
    kMultiFigWrap(const kFigure& figure, const outlineFigure& line, int along, int across, int spacing);
    ~kMultiFigWrap() override;

    // Inside the bounds grown by the margin max(tolerance, line width / 2 + 1); then
    // inside a figure when filled, else near an outline within the margin.
    bool HitTest(const SPoint& point, double tolerance) const override;
    // 0 inside a figure when filled; else the outline distance less half the line
    // width and one, not below 0.
    double Distance(const SPoint& point) const override;
    kShape* Clone() const override;
    // A placed symbol of one shape per placed figure; null when none could be made.
    kShape* CloneForUngroup(const kEnvironment& environment) const override;
    // Itself and the most copies a layout may place.
    long long HeldShapeCount() const override;

    // The first figure at the placement's distance along the line; repeats stop half the
    // first figure's width before the line's end.
    void Layout(const outlineFigure& line) override;
    void FlipSide() override;
    void RotatePrototype(double angle) override;
    // Turns the prototype about its own centre.
    void ForwardSlot31(double angle);
    // The wrapper's scaling: its style chain, the prototype, the placement's offsets and
    // a positive spacing, its cached bounds emptied.
    void ScaleBy(double factor);
    // The highest top is raised by half the line width.
    int GetTopInRange(int x1, int x2, int& top) const override;

    const kFigure* GetPrototype() const { return m_pPrototype.get(); }
    const kFigureList& GetFigures() const { return m_figures; }

private:
    kMultiFigWrap(const kMultiFigWrap& other);
    // Places a clone centred on the line at the distance, turned with it; the clone's
    // width before placing, or -1 when there was none.
    int PlaceFigure(const outlineFigure& line, int distance, bool mirrored);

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

    std::unique_ptr<kFigure> m_pPrototype;
    kFigureList m_figures;
};
